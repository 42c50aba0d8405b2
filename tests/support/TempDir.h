#pragma once
// A fresh folder per test, with HOME and the XDG folders inside it so the trash, the desktop
// and the settings are the test's own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempHome {
  public:
    TempHome();
    ~TempHome();
    /// The folder's path with a trailing "/".
    QString path() const { return dir_.path() + '/'; }
    /// Writes bytes to a file below the folder (creating its folders); returns its full path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    /// Returns the bytes of a file, or an empty array.
    static QByteArray read(const QString& fullPath);

  private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldDataHome_, oldConfigHome_;
};
