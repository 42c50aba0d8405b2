/*
 * Gives each test a temporary folder as its home: the constructor points HOME and the XDG data and
 * config variables into it, and the destructor removes the folder by its bytes, then puts the old
 * values back. Files are written, read and tested through POSIX calls on the bytes NativePath
 * gives, so names that are not UTF-8 keep their exact bytes. TmpfsMount mounts a tmpfs on a folder
 * when the process is allowed to, and detaches it when it is destroyed.
 */
#include "tests/support/TempDir.h"

#include "platform/SysUtils.h"

#include <fcntl.h>
#include <filesystem>
#include <QFile>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

TempHome::TempHome()
    : oldHome_(qgetenv("HOME")), oldDataHome_(qgetenv("XDG_DATA_HOME")),
      oldConfigHome_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", QFile::encodeName(dir_.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + "/.config"));
}

TempHome::~TempHome() {
    // QTemporaryDir cannot remove names that are not UTF-8; the standard library takes them as bytes.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(dir_.path()).toStdString()), ignored);
    qputenv("HOME", oldHome_);
    qputenv("XDG_DATA_HOME", oldDataHome_);
    qputenv("XDG_CONFIG_HOME", oldConfigHome_);
}

QByteArray NativePath(const QString& path) {
    QByteArray bytes;
    EncodeUtf8Exact(path, bytes);
    return bytes;
}

QString TempHome::write(const QString& relative, const QByteArray& bytes) const {
    const QString full = path() + relative;
    const QByteArray native = NativePath(full);
    // Every missing folder on the way, with the exact bytes of its name.
    for (qsizetype slash = native.indexOf('/', 1); slash > 0; slash = native.indexOf('/', slash + 1))
        ::mkdir(native.left(slash).constData(), 0777);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // After a short write the file is removed, so no partial file stays; the full path is
        // returned either way.
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            ::unlink(native.constData());
        ::close(fd);
    }
    return full;
}

QByteArray TempHome::read(const QString& fullPath) {
    QByteArray bytes;
    // O_NONBLOCK keeps opening a pipe with no writer from blocking; reading stops at end of file
    // or on an error.
    const int fd = ::open(NativePath(fullPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

bool PathExists(const QString& path) {
    struct stat st;
    // lstat does not follow a final link, so a dangling link still counts as present.
    return ::lstat(NativePath(path).constData(), &st) == 0;
}

TmpfsMount::TmpfsMount(const QString& folder, const char* options) : folder_(folder) {
    ::mkdir(NativePath(folder).constData(), 0777);
    // mkdir's result is ignored because the folder may already exist.
    mounted_ = ::mount("tmpfs", NativePath(folder).constData(), "tmpfs", 0, options) == 0;
    if (mounted_)
        ::chmod(NativePath(folder).constData(), 01777);
}

TmpfsMount::~TmpfsMount() {
    if (mounted_)
        ::umount2(NativePath(folder_).constData(), MNT_DETACH);
}
