#include "platform/SysUtils.h"

#include <optional>
#include <QCoreApplication>
#include <QFile>

namespace {

struct CommandLine {
    String exePath;
    QStringList params;
};

std::optional<CommandLine>& testCommandLine() {
    static std::optional<CommandLine> line;
    return line;
}

String runningExecutable() {
    static const String path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return path;
}

// The arguments never change during a run: read them once.
const QStringList& realParams() {
    static const QStringList params = [] {
        QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        if (!args.isEmpty())
            args.removeFirst();
        return args;
    }();
    return params;
}

String mapLetters(const String& s, char16_t from, char16_t to, int delta) {
    String r = s;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u >= from && u <= to)
            c = QChar(char16_t(u + delta));
    }
    return r;
}

} // namespace

String UpperCase(const String& s) {
    return mapLetters(s, u'a', u'z', 'A' - 'a');
}
String LowerCase(const String& s) {
    return mapLetters(s, u'A', u'Z', 'a' - 'A');
}

String IncludeTrailingPathDelimiter(const String& s) {
    return s.endsWith(PathDelim) ? s : s + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& s) {
    return s.endsWith(PathDelim) ? s.chopped(1) : s;
}

String ExtractFilePath(const String& path) {
    return path.left(path.lastIndexOf(PathDelim) + 1);
}

String ExtractFileName(const String& path) {
    return path.mid(path.lastIndexOf(PathDelim) + 1);
}

String ChangeFileExt(const String& path, const String& ext) {
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot > 0 && dot > path.lastIndexOf(PathDelim))
        return path.left(dot) + ext;
    return path + ext;
}

int ParamCount() {
    const auto& test = testCommandLine();
    return int(test ? test->params.size() : realParams().size());
}

String ParamStr(int index) {
    const auto& test = testCommandLine();
    if (index == 0)
        return test ? test->exePath : runningExecutable();
    const QStringList& params = test ? test->params : realParams();
    return index > 0 && index <= params.size() ? params.at(index - 1) : String();
}

void SetCommandLineForTesting(const String& exePath, const QStringList& params) {
    testCommandLine() = CommandLine{exePath, params};
}
