#pragma once
// Strings, path parts, letter case, the command line and the exception classes of the run-time library.

#include <exception>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <string>

using String = QString;

/// Base of every error the system raises; carries the text shown to the user.
class Exception : public std::exception {
  public:
    explicit Exception(String message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const String& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    String message_;
    std::string utf8_;
};

/// A text that is not a valid 32-bit integer.
class EConvertError : public Exception {
    using Exception::Exception;
};
/// A settings file that could not be written.
class EIniFileException : public Exception {
    using Exception::Exception;
};
/// A file that could not be created.
class EFCreateError : public Exception {
    using Exception::Exception;
};
/// A file that could not be opened.
class EFOpenError : public Exception {
    using Exception::Exception;
};
/// An index outside a list.
class EStringListError : public Exception {
    using Exception::Exception;
};
/// A list control that refused a new line.
class EOutOfResources : public Exception {
    using Exception::Exception;
};

inline constexpr QChar PathDelim = u'/';

/// Upper-cases the letters a to z only; every other character stays. Returns the new text.
String UpperCase(const String& s);
/// Lower-cases the letters A to Z only; every other character stays. Returns the new text.
String LowerCase(const String& s);

/// Appends "/" unless the text already ends with it. Returns the new text ("/" for the empty text).
String IncludeTrailingPathDelimiter(const String& s);
/// Removes one final "/". Returns the new text.
String ExcludeTrailingPathDelimiter(const String& s);
/// Returns everything up to and including the last "/", or the empty text.
String ExtractFilePath(const String& path);
/// Returns what follows the last "/", or the whole path.
String ExtractFileName(const String& path);
/// Replaces the extension (from the last "." after the last "/", not the text's first character) with ext.
String ChangeFileExt(const String& path, const String& ext);

/// Returns an error's message as the default exception box ends it: "." added when the code of its last
/// character is above that of ".".
String WithClosingPeriod(const String& message);

/// Tests whether the text holds a carriage return or a line feed (a line of a text file cannot hold it).
bool HoldsLineBreak(QStringView text);
/// Removes "." levels and doubled "/" from an absolute path of bytes; ".." stays, since a link may lie
/// before it. Returns the new path, ending with "/" when the path did.
QByteArray WithoutDotLevels(const QByteArray& path);
/// Makes a relative path of bytes absolute against the working folder, then WithoutDotLevels. Returns an
/// absolute path as it is, and a relative one unchanged when the working folder cannot be read.
QByteArray AbsolutePath(const QByteArray& path);

/// Decodes bytes as UTF-8, keeping every byte that is not part of a valid UTF-8 sequence as the lone
/// surrogate U+DC80 + (byte - 0x80), so that a file name that is not UTF-8 keeps its exact bytes. Returns
/// the text.
String DecodeUtf8Exact(QByteArrayView bytes);
/// Encodes text as UTF-8, turning the lone surrogates U+DC80 to U+DCFF back into their bytes. Returns
/// false, leaving bytes unspecified, for any other lone surrogate (a text no file name can hold).
bool EncodeUtf8Exact(QStringView text, QByteArray& bytes);
/// Returns the exact bytes of a text made by DecodeUtf8Exact; a text that no bytes stand for comes out as
/// QString::toUtf8 writes it (for the contents of text files, never for a path).
QByteArray EncodeUtf8Kept(QStringView text);
/// Tests whether the text holds bytes kept by DecodeUtf8Exact (or any lone surrogate).
bool HoldsRawBytes(QStringView text);
/// Returns the text as the screen can show it: each kept byte and lone surrogate becomes U+FFFD.
String DisplayText(const String& text);

/// Returns the number of command-line parameters, the executable not counted.
int ParamCount();
/// Returns parameter i; 0 is the executable's full path (the empty text when it cannot be found); the empty
/// text outside the range.
String ParamStr(int index);
/// Finds the executable's path, and takes the program's arguments (argv[1..argc-1]) with their exact bytes,
/// each made absolute against the working folder now. Called once at start, before the toolkit exists.
void SetCommandLine(int argc, const char* const* argv);
/// Returns the running program's file where /proc cannot name it, from the path it was started by: the one
/// the kernel was handed (execPath), else parameter 0 (argv0). A path is taken in the working folder; a bare
/// name in parameter 0 is sought in the search path as the shell sought it (the first executable file of that
/// name; an empty entry is the working folder). Links are resolved, as /proc resolves them. Returns the empty
/// path when that names no file.
QByteArray StartedExecutable(const QByteArray& execPath, const QByteArray& argv0,
                             const QByteArray& workingFolder, const QByteArray& searchPath);
/// Replaces the executable's path and the parameters, for tests.
void SetCommandLineForTesting(const String& exePath, const QStringList& params);
/// Reads this link in place of /proc/self/exe at the next SetCommandLine, for tests.
void SetExecutableLinkForTesting(const QByteArray& link);
