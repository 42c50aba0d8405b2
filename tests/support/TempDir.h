#pragma once
// A fresh folder per test, with HOME and the XDG folders inside it so the trash, the desktop
// and the settings are the test's own; file helpers that keep a name's exact bytes.

#include <ostream>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// Lets a failed comparison of texts print them (kept bytes as \ufffd).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class TempHome {
  public:
    TempHome();
    ~TempHome();
    /// The folder's path with a trailing "/".
    QString path() const { return dir_.path() + '/'; }
    /// Writes bytes to a file below the folder (creating its folders); returns its full path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    /// Returns the bytes of a file, or an empty array (a pipe is read without waiting).
    static QByteArray read(const QString& fullPath);

  private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldDataHome_, oldConfigHome_;
};

/// The exact bytes of a path held as text (names that are not UTF-8 included).
QByteArray NativePath(const QString& path);
/// Tests whether anything (a dangling link included) is at the path.
bool PathExists(const QString& path);

/// A small tmpfs, another volume with no trash of its own, mounted on a folder for the fixture's life.
class TmpfsMount {
  public:
    TmpfsMount(const QString& folder, const char* options = "size=4m");
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    /// False where this process may not mount (not root): tests then say so and skip.
    bool mounted() const { return mounted_; }
    /// The mount's folder, with a trailing "/".
    QString path() const { return folder_ + '/'; }

  private:
    QString folder_;
    bool mounted_ = false;
};
