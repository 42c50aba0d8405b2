// Start-up of the main window (creation, settings load, show) with histories of 10,000 entries each, against
// the same start-up with no history; and the close's save with those histories.
#include "app/Unit1.h"
#include "platform/Classes.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// The number of entries in each of the two history files of the full folder.
constexpr int Entries = 10000;
// An odd count, so the median is the single middle time, index 10 of 21.
constexpr int Rounds = 21;

double microseconds(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1000.0;
}

// Takes the vector by value, so nth_element reorders only the copy and the caller's times keep
// their order.
double median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Reports a file that cannot be opened or is written short; it carries on either way.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// An executable's folder: its settings file, and histories of count entries each.
QString makeAppDir(const QString& root, const QString& name, int count) {
    // The root must end with '/'; the settings file names its Desktop folder, which main creates.
    const QString dir = root + name + QStringLiteral("/");
    QDir().mkpath(dir);
    writeFile(dir + QStringLiteral("Pelmora.INI"),
              (QStringLiteral("[OPTIONS]\nFICHIER=DEVIS\nDOSSIER=") + root + QStringLiteral("Desktop/\n"))
                  .toUtf8());
    // With a count of 0, no history files are written at all, not even empty ones.
    if (count > 0) {
        QByteArray names, folders;
        for (int i = 0; i < count; ++i) {
            // A five-digit, zero-padded number: for i = 42, 100042 becomes "100042", and mid(1)
            // gives "00042".
            const QByteArray n = QByteArray::number(100000 + i).mid(1);
            // Lines end in CR LF in both histories.
            names += "DOSSIER " + n + " CLIENTS\r\n";
            folders += "/HOME/UTILISATEUR/DOCUMENTS/CLIENTS/DOSSIER " + n + "/\r\n";
        }
        writeFile(dir + QStringLiteral("DOSSIERS.TXT"), names);
        writeFile(dir + QStringLiteral("CHEMINS.TXT"), folders);
    }
    return dir;
}

void createAndShow(const QString& appDir, const QString& dropped) {
    SetCommandLineForTesting(appDir + QStringLiteral("Pelmora"), {dropped});
    Application->CreateForm(Form1);
    Form1->Show();
    // Runs the events queued by Show, so their work falls inside the timed start-up.
    QCoreApplication::processEvents();
}

// Deletes the form without calling Close, so no save happens here; the save is timed separately,
// in the loop.
void discard() {
    delete Form1;
    Form1 = nullptr;
    Application->ResetForTesting();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    const QString root = home.path() + QStringLiteral("/");
    // The environment is set before the QApplication is built, so the home, data and configuration
    // folders all lie in the temporary folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral(".local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral(".config")));
    QDir().mkpath(root + QStringLiteral("Desktop"));
    QApplication app(argc, argv);
    Application->Initialize();
    // Message boxes are printed and answered OK, while balloons and shell opens do nothing, so no
    // run waits on a user.
    SetMessageBoxHookForTesting([](const MessageBoxRequest& r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return mrOk;
    });
    SetBalloonHookForTesting([](const BalloonRequest&) {});
    SetShellOpenHookForTesting([](const String&, const String&) {});

    const QString empty = makeAppDir(root, QStringLiteral("empty"), 0);
    const QString full = makeAppDir(root, QStringLiteral("full"), Entries);
    const QString dropped = root + QStringLiteral("doc.txt");

    // One untimed start of each warms the caches, fonts and style.
    for (const QString& dir : {empty, full}) {
        createAndShow(dir, dropped);
        discard();
    }
    std::vector<double> startEmpty, startFull, saveEmpty, saveFull;
    for (int i = 0; i < Rounds; ++i) {
        // Alternating keeps drift of the machine out of the ratio.
        for (const bool withHistories : {false, true}) {
            const QString& dir = withHistories ? full : empty;
            (withHistories ? startFull : startEmpty).push_back(microseconds([&] {
                createAndShow(dir, dropped);
            }));
            (withHistories ? saveFull : saveEmpty).push_back(microseconds([] { Form1->Close(); }));
            discard();
        }
    }
    // Form1 is null after each discard, so the loaded counts are checked on one extra start of the
    // full folder: both controls must hold all 10,000 entries.
    if (Form1 == nullptr) {
        createAndShow(full, dropped);
        const int names = Form1->EDIT_DOSSIER->Items().Count();
        const int folders = Form1->JvCheckListBox1->Items().Count();
        discard();
        if (names != Entries || folders != Entries)
            std::fprintf(stderr, "histories not loaded: %d names, %d folders\n", names, folders);
    }
    const double se = median(startEmpty), sf = median(startFull);
    std::printf("start-up, no history                        %10.1f us\n", se);
    // The target passes when the start-up with histories takes at most 1.3 times as long as the
    // start-up without.
    std::printf("start-up, %d names + %d created folders %10.1f us   ratio %.3g (target <= 1.3)\n", Entries,
                Entries, sf, sf / se);
    // What the extra time is made of: the two files read into plain lists, without the controls.
    std::vector<double> readOnly;
    // Times the same two files loaded into plain lists, with no form or controls, for comparison
    // with the start-up's extra time.
    for (int i = 0; i < Rounds; ++i)
        readOnly.push_back(microseconds([&] {
            TStringList names, folders;
            names.LoadFromFile(full + QStringLiteral("DOSSIERS.TXT"));
            folders.LoadFromFile(full + QStringLiteral("CHEMINS.TXT"));
        }));
    std::printf("  of which the two files read into lists     %10.1f us\n", median(readOnly));
    const double ce = median(saveEmpty), cf = median(saveFull);
    std::printf("close's save, no history                    %10.1f us\n", ce);
    std::printf("close's save, %d + %d entries           %10.1f us   ratio %.3g\n", Entries, Entries, cf,
                cf / ce);
    // The exit status is 0 whatever the ratios; a history count that differs is only printed.
    return 0;
}
