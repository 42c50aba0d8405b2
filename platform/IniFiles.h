#pragma once
// The settings file: an INI file read and written one key at a time, nothing kept between calls.

#include "platform/SysUtils.h"

/// An INI file named at creation. Creating it touches no file; every read and write goes to the file.
/// A file with a byte-order mark is read and written in the encoding it names (UTF-8 or UTF-16); in one
/// without, lines are UTF-8 and a piece whose bytes are not valid UTF-8 is read as Windows-1252. A write
/// changes how no other name or value reads.
class TIniFile final {
  public:
    explicit TIniFile(const String& fileName) : fileName_(fileName) {}
    ~TIniFile() { UpdateFile(); }
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    /// Returns the file name the object was created on.
    const String& FileName() const { return fileName_; }

    /// Returns the key's value, or the default when the file, section or key is missing; at most 2047
    /// characters.
    String ReadString(const String& section, const String& key, const String& defaultValue) const;
    /// Returns the key's value as an integer, or the default when it is missing or not an integer.
    int ReadInteger(const String& section, const String& key, int defaultValue) const;
    /// Returns whether the key holds a non-zero integer, or the default when it holds no integer.
    bool ReadBool(const String& section, const String& key, bool defaultValue) const;
    /// Raises EFOpenError, naming the reason, when the file exists but cannot be read (a folder, a pipe, a
    /// file its user may not read), which every read then passes over for the defaults. A missing file is
    /// no fault.
    void CheckReadable() const;

    /// Adds or replaces one key, keeping every other line. A value holding a line break cannot be a line of
    /// the file: the key is removed instead, so a reader gets its default. Raises EIniFileException when the
    /// file cannot be written.
    void WriteString(const String& section, const String& key, const String& value);
    /// Writes "1" for true and "0" for false, as WriteString does.
    void WriteBool(const String& section, const String& key, bool value);

    /// Every write is already on disk when it returns: nothing is left to flush.
    void UpdateFile() {}

  private:
    String fileName_;
};
