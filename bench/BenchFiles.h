#pragma once
// Helpers shared by the benchmarks that work on real files.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <unistd.h>

/// Times one piece of work, after the dirty pages of the previous step are written back (not on its time).
/// Returns seconds.
inline double secondsOf(const std::function<void()>& work) {
    sync();
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Runs a baseline command to its end; reports it on the error output when it fails.
inline void run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
}

/// Writes a file of the given size, each mebibyte marked so that no two are alike.
inline void writeFile(const QString& path, qint64 size, char seed) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray chunk(std::min<qint64>(size, 1 << 20), seed);
    for (qint64 done = 0; done < size; done += chunk.size()) {
        chunk[0] = static_cast<char>(done >> 20);
        file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - done));
    }
}
