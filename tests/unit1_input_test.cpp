// The window under the hand: right and middle clicks, the name box entered with its text selected, pasted and
// dropped lines, and the button Enter presses drawn as the default.

// Pointer input takes the road of the desktop's: through the window, where the toolkit moves the focus.
#define QTEST_QPA_MOUSE_HANDLING
#include "platform/FileSystem.h"
#include "platform/FolderDialog.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {
// File name of the folder-name history, whose absence below shows that no name was recorded.
const QString Names = QStringLiteral("DOSSIERS.TXT");
} // namespace

// Fixture that presses keys where the focus really is, and clicks buttons other than the left one,
// so focus movement is tested as it happens.
class InputTest : public WindowTest {
  protected:
    /// Starts the window with one real dropped file, the settings file holding these lines when given.
    void startWithFile(const QByteArray& settings = {}) {
        // The settings file is written only when lines are given; otherwise it is left as the
        // fixture set it up.
        if (!settings.isEmpty())
            writeAppFile(QStringLiteral("Pelmora.INI"), settings);
        // The dropped file is written with real content first, so OK has a file to move.
        start({home.write(QStringLiteral("in/doc.txt"), "doc")});
    }
    /// Presses keys where the focus is, as the keyboard does.
    static void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sending to the current focus widget lets a Tab or Return land wherever the previous key
        // left the focus.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    }
    static void type(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    }
    /// The folder that OK makes for a name, at the place the window shows.
    QString target(const QString& name) const { return form->JvDirectoryEdit1->Text() + u'/' + name; }
    /// A right click, then a middle click, each pressed and released at a point of the widget (its middle
    /// when none is given); an open menu is closed. Returns whether a menu opened.
    static bool otherClicks(QWidget* widget, QPoint at = {}) {
        // A null point means the centre; note that a deliberate point at 0,0 is also null and is
        // replaced.
        if (at.isNull())
            at = widget->rect().center();
        bool menu = false;
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(widget, button, {}, at);
            settle();
            // A context menu opens on the press, so it is looked for and closed before the
            // release.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menu = true;
                popup->close();
            }
            QTest::mouseRelease(widget, button, {}, at);
            settle();
        }
        // True if either the right or the middle click opened a menu.
        return menu;
    }
};

// ---- Right and middle clicks ----

TEST_F(InputTest, ARightOrMiddleClickMovesNoFocusAndPressesNothing) {
    startWithFile();
    // The name box has the focus at start-up, so the text goes there and leaving the box would
    // have something to act on.
    type(QStringLiteral("devis"));
    struct Case {
        QWidget* widget;
        TPopupMenu* menu; // shown by a right click
    };
    // Each widget is paired with the menu its right click should show; the place field's inner
    // edit shows PopupRACINE.
    const Case cases[] = {
        {form->btnOK, form->PopupMenu},
        {form->btnCancel, form->PopupMenu},
        {form->chk_SAME, form->PopupMenu},
        {form->chk_Confirm, form->PopupMenu},
        {form->JvDirectoryEdit1->Edit(), form->PopupRACINE},
        {form->PageControl1->tabBar(), form->PopupMenu},
    };
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.widget->objectName().toStdString() +
                         (button == Qt::RightButton ? " right" : " middle"));
            // The point is 8 pixels from the right edge, halfway down, so it is inside each
            // widget, including the wide tab bar.
            const QPoint at(c.widget->width() - 8, c.widget->height() / 2);
            QTest::mousePress(c.widget, button, {}, at);
            settle();
            QWidget* popup = QApplication::activePopupWidget();
            // Only the right button opens a menu, and it must be the expected one; the middle
            // button opens none.
            EXPECT_EQ(popup, button == Qt::RightButton ? c.menu->Menu() : nullptr);
            if (popup)
                popup->close();
            QTest::mouseRelease(c.widget, button, {}, at);
            settle();
            // After every click the focus is still in the name box, the first tab is still shown
            // and the window is still open.
            EXPECT_EQ(QApplication::focusWidget(), form->EDIT_DOSSIER);
            EXPECT_EQ(form->PageControl1->TabIndex(), 0);
            EXPECT_TRUE(form->isVisible());
        }
    }
    // Nothing left the name box: no name recorded, no folder made, no box.
    EXPECT_TRUE(balloons.empty());
    // There is no names file, so leaving the name box never recorded DEVIS.
    EXPECT_FALSE(QFile::exists(appDir + Names));
    EXPECT_FALSE(DirectoryExists(target(QStringLiteral("DEVIS"))));
    EXPECT_TRUE(boxes.empty());
    // The confirmation check box was clicked but not toggled.
    EXPECT_FALSE(form->chk_Confirm->Checked());

    // A right click on the name box, with the focus elsewhere, shows its own menu and leaves the focus.
    form->chk_SAME->setFocus(Qt::TabFocusReason);
    settle();
    balloons.clear();
    QTest::mousePress(form->EDIT_DOSSIER, Qt::RightButton, {}, QPoint(10, 5));
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), form->PopupEditDossier->Menu());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTest::mouseRelease(form->EDIT_DOSSIER, Qt::RightButton, {}, QPoint(10, 5));
    settle();
    // The name box shows its own menu but does not take the focus from chk_SAME.
    EXPECT_EQ(QApplication::focusWidget(), form->chk_SAME);
}

TEST_F(InputTest, ALeftClickStillMovesTheFocusAndLeavingTheNameBoxForOkStillRunsTheMove) {
    startWithFile();
    type(QStringLiteral("devis"));
    const QString folder = target(QStringLiteral("DEVIS"));
    // A left click moves the focus to OK, and OK then makes DEVIS at the place shown and hides the
    // window.
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    settle();
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_FALSE(form->isVisible());
}

// In the boxes, the picker and its new-folder dialog as in the window: Enter still presses the default.
TEST_F(InputTest, ARightOrMiddleClickOnAnnulerInTheConfirmationLeavesEnterOnOk) {
    startWithFile();
    const QString source = home.path() + QStringLiteral("in/doc.txt");
    // With confirmation on, OK asks before moving, which gives the test a real box to click in.
    form->chk_Confirm->SetChecked(true);
    type(QStringLiteral("devis"));
    // Real boxes, still recorded.
    SetMessageBoxHookForTesting([this](const MessageBoxRequest& r) {
        boxes.push_back(r);
        return ExecMessageBox(r);
    });
    whileModalOpen<QMessageBox>([&] { keys(Qt::Key_Return); },
                                [&](QMessageBox* box) {
                                    QWidget* focus = box->focusWidget();
                                    // The OK button holds the focus when the box opens, which is
                                    // why Return presses it.
                                    ASSERT_EQ(focus, ButtonCalled(box, QStringLiteral("OK")));
                                    EXPECT_FALSE(otherClicks(ButtonCalled(box, QStringLiteral("Annuler"))));
                                    EXPECT_TRUE(box->isVisible());
                                    EXPECT_EQ(box->focusWidget(), focus);
                                    // Return on the still-focused OK confirms, and the move goes
                                    // ahead.
                                    QTest::keyClick(box->focusWidget(), Qt::Key_Return);
                                },
                                mrCancel);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Confirmer"));
    EXPECT_FALSE(QFile::exists(source));
    // The moved file is named after the folder followed by the original file name.
    EXPECT_TRUE(QFile::exists(target(QStringLiteral("DEVIS")) + QStringLiteral("/DEVIS_doc.txt")))
        << form->JvDirectoryEdit1->Text().toStdString();
}

TEST_F(InputTest, InThePickerARightClickSelectsNoFolderAndOnAnnulerLeavesEnterOnOk) {
    startWithFile();
    const QString base = home.path() + QStringLiteral("lieux");
    // Two sibling folders; the place is set to b so the picker opens with b current.
    ASSERT_TRUE(ForceDirectories(base + QStringLiteral("/a")));
    ASSERT_TRUE(ForceDirectories(base + QStringLiteral("/b")));
    form->JvDirectoryEdit1->SetText(base + QStringLiteral("/b"));
    pick([&](TFolderDialog* picker) {
        QTreeWidget* tree = picker->Tree();
        // a is looked up as the first child of b's parent, and the assertion confirms that it is
        // a.
        QTreeWidgetItem* a = tree->currentItem()->parent()->child(0);
        ASSERT_EQ(a->text(0), QStringLiteral("a"));
        QWidget* focus = picker->focusWidget();
        // Right and middle clicks on a leave b as the selected folder.
        EXPECT_FALSE(otherClicks(tree->viewport(), tree->visualItemRect(a).center()));
        EXPECT_EQ(picker->SelectedFolder(), base + QStringLiteral("/b"));
        EXPECT_FALSE(otherClicks(ButtonCalled(picker, QStringLiteral("Annuler"))));
        EXPECT_FALSE(otherClicks(ButtonCalled(picker, QStringLiteral("Créer un nouveau dossier"))));
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->focusWidget(), focus);
        // Enter chooses the selected folder; a left click still selects.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(a).center());
        QTest::keyClick(picker->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), base + QStringLiteral("/a"));
}

TEST_F(InputTest, InTheNewFolderDialogARightOrMiddleClickOnAnnulerLeavesEnterOnOk) {
    startWithFile();
    // placeOnEmptyFolder returns the folder the picker starts from, where the new folder is
    // checked for afterwards.
    const QString base = placeOnEmptyFolder();
    pick([&](TFolderDialog* picker) {
        AskForNewFolder(
            picker,
            [&](QDialog* ask, QLineEdit* name) {
                QWidget* focus = ask->focusWidget();
                // The name field has the focus when the dialog opens.
                ASSERT_EQ(focus, name);
                EXPECT_FALSE(otherClicks(ButtonCalled(ask, QStringLiteral("Annuler"))));
                EXPECT_TRUE(ask->isVisible());
                EXPECT_EQ(ask->focusWidget(), focus);
                // Return accepts the proposed name, so "Nouveau dossier" is created at the base.
                QTest::keyClick(ask->focusWidget(), Qt::Key_Return);
            },
            QDialog::Rejected);
    });
    EXPECT_TRUE(DirectoryExists(base + QStringLiteral("/Nouveau dossier")));
}

// ---- The name box entered with its text selected ----

TEST_F(InputTest, TypingReplacesTheStoredNameWhenTheWindowOpens) {
    // The stored FICHIER value fills the name box and is shown selected when the window opens.
    startWithFile("[OPTIONS]\nFICHIER=BALADE\n");
    ASSERT_EQ(QApplication::focusWidget(), form->EDIT_DOSSIER);
    type(QStringLiteral("neuf"));
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("NEUF"));
    const QString place = form->JvDirectoryEdit1->Text();
    keys(Qt::Key_Return);
    // Typing replaced BALADE, so the folder is NEUF and not BALADENEUF.
    EXPECT_TRUE(DirectoryExists(place + QStringLiteral("/NEUF")));
    EXPECT_FALSE(DirectoryExists(place + QStringLiteral("/BALADENEUF")));
}

TEST_F(InputTest, TheNameIsSelectedWhenTheKeyboardBringsTheFocusBackButNotWhenTheWindowComesBack) {
    startWithFile("[OPTIONS]\nFICHIER=BALADE\n");
    // End removes the selection before the focus leaves.
    keys(Qt::Key_End);
    keys(Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), form->EDIT_DOSSIER);
    // Coming back with Backtab selects the whole text again, so "x" replaces BALADE.
    keys(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), form->EDIT_DOSSIER);
    type(QStringLiteral("x"));
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("X"));

    // Another window in between: the cursor stays where it was.
    keys(Qt::Key_End);
    QWidget other;
    other.show();
    other.activateWindow();
    (void)QTest::qWaitForWindowActive(&other, 2000);
    form->activateWindow();
    (void)QTest::qWaitForWindowActive(form, 2000);
    settle();
    type(QStringLiteral("y"));
    // Returning through window activation did not select the text, so "y" is appended to give XY.
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("XY"));
}

// ---- Line breaks pasted or dropped ----

TEST_F(InputTest, APastedTextGivesOnlyItsFirstLine) {
    startWithFile();
    struct Case {
        const char* clipboard;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    };
    // The first line only: a trailing LF is dropped, CRLF and a lone CR both end the line, a
    // leading LF leaves nothing to add, and text with no break is pasted whole and upper-cased.
    for (const Case& c : {Case{"devis\n", Qt::Key_V, Qt::ControlModifier, "PREDEVIS"},
                          Case{"un\r\ndeux\r\n", Qt::Key_V, Qt::ControlModifier, "PREUN"},
                          Case{"un\rdeux", Qt::Key_Insert, Qt::ShiftModifier, "PREUN"},
                          Case{"\nsuite", Qt::Key_V, Qt::ControlModifier, "PRE"},
                          Case{"sans fin", Qt::Key_V, Qt::ControlModifier, "PRESANS FIN"}}) {
        SCOPED_TRACE(c.clipboard);
        form->EDIT_DOSSIER->SetText(QStringLiteral("PRE"));
        // The cursor goes to the end with nothing selected, so each paste is added after PRE.
        form->EDIT_DOSSIER->lineEdit()->end(false);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        keys(c.key, c.modifiers);
        EXPECT_EQ(form->EDIT_DOSSIER->Text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(InputTest, ALinePastedFromAnEditorMakesTheFolderWithoutItsLineBreak) {
    startWithFile();
    QGuiApplication::clipboard()->setText(QStringLiteral("devis\n"));
    keys(Qt::Key_V, Qt::ControlModifier);
    const QString place = form->JvDirectoryEdit1->Text();
    keys(Qt::Key_Return);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(DirectoryExists(place + QStringLiteral("/DEVIS")));
    // No folder with the line break in its name exists, and the names file holds only DEVIS.
    EXPECT_FALSE(PathExists(place + QStringLiteral("/DEVIS\n")));
    EXPECT_EQ(readAppFile(Names), QByteArray("DEVIS\r\n"));
}

TEST_F(InputTest, ADroppedTextGivesOnlyItsFirstLine) {
    startWithFile();
    QLineEdit* edit = form->EDIT_DOSSIER->lineEdit();
    QMimeData text;
    text.setText(QStringLiteral("devis\r\nsuite"));
    // The drop point is 4 pixels inside the right edge, at the end of the empty text.
    const QPointF at(edit->width() - 4, edit->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Only the first line, upper-cased, reaches the box.
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("DEVIS"));
}

TEST_F(InputTest, TheNewFolderDialogTakesOnlyTheFirstLineOfAPasteOrADrop) {
    startWithFile();
    enum Route { CtrlV, ShiftInsert, MenuPaste, Drop };
    const char* const routeNames[] = {"Ctrl+V", "Shift+Insert", "the menu's paste", "a drop"};
    struct Case {
        Route route;
        const char* text;
        const char* name;
    };
    // The dialog opens with its proposed name selected: a paste replaces it, a drop at its end adds to it.
    const Case cases[] = {{CtrlV, "devis\nsuite", "devis"},
                          {CtrlV, "a\r\nb", "a"},
                          {ShiftInsert, "devis\nsuite", "devis"},
                          {ShiftInsert, "a\r\nb", "a"},
                          {MenuPaste, "devis\nsuite", "devis"},
                          {MenuPaste, "a\r\nb", "a"},
                          {Drop, "devis\nsuite", "Nouveau dossierdevis"},
                          {Drop, "a\r\nb", "Nouveau dossiera"}};
    // Counts the cases so that each one gets a folder of its own.
    int n = 0;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(routeNames[c.route] + (" of " + QDebug::toString(text).toStdString()));
        // A place of its own per case: what it holds afterwards is what the paste made.
        const QString base = home.path() + QStringLiteral("lieux/") + QString::number(++n);
        ASSERT_TRUE(ForceDirectories(base));
        form->JvDirectoryEdit1->SetText(base);
        QGuiApplication::clipboard()->setText(text);
        pick([&](TFolderDialog* picker) {
            AskForNewFolder(
                picker,
                [&](QDialog*, QLineEdit* name) {
                    switch (c.route) {
                    case CtrlV:
                        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                        break;
                    case ShiftInsert:
                        QTest::keyClick(name, Qt::Key_Insert, Qt::ShiftModifier);
                        break;
                    case MenuPaste: {
                        const QPoint at = name->rect().center();
                        // A right press on the name field opens the field's own context menu.
                        QTest::mousePress(name, Qt::RightButton, {}, at);
                        settle();
                        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                        ASSERT_NE(menu, nullptr);
                        // The menu's paste, named as the toolkit names it in any language.
                        QAction* paste = nullptr;
                        // The last action whose text starts with the translated Paste label is the
                        // one used.
                        for (QAction* a : menu->actions())
                            if (a->text().startsWith(QLineEdit::tr("&Paste")))
                                paste = a;
                        // The menu is closed before the failing assertion returns, so that no
                        // popup is left open.
                        if (!paste)
                            menu->close();
                        ASSERT_NE(paste, nullptr);
                        ASSERT_TRUE(paste->isEnabled());
                        // Clicks the centre of the paste action inside the menu.
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
                        settle();
                        // Releases the right button that was pressed to open the menu.
                        QTest::mouseRelease(name, Qt::RightButton, {}, at);
                        break;
                    }
                    case Drop: {
                        QMimeData dropped;
                        dropped.setText(text);
                        const QPointF at(name->width() - 4, name->height() / 2);
                        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton,
                                              Qt::NoModifier);
                        QApplication::sendEvent(name, &enter);
                        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(name, &drop);
                        break;
                    }
                    }
                    settle();
                    EXPECT_EQ(name->text(), QString::fromUtf8(c.name));
                    // Return accepts the name shown in the dialog.
                    QTest::keyClick(name, Qt::Key_Return);
                },
                QDialog::Rejected);
            // Clicking the picker's OK sets the place to the new folder, which is checked after
            // the picker closes.
            ButtonCalled(picker, QStringLiteral("OK"))->click();
        });
        QStringList made;
        // Exactly one folder exists under the base, named with the first line, or with the
        // proposed name plus that line after a drop.
        ListFolders(base, made);
        EXPECT_EQ(made, QStringList{QString::fromUtf8(c.name)});
        EXPECT_EQ(form->JvDirectoryEdit1->Text(), base + u'/' + QString::fromUtf8(c.name));
    }
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

// ---- The default button follows the focus ----

TEST_F(InputTest, TheFocusedButtonIsTheOneDrawnAsTheDefault) {
    startWithFile();
    struct Step {
        Qt::Key key;
        QWidget* focus;
        bool okDefault, cancelDefault;
    };
    // From the name box: the place field, the check boxes, then "Abandonner", "OK" and the tabs.
    EXPECT_TRUE(form->btnOK->isDefault());
    // Five Tabs go through the place field, the check boxes and up to chk_Confirm, the widget just
    // before "Abandonner".
    for (int i = 0; i < 5; ++i)
        keys(Qt::Key_Tab);
    // Tab onto Cancel makes it the default in place of OK; Tab onto OK or the tabs makes OK the
    // default; Backtab runs the same path in reverse, and reaching chk_Confirm gives the default
    // back to OK.
    for (const Step& s :
         {Step{Qt::Key_Tab, form->btnCancel, false, true}, Step{Qt::Key_Tab, form->btnOK, true, false},
          Step{Qt::Key_Tab, form->PageControl1->tabBar(), true, false},
          Step{Qt::Key_Backtab, form->btnOK, true, false},
          Step{Qt::Key_Backtab, form->btnCancel, false, true},
          Step{Qt::Key_Backtab, form->chk_Confirm, true, false}}) {
        keys(s.key);
        ASSERT_EQ(QApplication::focusWidget(), s.focus);
        EXPECT_EQ(form->btnOK->isDefault(), s.okDefault) << s.focus->objectName().toStdString();
        EXPECT_EQ(form->btnCancel->isDefault(), s.cancelDefault) << s.focus->objectName().toStdString();
    }
}
