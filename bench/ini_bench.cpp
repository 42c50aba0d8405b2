// A full settings save and load (nine keys through the value routines) against one plain write and one
// plain read of the same bytes, measured in the same run.
#include "utility/qm17_ini.h"

#include <cstdio>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Six boolean keys; with the window string and the FICHIER and DOSSIER strings, a full save or
// load touches nine keys.
const char* const Options[] = {"chk_SAME",    "chk_OPEN",         "chk_PREFIX",
                               "chk_Confirm", "chk_TRierDossier", "chk_SORT"};

void saveAll() {
    IniSetString(GetAppName(false), "Form1", "120:-4:387:433", "");
    for (const char* key : Options)
        IniSetBool("OPTIONS", key, true, "");
    IniSetString("OPTIONS", "FICHIER", "Factures 2024", "");
    IniSetString("OPTIONS", "DOSSIER", "/home/utilisateur/Bureau/", "");
}

// Each read is written as "read && all", so every read still runs after one fails. The defaults,
// "" and false, make a missing key count as a failure.
bool loadAll() {
    bool all = !IniGetString(GetAppName(false), "Form1", "", "").isEmpty();
    for (const char* key : Options)
        all = IniGetBool("OPTIONS", key, false, "") && all;
    all = !IniGetString("OPTIONS", "FICHIER", "", "").isEmpty() && all;
    return !IniGetString("OPTIONS", "DOSSIER", "", "").isEmpty() && all;
}

// Microseconds per run, the best of five rounds so a stray pause does not count.
double perRun(int runs, const std::function<void()>& work) {
    // Starting this high lets the first round's time win std::min.
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < runs; ++i)
            work();
        // The time per run is the round's total divided by the number of runs; 200 runs taking
        // 40,000 us give 200 us.
        best = std::min(best, double(timer.nsecsElapsed()) / 1000.0 / runs);
    }
    return best;
}

} // namespace

int main() {
    QTemporaryDir dir;
    // The executable path lies inside the temporary folder, so the test's settings never touch a
    // real one.
    SetCommandLineForTesting(dir.path() + "/Pelmora", {"f"});
    const String ini = GetIniFileName();
    const String plain = dir.path() + "/plain.INI";
    // One save before timing makes the file exist and gives the plain write and read the same
    // bytes.
    saveAll();
    QFile source(ini);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();

    const int runs = 200;
    const double save = perRun(runs, saveAll);
    // The baselines use a separate file, so the settings file is never overwritten with foreign
    // bytes.
    const double write = perRun(runs, [&] {
        QFile f(plain);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    });
    bool loaded = true;
    // loaded stays true only if every one of the 1000 timed loads succeeds.
    const double load = perRun(runs, [&] { loaded = loadAll() && loaded; });
    qsizetype readSize = 0;
    const double read = perRun(runs, [&] {
        QFile f(plain);
        f.open(QIODevice::ReadOnly);
        // The sizes are summed, so the read cannot be dropped, and a zero sum is reported as a
        // failed read.
        readSize += f.readAll().size();
    });

    std::printf("settings file: %lld bytes, nine keys%s\n", static_cast<long long>(bytes.size()),
                loaded && readSize > 0 ? "" : " (READ BACK FAILED)");
    std::printf("full save (9 replacing writes): %9.1f us   plain write: %7.1f us   ratio %6.1f\n", save,
                write, save / write);
    std::printf("full load (9 reads):            %9.1f us   plain read:  %7.1f us   ratio %6.1f\n", load,
                read, load / read);
    // Exits with status 1 when any timed load failed.
    return loaded ? 0 : 1;
}
