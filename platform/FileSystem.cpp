#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <QList>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Qt's "signals" keyword is a field name in GIO's headers.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// GLib's own tests use it to move the user folders; it caches HOME and XDG_DATA_HOME on first use, and
// weak so that a GLib without it still links.
extern "C" void g_set_user_dirs(const gchar* first_dir_type, ...) __attribute__((weak, sentinel));

namespace {

// The read/write fallback moves the file through this much memory at a time.
constexpr size_t kCopyBufferSize = 256 * 1024;

// A name the kernel cannot take (empty, holding a NUL, or a text no byte string stands for) has no bytes
// to pass: such a path is refused, never swapped for a near one.
bool ToNativePath(const String& path, QByteArray& native) {
    return !path.isEmpty() && !path.contains(QChar(0)) && EncodeUtf8Exact(path, native);
}

// Errors that mean "nothing is there", as opposed to "something is there that cannot be read".
bool IsMissingError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
        return true;
    default:
        return false;
    }
}

bool MakeOneDirectory(const String& path) {
    QByteArray native;
    if (!ToNativePath(path, native))
        return false;
    if (mkdir(native.constData(), 0777) == 0)
        return true;
    // Someone else may have made it in the meantime.
    return errno == EEXIST && DirectoryExists(path);
}

// Writes the whole buffer, resuming after short writes and interrupts.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CopyByReadWrite(int in, int out) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}

// Copies from the current offsets to the end of the source: a reflink where the file system shares
// blocks, else the kernel's in-place copy, else plain reads and writes.
bool CopyContents(int in, int out) {
    if (ioctl(out, FICLONE, in) == 0)
        return true;
    for (;;) {
        const ssize_t copied = copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return true;
        if (errno == EINTR)
            continue;
        // Kernels and file systems that cannot copy between these two files: carry on by hand.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM)
            return CopyByReadWrite(in, out);
        return false;
    }
}

// Gives the copy the source's permission bits (never set-id bits, which would make a copy made by root
// run as root) and times.
bool CopyAttributes(int out, const struct stat& source) {
    if (fchmod(out, source.st_mode & 0777) != 0)
        return false;
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return futimens(out, times) == 0;
}

class FileDescriptor final {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// GLib never frees a folder name it replaces, since a caller may still hold it, and tells the leak checker
// so only when GLib itself is built with one: say it here, for the one that checks this program.
void KeptAliveOnPurpose(const gchar* replaced, const gchar* now) {
#if defined(__SANITIZE_ADDRESS__)
    if (replaced && replaced != now)
        __lsan_ignore_object(replaced);
#else
    Q_UNUSED(replaced);
    Q_UNUSED(now);
#endif
}

// GLib reads HOME and XDG_DATA_HOME once per process; the trash must follow the environment as it is now,
// as the desktop folder does.
void SyncGLibUserFolders() {
    if (!g_set_user_dirs)
        return;
    const QByteArray home = qgetenv("HOME");
    if (home.isEmpty())
        return;
    QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = home + "/.local/share";
    const gchar* oldHome = g_get_home_dir();
    const gchar* oldDataHome = g_get_user_data_dir();
    if (home == oldHome && dataHome == oldDataHome)
        return;
    g_set_user_dirs("HOME", home.constData(), "XDG_DATA_HOME", dataHome.constData(), nullptr);
    KeptAliveOnPurpose(oldHome, g_get_home_dir());
    KeptAliveOnPurpose(oldDataHome, g_get_user_data_dir());
}

// Opens a regular file to read; anything else (a folder, a pipe, a socket, a device) is refused before it is
// opened, and the open itself cannot wait on a pipe put there in the meantime. Returns the descriptor with
// its status, or -1 with errno set (EISDIR for a folder, EINVAL for any other kind).
int OpenRegularFile(const QByteArray& path, struct stat& st) {
    if (::stat(path.constData(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Write-protected: the user may not write it, or no one may (no write bit at all, which holds for root too,
// as a read-only attribute does).
bool IsWriteProtected(const QByteArray& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(path.constData(), W_OK) != 0;
}

// Returns 0 once the whole file is in bytes, else the system's error number.
int ReadWholeFileNative(const QByteArray& path, QByteArray& bytes) {
    struct stat st {};
    const int fd = OpenRegularFile(path, st);
    if (fd < 0)
        return errno;
    // One byte beyond the announced size lets the first read past it see the end without growing.
    bytes.resize(qsizetype(std::max<off_t>(st.st_size, 0)) + 1);
    qsizetype used = 0;
    int error = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        used += n;
    }
    ::close(fd);
    bytes.resize(used);
    return error;
}

bool unnamedFilesAllowed = true;

// A name beside target, in its folder so that putting the file in place never crosses volumes: hidden,
// random, recognisably temporary.
QByteArray hiddenNameBeside(const QByteArray& target) {
    const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
    const QByteArray name = target.mid(folder.size()).left(100);
    return folder + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) +
           ".tmp";
}

enum class Placing { Replace, OnlyWhereNothingIs };

// Renames from over to, or, asked so, only while nothing is at to (a file appearing there meanwhile is never
// replaced). Returns 0, or the error number.
int RenameInto(const QByteArray& from, const QByteArray& to, Placing placing) {
    if (placing == Placing::OnlyWhereNothingIs) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return 0;
        // File systems without the flag: the plain rename, checked just before.
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        struct stat st;
        if (::lstat(to.constData(), &st) == 0)
            return EEXIST;
    }
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// A file being written for target. Where the file system has them it is unnamed (O_TMPFILE) until it is
// complete, so a kill leaves nothing under any name; elsewhere it has a hidden name beside target, removed
// after a failure.
class FileBeingWritten final {
  public:
    // Opens the new, empty file with the given permission bits (less the umask).
    FileBeingWritten(const QByteArray& target, mode_t mode) : target_(target) {
        // Without /proc an unnamed file could not be given a name: write a named one.
        static const bool procMounted = ::access("/proc/self/fd", F_OK) == 0;
        if (unnamedFilesAllowed && procMounted) {
            const QByteArray folder = target.left(target.lastIndexOf('/') + 1);
            fd_ = ::open(folder.isEmpty() ? "." : folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd_ >= 0)
                return;
        }
        // File systems without unnamed files (EOPNOTSUPP, EISDIR from older kernels): a hidden name.
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp_ = hiddenNameBeside(target);
            fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ < 0)
            temp_.clear();
    }
    ~FileBeingWritten() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!temp_.isEmpty())
            ::unlink(temp_.constData());
    }
    FileBeingWritten(const FileBeingWritten&) = delete;
    FileBeingWritten& operator=(const FileBeingWritten&) = delete;

    // The descriptor, or -1 when it could not be opened.
    int get() const { return fd_; }
    // The reason it could not be opened.
    int openError() const { return error_; }

    // Closes the file and, unless an earlier step failed (error), gives it the target's name: over a file
    // there, or asked so only where nothing is (a file appearing there meanwhile is never replaced). After
    // any failure nothing of it stays. Returns 0, or the error number.
    int PutInPlace(Placing placing, int error) {
        if (temp_.isEmpty())
            return putUnnamedInPlace(placing, error);
        // A network file system may report a write error only at the close.
        if (::close(std::exchange(fd_, -1)) != 0 && error == 0)
            error = errno;
        if (error == 0)
            error = RenameInto(temp_, target_, placing);
        if (error == 0)
            temp_.clear();
        return error;
    }

  private:
    QByteArray procPath() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

    // Names the unnamed file; through /proc, which unlike AT_EMPTY_PATH needs no privilege.
    int linkAs(const QByteArray& name) const {
        return ::linkat(AT_FDCWD, procPath().constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }

    int putUnnamedInPlace(Placing placing, int error) {
        // A name is given only where none is taken: the target's own when it is free; to replace a file, a
        // hidden one renamed over it at once (the one moment a kill can leave a name behind).
        if (error == 0) {
            error = linkAs(target_);
            if (error == EEXIST && placing == Placing::Replace)
                error = renameOverTarget();
        }
        // Local file systems, the ones with unnamed files, report a failed write at the write or the fsync.
        ::close(std::exchange(fd_, -1));
        return error;
    }

    int renameOverTarget() const {
        QByteArray hidden = hiddenNameBeside(target_);
        int error = linkAs(hidden);
        for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt)
            error = linkAs(hidden = hiddenNameBeside(target_));
        if (error == 0 && ::rename(hidden.constData(), target_.constData()) != 0) {
            error = errno;
            ::unlink(hidden.constData());
        }
        return error;
    }

    QByteArray target_;
    QByteArray temp_; // the hidden name, while the file has one and is not in place
    int fd_ = -1;
    int error_ = 0;
};

// The replacement keeps the owner, group and permission bits of the file it replaces, as far as the writer
// may set them (root all of them, a user a group among their own), as a write in place would.
void KeepOwnerAndMode(int fd, const struct stat& replaced) {
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
        ::fchown(fd, uid_t(-1), replaced.st_gid) != 0) {
        // Not a group of the writer's: the file is theirs, as any file they create.
    }
    // After the owner, which clears set-id bits.
    ::fchmod(fd, replaced.st_mode & 07777);
}

// Writes the new content unnamed (or beside the file) and renames it over, so a failure at any point leaves
// the earlier content. Returns 0 on success, else the system's error number.
int ReplaceFileWholeNative(const QByteArray& path, const QByteArray& bytes) {
    QByteArray target = path;
    struct stat st {};
    // Writing through a symbolic link replaces the file it points to, not the link.
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    // A write-protected file keeps its content: writing beside it and renaming over must not get round that.
    if (exists && IsWriteProtected(target, st))
        return EACCES;

    FileBeingWritten file(target, 0666);
    if (file.get() < 0)
        return file.openError();
    if (exists)
        KeepOwnerAndMode(file.get(), st);
    int error = WriteAll(file.get(), bytes.constData(), size_t(bytes.size())) ? 0 : errno;
    // The data reaches the disk before the rename, so a crash never leaves an empty file in place.
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    return file.PutInPlace(Placing::Replace, error);
}

// GIO and the libraries it brings are loaded at the first move to the trash, not at every start: the
// window shows sooner, and a run that moves nothing never loads them.
struct GioCalls {
    decltype(&g_file_new_for_path) newForPath = nullptr;
    decltype(&g_file_trash) trash = nullptr;
    decltype(&g_object_unref) unref = nullptr;
};

const GioCalls& Gio() {
    static const GioCalls calls = [] {
        GioCalls found;
        // Kept loaded for the rest of the run.
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return found;
        found.newForPath =
            reinterpret_cast<decltype(found.newForPath)>(dlsym(library, "g_file_new_for_path"));
        found.trash = reinterpret_cast<decltype(found.trash)>(dlsym(library, "g_file_trash"));
        found.unref = reinterpret_cast<decltype(found.unref)>(dlsym(library, "g_object_unref"));
        return found.newForPath && found.trash && found.unref ? found : GioCalls();
    }();
    return calls;
}

// Moves one entry to the trash of its volume, with its .trashinfo. Returns false, and it stays, when no
// trash takes it (nor when GIO cannot be loaded).
bool TrashNative(const QByteArray& path) {
    const GioCalls& gio = Gio();
    if (!gio.trash)
        return false;
    SyncGLibUserFolders();
    GFile* file = gio.newForPath(path.constData());
    GError* error = nullptr;
    const bool trashed = gio.trash(file, nullptr, &error);
    if (error)
        g_error_free(error);
    gio.unref(file);
    return trashed;
}

} // namespace

bool DirectoryExists(const String& path) {
    QByteArray native;
    if (!ToNativePath(path, native))
        return false;
    struct stat st;
    if (stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return !IsMissingError(errno);
}

bool FileExists(const String& path) {
    QByteArray native;
    if (!ToNativePath(path, native))
        return false;
    struct stat st;
    return stat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ForceDirectories(const String& path) {
    if (DirectoryExists(path))
        return true;
    const String dir = ExcludeTrailingPathDelimiter(path);
    if (dir.isEmpty())
        return false;
    const String parent = ExtractFilePath(dir);
    if (!parent.isEmpty() && !ForceDirectories(parent))
        return false;
    // "a//" leaves "a/", whose parent is itself: the level is already made.
    if (parent == dir)
        return DirectoryExists(dir);
    return MakeOneDirectory(dir);
}

bool CopyFileReplace(const String& source, const String& dest) {
    QByteArray nativeSource, nativeDest;
    if (!ToNativePath(source, nativeSource) || !ToNativePath(dest, nativeDest))
        return false;
    struct stat sourceStat;
    FileDescriptor in(OpenRegularFile(nativeSource, sourceStat));
    if (in.get() < 0)
        return false;
    struct stat destStat;
    const bool destExists = ::lstat(nativeDest.constData(), &destStat) == 0;
    if (destExists) {
        // A link is replaced as a link; what it names decides whether it is the source or a folder.
        const bool isLink = S_ISLNK(destStat.st_mode);
        if (isLink && ::stat(nativeDest.constData(), &destStat) != 0)
            destStat.st_mode = 0;
        // The same file under another name (the path itself, a hard link, a link to it) would be emptied.
        if (S_ISDIR(destStat.st_mode) ||
            (destStat.st_dev == sourceStat.st_dev && destStat.st_ino == sourceStat.st_ino))
            return false;
        if (!isLink && IsWriteProtected(nativeDest, destStat))
            return false;
    }

    // Private until it holds the source's own permission bits.
    FileBeingWritten out(nativeDest, 0600);
    if (out.get() < 0)
        return false;
    int error = CopyContents(in.get(), out.get()) && CopyAttributes(out.get(), sourceStat)
                    ? 0
                    : (errno ? errno : EIO);
    // The file a complete copy replaces goes to the trash, never to nothing; where it cannot, it stays.
    if (error == 0 && destExists && !TrashNative(nativeDest))
        error = EACCES;
    return out.PutInPlace(Placing::OnlyWhereNothingIs, error) == 0;
}

bool MoveFileToTrash(const String& path) {
    QByteArray native;
    return ToNativePath(path, native) && TrashNative(native);
}

String CleanAbsolutePath(const String& path) {
    QByteArray native;
    if (!ToNativePath(path, native))
        return path;
    native = AbsolutePath(native);
    if (!native.startsWith('/'))
        return path;
    const bool trailing = native.endsWith('/');
    native = WithoutDotLevels(native);
    // The file manager drops ".." with the level before it, while the kernel goes up from where a link
    // leads: the folder the kernel reaches is the one to show.
    const QList<QByteArray> levels = native.split('/');
    const qsizetype lastUp = levels.lastIndexOf(QByteArrayLiteral(".."));
    if (lastUp > 0) {
        if (char* real = ::realpath(levels.mid(0, lastUp + 1).join('/').constData(), nullptr)) {
            native = WithoutDotLevels(QByteArray(real) + '/' + levels.mid(lastUp + 1).join('/'));
            std::free(real);
            if (!trailing && native.size() > 1 && native.endsWith('/'))
                native.chop(1);
        }
    }
    return DecodeUtf8Exact(native);
}

String DesktopFolder() {
    return IncludeTrailingPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

int ReadWholeFile(const String& path, QByteArray& bytes) {
    QByteArray native;
    return ToNativePath(path, native) ? ReadWholeFileNative(native, bytes) : EINVAL;
}

int ReplaceFileWhole(const String& path, const QByteArray& bytes) {
    QByteArray native;
    return ToNativePath(path, native) ? ReplaceFileWholeNative(native, bytes) : EINVAL;
}

void SetUnnamedFilesForTesting(bool allowed) {
    unnamedFilesAllowed = allowed;
}

bool ListFolders(const String& folder, QStringList& names) {
    names.clear();
    QByteArray native;
    if (!ToNativePath(folder, native))
        return false;
    DIR* dir = opendir(native.constData());
    if (!dir)
        return false;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // A link, or a file system that does not give the kind, is judged by what the name leads to.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            isFolder = fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (isFolder)
            names.append(DecodeUtf8Exact(name));
    }
    closedir(dir);
    return true;
}
