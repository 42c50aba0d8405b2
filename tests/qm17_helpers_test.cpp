// Warning and confirmation boxes driven as a user would, the duplicate-free lists and the tray balloon.
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/JvCtrls.h"
#include "platform/Shell.h"
#include "utility/qm17_Dialogs.h"
#include "utility/qm17_LISTES.h"
#include "utility/qm17_TRAYICON.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

// What the user saw of a real box, read while it was open.
struct SeenBox {
    // Set only once a visible modal box was found; it stays false when every poll came back empty,
    // which the tests assert on before reading the other fields.
    bool seen = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Sorted by each button's x position inside the box, so the order is what a user reads and not
    // the order box->buttons() returns.
    QStringList buttons; // left to right on the screen
    // Empty when the box has no default button.
    QString defaultButton;
    // Empty unless the widget holding focus is a button.
    QString focused;
};

// Enter goes to the focused widget, Escape goes to the box, the two clicks find their button by
// its text, and CloseBox asks the box to close as its title-bar button would.
enum class Act { Enter, Escape, ClickOk, ClickAnnuler, CloseBox };

// Gives the label appended to assertion messages, so a failure inside a loop of cases names the
// act that caused it.
const char* actName(Act a) {
    switch (a) {
    case Act::Enter:
        return "Enter";
    case Act::Escape:
        return "Escape";
    case Act::ClickOk:
        return "click OK";
    case Act::ClickAnnuler:
        return "click Annuler";
    case Act::CloseBox:
        return "close box";
    }
    return "";
}

// Returns the first button whose text matches exactly, or nullptr when there is none.
QAbstractButton* buttonCalled(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Looks for the modal box every 10 ms, up to 500 times; records what it shows, then answers it with the act.
void answerBoxWhenShown(SeenBox& seen, Act act, int attempt) {
    // The box only becomes the active modal widget once its own event loop runs, so the first
    // polls can find nothing.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        // The first call passes 1, so with retries up to 500 the search lasts about five seconds
        // before giving up and leaving seen.seen false.
        if (attempt < 500)
            QTimer::singleShot(10, [&seen, act, attempt] { answerBoxWhenShown(seen, act, attempt + 1); });
        return;
    }
    seen.seen = true;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    QList<QAbstractButton*> buttons = box->buttons();
    // Each button's top-left corner is mapped into box coordinates and compared by x, which puts
    // "OK" before "Annuler" when OK sits on the left.
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    for (QAbstractButton* b : buttons)
        seen.buttons << b->text();
    seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    if (auto* f = qobject_cast<QAbstractButton*>(box->focusWidget()))
        seen.focused = f->text();
    switch (act) {
    case Act::Enter:
        // Return is sent where a user's key would land: the focused widget, or the box itself when
        // nothing has focus.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        break;
    case Act::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Act::ClickOk:
        QTest::mouseClick(buttonCalled(box, QStringLiteral("OK")), Qt::LeftButton);
        break;
    case Act::ClickAnnuler:
        QTest::mouseClick(buttonCalled(box, QStringLiteral("Annuler")), Qt::LeftButton);
        break;
    case Act::CloseBox:
        box->close();
        break;
    }
    // A box that ignored the act would hang the test: end it so the failure shows instead.
    QPointer<QMessageBox> still(box);
    // This is a two-second watchdog; the QPointer turns null if the box is destroyed first, so the
    // lambda never touches a deleted widget. done(99) ends the box's loop with a result no test
    // expects.
    QTimer::singleShot(2000, [still] {
        if (still && still->isVisible()) {
            ADD_FAILURE() << "the box did not close";
            still->done(99);
        }
    });
}

// Waits for the next modal box, records what it shows, then answers it with the act.
void answerNextBox(SeenBox& seen, Act act) {
    // The first look is queued rather than made now, because the box only appears after the caller
    // has entered the call that opens it and blocks.
    QTimer::singleShot(0, [&seen, act] { answerBoxWhenShown(seen, act, 1); });
}

// Runs what opens one box and answers it with Enter. Returns what the box showed.
SeenBox pressEnterOn(const std::function<void()>& open) {
    // The answer is arranged before open() runs, since open() does not return until its box has
    // been answered.
    SeenBox seen;
    answerNextBox(seen, Act::Enter);
    open();
    return seen;
}

class HelpersTest : public ::testing::Test {
  protected:
    // Each test starts from the executable "/x/Pelmora", with real boxes shown and the
    // application's state reset; the command line is what the plain captions below are derived
    // from.
    void SetUp() override {
        SetCommandLineForTesting(QStringLiteral("/x/Pelmora"), {QStringLiteral("/x/a.txt")});
        SetMessageBoxHookForTesting({});
        Application->ResetForTesting();
    }
    void TearDown() override {
        // Both hooks are cleared so a lambda holding this fixture or a test's locals cannot be
        // called after they are gone.
        SetMessageBoxHookForTesting({});
        SetBalloonHookForTesting({});
    }
    // Records every box instead of showing it, answering OK.
    void recordBoxes() {
        // Each box is kept and answered with mrOk without ever being shown, and onBox lets a test
        // look at other state at the moment the box would appear.
        SetMessageBoxHookForTesting([this](const MessageBoxRequest& r) {
            boxes.push_back(r);
            if (onBox)
                onBox(r);
            return mrOk;
        });
    }
    std::vector<MessageBoxRequest> boxes;
    std::function<void(const MessageBoxRequest&)> onBox;
};

// The question box is answered five ways in turn, and only Enter or a click on OK returns true;
// the others must return false while the box looks the same each time.
TEST_F(HelpersTest, AskConfirmIsTrueOnlyForOk) {
    struct Case {
        Act act;
        bool answer;
    };
    for (const Case& c : {Case{Act::Enter, true}, Case{Act::ClickOk, true}, Case{Act::Escape, false},
                          Case{Act::ClickAnnuler, false}, Case{Act::CloseBox, false}}) {
        SeenBox seen;
        answerNextBox(seen, c.act);
        // The caller's CRLF line break is shown as a single LF in the box, as the check on the
        // seen text shows.
        const QString text = QStringLiteral("Déplacer \"a.txt\" ?\r\nSuite");
        EXPECT_EQ(AskConfirm(text, mtConfirmation), c.answer) << actName(c.act);
        ASSERT_TRUE(seen.seen) << actName(c.act);
        EXPECT_EQ(seen.caption, QStringLiteral("Confirmer"));
        EXPECT_EQ(seen.text, QStringLiteral("Déplacer \"a.txt\" ?\nSuite"));
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, (QStringList{"OK", "Annuler"}));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("OK"));
        EXPECT_EQ(seen.focused, QStringLiteral("OK"));
    }
}

TEST_F(HelpersTest, ShowWarningReturnsWhateverIsDone) {
    // ShowWarning's result is ignored; every act, Escape and the close box included, must close
    // the single-button warning box so the call returns.
    for (Act act : {Act::Enter, Act::Escape, Act::ClickOk, Act::CloseBox}) {
        SeenBox seen;
        answerNextBox(seen, act);
        ShowWarning(QStringLiteral("Le dossier n'existe plus"));
        ASSERT_TRUE(seen.seen) << actName(act);
        EXPECT_EQ(seen.caption, QStringLiteral("Avertissement"));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
        EXPECT_EQ(seen.defaultButton, QStringLiteral("OK"));
    }
}

TEST_F(HelpersTest, EscapePressesOkWhenTheBoxHasNoAnnulerAndTheCloseBoxAnswersTwo) {
    struct Case {
        Act act;
        TModalResult answer;
    };
    // With only OK present, Escape and Enter both give mrOk, and only the close box gives
    // mrCancel.
    for (const Case& c : {Case{Act::Escape, mrOk}, Case{Act::Enter, mrOk}, Case{Act::CloseBox, mrCancel}}) {
        SeenBox seen;
        answerNextBox(seen, c.act);
        EXPECT_EQ(MessageDlg(QStringLiteral("x"), mtInformation, {mbOK}), c.answer) << actName(c.act);
    }
    // A default named by the caller takes Enter.
    SeenBox seen;
    answerNextBox(seen, Act::Enter);
    // Naming mbCancel as the default makes Annuler the default button, so Enter returns mrCancel
    // even though OK stays on the left.
    EXPECT_EQ(MessageDlg(QStringLiteral("x"), mtConfirmation, {mbOK, mbCancel}, 0, mbCancel), mrCancel);
    EXPECT_EQ(seen.defaultButton, QStringLiteral("Annuler"));
    EXPECT_EQ(seen.buttons, (QStringList{"OK", "Annuler"}));
}

TEST_F(HelpersTest, EachKindHasItsCaptionAndIcon) {
    struct Case {
        TMsgDlgType kind;
        const char* caption;
        QMessageBox::Icon icon;
    };
    for (const Case& c : {Case{mtWarning, "Avertissement", QMessageBox::Warning},
                          Case{mtError, "Erreur", QMessageBox::Critical},
                          Case{mtInformation, "Informations", QMessageBox::Information},
                          Case{mtConfirmation, "Confirmer", QMessageBox::Question},
                          Case{mtCustom, "Pelmora", QMessageBox::NoIcon}}) {
        const SeenBox seen = pressEnterOn([&] { MessageDlg(QStringLiteral("t"), c.kind, {mbOK}); });
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(seen.icon, c.icon) << c.caption;
    }
}

TEST_F(HelpersTest, PlainBoxIsCaptionedWithTheApplicationTitle) {
    struct Case {
        const char* exe;
        const char* title;
    };
    // The caption comes from the executable's file name up to its first dot: the first character
    // is kept and the rest is lower-cased, so "PELMORA.bin.old" gives "Pelmora" and "pelMora"
    // gives "pelmora"; the dot in the folder "a.b" plays no part.
    for (const Case& c : {Case{"/x/Pelmora", "Pelmora"}, Case{"/x/PELMORA.bin.old", "Pelmora"},
                          Case{"/opt/a.b/pelMora", "pelmora"}}) {
        SetCommandLineForTesting(QString::fromUtf8(c.exe), {QStringLiteral("f")});
        const SeenBox seen = pressEnterOn([] { ShowMessage(QStringLiteral("RIEN A COPIER\r\n\r\nfin")); });
        EXPECT_EQ(seen.caption, QString::fromUtf8(c.title)) << c.exe;
        EXPECT_EQ(seen.text, QStringLiteral("RIEN A COPIER\n\nfin"));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
    }
}

TEST_F(HelpersTest, ExceptionBoxAddsAFullStopOnlyAfterACharacterAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // "." is 46: "-" (45) and "." itself take nothing, "/" (47) and every letter take the full stop.
    for (const Case& c : {Case{"Accès refusé", "Accès refusé."}, Case{"Fin.", "Fin."}, Case{"a-", "a-"},
                          Case{"a/", "a/."}, Case{"n 1", "n 1."}, Case{"x ", "x "}, Case{"", ""},
                          Case{"Donné é", "Donné é."}, Case{"(x)", "(x)"}}) {
        // An empty message stays empty, and a trailing space or ")" sits below the full stop, so
        // neither gets one; "é" sits above it and does.
        const SeenBox seen =
            pressEnterOn([&] { Application->ShowException(Exception(QString::fromUtf8(c.message))); });
        EXPECT_EQ(seen.text, QString::fromUtf8(c.shown)) << c.message;
        EXPECT_EQ(seen.caption, QStringLiteral("Pelmora"));
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, QStringList{"OK"});
    }
}

// Only the letters A to Z match across case: accented letters, "ß" against "SS" and the dotless
// "ı" against "I" never match, spaces count, and an empty item matches an empty text.
TEST_F(HelpersTest, ListContainsIgnoresTheCaseOfAToZOnly) {
    struct Case {
        QStringList items;
        const char* text;
        bool found;
    };
    for (const Case& c :
         {Case{{}, "", false}, Case{{}, "a", false}, Case{{"abc"}, "ABC", true},
          Case{{"x", "Dossier Été"}, "dOSSIER Été", true}, Case{{"é"}, "É", false}, Case{{"É"}, "é", false},
          Case{{"abc"}, "abc ", false}, Case{{"abc "}, "abc", false}, Case{{" abc"}, "abc", false},
          Case{{""}, "", true}, Case{{"ß"}, "SS", false}, Case{{"ı"}, "I", false}}) {
        // A fresh form and list for each case keeps items from leaking between rows.
        TForm f(QStringLiteral("F"));
        TJvCheckListBox list(&f, &f, QStringLiteral("l"));
        list.Items().SetStringList(c.items);
        EXPECT_EQ(ListContains(QString::fromUtf8(c.text), &list), c.found) << c.text;
    }
}

TEST_F(HelpersTest, AddToJvComboAddsUnlessAnEntryMatchesInAToZCaseAndAnnouncesOnlyAdditions) {
    struct Case {
        QStringList items;
        const char* text;
        bool added;
    };
    // A candidate that differs only in A to Z case from any entry is refused; an accent or a
    // trailing space makes it new, and an empty combo accepts anything.
    for (const Case& c : {Case{{"abc"}, "ABC", false}, Case{{"x", "ABC", "y"}, "abc", false},
                          Case{{"é"}, "É", true}, Case{{"abc"}, "abc ", true}, Case{{}, "Nouveau", true}}) {
        TForm f(QStringLiteral("F"));
        TJvComboBox combo(&f, &f, QStringLiteral("c"));
        combo.Items().SetStringList(c.items);
        // The hook is set again and the list cleared for each case, so the box count below belongs
        // to this case alone.
        recordBoxes();
        boxes.clear();
        const QString text = QString::fromUtf8(c.text);
        // The flags are upper-case off and announce on; the edit text takes the candidate whether
        // it is added or not.
        EXPECT_EQ(AddToJvCombo(&combo, text, false, true), c.added) << c.text;
        EXPECT_EQ(combo.Text(), text);
        // An addition goes to the end, since this combo is not sorted.
        const QStringList expected = c.added ? c.items + QStringList{text} : c.items;
        EXPECT_EQ(combo.Items().ToStringList(), expected) << c.text;
        if (c.added) {
            ASSERT_EQ(boxes.size(), 1u) << c.text;
            EXPECT_EQ(boxes[0].kind, mtInformation);
            EXPECT_EQ(boxes[0].text, QStringLiteral("\"%1\" ajouté à la liste").arg(text));
            EXPECT_EQ(boxes[0].buttons, TMsgDlgButtons{mbOK});
        } else {
            EXPECT_TRUE(boxes.empty()) << c.text;
        }
    }
}

TEST_F(HelpersTest, AddToJvComboTheInformationBoxComesAfterTheEntryIsInTheList) {
    TForm f(QStringLiteral("F"));
    TJvComboBox combo(&f, &f, QStringLiteral("c"));
    QStringList itemsWhileShown;
    recordBoxes();
    // A snapshot of the entries is taken at the moment the box is requested, which proves the
    // entry was added before the announcement.
    onBox = [&](const MessageBoxRequest&) { itemsWhileShown = combo.Items().ToStringList(); };
    EXPECT_TRUE(AddToJvCombo(&combo, QStringLiteral("Photos"), false, true));
    EXPECT_EQ(itemsWhileShown, QStringList{"Photos"});
    EXPECT_EQ(boxes.size(), 1u);
    // Without the flag nothing is shown.
    EXPECT_TRUE(AddToJvCombo(&combo, QStringLiteral("Notes"), false, false));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(HelpersTest, AddToJvComboPutsTheEntryAtItsSortedPlaceOrAtTheEnd) {
    // Sorted, "Beta" lands between "alpha" and "delta", so the order ignores case; unsorted, it is
    // appended.
    for (bool sorted : {true, false}) {
        TForm f(QStringLiteral("F"));
        TJvComboBox combo(&f, &f, QStringLiteral("c"));
        combo.Items().SetStringList({"alpha", "delta", "gamma"});
        combo.SetSorted(sorted);
        EXPECT_TRUE(AddToJvCombo(&combo, QStringLiteral("Beta"), false, false));
        EXPECT_EQ(combo.Items().ToStringList(), sorted ? (QStringList{"alpha", "Beta", "delta", "gamma"})
                                                       : (QStringList{"alpha", "delta", "gamma", "Beta"}));
    }
}

TEST_F(HelpersTest, AddToJvComboUpperCaseFlagChangesTheEntryNotTheEditText) {
    TForm f(QStringLiteral("F"));
    TJvComboBox combo(&f, &f, QStringLiteral("c"));
    combo.Items().SetStringList({"été"});
    EXPECT_TRUE(AddToJvCombo(&combo, QStringLiteral("été 2024 b"), true, false));
    EXPECT_EQ(combo.Text(), QStringLiteral("été 2024 b"));
    // The upper-case flag raises only ASCII letters, so "été 2024 b" is stored as "éTé 2024 B",
    // while the edit line keeps what was typed.
    EXPECT_EQ(combo.Items().ToStringList(), (QStringList{"été", "éTé 2024 B"}));
    // The upper-cased candidate still meets the entries under the same rule.
    EXPECT_FALSE(AddToJvCombo(&combo, QStringLiteral("éTé"), true, false));
    EXPECT_TRUE(AddToJvCombo(&combo, QStringLiteral("ÉTÉ"), true, false));
}

TEST_F(HelpersTest, AddToJvComboAddsWhatTheComboHoldsAfterItsOwnCharacterCase) {
    TForm f(QStringLiteral("F"));
    TJvComboBox combo(&f, &f, QStringLiteral("c"));
    // The combo's own character case raises every letter, accented ones included, and the entry
    // stored is the text after that change.
    combo.SetCharCase(ecUpperCase);
    EXPECT_TRUE(AddToJvCombo(&combo, QStringLiteral("vacances été"), false, false));
    EXPECT_EQ(combo.Text(), QStringLiteral("VACANCES ÉTÉ"));
    EXPECT_EQ(combo.Items().ToStringList(), QStringList{"VACANCES ÉTÉ"});
    // "Vacances Été" becomes "VACANCES ÉTÉ" in the combo and meets the existing entry, so nothing
    // is added.
    EXPECT_FALSE(AddToJvCombo(&combo, QStringLiteral("Vacances Été"), false, false));
}

TEST_F(HelpersTest, AddToJvComboTakesTheComboTextWhenGivenNone) {
    TForm f(QStringLiteral("F"));
    TJvComboBox combo(&f, &f, QStringLiteral("c"));
    combo.Items().SetStringList({"a"});
    recordBoxes();
    // With no text given and an empty edit line there is nothing to add: false is returned, and no
    // box appears even with announce on.
    EXPECT_FALSE(AddToJvCombo(&combo, QString(), false, true));
    EXPECT_EQ(combo.Items().ToStringList(), QStringList{"a"});
    EXPECT_EQ(combo.Text(), QString());
    EXPECT_TRUE(boxes.empty());

    combo.SetText(QStringLiteral("Factures"));
    // An empty argument makes the combo's current text the candidate.
    EXPECT_TRUE(AddToJvCombo(&combo, QString(), false, false));
    EXPECT_EQ(combo.Items().ToStringList(), (QStringList{"a", "Factures"}));
    EXPECT_EQ(combo.Text(), QStringLiteral("Factures"));
}

TEST_F(HelpersTest, AddToJvComboShowsThePlainErrorBoxWhenTheComboRefusesTheLine) {
    // Text holding LF, CR or a NUL character is refused by the combo's item list.
    for (const QString& text :
         {QStringLiteral("deux\nlignes"), QStringLiteral("a\rb"), QStringLiteral("nul") + QChar(0) + u'x'}) {
        TForm f(QStringLiteral("F"));
        TJvComboBox combo(&f, &f, QStringLiteral("c"));
        combo.Items().SetStringList({"a"});
        recordBoxes();
        boxes.clear();
        EXPECT_FALSE(AddToJvCombo(&combo, text, false, true));
        // What step one wrote stays in the edit line.
        EXPECT_EQ(combo.Text(), text);
        ASSERT_EQ(boxes.size(), 1u);
        // A refusal gives one custom box captioned with the application title and a fixed message,
        // returns false and leaves the entries untouched.
        EXPECT_EQ(boxes[0].kind, mtCustom);
        EXPECT_EQ(boxes[0].caption, QStringLiteral("Pelmora"));
        EXPECT_EQ(boxes[0].text, QStringLiteral("ERR:AddToJvCombo =>Impossible d'insérer une ligne"));
        EXPECT_EQ(combo.Items().ToStringList(), QStringList{"a"});
    }
}

TEST_F(HelpersTest, TrayBalloonFallsBackToTheFileNameAndIsCut) {
    std::vector<BalloonRequest> balloons;
    // Balloons are recorded instead of shown; the executable path gives the fallback title
    // "Pelmora.bin".
    SetBalloonHookForTesting([&](const BalloonRequest& b) { balloons.push_back(b); });
    SetCommandLineForTesting(QStringLiteral("/opt/outils/Pelmora.bin"), {QStringLiteral("f")});
    TForm f(QStringLiteral("F"));
    TTrayIcon tray(&f, QStringLiteral("t"));
    // A balloon shows only at a shown icon.
    QPixmap picture(16, 16);
    picture.fill(Qt::gray);
    tray.setIcon(QIcon(picture));
    tray.setVisible(true);
    // 63 title characters and 255 text characters are the most kept; one more character is cut
    // off, as the third case shows.
    const QString t63(63, u'T'), x255(255, u'x');
    struct Case {
        QString title, text, shownTitle, shownText;
    };
    // An empty title falls back to the executable's file name with its extension, unlike the box
    // captions, while an empty text passes through as it is.
    for (const Case& c : {Case{QString(), QStringLiteral("\"A\" ajouté"), QStringLiteral("Pelmora.bin"),
                               QStringLiteral("\"A\" ajouté")},
                          Case{t63, x255, t63, x255}, Case{t63 + u'!', x255 + u'!', t63, x255},
                          Case{QStringLiteral("Titre"), QString(), QStringLiteral("Titre"), QString()}}) {
        balloons.clear();
        ShowTrayBalloon(&tray, c.title, c.text);
        ASSERT_EQ(balloons.size(), 1u);
        EXPECT_EQ(balloons[0].title, c.shownTitle);
        EXPECT_EQ(balloons[0].text, c.shownText);
        EXPECT_EQ(balloons[0].timeoutMs, 10000);
        EXPECT_EQ(balloons[0].flags, bfNone);
    }
    // The tray keeps the title of the last balloon shown.
    EXPECT_EQ(tray.BalloonTitle, QStringLiteral("Titre"));
}

} // namespace
