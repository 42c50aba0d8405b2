#include "platform/JvCtrls.h"

#include "platform/FileSystem.h"
#include "platform/FolderDialog.h"
#include "platform/StdCtrls.h"

#include <algorithm>
#include <numeric>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionViewItem>
#include <QToolButton>

namespace {

// The local file a file:// address names, with its exact bytes: the address keeps bytes that are not
// UTF-8 percent-encoded, where QUrl::toLocalFile would replace them.
String LocalPathOf(const QUrl& url) {
    return DecodeUtf8Exact(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace

// ---- TListModel ----

QVariant TListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(items_.size()))
        return {};
    if (role == Qt::DisplayRole)
        return DisplayText(items_.at(index.row()));
    if (role == Qt::EditRole)
        return items_.at(index.row());
    if (role == Qt::CheckStateRole && checkable_)
        return checks_[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags TListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TListModel::Insert(int row, const String& s) {
    beginInsertRows({}, row, row);
    items_.insert(row, s);
    checks_.insert(checks_.begin() + row, 0);
    endInsertRows();
}

void TListModel::Remove(int row) {
    beginRemoveRows({}, row, row);
    items_.removeAt(row);
    checks_.erase(checks_.begin() + row);
    endRemoveRows();
}

void TListModel::Replace(const QStringList& items) {
    beginResetModel();
    items_ = items;
    checks_.assign(size_t(items.size()), 0);
    endResetModel();
}

void TListModel::Sort() {
    // The check marks travel with their entries.
    std::vector<int> order(size_t(items_.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return ListCompare(items_.at(a), items_.at(b)) < 0; });
    QStringList items;
    items.reserve(items_.size());
    std::vector<char> checks;
    checks.reserve(order.size());
    for (int i : order) {
        items.append(items_.at(i));
        checks.push_back(checks_[size_t(i)]);
    }
    beginResetModel();
    items_ = std::move(items);
    checks_ = std::move(checks);
    endResetModel();
}

void TListModel::SetChecked(int row, bool value) {
    checks_.at(size_t(row)) = value;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

// ---- TControlStrings ----

namespace {
// Runs the owner's hooks around a change of the entries.
class ChangeScope {
  public:
    explicit ChangeScope(const TControlStrings& s) : s_(s) {
        if (s_.BeforeChange)
            s_.BeforeChange();
    }
    ~ChangeScope() {
        if (s_.AfterChange)
            s_.AfterChange();
    }

  private:
    const TControlStrings& s_;
};
} // namespace

int TControlStrings::Add(const String& s) {
    // One entry is one line of the history file: a line break would split it into several.
    if (refuseLineBreaks_ && (s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0))))
        throw EOutOfResources(QStringLiteral("Impossible d'insérer une ligne"));
    const String entry = shown(s);
    const int row = sorted_ ? SortedInsertIndex(model_->Items(), entry) : Count();
    ChangeScope scope(*this);
    model_->Insert(row, entry);
    return row;
}

void TControlStrings::Delete(int index) {
    if (index < 0 || index >= Count())
        ListIndexError(index);
    ChangeScope scope(*this);
    model_->Remove(index);
}

void TControlStrings::SetStringList(const QStringList& lines) {
    ChangeScope scope(*this);
    if (!upperCase_) {
        model_->Replace(lines);
        return;
    }
    QStringList upper;
    upper.reserve(lines.size());
    for (const String& line : lines)
        upper.append(line.toUpper());
    model_->Replace(upper);
}

void TControlStrings::SetSorted(bool value) {
    if (value == sorted_)
        return;
    sorted_ = value;
    if (sorted_) {
        ChangeScope scope(*this);
        model_->Sort();
    }
}

// ---- TJvComboBox ----

TJvComboBox::TJvComboBox(TComponent* owner, QWidget* parent, const String& name)
    : QComboBox(parent), TControl(owner, name, this), model_(new TListModel(this, false)), items_(model_) {
    setEditable(true);
    setLineEdit(new SingleLineEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    setModel(model_);
    setMaxVisibleItems(40);
    // Rows drawn as the style sheet's list items, tall enough for the accent of a capital.
    setItemDelegate(new QStyledItemDelegate(this));
    // Sizing to the contents would measure every entry of a long history at start.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    items_.SetRefuseLineBreaks(true);
    // The list changes under the box, never its text nor the entry the user picked.
    items_.BeforeChange = [this] { keptText_ = currentText(); };
    items_.AfterChange = [this] {
        itemIndex_ = -1;
        setCurrentIndex(-1);
        setEditText(keptText_);
    };
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        itemIndex_ = -1;
        const QString upper = charCase_ == ecUpperCase ? text.toUpper() : text;
        if (upper != text) {
            const int cursor = lineEdit()->cursorPosition();
            lineEdit()->setText(upper);
            lineEdit()->setCursorPosition(cursor);
        }
    });
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { itemIndex_ = index; });
    installEventFilter(this);
}

void TJvComboBox::SetText(const String& text) {
    const String shown = charCase_ == ecUpperCase ? text.toUpper() : text;
    // Writing back the text of the picked entry keeps it picked.
    if (itemIndex_ >= 0 && (itemIndex_ >= count() || items_.Strings(itemIndex_) != shown))
        itemIndex_ = -1;
    setEditText(shown);
}

void TJvComboBox::SetCharCase(TEditCharCase value) {
    charCase_ = value;
    items_.SetUpperCase(value == ecUpperCase);
    if (value == ecUpperCase) {
        items_.SetStringList(items_.ToStringList());
        setEditText(currentText().toUpper());
    }
}

void TJvComboBox::SetItemIndex(int index) {
    itemIndex_ = index >= 0 && index < count() ? index : -1;
    if (itemIndex_ >= 0)
        setCurrentIndex(itemIndex_);
}

void TJvComboBox::DeleteSelected() {
    if (itemIndex_ >= 0 && itemIndex_ < count())
        items_.Delete(itemIndex_);
}

bool TJvComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        const bool staysInside = now && (now == this || isAncestorOf(now));
        // The drop-down list is a window of its own: opening it, moving in it and closing it is no exit.
        const bool inOwnList = view()->isVisible() || (now && now->window() == view()->window());
        // Another window taking the focus is no exit either; only a control of this window, or the window.
        const bool otherWindow = now ? now->window() != window() : reason == Qt::ActiveWindowFocusReason;
        if (!staysInside && !inOwnList && !otherWindow && reason != Qt::PopupFocusReason && OnExit)
            Application->Dispatch([this] { OnExit(this); });
    }
    return QComboBox::eventFilter(watched, event);
}

void TJvComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Typing replaces the text the box is entered with; a click places the cursor itself, and coming back
    // from a menu or its list, or to the window it was left focused in, keeps the text as it stood.
    const Qt::FocusReason reason = event->reason();
    const bool keepsSelection = reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
                                (reason == Qt::ActiveWindowFocusReason && focusedWhenWindowLeft_);
    if (!keepsSelection)
        lineEdit()->selectAll();
}

void TJvComboBox::focusOutEvent(QFocusEvent* event) {
    focusedWhenWindowLeft_ = event->reason() == Qt::ActiveWindowFocusReason;
    QComboBox::focusOutEvent(event);
}

void TJvComboBox::changeEvent(QEvent* event) {
    // The edit text and the drop-down list show the box's own font, style sheet or not.
    if (event->type() == QEvent::FontChange) {
        lineEdit()->setFont(font());
        view()->setFont(font());
    }
    QComboBox::changeEvent(event);
}

// ---- TJvCheckListBox ----

TJvCheckListBox::TJvCheckListBox(TComponent* owner, QWidget* parent, const String& name)
    : QListView(parent), TControl(owner, name, this), model_(new TListModel(this, true)), items_(model_) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

int TJvCheckListBox::ItemIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TJvCheckListBox::SetItemIndex(int index) {
    if (index < 0 || index >= model_->rowCount()) {
        clearSelection();
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(model_->index(index));
}

void TJvCheckListBox::DeleteSelected() {
    const int removed = ItemIndex();
    if (removed < 0)
        return;
    items_.Delete(removed);
    if (model_->rowCount() > 0)
        SetItemIndex(removed > 0 ? removed - 1 : 0);
}

QRect TJvCheckListBox::CheckBoxRect(int index) const {
    const QModelIndex i = model_->index(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(i);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    return QRect(option.rect.left(), option.rect.top(), indicator.right() + 3 - option.rect.left(),
                 option.rect.height());
}

void TJvCheckListBox::toggleAndNotify(int row) {
    model_->SetChecked(row, !model_->Checked(row));
    if (OnClickCheck)
        Application->Dispatch([this] { OnClickCheck(this); });
}

void TJvCheckListBox::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    const QModelIndex i = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && i.isValid() &&
        CheckBoxRect(i.row()).contains(event->position().toPoint())) {
        SetItemIndex(i.row());
        toggleAndNotify(i.row());
    }
}

void TJvCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (OnDblClick)
        Application->Dispatch([this] { OnDblClick(this); });
    // The double click's second press, when it falls on a check box, toggles it as a press does.
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && isVisible() && CheckBoxRect(i.row()).contains(event->position().toPoint()))
        toggleAndNotify(i.row());
}

void TJvCheckListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == 0) {
        if (ItemIndex() >= 0)
            toggleAndNotify(ItemIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- TJvDirectoryEdit ----

TJvDirectoryEdit::TJvDirectoryEdit(TComponent* owner, QWidget* parent, const String& name)
    : QWidget(parent), TControl(owner, name, this), edit_(new SingleLineEdit(this)),
      button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(button_);
    // The field and its button take the height the field is given, the button no taller than the field.
    edit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    edit_->setReadOnly(true);
    edit_->setObjectName(name + QStringLiteral("_edit"));
    button_->setIcon(QIcon(QStringLiteral(":/pictures/folder16.png")));
    button_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(edit_);
    setAcceptDrops(true);
    edit_->setAcceptDrops(false);
    edit_->installEventFilter(this);
    connect(button_, &QToolButton::clicked, this, [this] { Browse(); });
}

String TJvDirectoryEdit::Text() const {
    return text_;
}

void TJvDirectoryEdit::SetText(const String& text) {
    text_ = text;
    edit_->setText(DisplayText(text));
    edit_->setCursorPosition(0);
}

void TJvDirectoryEdit::Browse() {
    TFolderDialog picker(window(), dialogText_);
    picker.SelectFolder(Text());
    if (Application->ExecModal(picker) == QDialog::Accepted && !picker.SelectedFolder().isEmpty())
        SetText(picker.SelectedFolder());
}

bool TJvDirectoryEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
            Browse();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TJvDirectoryEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TJvDirectoryEdit::dropEvent(QDropEvent* event) {
    const String path = LocalPathOf(event->mimeData()->urls().first());
    // A dropped file gives its folder.
    SetText(DirectoryExists(path) ? path : ExtractFilePath(path));
    event->acceptProposedAction();
}
