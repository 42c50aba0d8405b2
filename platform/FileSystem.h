#pragma once
// Folders, file copies, the recycle bin and the desktop folder: the only place that calls the kernel and
// GIO for files.

#include "platform/SysUtils.h"

#include <QByteArray>

/// Tests whether the path names a folder (a link is judged by its target; one trailing "/" is allowed).
/// Returns false for a file and for a path that names nothing (missing, a file inside the path, a name too
/// long, a link loop, a missing medium, the empty path); true for any other lookup error, such as access
/// denied.
bool DirectoryExists(const String& path);

/// Tests whether the path names an existing entry that is not a folder (a link is judged by its target).
/// Returns true for a file.
bool FileExists(const String& path);

/// Creates every missing folder of the path, outermost first, stopping at the first that cannot be made
/// (folders made before it stay). Returns true when the whole path is a folder at the end.
bool ForceDirectories(const String& path);

/// Copies a regular file to dest: the bytes, the permission bits and the times. The copy is written unnamed
/// where the file system allows (else under a hidden name beside dest) and put in place only once complete,
/// only where no file is; a file already at dest goes to the trash first.
/// Returns false, leaving the source, any existing destination and no partial file, for a source that is not
/// a regular file (refused without waiting on it), a destination that is the source itself, a folder or
/// write-protected, a replaced file that no trash takes, and any failure of the copy.
bool CopyFileReplace(const String& source, const String& dest);

/// Moves a file or folder to the freedesktop.org trash of its volume (GIO). Returns false, and the entry
/// stays, when no trash can take it.
bool MoveFileToTrash(const String& path);

/// Returns the path made absolute against the working folder, without "." levels or doubled "/", and with
/// each ".." resolved as the kernel resolves it (through a link before it) where those folders exist. A path
/// no byte string stands for comes back unchanged.
String CleanAbsolutePath(const String& path);

/// Returns the user's desktop folder as the XDG user folders name it, with a trailing "/".
String DesktopFolder();

/// Reads a whole regular file into bytes (a folder, pipe or device is refused). Returns 0, or the system's
/// error number.
int ReadWholeFile(const String& path, QByteArray& bytes);
/// Replaces a file whole: the bytes go to a new file, unnamed where the file system allows (else beside it),
/// reach the disk, then take its place with its owner, group and permission bits as far as the writer may
/// set them (through a symbolic link, the file it names). A failure, and a write-protected file (EACCES),
/// leave the earlier content. Returns 0, or the system's error number.
int ReplaceFileWhole(const String& path, const QByteArray& bytes);

/// Writes files under a hidden name beside their target, as on a file system without unnamed files (false),
/// or unnamed where allowed (true, the default); for tests.
void SetUnnamedFilesForTesting(bool allowed);

/// Lists the names of the folders inside a folder (links to folders too), with their exact bytes
/// (DecodeUtf8Exact), in no particular order; "." and ".." are left out. Returns false when the folder
/// cannot be read.
bool ListFolders(const String& folder, QStringList& names);
