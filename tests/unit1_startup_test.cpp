// Start-up and the main window: caption for the dropped files, the refusal without files, the closes.
#include "tests/support/WindowFixture.h"

#include <functional>
#include <QApplication>
#include <QTest>
#include <utility>

TEST_F(WindowTest, GroupCaptionCountsTheDroppedFiles) {
    struct Case {
        int files;
        const char* caption;
    };
    // One file gives the singular caption; any other count gives the plural with the number, which
    // 1250 checks for a count of four digits.
    for (const Case& c : {Case{1, "DOSSIER: Entrez le nom du DOSSIER où ranger ce fichier"},
                          Case{2, "DOSSIER: Entrez le nom du DOSSIER où ranger ces 2 fichiers"},
                          Case{1250, "DOSSIER: Entrez le nom du DOSSIER où ranger ces 1250 fichiers"}}) {
        QStringList params;
        // The paths need not exist: only their count is checked.
        for (int i = 0; i < c.files; ++i)
            params << home.path() + QStringLiteral("f%1").arg(i);
        start(params);
        EXPECT_EQ(form->GroupBox1->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->PageControl1->TabIndex(), 0);
        EXPECT_EQ(form->ActiveControl(), form->EDIT_DOSSIER);
        // Each case ends with the window deleted and the application reset before the next start.
        delete form;
        form = nullptr;
        Application->ResetForTesting();
    }
}

TEST_F(WindowTest, WithoutFilesTheRefusalShowsThenNothingIsWritten) {
    start({});
    // Without files a refusal box still shows.
    ASSERT_FALSE(boxes.empty());
    const QString refusal = boxes.front().text;
    // Its length and opening words are checked, not its full text.
    EXPECT_EQ(refusal.size(), 149);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("RIEN A COPIER\r\n\r\nCe programme")));
    EXPECT_EQ(boxes.front().kind, mtCustom);
    EXPECT_EQ(boxes.front().caption, QStringLiteral("Pelmora"));
    // The refusal ends the run.
    EXPECT_TRUE(Application->Terminated());
    // The load's warning for the missing desktop folder ends at once as cancelled.
    EXPECT_EQ(MessageDlg(QStringLiteral("x"), mtWarning, {mbOK}), mrCancel);
    // The caption was still set, with a count of zero.
    EXPECT_EQ(form->GroupBox1->Caption(),
              QStringLiteral("DOSSIER: Entrez le nom du DOSSIER où ranger ces 0 fichiers"));
    // No settings or history file was written.
    EXPECT_TRUE(QDir(appDir).entryList(QDir::Files).isEmpty());
}

TEST_F(WindowTest, SavedOptionsAreOwnedInLayoutOrderWithTheirDesignStates) {
    start({home.path() + QStringLiteral("a")}, false);
    QStringList names;
    QList<bool> states;
    // Components are read in their owner's order; only those whose names begin chk_ are kept, each
    // being a check box or a menu item.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (!c->Name().startsWith(QStringLiteral("chk_")))
            continue;
        names << c->Name();
        if (auto* box = dynamic_cast<TCheckBox*>(c))
            states << box->Checked();
        else if (auto* item = dynamic_cast<TMenuItem*>(c))
            states << item->Checked();
    }
    EXPECT_EQ(names, (QStringList{"chk_SAME", "chk_OPEN", "chk_PREFIX", "chk_Confirm", "chk_TRierDossier",
                                  "chk_SORT"}));
    // These are the design states: the first three checked, the last three not.
    EXPECT_EQ(states, (QList<bool>{true, true, true, false, false, false}));
}

TEST_F(WindowTest, EveryCloseSavesAndAFailedSaveIsShownOnceBeforeTheWindowCloses) {
    // Each way of closing is run in a fresh appDir with a settings file that cannot be written.
    const std::pair<const char*, std::function<void(TForm1*)>> roads[] = {
        {"the close box and Alt+F4", [](TForm1* f) { f->close(); }},
        {"Abandonner", [](TForm1* f) { QTest::mouseClick(f->btnCancel, Qt::LeftButton); }},
    };
    for (const auto& [road, close] : roads) {
        SCOPED_TRACE(road);
        QDir(appDir).removeRecursively();
        QDir().mkpath(appDir);
        // The settings file cannot be written: it is write-protected (no write bit, which holds for root
        // too).
        writeAppFile(QStringLiteral("Pelmora.INI"), "[OPTIONS]\n");
        // Only read bits are left on the settings file.
        QFile::setPermissions(appDir + QStringLiteral("Pelmora.INI"), QFile::ReadOwner | QFile::ReadOther);
        start({home.path() + QStringLiteral("a")});
        close(form);
        // The failed save shows exactly one exception box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes.back().exceptionBox);
        EXPECT_EQ(boxes.back().text,
                  QStringLiteral("Impossible d'écrire dans ") + appDir + QStringLiteral("Pelmora.INI."));
        // The window closes anyway and the run ends.
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(Application->Terminated());
        // Both histories are written although the settings file was not.
        EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("CHEMINS.TXT")));
        EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("DOSSIERS.TXT")));
        // The window and application are reset for the next way of closing.
        delete form;
        form = nullptr;
        Application->ResetForTesting();
        boxes.clear();
    }
}

TEST_F(WindowTest, AnExceptionInOnCreateIsShownAndTheWindowStillComesUp) {
    // A malformed stored placement makes the settings load raise.
    writeAppFile(QStringLiteral("Pelmora.INI"), "[Pelmora]\nForm1=10:abc:300:300\n");
    start({home.path() + QStringLiteral("a")});
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.front().exceptionBox);
    // The box holds only that error, with no other text after it.
    EXPECT_EQ(boxes.front().text, QStringLiteral("''abc'' n'est pas une valeur entière valide."));
    // The window shows after the failed load.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowTest, CtrlWSavesFromAnyControlAndTheWindowStays) {
    start({home.path() + QStringLiteral("a")});
    for (QWidget* w : std::initializer_list<QWidget*>{form->EDIT_DOSSIER, form->chk_SAME, form->btnCancel}) {
        // The settings file is removed first, so its existence afterwards proves this Ctrl+W wrote
        // it.
        QFile::remove(appDir + QStringLiteral("Pelmora.INI"));
        w->setFocus();
        settle();
        // Ctrl+W goes to whichever widget has the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("Pelmora.INI"))) << w->objectName().toStdString();
        // The save leaves the window open.
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(WindowTest, TabWalksTheControlsInTheirOrder) {
    start({home.path() + QStringLiteral("a")});
    QStringList order;
    // Nine Tab presses are enough to reach the tab bar.
    for (int i = 0; i < 9; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The directory edit's inner edit takes the focus, and the tab bar ends the order.
    EXPECT_EQ(order, (QStringList{"EDIT_DOSSIER", "JvDirectoryEdit1_edit", "chk_SAME", "chk_OPEN",
                                  "chk_PREFIX", "chk_Confirm", "btnCancel", "btnOK", "qt_tabwidget_tabbar"}));
}
