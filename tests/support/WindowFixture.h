#pragma once
// A main window in a temporary home: the executable's folder, the parameters, every message box, every
// shell open and every balloon are the test's own.

#include "app/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <vector>

class TFolderDialog;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates the window as the program does (OnCreate runs), with these dropped files; shows it unless
    /// told.
    TForm1* start(const QStringList& params, bool show = true);
    /// Closes the box answers queue: the next boxes answer these, in order; then mrOk.
    void answer(std::initializer_list<TModalResult> results) { answers.insert(answers.end(), results); }
    /// Texts of the boxes shown so far.
    QStringList boxTexts() const;
    /// Writes a file beside the executable (settings, histories).
    QString writeAppFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readAppFile(const QString& name) const { return TempHome::read(appDir + name); }
    /// Lets queued events run (focus changes, repaints).
    static void settle();
    /// Opens the folder picker with Alt+Down in the place field and runs `use` on it while it is open.
    void pick(const std::function<void(TFolderDialog*)>& use);
    /// Makes an empty folder in the home and puts it in the place field; returns its path.
    QString placeOnEmptyFolder();

    TempHome home;
    QString appDir;  // with a trailing "/"
    QString exePath; // appDir + "Pelmora"
    std::vector<MessageBoxRequest> boxes;
    std::deque<TModalResult> answers;
    std::vector<QString> opened;
    std::vector<BalloonRequest> balloons;
    TForm1* form = nullptr;
};

/// Runs `open`, which shows a modal dialog of that class; once it is active hands it to `use`, then ends it
/// with closeWith unless `use` closed it. The dialog is looked for every 10 ms, for 5 seconds at most.
template <class Dialog>
void whileModalOpen(const std::function<void()>& open, const std::function<void(Dialog*)>& use,
                    int closeWith) {
    bool seen = false;
    int looks = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++looks == 500)
                poll.stop();
            return;
        }
        poll.stop();
        seen = true;
        // The dialog has the focus, as the desktop gives it, before it is used.
        (void)QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 2000);
        use(dialog);
        if (dialog->isVisible())
            dialog->done(closeWith);
    });
    poll.start();
    open();
    EXPECT_TRUE(seen);
}

/// The push button of a window that shows that text; nullptr when none does.
inline QPushButton* ButtonCalled(const QWidget* window, const QString& text) {
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

/// Clicks the picker's "Créer un nouveau dossier" and, once its dialog is up, runs `use` on it and on its
/// name field; the dialog then ends with closeWith unless `use` ended it.
inline void AskForNewFolder(QWidget* picker, const std::function<void(QDialog*, QLineEdit*)>& use,
                            int closeWith) {
    whileModalOpen<QDialog>(
        [&] { ButtonCalled(picker, QStringLiteral("Créer un nouveau dossier"))->click(); },
        [&](QDialog* ask) {
            ASSERT_EQ(ask->windowTitle(), QStringLiteral("Créer un nouveau dossier"));
            auto* name = ask->findChild<QLineEdit*>();
            ASSERT_NE(name, nullptr);
            use(ask, name);
        },
        closeWith);
}
