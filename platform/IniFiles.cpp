#include "platform/IniFiles.h"

#include "platform/FileSystem.h"

#include "platform/Classes.h"
#include "platform/Numbers.h"

#include <cerrno>
#include <QList>

namespace {

constexpr qsizetype MaxValueLength = 2047;

// The file's text as UTF-8 bytes, its mark left out, and the encoding the file is kept in. A UTF-16 file is
// read and written through the lists' decoder and encoder and edited here as UTF-8.
struct IniText {
    QByteArray body;
    TTextEncoding encoding = TTextEncoding::Default;
};

IniText fromFile(const QByteArray& data) {
    IniText text;
    text.encoding = MarkedEncoding(data);
    if (text.encoding == TTextEncoding::UTF16LE || text.encoding == TTextEncoding::UTF16BE)
        text.body = EncodeUtf8Kept(DecodeText(data, text.encoding));
    else
        text.body = data.sliced(MarkOf(text.encoding).size());
    return text;
}

QByteArray toFile(const IniText& text) {
    if (text.encoding == TTextEncoding::Default)
        return text.body;
    if (text.encoding == TTextEncoding::UTF8)
        return MarkOf(text.encoding).toByteArray() + text.body;
    // A byte that is not UTF-8 (a place's name) has no UTF-16 form: EncodeText keeps it in marked UTF-8.
    return EncodeText(DecodeUtf8Exact(text.body), text.encoding);
}

// A piece of the file's text. A marked file is Unicode by its own word, and a byte that is not (a place whose
// name is not UTF-8) is kept exactly; in an unmarked file, such a piece was brought from Windows and holds
// Windows-1252 text: read that rather than lose it.
String decode(const IniText& text, qsizetype from, qsizetype to) {
    const QByteArrayView bytes(text.body.constData() + from, to - from);
    return text.encoding == TTextEncoding::Default ? DecodeUtf8OrWindows1252(bytes) : DecodeUtf8Exact(bytes);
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

// Lines end at LF, CR LF or a lone CR.
QList<Line> parse(const QByteArray& data) {
    QList<Line> lines;
    const char* p = data.constData();
    const qsizetype n = data.size();
    qsizetype pos = 0;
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
Location locate(const IniText& text, const QList<Line>& lines, const String& section, const String& key) {
    Location at;
    auto name = [&text](const Line& l) { return decode(text, l.nameStart, l.nameEnd); };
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

// The file's state, with the system's reason when it cannot be read.
FileState readWhole(const String& fileName, QByteArray& data, int* reason = nullptr) {
    const int error = fileName.isEmpty() ? EINVAL : ReadWholeFile(fileName, data);
    if (reason)
        *reason = error;
    switch (error) {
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

// Replaces the file with the text, in the encoding it is kept in.
void store(const String& fileName, const IniText& text) {
    if (ReplaceFileWhole(fileName, toFile(text)) != 0)
        writeFailed(fileName);
}

// Removes every line of the key, so that a reader gets its default.
void removeKey(const String& fileName, IniText text, const String& section, const String& key) {
    bool removed = false;
    // Sections of the same name read as one: a later occurrence of the key would show through.
    for (;;) {
        const QList<Line> lines = parse(text.body);
        const Location at = locate(text, lines, section, key);
        if (at.keyLine < 0)
            break;
        text.body.remove(lines[at.keyLine].start, lines[at.keyLine].next - lines[at.keyLine].start);
        removed = true;
    }
    if (removed)
        store(fileName, text);
}

// The piece's bytes, as UTF-8 when an unmarked file read them as Windows-1252.
QByteArray asUtf8(const QByteArray& body, qsizetype from, qsizetype to) {
    const QByteArrayView piece(body.constData() + from, to - from);
    return piece.isValidUtf8() ? piece.toByteArray() : EncodeUtf8Kept(DecodeUtf8OrWindows1252(piece));
}

// Marks an unmarked file UTF-8 without changing how any name or value reads: each piece that read as
// Windows-1252 is re-encoded.
void markUtf8(IniText& text) {
    QByteArray marked;
    marked.reserve(text.body.size() + text.body.size() / 8);
    for (const Line& line : parse(text.body)) {
        // A name and a value are pieces of their own; what lies around them is read with neither.
        const bool named = line.kind != Kind::Other;
        const qsizetype cuts[] = {named ? line.nameStart : line.start, named ? line.nameEnd : line.start,
                                  line.kind == Kind::Key ? line.equals + 1
                                  : named                ? line.nameEnd
                                                         : line.start};
        qsizetype from = line.start;
        for (const qsizetype cut : cuts) {
            marked += asUtf8(text.body, from, cut);
            from = cut;
        }
        marked += asUtf8(text.body, from, line.end) + text.body.sliced(line.end, line.next - line.end);
    }
    text.body = marked;
    text.encoding = TTextEncoding::UTF8;
}

} // namespace

String TIniFile::ReadString(const String& section, const String& key, const String& defaultValue) const {
    QByteArray data;
    if (readWhole(fileName_, data) == FileState::Read) {
        const IniText text = fromFile(data);
        const QList<Line> lines = parse(text.body);
        const Location at = locate(text, lines, cleanName(section), cleanName(key));
        if (at.keyLine >= 0) {
            const Line& line = lines[at.keyLine];
            return capped(decode(text, line.equals + 1, line.end));
        }
    }
    return capped(defaultValue);
}

void TIniFile::CheckReadable() const {
    QByteArray data;
    int reason = 0;
    if (readWhole(fileName_, data, &reason) == FileState::Unreadable)
        RaiseOpenError(fileName_, reason);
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
    IniText text = fromFile(data);

    const String sectionName = cleanName(section), keyName = cleanName(key);
    if (HoldsLineBreak(value)) {
        removeKey(fileName_, text, sectionName, keyName);
        return;
    }
    // Bytes that are not UTF-8 read back exactly only from a marked file.
    if (text.encoding == TTextEncoding::Default &&
        (HoldsRawBytes(value) || HoldsRawBytes(sectionName) || HoldsRawBytes(keyName)))
        markUtf8(text);
    const QByteArray valueBytes = EncodeUtf8Kept(value);
    const QByteArray& body = text.body;
    const QList<Line> lines = parse(body);
    const Location at = locate(text, lines, sectionName, keyName);
    const QByteArray eol = lineEndOf(body);

    QByteArray out;
    if (at.keyLine >= 0) {
        const Line& line = lines[at.keyLine];
        out = body.left(line.equals + 1) + valueBytes + body.mid(line.end);
    } else if (at.insertAfter >= 0) {
        const Line& line = lines[at.insertAfter];
        out = body.left(line.next);
        if (line.next == line.end)
            out += eol;
        out += EncodeUtf8Kept(keyName) + '=' + valueBytes + eol + body.mid(line.next);
    } else {
        out = body;
        if (!lines.isEmpty() && lines.back().next == lines.back().end)
            out += eol;
        out +=
            '[' + EncodeUtf8Kept(sectionName) + ']' + eol + EncodeUtf8Kept(keyName) + '=' + valueBytes + eol;
    }
    text.body = out;
    store(fileName_, text);
}

void TIniFile::WriteBool(const String& section, const String& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
