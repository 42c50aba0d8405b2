#pragma once
// String lists and their text files: line splitting, byte-order marks, whole-file reads and replacing writes.

#include "platform/SysUtils.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

/// How a list's text file is encoded; Default carries no byte-order mark.
enum class TTextEncoding { Default, UTF8, UTF16LE, UTF16BE };

/// The entries of a text file and the encoding it was found in.
struct TLinesText {
    QStringList lines;
    TTextEncoding encoding = TTextEncoding::Default;
};

/// The byte-order mark of a UTF-8 file: such a file is UTF-8 by its own word, and a byte in it that is not
/// (a name from an older disk) is kept exactly.
inline constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF", 3);

/// Decodes Windows-1252 bytes; the five bytes it leaves undefined stand for the control characters of the
/// same code. Returns the text.
String DecodeWindows1252(const QByteArray& bytes);
/// Decodes text with no mark: UTF-8 when it is valid UTF-8 (a byte-order mark inside is a character), else
/// Windows-1252, as a file brought from Windows. Returns the text.
String DecodeUtf8OrWindows1252(QByteArrayView bytes);
/// Returns the encoding that the byte-order mark at the start of the bytes names; Default without one.
TTextEncoding MarkedEncoding(QByteArrayView bytes);
/// Returns the byte-order mark of an encoding; none for Default.
QByteArrayView MarkOf(TTextEncoding encoding);
/// Decodes a text file's bytes: by its mark (UTF-8 keeping bytes that are not, UTF-16 in either order), else
/// UTF-8, else Windows-1252, judged on the bytes before a first NUL. Returns the text, the mark left out;
/// encoding receives what was found.
String DecodeText(const QByteArray& bytes, TTextEncoding& encoding);
/// Encodes a text after the encoding's mark (Default: UTF-8 without one); a text holding bytes that are not
/// UTF-8 is written marked UTF-8 with those exact bytes, the one form that carries them. Returns the bytes.
QByteArray EncodeText(const String& text, TTextEncoding encoding);
/// Decodes a text file's bytes (DecodeText), up to a first NUL, and cuts them into lines. Returns both.
TLinesText DecodeLines(const QByteArray& bytes);
/// Encodes the entries, each followed by CR LF, after the encoding's mark (as EncodeText does). Returns the
/// file's bytes.
QByteArray EncodeLines(const QStringList& lines, TTextEncoding encoding);

/// Reads and decodes a whole file. Returns its lines and encoding; raises EFOpenError when it cannot be read.
TLinesText ReadLinesFromFile(const String& fileName);
/// Raises EFOpenError naming the file and the system's reason (an error number) it could not be read.
[[noreturn]] void RaiseOpenError(const String& fileName, int error);
/// Replaces a file whole with the encoded entries; raises EFCreateError and leaves the earlier content on
/// failure.
void WriteLinesToFile(const String& fileName, const QStringList& lines, TTextEncoding encoding);

/// Compares for the lists' ascending order: letter case ignored, then counted. Returns <0, 0 or >0.
int ListCompare(const String& a, const String& b);
/// Finds by binary search where s goes in a list sorted by ListCompare. Returns the index after equal
/// entries.
int SortedInsertIndex(const QStringList& list, const String& s);

/// The entries of a list or a list control, and their text file.
class TStrings {
  public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    /// Returns the entry at index; raises EStringListError outside 0..Count()-1.
    String Strings(int index) const;
    /// Adds an entry. Returns the index where it landed.
    virtual int Add(const String& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual QStringList ToStringList() const = 0;
    /// Replaces every entry.
    virtual void SetStringList(const QStringList& lines) = 0;
    /// Replaces the entries with a file's lines and remembers its encoding; raises EFOpenError.
    void LoadFromFile(const String& fileName);
    /// Writes the entries in the remembered encoding; raises EFCreateError.
    void SaveToFile(const String& fileName) const;
    /// Returns the encoding of the file last loaded; Default before any load.
    TTextEncoding Encoding() const { return encoding_; }

  protected:
    virtual String Get(int index) const = 0;
    /// Raises the list-index error for index.
    [[noreturn]] static void ListIndexError(int index);

  private:
    TTextEncoding encoding_ = TTextEncoding::Default;
};

/// A list of strings in memory, optionally kept in ListCompare order.
class TStringList final : public TStrings {
  public:
    int Count() const override { return int(items_.size()); }
    int Add(const String& s) override;
    /// Removes the entry at index; raises EStringListError outside the list.
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    QStringList ToStringList() const override { return items_; }
    void SetStringList(const QStringList& lines) override;
    bool Sorted() const { return sorted_; }
    /// Turning it on sorts at once; turning it off keeps the current order.
    void SetSorted(bool value);

  protected:
    String Get(int index) const override { return items_.at(index); }

  private:
    QStringList items_;
    bool sorted_ = false;
};
