// The window as the user meets it under its style: fonts, the name box's list, keys, menus and sizes.
#include "platform/FileSystem.h"
#include "platform/FolderDialog.h"
#include "tests/support/WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString Names = QStringLiteral("DOSSIERS.TXT");

struct FontSeen {
    QString family;
    int pixelSize;
    bool bold;
    bool operator==(const FontSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FontSeen& f) {
    return out << f.family.toStdString() << " " << f.pixelSize << "px" << (f.bold ? " bold" : "");
}

// The face the screen really draws, not the one asked for.
FontSeen seen(const QWidget* w) {
    const QFontInfo info(w->font());
    return {info.family(), info.pixelSize(), info.weight() >= QFont::Bold};
}

} // namespace

class LookTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Metropolis UI Blue"), false));
    }
    void TearDown() override {
        WindowTest::TearDown();
        qApp->setStyleSheet(QString());
    }
    void startWithFile() { start({home.path() + QStringLiteral("in/doc.txt")}); }
    QAbstractItemView* nameList() const { return form->EDIT_DOSSIER->view(); }
};

// ---- Fonts ----

TEST_F(LookTest, EveryControlShowsTahomaElevenPixelsBoldOnlyWhereTheLayoutSays) {
    startWithFile();
    form->Gauge1->SetVisible(true);
    const FontSeen regular{QStringLiteral("Tahoma"), 11, false};
    const FontSeen bold{QStringLiteral("Tahoma"), 11, true};
    const std::vector<std::pair<QWidget*, FontSeen>> expected = {
        {form, regular},
        {form->PageControl1->tabBar(), regular},
        {form->GroupBox1, bold},
        {form->Label3, regular},
        {form->Label2, regular},
        {form->EDIT_DOSSIER, bold},
        {form->EDIT_DOSSIER->lineEdit(), bold},
        {form->EDIT_DOSSIER->view(), bold},
        {form->GroupBox2, bold},
        {form->JvDirectoryEdit1->Edit(), regular},
        {form->chk_SAME, regular},
        {form->GroupBox3, bold},
        {form->Panel3, bold},
        {form->chk_OPEN, regular},
        {form->chk_PREFIX, regular},
        {form->Panel4, bold},
        {form->Gauge1, bold},
        {form->chk_Confirm, regular},
        {form->JvCheckListBox1, regular},
        {form->Label1, regular},
        {form->Label4, regular},
        {form->btnCancel, regular},
        {form->btnOK, regular},
        {form->PopupMenu->Menu(), regular},
        {form->PopupEditDossier->Menu(), regular},
    };
    for (const auto& [widget, font] : expected)
        EXPECT_EQ(seen(widget), font) << widget->objectName().toStdString();
}

// ---- The name box's list ----

TEST_F(LookTest, OpeningPickingAndClosingTheNameListRunsNothing) {
    const QByteArray file = "ZETA\r\nALPHA\r\n";
    writeAppFile(Names, file);
    startWithFile();
    form->EDIT_DOSSIER->setFocus();
    QTest::keyClicks(form->EDIT_DOSSIER->lineEdit(), QStringLiteral("mi"));
    settle();

    // Alt+Down opens the list, Escape closes it.
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    settle();
    ASSERT_TRUE(nameList()->isVisible());
    QTest::keyClick(nameList(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(nameList()->isVisible());

    // A click on the arrow opens it; an entry picked with the keys closes it.
    QTest::mouseClick(form->EDIT_DOSSIER, Qt::LeftButton, {},
                      QPoint(form->EDIT_DOSSIER->width() - 6, form->EDIT_DOSSIER->height() / 2));
    settle();
    ASSERT_TRUE(nameList()->isVisible());
    QTest::keyClick(nameList(), Qt::Key_Down);
    QTest::keyClick(nameList(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(nameList()->isVisible());

    EXPECT_EQ(QApplication::focusWidget(), form->EDIT_DOSSIER);
    EXPECT_EQ(readAppFile(Names), file);
    EXPECT_TRUE(balloons.empty());
    EXPECT_EQ(form->EDIT_DOSSIER->Items().ToStringList(), (QStringList{"ZETA", "ALPHA"}));

    // Leaving the box for another control still records the name.
    form->chk_SAME->setFocus();
    settle();
    EXPECT_EQ(balloons.size(), 1u);
}

// ---- The tray balloon ----

TEST_F(LookTest, TheBalloonShowsOnlyAtAShownTrayIcon) {
    startWithFile();
    form->EDIT_DOSSIER->SetText(QStringLiteral("DEVIS"));
    form->TrayIcon1->setVisible(false);
    form->AddItem->Execute();
    EXPECT_TRUE(balloons.empty());
    form->TrayIcon1->setVisible(true);
    form->AddItem->Execute();
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons.front().title, QStringLiteral("DEVIS"));
}

// ---- Size ----

TEST_F(LookTest, TheWindowCanBeMadeSmallerThanItsControls) {
    startWithFile();
    EXPECT_EQ(form->minimumSize(), QSize(0, 0));
    form->resize(120, 90);
    settle();
    EXPECT_EQ(form->size(), QSize(120, 90));
    // The controls keep their sizes and are cut off.
    EXPECT_EQ(form->btnOK->size(), QSize(149, 50));
}

// ---- Keys ----

TEST_F(LookTest, KeypadEnterIsEnterAndEscapePressesNothing) {
    int okPresses = 0, cancelPresses = 0;
    startWithFile();
    form->btnOK->OnClick = [&](TObject*) { ++okPresses; };
    form->btnCancel->OnClick = [&](TObject*) { ++cancelPresses; };
    struct Case {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ok, cancel;
    };
    for (const Case& c : {Case{form->EDIT_DOSSIER, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                          Case{form->chk_OPEN, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                          Case{form->chk_OPEN, Qt::Key_Return, Qt::NoModifier, 1, 0},
                          Case{form->btnCancel, Qt::Key_Return, Qt::NoModifier, 0, 1},
                          Case{form->btnCancel, Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
                          Case{form->EDIT_DOSSIER, Qt::Key_Escape, Qt::NoModifier, 0, 0},
                          Case{form->btnCancel, Qt::Key_Escape, Qt::NoModifier, 0, 0}}) {
        okPresses = cancelPresses = 0;
        c.focus->setFocus();
        settle();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        settle();
        EXPECT_EQ(okPresses, c.ok) << c.focus->objectName().toStdString() << " key " << c.key;
        EXPECT_EQ(cancelPresses, c.cancel) << c.focus->objectName().toStdString() << " key " << c.key;
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(LookTest, TheDefaultButtonAndTheFocusedTabBarCanBeSeen) {
    startWithFile();
    EXPECT_TRUE(form->btnOK->isDefault());
    EXPECT_FALSE(form->btnCancel->isDefault());
    QTabBar* tabs = form->PageControl1->tabBar();
    const QImage unfocused = tabs->grab().toImage();
    tabs->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(tabs->hasFocus());
    EXPECT_NE(tabs->grab().toImage(), unfocused);
}

TEST_F(LookTest, ARightClickOpensTheControlsOwnMenuOrTheWindows) {
    startWithFile();
    const std::vector<std::pair<QWidget*, TPopupMenu*>> cases = {
        {form->EDIT_DOSSIER->lineEdit(), form->PopupEditDossier},
        {form->JvDirectoryEdit1->Edit(), form->PopupRACINE},
        {form->chk_SAME, form->PopupMenu},
        {form->GroupBox1, form->PopupMenu},
        {form->btnOK, form->PopupMenu},
        {form->PageControl1->tabBar(), form->PopupMenu},
        {form->JvCheckListBox1->viewport(), form->PopupDerniers},
    };
    for (const auto& [widget, menu] : cases) {
        form->PageControl1->SetTabIndex(widget == form->JvCheckListBox1->viewport() ? 1 : 0);
        settle();
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), menu->Menu()) << widget->objectName().toStdString();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
}

TEST_F(LookTest, CtrlWSavesFromThePlaceFieldAndTheList) {
    startWithFile();
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->JvDirectoryEdit1->Edit(), form->JvCheckListBox1}) {
        QFile::remove(appDir + QStringLiteral("Pelmora.INI"));
        form->PageControl1->SetTabIndex(w == form->JvCheckListBox1 ? 1 : 0);
        w->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("Pelmora.INI"))) << w->objectName().toStdString();
        EXPECT_TRUE(form->isVisible());
    }
}

// ---- The folder picker ----

class PickerTest : public LookTest {
  protected:
    /// Opens the picker with Alt+Down in the place field and runs `use` on it while it is open.
    void pick(const std::function<void(TFolderDialog*)>& use) {
        bool seenPicker = false;
        QTimer::singleShot(0, [&] {
            auto* picker = dynamic_cast<TFolderDialog*>(QApplication::activeModalWidget());
            seenPicker = picker != nullptr;
            if (!picker)
                return;
            use(picker);
            if (picker->isVisible())
                picker->reject();
        });
        QTest::keyClick(form->JvDirectoryEdit1->Edit(), Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(seenPicker);
    }
    static QPushButton* button(TFolderDialog* picker, const QString& text) {
        for (auto* b : picker->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
};

TEST_F(PickerTest, ItSpeaksFrenchAndOpensOnTheFieldsFolderOrTheRoot) {
    startWithFile();
    const QString base = home.path() + QStringLiteral("lieux");
    ASSERT_TRUE(ForceDirectories(base + QStringLiteral("/été")));
    for (const QString& field :
         {base + QStringLiteral("/été"), QString(), base + QStringLiteral("/absent")}) {
        form->JvDirectoryEdit1->SetText(field);
        pick([&](TFolderDialog* picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Rechercher un dossier"));
            QStringList texts;
            for (auto* label : picker->findChildren<QLabel*>())
                texts << label->text();
            for (auto* b : picker->findChildren<QPushButton*>())
                texts << b->text();
            EXPECT_EQ(texts, (QStringList{"Choisissez un dosier cible", "Créer un nouveau dossier", "OK",
                                          "Annuler"}));
            EXPECT_TRUE(picker->isSizeGripEnabled());
            EXPECT_EQ(picker->SelectedFolder(),
                      field.endsWith(QStringLiteral("été")) ? field : QStringLiteral("/"));
        });
    }
}

TEST_F(PickerTest, OkPutsTheChosenFolderWithItsExactBytesCancelLeavesTheField) {
    startWithFile();
    const QString base = home.path() + QStringLiteral("lieux");
    // A name brought from Windows: Latin-1 bytes, not UTF-8.
    const QString odd = base + u'/' + DecodeUtf8Exact("caf\xe9");
    ASSERT_TRUE(ForceDirectories(odd));
    ASSERT_TRUE(ForceDirectories(base + QStringLiteral("/autre")));
    form->JvDirectoryEdit1->SetText(base);
    pick([&](TFolderDialog* picker) {
        QTreeWidgetItem* current = picker->Tree()->currentItem();
        ASSERT_NE(current, nullptr);
        current->setExpanded(true);
        QStringList shown;
        for (int i = 0; i < current->childCount(); ++i)
            shown << current->child(i)->text(0);
        // Folders only; the screen shows what it can of the odd name.
        EXPECT_EQ(shown, (QStringList{"autre", QStringLiteral("caf\uFFFD")}));
        picker->Tree()->setCurrentItem(current->child(1));
        button(picker, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), odd);
    QByteArray bytes;
    ASSERT_TRUE(EncodeUtf8Exact(form->JvDirectoryEdit1->Text(), bytes));
    EXPECT_TRUE(bytes.endsWith("/caf\xe9"));

    pick([&](TFolderDialog* picker) {
        picker->SelectFolder(base + QStringLiteral("/autre"));
        button(picker, QStringLiteral("Annuler"))->click();
    });
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), odd);
}

TEST_F(PickerTest, TheNewFolderButtonMakesTheFolderInTheSelectedOne) {
    startWithFile();
    const QString base = home.path() + QStringLiteral("lieux");
    ASSERT_TRUE(ForceDirectories(base));
    form->JvDirectoryEdit1->SetText(base);
    pick([&](TFolderDialog* picker) {
        EXPECT_TRUE(picker->MakeFolder(QStringLiteral("NEUF")));
        EXPECT_FALSE(picker->MakeFolder(QStringLiteral("a/b")));
        button(picker, QStringLiteral("OK"))->click();
    });
    EXPECT_TRUE(DirectoryExists(base + QStringLiteral("/NEUF")));
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), base + QStringLiteral("/NEUF"));
}
