#include "platform/SysUtils.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <QStringDecoder>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CommandLine {
    String exePath;
    QStringList params;
};

std::optional<CommandLine>& testCommandLine() {
    static std::optional<CommandLine> line;
    return line;
}

// The link that names the running program's own file; another one for tests.
QByteArray& executableLink() {
    static QByteArray link = QByteArrayLiteral("/proc/self/exe");
    return link;
}

QByteArray workingFolder() {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd)
        return {};
    QByteArray folder(cwd);
    std::free(cwd);
    return folder;
}

// The path with every link resolved, as /proc names the running file; empty when it names nothing.
QByteArray resolvedFile(const QByteArray& path) {
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    QByteArray resolved(real);
    std::free(real);
    struct stat st {};
    return ::stat(resolved.constData(), &st) == 0 && S_ISREG(st.st_mode) ? resolved : QByteArray();
}

QByteArray againstFolder(const QByteArray& path, const QByteArray& folder) {
    if (path.startsWith('/'))
        return path;
    return folder.isEmpty() ? QByteArray() : folder + '/' + path;
}

// The running program's own file: what /proc names, else the path it was started by, made absolute in the
// working folder of now (at start, when it is called from there).
String findExecutable(const char* argv0) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(executableLink().constData(), buffer, sizeof buffer);
    if (n > 0 && n < ssize_t(sizeof buffer))
        return DecodeUtf8Exact(QByteArrayView(buffer, n));
    const auto* const execPath = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    const char* const searchPath = std::getenv("PATH");
    return DecodeUtf8Exact(
        StartedExecutable(execPath, argv0, workingFolder(), searchPath ? searchPath : "/bin:/usr/bin"));
}

// Found once at start; until then (tests that never start), found at the first question.
std::optional<String>& startExecutable() {
    static std::optional<String> path;
    return path;
}

String runningExecutable() {
    if (!startExecutable())
        startExecutable() = findExecutable(nullptr);
    return *startExecutable();
}

// Set once from main(); empty when the program was given nothing (or in tests that set none).
QStringList& realParams() {
    static QStringList params;
    return params;
}

constexpr char16_t kFirstKeptByte = 0xDC80;

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Returns the length of the well-formed UTF-8 sequence at p (Unicode's table of well-formed byte
// sequences: no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
int validSequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    const qsizetype left = end - p;
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// Returns the index of the first surrogate at or after from that is not half of a pair, or the text's size.
qsizetype nextLoneSurrogate(QStringView text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (!text[i].isSurrogate())
            continue;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            return i;
    }
    return text.size();
}

// Valid UTF-8 as text; a byte-order mark is a character like any other (QString::fromUtf8 would drop it).
String validUtf8Text(QByteArrayView bytes) {
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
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

String WithClosingPeriod(const String& message) {
    return !message.isEmpty() && message.back().unicode() > u'.' ? message + u'.' : message;
}

bool HoldsLineBreak(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

QByteArray WithoutDotLevels(const QByteArray& path) {
    QByteArray out;
    out.reserve(path.size());
    for (const QByteArray& level : path.split('/')) {
        if (level.isEmpty() || level == ".")
            continue;
        out += '/' + level;
    }
    if (path.endsWith('/') || out.isEmpty())
        out += '/';
    return out;
}

String DecodeUtf8Exact(QByteArrayView bytes) {
    if (bytes.isValidUtf8())
        return validUtf8Text(bytes);
    String text;
    text.reserve(bytes.size());
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const unsigned char* run = begin;
    const unsigned char* p = begin;
    while (p < end) {
        if (const int length = validSequenceLength(p, end)) {
            p += length;
            continue;
        }
        text += validUtf8Text(QByteArrayView(run, p - run));
        text += QChar(char16_t(kFirstKeptByte + (*p - 0x80)));
        run = ++p;
    }
    text += validUtf8Text(QByteArrayView(run, p - run));
    return text;
}

bool HoldsRawBytes(QStringView text) {
    return nextLoneSurrogate(text, 0) < text.size();
}

bool EncodeUtf8Exact(QStringView text, QByteArray& bytes) {
    bytes.clear();
    qsizetype done = 0;
    for (qsizetype i = nextLoneSurrogate(text, 0); i < text.size(); i = nextLoneSurrogate(text, i + 1)) {
        const char16_t u = text[i].unicode();
        if (u < kFirstKeptByte || u > kFirstKeptByte + 0x7F)
            return false;
        bytes += text.sliced(done, i - done).toUtf8();
        bytes += char(0x80 + (u - kFirstKeptByte));
        done = i + 1;
    }
    bytes += text.sliced(done).toUtf8();
    return true;
}

QByteArray EncodeUtf8Kept(QStringView text) {
    QByteArray bytes;
    return EncodeUtf8Exact(text, bytes) ? bytes : text.toUtf8();
}

String DisplayText(const String& text) {
    qsizetype i = nextLoneSurrogate(text, 0);
    if (i == text.size())
        return text;
    String shown = text;
    for (; i < shown.size(); i = nextLoneSurrogate(shown, i + 1))
        shown[i] = QChar::ReplacementCharacter;
    return shown;
}

QByteArray AbsolutePath(const QByteArray& path) {
    if (path.startsWith('/'))
        return path;
    const QByteArray folder = workingFolder();
    return folder.isEmpty() ? path : WithoutDotLevels(folder + '/' + path);
}

QByteArray StartedExecutable(const QByteArray& execPath, const QByteArray& argv0,
                             const QByteArray& workingFolder, const QByteArray& searchPath) {
    if (!execPath.isEmpty())
        return resolvedFile(againstFolder(execPath, workingFolder));
    if (argv0.contains('/'))
        return resolvedFile(againstFolder(argv0, workingFolder));
    if (argv0.isEmpty())
        return {};
    // The shell took the first executable file of that name in the search path; an empty entry is the
    // working folder.
    for (const QByteArray& entry : searchPath.split(':')) {
        const QByteArray candidate =
            againstFolder((entry.isEmpty() ? QByteArray(".") : entry) + '/' + argv0, workingFolder);
        if (!candidate.isEmpty() && ::access(candidate.constData(), X_OK) == 0) {
            if (QByteArray found = resolvedFile(candidate); !found.isEmpty())
                return found;
        }
    }
    return {};
}

void SetCommandLine(int argc, const char* const* argv) {
    startExecutable() = findExecutable(argc > 0 ? argv[0] : nullptr);
    QStringList params;
    // A path given from a terminal names a file of the folder the user stood in.
    for (int i = 1; i < argc; ++i)
        params.append(DecodeUtf8Exact(AbsolutePath(argv[i])));
    realParams() = params;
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

void SetExecutableLinkForTesting(const QByteArray& link) {
    executableLink() = link;
}
