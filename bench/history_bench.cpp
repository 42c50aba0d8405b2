// History files of 100,000 names: loading and saving a string list against plain reads and writes of the
// same bytes, and one sorted insertion against a full sort.
#include "platform/Classes.h"
#include "platform/JvCtrls.h"

#include <fstream>
#include <QApplication>
#include <string>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <vector>

namespace {

constexpr int Entries = 100000;
constexpr int Rounds = 15;

// Returns the median time of one run of action, in microseconds.
double medianMicroseconds(const std::function<void()>& action, int rounds = Rounds) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return times[rounds / 2];
}

void report(const char* what, double measured, const char* baselineName, double baseline) {
    std::printf("%-44s %10.1f us   %-24s %10.1f us   ratio %.3g\n", what, measured, baselineName, baseline,
                measured / baseline);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString listFile = dir.path() + "/DOSSIERS.TXT";
    const QString plainFile = dir.path() + "/PLAIN.TXT";

    QStringList names;
    names.reserve(Entries);
    for (int i = 0; i < Entries; ++i)
        names.append(QStringLiteral("DOSSIER %1 CLIENTS").arg(i, 5, 10, QLatin1Char('0')));
    auto* random = QRandomGenerator::global();
    std::shuffle(names.begin(), names.end(), *random);

    TStringList list;
    list.SetStringList(names);
    list.SaveToFile(listFile);
    QFile source(listFile);
    source.open(QIODevice::ReadOnly);
    const QByteArray bytes = source.readAll();
    source.close();
    std::printf("%d entries, %lld bytes\n", Entries, static_cast<long long>(bytes.size()));

    const double save = medianMicroseconds([&] { list.SaveToFile(listFile); });
    const double plainWrite = medianMicroseconds([&] {
        QFile f(plainFile);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
    });
    // The list's write reaches the disk before its rename; this baseline pays for the same flush.
    const double plainDurableWrite = medianMicroseconds([&] {
        QFile f(plainFile);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.flush();
        ::fsync(f.handle());
        f.close();
    });
    report("SaveToFile (encode, write, fsync, rename)", save, "QFile write", plainWrite);
    report("SaveToFile (encode, write, fsync, rename)", save, "QFile write + fsync", plainDurableWrite);

    // Each round replaces the entries of the previous one, so their release is counted too.
    TStringList loaded;
    const double load = medianMicroseconds([&] { loaded.LoadFromFile(listFile); });
    QByteArray readBack;
    const double plainRead = medianMicroseconds([&] {
        QFile f(plainFile);
        f.open(QIODevice::ReadOnly);
        readBack = f.readAll();
    });
    report("LoadFromFile (read, decode, split)", load, "QFile readAll", plainRead);
    // Plain file I/O that also yields the entries: one std::string per line.
    std::vector<std::string> plainLines;
    const double plainLineRead = medianMicroseconds([&] {
        plainLines.clear();
        std::ifstream in(plainFile.toStdString(), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            plainLines.push_back(line);
    });
    report("LoadFromFile (read, decode, split)", load, "getline into strings", plainLineRead);
    const double plainLineWrite = medianMicroseconds([&] {
        std::FILE* f = std::fopen(plainFile.toLocal8Bit().constData(), "wb");
        for (const std::string& line : plainLines) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fputc('\n', f);
        }
        std::fflush(f);
        ::fsync(fileno(f));
        std::fclose(f);
    });
    report("SaveToFile (encode, write, fsync, rename)", save, "fwrite lines + fsync", plainLineWrite);
    // The names' history lives in the combo box of the window: its entries are loaded into the control.
    TForm window(QStringLiteral("Form1"));
    TJvComboBox combo(&window, &window, QStringLiteral("EDIT_DOSSIER"));
    const double comboLoad = medianMicroseconds([&] { combo.Items().LoadFromFile(listFile); });
    report("combo box Items.LoadFromFile", comboLoad, "getline into strings", plainLineRead);
    const double comboSave = medianMicroseconds([&] { combo.Items().SaveToFile(listFile); });
    report("combo box Items.SaveToFile", comboSave, "fwrite lines + fsync", plainLineWrite);
    if (loaded.ToStringList() != names || readBack != bytes)
        std::printf("MISMATCH: the loaded entries differ from the saved ones\n");

    TStringList sorted;
    const double fullSort = medianMicroseconds(
        [&] {
            sorted.SetSorted(false);
            sorted.SetStringList(names);
            sorted.SetSorted(true);
        },
        5);
    // Each round adds one name and takes it away again, so the list keeps 100,000 entries.
    constexpr int Adds = 1000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Adds; ++i)
        sorted.Delete(sorted.Add(QStringLiteral("DOSSIER %1 NOUVEAU").arg(random->bounded(Entries))));
    const double addOne = double(timer.nsecsElapsed()) / 1000.0 / Adds;
    report("Add one name to a sorted list (with Delete)", addOne, "full sort of 100,000", fullSort);
    return 0;
}
