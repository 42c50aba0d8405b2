#pragma once
// A main window in a temporary home: the executable's folder, the parameters, every message box, every
// shell open and every balloon are the test's own.

#include "app/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <gtest/gtest.h>
#include <QStringList>
#include <vector>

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

    TempHome home;
    QString appDir;  // with a trailing "/"
    QString exePath; // appDir + "Pelmora"
    std::vector<MessageBoxRequest> boxes;
    std::deque<TModalResult> answers;
    std::vector<QString> opened;
    std::vector<BalloonRequest> balloons;
    TForm1* form = nullptr;
};
