// The two histories (folder names and created folders) and the place field, driven through the window.
#include "platform/SysUtils.h"
#include "tests/support/WindowFixture.h"
#include "utility/qm17_FILE.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QStringEncoder>
#include <QTest>
#include <QUrl>

namespace {

// File name of the folder-name history, kept in the application directory: writeAppFile and
// readAppFile take it relative to appDir, as the direct appDir + Names path further down shows.
const QString Names = QStringLiteral("DOSSIERS.TXT");
// File name of the created-folder history, which the check list JvCheckListBox1 is filled from.
const QString Folders = QStringLiteral("CHEMINS.TXT");

// Encodes text with a byte order mark in front, so a test can write a UTF-16 history in either
// byte order and later compare the rewritten file byte for byte.
QByteArray utf16WithMark(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

} // namespace

// Fixture helpers that read the two histories and drive the window as a user would; each action
// ends with settle() so queued events have run before anything is checked.
class HistoryTest : public WindowTest {
  protected:
    /// Creates the window with one dropped file.
    void startWithFile() { start({home.path() + QStringLiteral("in/doc.txt")}); }
    // The name box's entries as a plain list; folders() does the same for the created-folder check
    // list.
    QStringList names() const { return form->EDIT_DOSSIER->Items().ToStringList(); }
    QStringList folders() const { return form->JvCheckListBox1->Items().ToStringList(); }
    /// Chooses a menu item as the user does (an AutoCheck item toggles first).
    static void choose(TMenuItem* item) {
        // Triggering runs the item's own toggle, so calling choose twice on a check item turns it
        // on and then off.
        item->trigger();
        settle();
    }
    // Centre of the row's check box rectangle, so a click there lands in the margin where the
    // check mark is drawn.
    QPoint folderMargin(int row) const { return form->JvCheckListBox1->CheckBoxRect(row).center(); }
    // A point 10 pixels inside the right edge of the row, on its text and away from the check box,
    // so a double click there is not taken as a margin click.
    QPoint folderText(int row) const {
        const QRect r = form->JvCheckListBox1->visualRect(form->JvCheckListBox1->model()->index(row, 0));
        return QPoint(r.right() - 10, r.center().y());
    }
    // Selects tab index 1, where the folder list is shown; several tests then check that an action
    // brings the window back to tab 0.
    void showFolderTab() {
        form->PageControl1->SetTabIndex(1);
        settle();
    }
};

// ---- AddItem ----

TEST_F(HistoryTest, AddItemWithAnEmptyNameAddsNothingButRewritesTheFileAndShowsTheBalloon) {
    // The names are stored in lower case here so the rewrite below can be told apart from the
    // untouched file.
    writeAppFile(Names, "alpha\r\nbeta\r\n");
    startWithFile();
    // The box holds its entries in capitals, whatever the file said.
    EXPECT_EQ(names(), (QStringList{"ALPHA", "BETA"}));
    // With an empty name, AddItem adds nothing, yet it still rewrites the file and shows the
    // balloon under the application name.
    form->EDIT_DOSSIER->SetText(QString());
    form->AddItem->Execute();
    EXPECT_EQ(names(), (QStringList{"ALPHA", "BETA"}));
    // Reading back capitals proves the file was rewritten; "alpha" became "ALPHA" only through the
    // box's stored entries.
    EXPECT_EQ(readAppFile(Names), QByteArray("ALPHA\r\nBETA\r\n"));
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].title, QStringLiteral("Pelmora"));
    EXPECT_EQ(balloons[0].text, QStringLiteral("Nouveau Dossier Ajouté à la liste!"));
}

// Upper-casing happens as the keys arrive, so "devis" matches the stored "Devis" and the duplicate
// check treats them as the same entry.
TEST_F(HistoryTest, ATypedNameIsUpperCasedAndACaseOnlyDuplicateIsNotAdded) {
    writeAppFile(Names, "Devis\r\n");
    startWithFile();
    QTest::keyClicks(form->EDIT_DOSSIER->lineEdit(), QStringLiteral("devis"));
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("DEVIS"));
    form->AddItem->Execute();
    // The list still holds a single entry, and the balloon now carries the name as its title
    // instead of the application name.
    EXPECT_EQ(names(), QStringList{"DEVIS"});
    EXPECT_EQ(readAppFile(Names), QByteArray("DEVIS\r\n"));
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].title, QStringLiteral("DEVIS"));
}

// With sorting on, MIKE goes between ALPHA and ZETA, and the file is written in that order rather
// than the original ZETA, ALPHA.
TEST_F(HistoryTest, AddItemWhileSortedPutsTheNameInItsPlaceAndWritesTheSortedOrder) {
    writeAppFile(Names, "ZETA\r\nALPHA\r\n");
    startWithFile();
    choose(form->chk_TRierDossier);
    form->EDIT_DOSSIER->SetText(QStringLiteral("MIKE"));
    form->AddItem->Execute();
    EXPECT_EQ(names(), (QStringList{"ALPHA", "MIKE", "ZETA"}));
    EXPECT_EQ(readAppFile(Names), QByteArray("ALPHA\r\nMIKE\r\nZETA\r\n"));
}

TEST_F(HistoryTest, ANamesFileThatCannotBeCreatedStopsOkAndKeepsWhatStoodThere) {
    // A folder stands where the names file should be written.
    QDir().mkpath(appDir + Names);
    // A file inside the blocking folder is checked afterwards to prove the failed write removed
    // nothing that was already there.
    writeAppFile(Names + QStringLiteral("/keep"), "earlier");
    // The dropped source file really exists, so its survival below shows that OK stopped before
    // moving it.
    QDir().mkpath(home.path() + QStringLiteral("in"));
    QFile source(home.path() + QStringLiteral("in/doc.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.close();
    startWithFile();
    form->EDIT_DOSSIER->SetText(QStringLiteral("DEVIS"));
    // Enter presses OK and leaves the focus in the box.
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_Return);
    settle();
    // On failure, the texts of every recorded box are printed so an unexpected extra box can be
    // seen.
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes[0].exceptionBox);
    // The message joins the full path with the system's error text for writing to a directory.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Impossible de créer le fichier \"") + appDir + Names +
                                 QStringLiteral("\". Is a directory."));
    EXPECT_EQ(readAppFile(Names + QStringLiteral("/keep")), QByteArray("earlier"));
    // The name stays in the box, no balloon shows and OK goes no further.
    EXPECT_EQ(names(), QStringList{"DEVIS"});
    EXPECT_TRUE(balloons.empty());
    EXPECT_TRUE(form->isVisible());
    // No folder named after the entry was made on the desktop, which is one more sign that OK
    // stopped at the failed write.
    EXPECT_FALSE(QDir(GetDesktopDir() + QStringLiteral("DEVIS")).exists());
    EXPECT_TRUE(source.exists());
}

// ---- "Supprimer" ----

TEST_F(HistoryTest, SupprimerOfANameAsksThenRewritesTheFileWhateverTheAnswer) {
    // Each case pairs the reply to the confirmation with the list expected afterwards; Cancel
    // keeps all three names and OK drops BRAVO.
    struct Case {
        TModalResult answer;
        QStringList after;
    };
    for (const Case& c : {Case{mrCancel, {"ALPHA", "BRAVO", "CHARLIE"}}, Case{mrOk, {"ALPHA", "CHARLIE"}}}) {
        SCOPED_TRACE(c.answer);
        writeAppFile(Names, "alpha\r\nbravo\r\ncharlie\r\n");
        startWithFile();
        // Row 1 is BRAVO, since the lower-case file entries are held in capitals.
        form->EDIT_DOSSIER->SetItemIndex(1);
        // Clears anything recorded during start-up so only the confirmation is counted.
        boxes.clear();
        // Queues the reply that the next message box will return.
        answer({c.answer});
        choose(form->Supprimer1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, mtConfirmation);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Supprimer l'entrée: BRAVO ?"));
        EXPECT_EQ(names(), c.after);
        // The file is rewritten either way: on Cancel it becomes "ALPHA\r\nBRAVO\r\nCHARLIE\r\n",
        // in capitals with a trailing line break, so it differs from the lower-case input.
        EXPECT_EQ(readAppFile(Names),
                  (c.after.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        // The box keeps showing the removed name even after the OK case takes it out of the list.
        EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("BRAVO"));
        // The form is deleted and the application reset so that the next case starts a fresh
        // window.
        delete form;
        form = nullptr;
        Application->ResetForTesting();
    }
}

TEST_F(HistoryTest, ANamePickedFromTheListStaysPickedWhenTheFocusLeavesTheBox) {
    writeAppFile(Names, "alpha\r\nbravo\r\n");
    startWithFile();
    // Opens the drop-down list and picks row 1 with the keyboard, the same way a user would.
    form->EDIT_DOSSIER->showPopup();
    settle();
    form->EDIT_DOSSIER->view()->setCurrentIndex(form->EDIT_DOSSIER->model()->index(1, 0));
    QTest::keyClick(form->EDIT_DOSSIER->view(), Qt::Key_Return);
    settle();
    ASSERT_EQ(form->EDIT_DOSSIER->ItemIndex(), 1);
    // Leaving the box writes its text back into it; the pick must survive for "Supprimer".
    form->chk_Confirm->setFocus();
    settle();
    EXPECT_EQ(form->EDIT_DOSSIER->ItemIndex(), 1);
    boxes.clear();
    answer({mrOk});
    choose(form->Supprimer1);
    // The confirmation still names BRAVO, so the index survived the loss of focus, and OK leaves
    // only ALPHA.
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Supprimer l'entrée: BRAVO ?")});
    EXPECT_EQ(names(), QStringList{"ALPHA"});
}

TEST_F(HistoryTest, SupprimerWithNothingSelectedShowsTheIndexErrorAndWritesNothing) {
    writeAppFile(Names, "alpha\r\n");
    writeAppFile(Folders, "/A/\r\n");
    startWithFile();
    // Supprimer1 acts on the names and MenuItem1 on the created folders; with nothing selected,
    // each raises the same out-of-range error for index -1.
    for (TMenuItem* item : {form->Supprimer1, form->MenuItem1}) {
        boxes.clear();
        choose(item);
        ASSERT_EQ(boxes.size(), 1u) << item->Name().toStdString();
        EXPECT_TRUE(boxes[0].exceptionBox);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Index de liste hors limites (-1)"));
    }
    // Neither file nor list changed: the names file keeps its lower-case bytes.
    EXPECT_EQ(readAppFile(Names), QByteArray("alpha\r\n"));
    EXPECT_EQ(names(), QStringList{"ALPHA"});
    EXPECT_EQ(folders(), QStringList{"/A/"});
}

TEST_F(HistoryTest, SupprimerOfACreatedFolderMovesTheSelectionAndWritesNothing) {
    // Each case gives the file, the row to select, the entry named in the confirmation, the reply,
    // the list left over and the selection afterwards.
    struct Case {
        const char* file;
        int selected;
        const char* entry;
        TModalResult answer;
        QStringList after;
        int selectedAfter;
    };
    const QByteArray five = "/A/\r\n/B/\r\n/C/\r\n/D/\r\n/E/\r\n";
    // Worked cases: Cancel keeps row 2; deleting row 2 of five moves the selection up to 1;
    // deleting row 0 stays at 0 on the next entry; deleting the only entry leaves -1.
    for (const Case& c : {Case{five, 2, "/C/", mrCancel, {"/A/", "/B/", "/C/", "/D/", "/E/"}, 2},
                          Case{five, 2, "/C/", mrOk, {"/A/", "/B/", "/D/", "/E/"}, 1},
                          Case{five, 0, "/A/", mrOk, {"/B/", "/C/", "/D/", "/E/"}, 0},
                          Case{"/A/\r\n", 0, "/A/", mrOk, {}, -1}}) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.answer << " " << c.after.size());
        writeAppFile(Folders, c.file);
        startWithFile();
        form->JvCheckListBox1->SetItemIndex(c.selected);
        boxes.clear();
        answer({c.answer});
        choose(form->MenuItem1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Supprimer l'entrée: %1 ?").arg(QLatin1String(c.entry)));
        EXPECT_EQ(folders(), c.after);
        EXPECT_EQ(form->JvCheckListBox1->ItemIndex(), c.selectedAfter);
        // The created-folder file keeps its original bytes, because deleting an entry only changes
        // the list.
        EXPECT_EQ(readAppFile(Folders), QByteArray(c.file));
        delete form;
        form = nullptr;
        Application->ResetForTesting();
    }
}

// ---- "Trier" ----

TEST_F(HistoryTest, TrierOfTheNamesOnThenOffBringsBackTheFileOrder) {
    writeAppFile(Names, "charlie\r\nalpha\r\nbravo\r\n");
    startWithFile();
    // Turning sorting on also puts the first sorted entry into the box text.
    choose(form->chk_TRierDossier);
    EXPECT_TRUE(form->chk_TRierDossier->Checked());
    EXPECT_EQ(names(), (QStringList{"ALPHA", "BRAVO", "CHARLIE"}));
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("ALPHA"));
    // Turning sorting off reloads the file order, CHARLIE, ALPHA, BRAVO.
    choose(form->chk_TRierDossier);
    EXPECT_FALSE(form->chk_TRierDossier->Checked());
    EXPECT_EQ(names(), (QStringList{"CHARLIE", "ALPHA", "BRAVO"}));
    // The text is the first entry from before the reload.
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("ALPHA"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HistoryTest, TrierOfTheNamesOffWithoutTheFileKeepsTheSortedOrderAndAppendsAfterIt) {
    writeAppFile(Names, "charlie\r\nalpha\r\n");
    startWithFile();
    choose(form->chk_TRierDossier);
    // Once the file is gone, turning sorting off has nothing to reload, so the sorted entries
    // stay.
    QFile::remove(appDir + Names);
    choose(form->chk_TRierDossier);
    EXPECT_EQ(names(), (QStringList{"ALPHA", "CHARLIE"}));
    form->EDIT_DOSSIER->SetText(QStringLiteral("BRAVO"));
    // With sorting off, BRAVO is appended after CHARLIE instead of being placed between ALPHA and
    // CHARLIE.
    form->AddItem->Execute();
    EXPECT_EQ(names(), (QStringList{"ALPHA", "CHARLIE", "BRAVO"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HistoryTest, TrierOnAnEmptyNameBoxLeavesItsText) {
    startWithFile();
    // With no names file, the box has no entries, so sorting has no first entry to put in place of
    // XYZ.
    form->EDIT_DOSSIER->SetText(QStringLiteral("XYZ"));
    choose(form->chk_TRierDossier);
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("XYZ"));
    EXPECT_TRUE(form->EDIT_DOSSIER->Sorted());
}

TEST_F(HistoryTest, TrierOfTheCreatedFoldersChosenTwiceStaysSorted) {
    writeAppFile(Folders, "/C/\r\n/A/\r\n/B/\r\n");
    startWithFile();
    choose(form->chk_SORT);
    EXPECT_TRUE(form->chk_SORT->Checked());
    EXPECT_EQ(folders(), (QStringList{"/A/", "/B/", "/C/"}));
    choose(form->chk_SORT);
    EXPECT_FALSE(form->chk_SORT->Checked());
    // "/0/" sorts before "/A/", so its landing first shows the list still inserts in order after
    // the second choose unchecked the item.
    form->JvCheckListBox1->Items().Add(QStringLiteral("/0/"));
    EXPECT_EQ(folders(), (QStringList{"/0/", "/A/", "/B/", "/C/"}));
}

// ---- Reusing a created folder ----

TEST_F(HistoryTest, TheMarginActionFillsTheNameAndThePlaceFromTheEntry) {
    struct Case {
        const char* name;
        const char* place;
    };
    // One entry per line of the file, the last one empty.
    writeAppFile(Folders, "/DOCS/DEVIS/\r\n/DOCS/DEVIS\r\nDEVIS\r\n/\r\n\r\n");
    // Name and place come from the entry: "/DOCS/DEVIS/" and "/DOCS/DEVIS" both give DEVIS at
    // /DOCS/, "DEVIS" gives an empty place, and "/" or an empty entry clear both fields.
    const Case expected[] = {{"DEVIS", "/DOCS/"}, {"DEVIS", "/DOCS/"}, {"DEVIS", ""}, {"", ""}, {"", ""}};
    startWithFile();
    ASSERT_EQ(form->JvCheckListBox1->Items().Count(), 5);
    // Both routes are checked: a click in the check margin and Space on the selected row.
    for (const bool bySpace : {false, true}) {
        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(testing::Message() << (bySpace ? "space " : "press ") << row);
            showFolderTab();
            // Known old values are set first, so every expected field, including an empty one,
            // proves it was overwritten.
            form->EDIT_DOSSIER->SetText(QStringLiteral("OLD"));
            form->JvDirectoryEdit1->SetDirectory(QStringLiteral("/old/"));
            // Each action toggles the row's check mark, so the state is compared with the one
            // recorded before.
            const bool wasChecked = form->JvCheckListBox1->Checked(row);
            if (bySpace) {
                form->JvCheckListBox1->SetItemIndex(row);
                QTest::keyClick(form->JvCheckListBox1, Qt::Key_Space);
            } else {
                QTest::mouseClick(form->JvCheckListBox1->viewport(), Qt::LeftButton, {}, folderMargin(row));
            }
            settle();
            EXPECT_EQ(form->PageControl1->TabIndex(), 0);
            EXPECT_EQ(form->EDIT_DOSSIER->Text(), QString::fromUtf8(expected[row].name));
            EXPECT_EQ(form->JvDirectoryEdit1->Text(), QString::fromUtf8(expected[row].place));
            EXPECT_NE(form->JvCheckListBox1->Checked(row), wasChecked);
        }
    }
    // Nothing else happens: no box, no open, no write of the created folders.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(opened.empty());
    // The created-folder file is left byte for byte as it was.
    EXPECT_EQ(readAppFile(Folders), QByteArray("/DOCS/DEVIS/\r\n/DOCS/DEVIS\r\nDEVIS\r\n/\r\n\r\n"));
}

TEST_F(HistoryTest, APressBelowTheLastEntryOrSpaceWithoutSelectionRunsNothing) {
    writeAppFile(Folders, "/DOCS/DEVIS/\r\n");
    startWithFile();
    showFolderTab();
    form->EDIT_DOSSIER->SetText(QStringLiteral("OLD"));
    const QRect first = form->JvCheckListBox1->CheckBoxRect(0);
    // Five row heights below the only entry's check box centre lies empty space under the list.
    QTest::mouseClick(form->JvCheckListBox1->viewport(), Qt::LeftButton, {},
                      first.center() + QPoint(0, 5 * first.height()));
    // Clears the selection so that Space has no row to act on.
    form->JvCheckListBox1->SetItemIndex(-1);
    QTest::keyClick(form->JvCheckListBox1, Qt::Key_Space);
    settle();
    // The window stays on the folder tab, and neither the name nor the check mark changed.
    EXPECT_EQ(form->PageControl1->TabIndex(), 1);
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("OLD"));
    EXPECT_FALSE(form->JvCheckListBox1->Checked(0));
}

TEST_F(HistoryTest, ADoubleClickOnAnEntryRunsOk) {
    const QString place = home.path() + QStringLiteral("dest/");
    QDir().mkpath(place);
    QDir().mkpath(home.path() + QStringLiteral("in"));
    const QString source = home.path() + QStringLiteral("in/doc.txt");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The source is given content so that the file found at the destination can only have come
    // from the move.
    file.write("x");
    file.close();
    // The entry is place plus "PROJET/", so the double click yields the name PROJET at the place
    // dest/.
    writeAppFile(Folders, (place + QStringLiteral("PROJET/\r\n")).toUtf8());
    startWithFile();
    showFolderTab();
    QTest::mouseDClick(form->JvCheckListBox1->viewport(), Qt::LeftButton, {}, folderText(0));
    settle();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // The moved file is named with the folder name, an underscore and the original file name.
    EXPECT_TRUE(QFile::exists(place + QStringLiteral("PROJET/PROJET_doc.txt")));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(form->isVisible());
    // After a successful OK the window is hidden and the application is marked as terminated.
    EXPECT_TRUE(Application->Terminated());
    // OK began with AddItem: the name taken from the entry joined the names.
    EXPECT_EQ(readAppFile(Names), QByteArray("PROJET\r\n"));
    // The created folder is opened in the shell once.
    EXPECT_EQ(opened, std::vector<QString>{place + QStringLiteral("PROJET/")});
}

TEST_F(HistoryTest, ADoubleClickWithNoEntrySelectedShowsTheIndexErrorAndOkDoesNotRun) {
    writeAppFile(Folders, "/DOCS/DEVIS/\r\n");
    startWithFile();
    showFolderTab();
    form->EDIT_DOSSIER->SetText(QStringLiteral("OLD"));
    form->JvDirectoryEdit1->SetDirectory(QStringLiteral("/old/"));
    const QRect first = form->JvCheckListBox1->visualRect(form->JvCheckListBox1->model()->index(0, 0));
    // A double click below the only row leaves nothing selected.
    QTest::mouseDClick(form->JvCheckListBox1->viewport(), Qt::LeftButton, {},
                       first.center() + QPoint(0, 5 * first.height()));
    settle();
    ASSERT_EQ(form->JvCheckListBox1->ItemIndex(), -1);
    // The window has already switched to tab 0 when the index error is raised.
    EXPECT_EQ(form->PageControl1->TabIndex(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].exceptionBox);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Index de liste hors limites (-1)"));
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("OLD"));
    // Both fields keep their old values because the error came before they were filled.
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), QStringLiteral("/old/"));
    // OK would have created /old/OLD/ or warned, and closed the window.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(opened.empty());
}

// ---- File format through the window ----

TEST_F(HistoryTest, Utf16HistoriesAreWrittenBackWithTheirMarks) {
    // The folder history is written little-endian and the names big-endian, each with a byte order
    // mark.
    const QByteArray folderBytes =
        utf16WithMark(QStringLiteral("/DOCS/ÉTÉ/\r\n/X/\r\n"), QStringConverter::Utf16LE);
    const QByteArray nameBytes = utf16WithMark(QStringLiteral("ÉTÉ\r\nDEVIS\r\n"), QStringConverter::Utf16BE);
    writeAppFile(Folders, folderBytes);
    writeAppFile(Names, nameBytes);
    startWithFile();
    EXPECT_EQ(folders(), (QStringList{QStringLiteral("/DOCS/ÉTÉ/"), "/X/"}));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("ÉTÉ"), "DEVIS"}));
    // Saving rewrites both histories; equal bytes show that the encoding, the byte order and the
    // mark were kept.
    form->INI_SAVE->Execute();
    EXPECT_EQ(readAppFile(Folders), folderBytes);
    EXPECT_EQ(readAppFile(Names), nameBytes);
}

// ---- The place ----

TEST_F(HistoryTest, CheckingThenUncheckingMemeDossierPutsThePlaceBack) {
    const QString stored = home.path() + QStringLiteral("place/");
    QDir().mkpath(stored);
    // The settings file turns chk_SAME off and stores the place, which should appear in the field
    // at start-up.
    writeAppFile(
        QStringLiteral("Pelmora.INI"),
        (QStringLiteral("[OPTIONS]\nchk_SAME=0\nDOSSIER=") + stored + QStringLiteral("\n")).toUtf8());
    // The second dropped file sits in another folder; checking the box takes the first file's
    // folder.
    start({home.path() + QStringLiteral("in/doc.txt"), QStringLiteral("/other/b.txt")});
    ASSERT_FALSE(form->chk_SAME->Checked());
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), stored);
    QTest::mouseClick(form->chk_SAME, Qt::LeftButton);
    EXPECT_TRUE(form->chk_SAME->Checked());
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), home.path() + QStringLiteral("in/"));
    // LastRoot keeps the stored place, and unchecking restores it to the field.
    EXPECT_EQ(LastRoot, stored);
    QTest::mouseClick(form->chk_SAME, Qt::LeftButton);
    EXPECT_FALSE(form->chk_SAME->Checked());
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), stored);
}

TEST_F(HistoryTest, BureauPutsTheDesktopWhetherOrNotTheBoxWasChecked) {
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        startWithFile();
        form->chk_SAME->SetChecked(checked);
        form->JvDirectoryEdit1->SetDirectory(QStringLiteral("/somewhere/"));
        // Preset so that the later check proves Bureau leaves LastRoot untouched.
        LastRoot = QStringLiteral("/before/");
        // Bureau clears chk_SAME and puts the desktop into the field, whatever the box's previous
        // state.
        choose(form->MenuItem3);
        EXPECT_FALSE(form->chk_SAME->Checked());
        EXPECT_EQ(form->JvDirectoryEdit1->Text(), GetDesktopDir());
        EXPECT_EQ(LastRoot, QStringLiteral("/before/"));
        delete form;
        form = nullptr;
        Application->ResetForTesting();
    }
}

TEST_F(HistoryTest, ExplorerWithAnEmptyPlaceAsksTheShellForTheEmptyName) {
    startWithFile();
    form->JvDirectoryEdit1->SetText(QString());
    choose(form->MenuItem5);
    // The shell is asked to open exactly one path, the empty one, and no error box is shown.
    EXPECT_EQ(opened, std::vector<QString>{QString()});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HistoryTest, AFileOrFolderDroppedOnThePlaceFieldSetsThePlace) {
    startWithFile();
    const QString folder = home.path() + QStringLiteral("Dépôt");
    QDir().mkpath(folder);
    const QString file = home.write(QStringLiteral("Dépôt/note.txt"), "x");
    // A folder whose name is not UTF-8 arrives percent-encoded and keeps its bytes.
    const QString raw = home.path() + DecodeUtf8Exact("caf\xe9");
    home.write(DecodeUtf8Exact("caf\xe9/note.txt"), "x");
    // Builds the URL by hand from the native path, percent-encoded except for slashes, so the
    // name's bytes reach the drop unchanged.
    const QUrl rawUrl = QUrl::fromEncoded("file://" + NativePath(raw).toPercentEncoding("/"));
    struct Case {
        QUrl dropped;
        QString place;
    };
    // A dropped file gives its folder.
    for (const Case& c : {Case{QUrl::fromLocalFile(folder), folder},
                          Case{QUrl::fromLocalFile(file), folder + u'/'}, Case{rawUrl, raw}}) {
        QMimeData data;
        data.setUrls({c.dropped});
        const QPoint at = form->JvDirectoryEdit1->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->JvDirectoryEdit1, &enter);
        // The field must accept the drag enter, or the drop that follows would not be handled as a
        // user's drop.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->JvDirectoryEdit1, &drop);
        EXPECT_EQ(form->JvDirectoryEdit1->Text(), c.place);
    }
}
