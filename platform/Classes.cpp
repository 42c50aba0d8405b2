/*
 * Converts between a text file's bytes and a list of lines, and implements the string lists built
 * on that. Reading goes through ReadWholeFile, then DecodeText, which picks the encoding by
 * byte-order mark or else tries UTF-8 then Windows-1252, then splitLines. Writing goes through
 * encodePieces and ReplaceFileWhole, with the encoding's mark first and CR LF after each entry.
 * TStrings remembers the encoding of the last load so SaveToFile writes in it again. TStringList
 * keeps its entries in ListCompare order while sorted, inserting by binary search.
 */
#include "platform/Classes.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The two UTF-16 byte-order marks; the UTF-8 one, Utf8Mark, is shared through the header.
constexpr QByteArrayView Utf16LEMark("\xFF\xFE", 2);
constexpr QByteArrayView Utf16BEMark("\xFE\xFF", 2);

// Turns an error number from the file functions into the system's message, read through a local
// buffer.
String systemReason(int error) {
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

// Gives the absolute path with "." and ".." segments and doubled separators removed, so an error
// message names where the file really is.
String fullPath(const String& fileName) {
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// A mark inside the text is an ordinary character; only the file's own mark is not text.
QString decodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // Stateless makes each call start fresh; the callers have already sliced off the file's own
    // mark, so whatever remains is text.
    QStringDecoder decoder(encoding,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Cuts at CR, LF or CR LF, each ending one line: "a\r\n\r\nb" gives "a", "", "b". A terminator at
// the very end adds no empty line, and empty text gives no lines.
QStringList splitLines(QStringView text) {
    QStringList lines;
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    const QChar* start = p;
    while (p < end) {
        const char16_t c = p->unicode();
        if (c != u'\r' && c != u'\n') {
            ++p;
            continue;
        }
        lines.append(QString(start, p - start));
        ++p;
        if (c == u'\r' && p < end && p->unicode() == u'\n')
            ++p;
        start = p;
    }
    if (start < end)
        lines.append(QString(start, end - start));
    return lines;
}

// Orders by ListCompare; entries it calls equal keep their relative order.
void sortEntries(QStringList& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const String& a, const String& b) { return ListCompare(a, b) < 0; });
}

// Encodes each piece followed by ending, after the encoding's mark, straight into one buffer sized for the
// worst case, with no joined copy. A piece holding bytes that are not UTF-8 (a path) comes back exactly only
// from a file marked UTF-8: such a text is written so, with each piece's exact bytes.
QByteArray encodePieces(const QStringList& pieces, QStringView ending, TTextEncoding encoding) {
    if (std::any_of(pieces.begin(), pieces.end(),
                    [](const QString& piece) { return HoldsRawBytes(piece); })) {
        QByteArray bytes = Utf8Mark.toByteArray();
        const QByteArray end = ending.toUtf8();
        for (const QString& piece : pieces)
            bytes += EncodeUtf8Kept(piece) + end;
        return bytes;
    }
    // Default has an empty mark and falls to plain UTF-8 below.
    const QByteArrayView mark = MarkOf(encoding);
    const QStringConverter::Encoding code = encoding == TTextEncoding::UTF16LE   ? QStringConverter::Utf16LE
                                            : encoding == TTextEncoding::UTF16BE ? QStringConverter::Utf16BE
                                                                                 : QStringConverter::Utf8;
    QStringEncoder encoder(code, QStringEncoder::Flag::Stateless);
    qsizetype space = mark.size();
    for (const QString& piece : pieces)
        space += encoder.requiredSpace(piece.size()) + encoder.requiredSpace(ending.size());
    QByteArray bytes(space, Qt::Uninitialized);
    char* out = std::copy(mark.begin(), mark.end(), bytes.data());
    for (const QString& piece : pieces) {
        out = encoder.appendToBuffer(out, piece);
        out = encoder.appendToBuffer(out, ending);
    }
    // Drops the unused part of the worst-case reservation.
    bytes.truncate(out - bytes.constData());
    return bytes;
}

} // namespace

String DecodeWindows1252(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    // Without the iconv conversion, Latin-1 is used instead; it differs from Windows-1252 in bytes
    // 0x80 to 0x9F.
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    // One byte of Windows-1252 never takes more than three bytes of UTF-8.
    QByteArray out(bytes.size() * 3, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    // iconv stops with EILSEQ at a byte it cannot map; that byte is written by hand below and the
    // conversion resumes after it. Any other failure ends the loop, keeping what was converted so
    // far.
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1) && errno == EILSEQ) {
        // The five bytes Windows-1252 leaves undefined stand for the control characters of the same number.
        const unsigned char b = static_cast<unsigned char>(*in++);
        // Byte 0x81 becomes 0xC0|(0x81>>6) = 0xC2 and 0x80|(0x81&0x3F) = 0x81, the UTF-8 of
        // U+0081, using two of the three output bytes reserved for it.
        --inLeft;
        *o++ = char(0xC0 | (b >> 6));
        *o++ = char(0x80 | (b & 0x3F));
        outLeft -= 2;
    }
    iconv_close(cd);
    return QString::fromUtf8(out.constData(), o - out.constData());
}

String DecodeUtf8OrWindows1252(QByteArrayView bytes) {
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const String text = utf8.decode(bytes);
    // One invalid sequence anywhere sends the whole text to Windows-1252: "caf" followed by byte
    // 0xE9 is not UTF-8 and decodes to "café".
    return utf8.hasError() ? DecodeWindows1252(bytes.toByteArray()) : text;
}

TTextEncoding MarkedEncoding(QByteArrayView bytes) {
    // The three marks start with different bytes, so the order of the checks cannot pick a wrong
    // one.
    return bytes.startsWith(Utf8Mark)      ? TTextEncoding::UTF8
           : bytes.startsWith(Utf16LEMark) ? TTextEncoding::UTF16LE
           : bytes.startsWith(Utf16BEMark) ? TTextEncoding::UTF16BE
                                           : TTextEncoding::Default;
}

QByteArrayView MarkOf(TTextEncoding encoding) {
    return encoding == TTextEncoding::UTF8      ? Utf8Mark
           : encoding == TTextEncoding::UTF16LE ? Utf16LEMark
           : encoding == TTextEncoding::UTF16BE ? Utf16BEMark
                                                : QByteArrayView();
}

String DecodeText(const QByteArray& bytes, TTextEncoding& encoding) {
    encoding = MarkedEncoding(bytes);
    switch (encoding) {
    case TTextEncoding::UTF8:
        // UTF-8 by the file's own word: a byte that is not (a folder name from an older disk) is kept.
        return DecodeUtf8Exact(QByteArrayView(bytes).sliced(Utf8Mark.size()));
    case TTextEncoding::UTF16LE:
    case TTextEncoding::UTF16BE: {
        // A last odd byte holds no whole character.
        const qsizetype units = (bytes.size() - 2) / 2;
        return decodeUnicode(encoding == TTextEncoding::UTF16LE ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE,
                             QByteArrayView(bytes).sliced(2, units * 2));
    }
    case TTextEncoding::Default:
        break;
    }
    QByteArrayView view(bytes);
    // Bytes after a NUL are never text, so they must not decide between UTF-8 and Windows-1252.
    if (const qsizetype nul = view.indexOf('\0'); nul >= 0)
        view.truncate(nul);
    return DecodeUtf8OrWindows1252(view);
}

QByteArray EncodeText(const String& text, TTextEncoding encoding) {
    return encodePieces(QStringList{text}, QStringView(), encoding);
}

TLinesText DecodeLines(const QByteArray& bytes) {
    TLinesText result;
    QString text = DecodeText(bytes, result.encoding);
    // The decoded text is cut again because a UTF-16 file is not cut at its zero bytes, which
    // belong to ordinary characters; its NUL is found only here.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    result.lines = splitLines(text);
    return result;
}

QByteArray EncodeLines(const QStringList& lines, TTextEncoding encoding) {
    // Every entry ends with CR LF, the last one included.
    return encodePieces(lines, u"\r\n", encoding);
}

TLinesText ReadLinesFromFile(const String& fileName) {
    QByteArray bytes;
    // ReadWholeFile returns a nonzero error number on failure; RaiseOpenError does not return.
    if (const int error = ReadWholeFile(fileName, bytes))
        RaiseOpenError(fileName, error);
    return DecodeLines(bytes);
}

void RaiseOpenError(const String& fileName, int error) {
    throw EFOpenError(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                          .arg(fullPath(fileName), systemReason(error)));
}

void WriteLinesToFile(const String& fileName, const QStringList& lines, TTextEncoding encoding) {
    if (const int error = ReplaceFileWhole(fileName, EncodeLines(lines, encoding)))
        throw EFCreateError(QStringLiteral("Impossible de créer le fichier \"%1\". %2")
                                .arg(fullPath(fileName), systemReason(error)));
}

int ListCompare(const String& a, const String& b) {
    // "apple" and "Apple" tie when case is ignored; compared by UTF-16 code, 'A' (65) comes before
    // 'a' (97), so "Apple" sorts first.
    const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
    return byLetters != 0 ? byLetters : QString::compare(a, b, Qt::CaseSensitive);
}

int SortedInsertIndex(const QStringList& list, const String& s) {
    // upper_bound lands after every equal entry, so a duplicate goes after those already present.
    const auto at = std::upper_bound(list.begin(), list.end(), s,
                                     [](const String& v, const String& e) { return ListCompare(v, e) < 0; });
    return int(at - list.begin());
}

String TStrings::Strings(int index) const {
    if (index < 0 || index >= Count())
        ListIndexError(index);
    return Get(index);
}

void TStrings::LoadFromFile(const String& fileName) {
    // The file is read before anything changes: a failed read throws and leaves both the entries
    // and the encoding as they were.
    TLinesText text = ReadLinesFromFile(fileName);
    SetStringList(text.lines);
    encoding_ = text.encoding;
}

void TStrings::SaveToFile(const String& fileName) const {
    // Writes back in the encoding of the last load, so a UTF-16 file stays UTF-16 unless an entry
    // holds raw bytes.
    WriteLinesToFile(fileName, ToStringList(), encoding_);
}

void TStrings::ListIndexError(int index) {
    throw EStringListError(QStringLiteral("Index de liste hors limites (%1)").arg(index));
}

int TStringList::Add(const String& s) {
    if (!sorted_) {
        items_.append(s);
        return int(items_.size()) - 1;
    }
    // While sorted, the returned index is where binary search placed the entry, not the end.
    const int index = SortedInsertIndex(items_, s);
    items_.insert(index, s);
    return index;
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count())
        ListIndexError(index);
    items_.removeAt(index);
}

void TStringList::SetStringList(const QStringList& lines) {
    items_ = lines;
    // A sorted list sorts the new lines rather than keeping the file's order.
    if (sorted_)
        sortEntries(items_);
}

void TStringList::SetSorted(bool value) {
    // Sorts only when turning on; a list already sorted is not sorted again, and turning it off
    // keeps the current order.
    if (value && !sorted_)
        sortEntries(items_);
    sorted_ = value;
}
