#include "platform/IniFiles.h"

#include "platform/FileSystem.h"

#include "platform/Classes.h"
#include "platform/Numbers.h"

#include <cerrno>
#include <QList>

namespace {

constexpr qsizetype MaxValueLength = 2047;

// A piece of the file's data. A file marked UTF-8 is UTF-8 by its own word, and a byte that is not (a place
// whose name is not UTF-8) is kept exactly; in an unmarked file, such a piece was brought from Windows and
// holds Windows-1252 text: read that rather than lose it.
String decode(const QByteArray& data, qsizetype from, qsizetype to) {
    const QByteArrayView bytes(data.constData() + from, to - from);
    return data.startsWith(Utf8Mark) ? DecodeUtf8Exact(bytes) : DecodeUtf8OrWindows1252(bytes);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A line break inside a name would open a new key or section: keep what comes before it.
String cutAtLineBreak(const String& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] != u'\r' && s[i] != u'\n')
        ++i;
    return s.left(i);
}

String cleanName(const String& s) {
    String name = cutAtLineBreak(s);
    qsizetype b = 0, e = name.size();
    while (b < e && (name[b] == u' ' || name[b] == u'\t'))
        ++b;
    while (e > b && (name[e - 1] == u' ' || name[e - 1] == u'\t'))
        --e;
    return name.mid(b, e - b);
}

bool sameName(const String& a, const String& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

enum class Kind { Other, Section, Key };

struct Line {
    qsizetype start = 0; // first byte of the text
    qsizetype end = 0;   // one past the text, where the line end begins
    qsizetype next = 0;  // first byte of the following line
    Kind kind = Kind::Other;
    qsizetype nameStart = 0, nameEnd = 0; // the section's or the key's name, blanks trimmed
    qsizetype equals = 0;                 // the key's first "="
};

void classify(const char* p, Line& line) {
    qsizetype s = line.start;
    while (s < line.end && isBlank(p[s]))
        ++s;
    if (s == line.end || p[s] == ';' || p[s] == '#')
        return;
    qsizetype nameStart = s, nameEnd = line.end;
    if (p[s] == '[') {
        qsizetype close = line.end - 1;
        while (close > s && p[close] != ']')
            --close;
        if (close == s)
            return;
        line.kind = Kind::Section;
        nameStart = s + 1;
        nameEnd = close;
    } else {
        qsizetype eq = s;
        while (eq < line.end && p[eq] != '=')
            ++eq;
        if (eq == line.end)
            return;
        line.kind = Kind::Key;
        line.equals = eq;
        nameEnd = eq;
    }
    while (nameStart < nameEnd && isBlank(p[nameStart]))
        ++nameStart;
    while (nameEnd > nameStart && isBlank(p[nameEnd - 1]))
        --nameEnd;
    line.nameStart = nameStart;
    line.nameEnd = nameEnd;
}

// Lines end at LF, CR LF or a lone CR; a UTF-8 byte-order mark before the first line is skipped.
QList<Line> parse(const QByteArray& data) {
    QList<Line> lines;
    const char* p = data.constData();
    const qsizetype n = data.size();
    qsizetype pos = data.startsWith(Utf8Mark) ? Utf8Mark.size() : 0;
    while (pos < n) {
        Line line;
        line.start = pos;
        qsizetype e = pos;
        while (e < n && p[e] != '\n' && p[e] != '\r')
            ++e;
        line.end = e;
        line.next = e == n ? n : (p[e] == '\r' && e + 1 < n && p[e + 1] == '\n') ? e + 2 : e + 1;
        classify(p, line);
        lines.append(line);
        pos = line.next;
    }
    return lines;
}

struct Location {
    qsizetype keyLine = -1;     // the first line holding the key in a section of that name
    qsizetype insertAfter = -1; // the last key line (else the header) of the first section of that name
};

// Sections of the same name read as one, in file order: the first occurrence of the key wins.
Location locate(const QByteArray& data, const QList<Line>& lines, const String& section, const String& key) {
    Location at;
    auto name = [&data](const Line& l) { return decode(data, l.nameStart, l.nameEnd); };
    bool inSection = false, inFirst = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Kind::Section) {
            inSection = sameName(name(line), section);
            inFirst = inSection && at.insertAfter < 0;
            if (inFirst)
                at.insertAfter = i;
        } else if (line.kind == Kind::Key && inSection) {
            if (sameName(name(line), key)) {
                at.keyLine = i;
                return at;
            }
            if (inFirst)
                at.insertAfter = i;
        }
    }
    return at;
}

String capped(const String& s) {
    if (s.size() <= MaxValueLength)
        return s;
    String r = s.left(MaxValueLength);
    // Never hand back half of a character.
    if (r.back().isHighSurrogate())
        r.chop(1);
    return r;
}

enum class FileState { Missing, Read, Unreadable };

FileState readWhole(const String& fileName, QByteArray& data) {
    if (fileName.isEmpty())
        return FileState::Unreadable;
    switch (ReadWholeFile(fileName, data)) {
    case 0:
        return FileState::Read;
    case ENOENT:
    case ENOTDIR:
        return FileState::Missing;
    default:
        // A folder, a pipe or a file that cannot be read is no settings file to replace.
        return FileState::Unreadable;
    }
}

// New lines follow the file's first line end, so a file kept with CR LF stays so.
QByteArray lineEndOf(const QByteArray& data) {
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\n')
            break;
        if (data[i] == '\r')
            return i + 1 < data.size() && data[i + 1] == '\n' ? QByteArrayLiteral("\r\n")
                                                              : QByteArrayLiteral("\n");
    }
    return QByteArrayLiteral("\n");
}

[[noreturn]] void writeFailed(const String& fileName) {
    throw EIniFileException(QStringLiteral("Impossible d'écrire dans ") + fileName);
}

// Removes every line of the key, so that a reader gets its default.
void removeKey(const String& fileName, QByteArray data, const String& section, const String& key) {
    bool removed = false;
    // Sections of the same name read as one: a later occurrence of the key would show through.
    for (;;) {
        const QList<Line> lines = parse(data);
        const Location at = locate(data, lines, section, key);
        if (at.keyLine < 0)
            break;
        data.remove(lines[at.keyLine].start, lines[at.keyLine].next - lines[at.keyLine].start);
        removed = true;
    }
    if (removed && ReplaceFileWhole(fileName, data) != 0)
        writeFailed(fileName);
}

} // namespace

String TIniFile::ReadString(const String& section, const String& key, const String& defaultValue) const {
    QByteArray data;
    if (readWhole(fileName_, data) == FileState::Read) {
        const QList<Line> lines = parse(data);
        const Location at = locate(data, lines, cleanName(section), cleanName(key));
        if (at.keyLine >= 0) {
            const Line& line = lines[at.keyLine];
            return capped(decode(data, line.equals + 1, line.end));
        }
    }
    return capped(defaultValue);
}

int TIniFile::ReadInteger(const String& section, const String& key, int defaultValue) const {
    int value = 0;
    return TryStrToInt(ReadString(section, key, String()), value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const String& section, const String& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const String& section, const String& key, const String& value) {
    QByteArray data;
    // An unreadable file is left alone: replacing it would lose every other key.
    if (fileName_.isEmpty() || readWhole(fileName_, data) == FileState::Unreadable)
        writeFailed(fileName_);

    const String sectionName = cleanName(section), keyName = cleanName(key);
    if (HoldsLineBreak(value)) {
        removeKey(fileName_, data, sectionName, keyName);
        return;
    }
    const QByteArray valueBytes = EncodeUtf8Kept(value);
    const QList<Line> lines = parse(data);
    const Location at = locate(data, lines, sectionName, keyName);
    const QByteArray eol = lineEndOf(data);

    QByteArray out;
    if (at.keyLine >= 0) {
        const Line& line = lines[at.keyLine];
        out = data.left(line.equals + 1) + valueBytes + data.mid(line.end);
    } else if (at.insertAfter >= 0) {
        const Line& line = lines[at.insertAfter];
        out = data.left(line.next);
        if (line.next == line.end)
            out += eol;
        out += EncodeUtf8Kept(keyName) + '=' + valueBytes + eol + data.mid(line.next);
    } else {
        out = data;
        if (!lines.isEmpty() && lines.back().next == lines.back().end)
            out += eol;
        out +=
            '[' + EncodeUtf8Kept(sectionName) + ']' + eol + EncodeUtf8Kept(keyName) + '=' + valueBytes + eol;
    }
    // Bytes that are not UTF-8 read back exactly only from a file marked UTF-8.
    if (HoldsRawBytes(value) && !out.startsWith(Utf8Mark))
        out.prepend(Utf8Mark);
    if (ReplaceFileWhole(fileName_, out) != 0)
        writeFailed(fileName_);
}

void TIniFile::WriteBool(const String& section, const String& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
