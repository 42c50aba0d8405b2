// libFuzzer target: any bytes as a settings file, and as a number text. The store must neither crash
// nor hang, a written value must read back (a value holding a line break removes its key instead), and a
// write must leave other sections' keys as they were. bench/fuzz_replay.cpp runs it over the seeds in the
// test suite.
#include "platform/IniFiles.h"
#include "platform/Numbers.h"

#include <cstdint>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const String& scratchFile() {
    static const String path =
        (QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/") : QDir::tempPath() + '/') +
        QStringLiteral("fuzz_ini_%1.INI").arg(QCoreApplication::applicationPid());
    return path;
}

void check(bool ok) {
    if (ok)
        return;
    QFile::remove(scratchFile());
    std::abort();
}

void fuzzNumbers(const String& text) {
    int value = 0;
    const bool ok = TryStrToInt(text, value);
    try {
        check(StrToInt(text) == value && ok);
    } catch (const EConvertError&) {
        check(!ok);
    }
    if (ok) {
        int again = 0;
        check(TryStrToInt(IntToStr(value), again) && again == value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const String text = String::fromUtf8(bytes);
    fuzzNumbers(text.left(64));

    QFile file(scratchFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    TIniFile ini(scratchFile());
    // A plain key and a value taken from the input, so the fuzzer can reach matching lines.
    String key;
    for (const QChar c : text.left(8))
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            key += c;
    if (key.isEmpty())
        key = QStringLiteral("k");
    const String value = String::fromUtf8(bytes.right(40));
    const String other = ini.ReadString("T", key, "<none>");
    ini.ReadBool("OPTIONS", "chk_SAME", true);

    ini.WriteString("S", key, value);
    const bool lineBreak = value.contains(u'\r') || value.contains(u'\n');
    check(ini.ReadString("S", key, "<none>") == (lineBreak ? QStringLiteral("<none>") : value));
    check(ini.ReadString("T", key, "<none>") == other);
    QFile::remove(scratchFile());
    return 0;
}
