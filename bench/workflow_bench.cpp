// The whole OK run (folder, copies, trash, list, close and its save) against cp and one gio trash of the same
// files in the same run, and the gauge's repaints per file.
#include "app/Unit1.h"
#include "bench/BenchFiles.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

constexpr int kRounds = 5;

// Originals written once; each side gets hard links to them, so a round costs no rewrite of the bytes.
QStringList makeOriginals(const QString& folder, int count, qint64 size) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << folder + "f" + QString::number(i) + ".bin";
        writeFile(paths.last(), size, static_cast<char>('a' + i % 26));
    }
    return paths;
}

QStringList linkSources(const QStringList& originals, const QString& folder) {
    QDir().mkpath(folder);
    QStringList paths;
    for (const QString& original : originals) {
        paths << folder + original.section('/', -1);
        if (link(QFile::encodeName(original).constData(), QFile::encodeName(paths.last()).constData()) != 0)
            std::fprintf(stderr, "link failed: %s\n", qPrintable(paths.last()));
    }
    return paths;
}

// Files of their own (not links to the sources, which a copy would refuse as the source itself) at every
// destination name.
QStringList writeInTheWay(const QStringList& originals, const QString& folder, const QString& prefix = {}) {
    QDir().mkpath(folder);
    QStringList paths;
    for (const QString& original : originals) {
        paths << folder + prefix + original.section('/', -1);
        writeFile(paths.last(), 8 * 1024, 'x');
    }
    return paths;
}

struct Measure {
    double ours = 1e9;
    double baseline = 1e9;
    int repaints = 0;
    int boxes = 0;
};

// Every side of every round works in fresh folders with a fresh trash, and nothing is deleted until the end:
// a file system that has just freed many inodes makes the next creations slower, whichever side follows.
// With existing set, every destination name is already taken in the target: each copy first sends the file it
// replaces to the trash, and the baseline trashes that set too.
Measure measure(const QString& base, const QStringList& originals, bool existing = false) {
    Measure m;
    const QString appDir = base + "app/";
    QDir().mkpath(appDir);
    QDir().mkpath(base + "Desktop");
    QStringList boxTexts;
    SetMessageBoxHookForTesting([&boxTexts](const MessageBoxRequest& r) {
        boxTexts << r.text;
        return mrOk;
    });
    SetShellOpenHookForTesting([](const String&, const String&) {});
    SetBalloonHookForTesting([](const BalloonRequest&) {});
    const auto useTrashIn = [&](const QString& folder) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(base + folder + "/share"));
    };
    for (int round = 0; round < kRounds; ++round) {
        const QString tag = QString::number(round);
        const auto ours = [&] {
            useTrashIn("data-ours" + tag);
            const QString place = base + "place" + tag + "/";
            QDir().mkpath(place);
            if (existing)
                writeInTheWay(originals, place + "DEVIS/", "DEVIS_");
            SetCommandLineForTesting(appDir + "Pelmora",
                                     linkSources(originals, base + "src-ours" + tag + "/"));
            Application->ResetForTesting();
            Application->CreateForm(Form1);
            Form1->Show();
            QCoreApplication::processEvents();
            Form1->EDIT_DOSSIER->SetText("DEVIS");
            Form1->JvDirectoryEdit1->SetText(place);
            Form1->chk_Confirm->SetChecked(false);
            const int repaints = Form1->Gauge1->RepaintCount();
            m.ours = std::min(m.ours, secondsOf([] { Form1->btnOK->Click(); }));
            m.repaints = Form1->Gauge1->RepaintCount() - repaints;
            delete Form1;
            Form1 = nullptr;
        };
        const auto baseline = [&] {
            useTrashIn("data-cp" + tag);
            const QString target = base + "cp" + tag + "/";
            QDir().mkpath(target);
            const QStringList sources = linkSources(originals, base + "src-cp" + tag + "/");
            const QStringList inTheWay = existing ? writeInTheWay(originals, target) : QStringList();
            m.baseline = std::min(m.baseline, secondsOf([&] {
                                      if (existing)
                                          run("gio", QStringList{"trash"} + inTheWay);
                                      run("cp", QStringList{"--preserve=mode,timestamps"} + sources +
                                                    QStringList{target});
                                      run("gio", QStringList{"trash"} + sources);
                                  }));
        };
        // Each side goes first in turn.
        if (round % 2 == 0) {
            ours();
            baseline();
        } else {
            baseline();
            ours();
        }
    }
    Application->ResetForTesting();
    for (const QString& text : boxTexts)
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    m.boxes = int(boxTexts.size());
    for (const QString& entry : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry != "Desktop")
            QDir(base + entry).removeRecursively();
    return m;
}

void report(const char* what, const Measure& m, double target, int files) {
    const double ratio = m.ours / m.baseline;
    std::printf("%-34s ours %8.3f s  baseline %8.3f s  ratio %.3f (target <= %.2f) %s\n", what, m.ours,
                m.baseline, ratio, target, ratio <= target ? "ok" : "SLOWER");
    // One paint when the gauge shows, then the positions.
    const double perFile = double(m.repaints) / files;
    std::printf("%-34s gauge: %d repaints for %d files, %.3f per file (target <= 1) %s; "
                "boxes shown %d\n",
                "", m.repaints, files, perFile, perFile <= 1.0 ? "ok" : "OVER", m.boxes);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The home, its trash and the files on one volume, so both sides trash by renaming.
    QTemporaryDir root;
    const QString base = root.path() + '/';
    qputenv("HOME", QFile::encodeName(root.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + ".local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + ".config"));

    const QStringList small = makeOriginals(base + "small/", 2000, 8 * 1024);
    const Measure smallRun = measure(base, small);
    // Each measure clears the folder behind it, originals included.
    const Measure replacingRun = measure(base, makeOriginals(base + "small/", 2000, 8 * 1024), true);
    const QStringList big = makeOriginals(base + "big/", 3, qint64{256} << 20);
    const Measure bigRun = measure(base, big);

    std::printf("best of %d rounds\n", kRounds);
    report("OK run, 2000 files of 8 KiB", smallRun, 1.3, int(small.size()));
    report("OK run, 2000 names already there", replacingRun, 1.3, int(small.size()));
    report("OK run, 3 files of 256 MiB", bigRun, 1.1, int(big.size()));
    return 0;
}
