// Copy and trash speed against the system tools on the same files in the same run, and the memory a
// large copy takes.
#include "bench/BenchFiles.h"
#include "utility/qm17_FILE.h"

#include <algorithm>
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// Every timing below keeps the smallest of this many rounds, so one slow round does not count.
constexpr int kRounds = 3;
// The size of each small-file set: the small copy takes one set, and each trash round makes two
// sets, ours and gio's.
constexpr int kSmallFiles = 2000;

// Lowers the peak to the present size, so the peak that follows is the copy's own (Linux 4.0 and later).
void resetPeakResident() {
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Reads the VmHWM line, for example "VmHWM:   12345 kB": mid(6) and trimmed give "12345 kB", and
// the first word gives 12345. Returns -1 when the file cannot be opened or has no such line.
long peakResidentKiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The folder must end with '/', because each path is folder plus prefix plus index plus ".bin".
// The fill byte cycles through 'a' to 'z' by index, so index 27 gets 'b'. A file that writeFile
// cannot open is still listed.
QStringList makeFiles(const QString& folder, const QString& prefix, int count, qint64 size) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << folder + prefix + QString::number(i) + ".bin";
        writeFile(paths.last(), size, static_cast<char>('a' + i % 26));
    }
    return paths;
}

// The ratio is ours over baseline, and it passes when it is at most the target; 1.05 allows ours
// to be 5% slower.
void report(const char* what, double ours, double baseline, double target) {
    const double ratio = ours / baseline;
    std::printf("%-40s ours %8.3f s  baseline %8.3f s  ratio %.3f (target <= %.2f) %s\n", what, ours,
                baseline, ratio, target, ratio <= target ? "ok" : "SLOWER");
}

} // namespace

int main() {
    // The trash of a home on the volume of the files, so both sides move files within one volume.
    QTemporaryDir root;
    const QString base = root.path() + '/';
    // HOME and XDG_DATA_HOME point inside the temporary folder, so the trash both sides use is
    // created there.
    qputenv("HOME", QFile::encodeName(root.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + ".local/share"));

    const QString big = makeFiles(base + "big/", "source", 1, qint64{1} << 30).first();
    // Starting at 1e9 lets the first round's time win the first std::min.
    double oursBig = 1e9, cpBig = 1e9;
    long growthKiB = -1;
    for (int round = 0; round < kRounds; ++round) {
        // Both destinations are removed each round, so neither side ever copies over an existing
        // file.
        QFile::remove(base + "big/ours.bin");
        QFile::remove(base + "big/cp.bin");
        // The peak is reset just before the copy, so VmHWM afterwards minus the size read here is
        // the copy's growth; only the first round's growth is kept.
        resetPeakResident();
        const long before = peakResidentKiB();
        oursBig = std::min(oursBig, secondsOf([&] { CopyOneFile(big, base + "big/ours.bin"); }));
        if (round == 0)
            growthKiB = peakResidentKiB() - before;
        // cp runs after our copy in every round, on the same source.
        cpBig = std::min(cpBig, secondsOf([&] {
                             run("cp", {"--preserve=mode,timestamps", big, base + "big/cp.bin"});
                         }));
    }
    // The big file and both copies are removed before the small files are made, so they do not
    // share the folder's space.
    QDir(base + "big").removeRecursively();

    const QStringList small = makeFiles(base + "small/", "f", kSmallFiles, 8 * 1024);
    double oursSmall = 1e9, cpSmall = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // Both destinations are emptied and recreated each round, so each copy writes into an
        // empty folder.
        QDir(base + "ours").removeRecursively();
        QDir(base + "cp").removeRecursively();
        QDir().mkpath(base + "ours");
        QDir().mkpath(base + "cp");
        oursSmall = std::min(oursSmall, secondsOf([&] {
                                 for (const QString& source : small)
                                     CopyOneFile(source, base + "ours/" + source.section('/', -1));
                             }));
        cpSmall = std::min(cpSmall, secondsOf([&] {
                               // A single cp process takes all 2000 files, while our side makes
                               // one call per file.
                               run("cp", QStringList{"--preserve=mode,timestamps"} + small +
                                             QStringList{base + "cp/"});
                           }));
    }

    // Fresh names each round: a name already in the trash costs both sides a second try.
    double oursTrash = 1e9, gioTrash = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const QString tag = QString::number(round);
        // Trashed files are never removed, so each round makes new files whose prefix carries the
        // round number, for example ours0-5.bin.
        const QStringList ours = makeFiles(base + "trash/", "ours" + tag + "-", kSmallFiles, 8 * 1024);
        const QStringList gio = makeFiles(base + "trash/", "gio" + tag + "-", kSmallFiles, 8 * 1024);
        oursTrash = std::min(oursTrash, secondsOf([&] {
                                 for (const QString& path : ours)
                                     DeleteToRecycleBin(path);
                             }));
        // gio is given all 2000 paths in one call, against one DeleteToRecycleBin call per file.
        gioTrash = std::min(gioTrash, secondsOf([&] { run("gio", QStringList{"trash"} + gio); }));
    }

    std::printf("best of %d rounds\n", kRounds);
    report("copy one 1 GiB file vs cp", oursBig, cpBig, 1.05);
    report("copy 2000 files of 8 KiB vs cp", oursSmall, cpSmall, 1.2);
    report("trash 2000 files vs one gio trash", oursTrash, gioTrash, 1.2);
    // Growth passes only when it is at least 0 and under 16 MiB, so a growth of -1, from an
    // unreadable status file, reports OVER.
    std::printf("peak resident growth copying 1 GiB: %ld KiB (target < 16384 KiB) %s\n", growthKiB,
                growthKiB >= 0 && growthKiB < 16384 ? "ok" : "OVER");
    // The exit status is 0 whatever the ratios, so the results are read from the output only.
    return 0;
}
