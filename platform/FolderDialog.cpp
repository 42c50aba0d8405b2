#include "platform/FolderDialog.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <algorithm>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int PathRole = Qt::UserRole;
constexpr int FilledRole = Qt::UserRole + 1;

String joinPath(const String& folder, const String& name) {
    return IncludeTrailingPathDelimiter(folder) + name;
}

// Asks for the new folder's name, laid out as the toolkit's input dialog, in a one-line field: a pasted or
// dropped line break would make a name the field cannot show.
class NewFolderDialog final : public QDialog {
  public:
    explicit NewFolderDialog(QWidget* parent) : QDialog(parent), name_(new SingleLineEdit(this)) {
        setWindowTitle(QStringLiteral("Créer un nouveau dossier"));
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        auto* label = new QLabel(QStringLiteral("Nom du nouveau dossier :"), this);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        label->setBuddy(name_);
        layout->addWidget(label);
        layout->addWidget(name_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The dialog opens with the proposed name selected, so that typing replaces it.
        name_->setText(QStringLiteral("Nouveau dossier"));
        name_->selectAll();
        name_->setFocus();
    }
    String Name() const { return name_->text(); }

  private:
    SingleLineEdit* name_;
};
} // namespace

TFolderDialog::TFolderDialog(QWidget* parent, const String& instruction)
    : QDialog(parent), tree_(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Rechercher un dossier"));
    setSizeGripEnabled(true);
    resize(320, 400);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(instruction, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    layout->addWidget(tree_, 1);
    // The new-folder button stands apart at the left, OK and Annuler at the right.
    auto* row = new QHBoxLayout;
    // A button box of its own sizes it as OK and Annuler are.
    auto* making = new QDialogButtonBox(this);
    QPushButton* newFolder =
        making->addButton(QStringLiteral("Créer un nouveau dossier"), QDialogButtonBox::ActionRole);
    newFolder->setAutoDefault(false);
    // Its text keeps the room the other buttons give theirs: the dialog is no narrower than the row.
    newFolder->ensurePolished();
    newFolder->setMinimumWidth(newFolder->sizeHint().width());
    row->addWidget(making);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    row->addWidget(buttons);
    // The size grip in the corner keeps clear of "Annuler".
    if (auto* grip = findChild<QSizeGrip*>())
        row->setContentsMargins(0, 0, grip->sizeHint().width(), 0);
    layout->addLayout(row);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(newFolder, &QPushButton::clicked, this, [this] { askForNewFolder(); });
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { fill(item); });
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [ok](QTreeWidgetItem* current) { ok->setEnabled(current != nullptr); });
    tree_->setCurrentItem(addFolder(nullptr, QStringLiteral("/"), QStringLiteral("/")));
}

QTreeWidgetItem* TFolderDialog::addFolder(QTreeWidgetItem* parent, const String& path, const String& name) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    // The screen shows what it can of a name; the item keeps the name's exact bytes.
    item->setText(0, DisplayText(name));
    item->setData(0, PathRole, path);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TFolderDialog::fill(QTreeWidgetItem* item) {
    if (item->data(0, FilledRole).toBool())
        return;
    item->setData(0, FilledRole, true);
    const String path = item->data(0, PathRole).toString();
    QStringList names;
    ListFolders(path, names);
    // Hidden folders stay hidden, as in the desktop's file choosers.
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const String& n) { return n.startsWith(u'.'); }),
        names.end());
    std::sort(names.begin(), names.end(), [](const String& a, const String& b) {
        const int c = DisplayText(a).localeAwareCompare(DisplayText(b));
        return c != 0 ? c < 0 : a < b;
    });
    for (const String& name : names)
        addFolder(item, joinPath(path, name), name);
    if (names.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* TFolderDialog::child(QTreeWidgetItem* item, const String& name) {
    fill(item);
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->data(0, PathRole).toString() ==
            joinPath(item->data(0, PathRole).toString(), name))
            return item->child(i);
    return nullptr;
}

void TFolderDialog::SelectFolder(const String& folder) {
    QTreeWidgetItem* item = tree_->topLevelItem(0);
    if (folder.startsWith(PathDelim) && DirectoryExists(folder)) {
        for (const String& name : folder.split(PathDelim, Qt::SkipEmptyParts)) {
            QTreeWidgetItem* next = child(item, name);
            // A hidden folder on the way is shown once it is the field's own.
            if (!next && DirectoryExists(joinPath(item->data(0, PathRole).toString(), name)))
                next = addFolder(item, joinPath(item->data(0, PathRole).toString(), name), name);
            if (!next)
                break;
            item->setExpanded(true);
            item = next;
        }
    }
    tree_->setCurrentItem(item);
    tree_->scrollToItem(item);
}

void TFolderDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Rows measured while the tree was opened before it was shown keep the height of an unstyled row:
    // measure them all again, styled.
    tree_->doItemsLayout();
    if (tree_->currentItem())
        tree_->scrollToItem(tree_->currentItem());
}

String TFolderDialog::SelectedFolder() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    return item ? item->data(0, PathRole).toString() : String();
}

bool TFolderDialog::MakeFolder(const String& name) {
    QTreeWidgetItem* parent = tree_->currentItem();
    if (!parent || name.isEmpty() || name.contains(PathDelim) || name == QStringLiteral(".") ||
        name == QStringLiteral(".."))
        return false;
    const String path = joinPath(parent->data(0, PathRole).toString(), name);
    if (DirectoryExists(path) || !ForceDirectories(path))
        return false;
    fill(parent);
    QTreeWidgetItem* made = child(parent, name);
    if (!made)
        made = addFolder(parent, path, name);
    parent->setExpanded(true);
    tree_->setCurrentItem(made);
    tree_->scrollToItem(made);
    return true;
}

void TFolderDialog::askForNewFolder() {
    if (!tree_->currentItem())
        return;
    NewFolderDialog ask(this);
    if (Application->ExecModal(ask) != QDialog::Accepted)
        return;
    if (!MakeFolder(ask.Name()))
        MessageDlg(QStringLiteral("Impossible de créer le dossier \"%1\".").arg(ask.Name()), mtError, {mbOK});
}
