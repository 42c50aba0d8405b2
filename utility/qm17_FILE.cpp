/*
 * Passes copy with replacement, trashing and the desktop lookup straight to the platform
 * file-system layer.
 */
#include "utility/qm17_FILE.h"

#include "platform/FileSystem.h"

bool CopyOneFile(const String& source, const String& dest) {
    return CopyFileReplace(source, dest);
}

bool DeleteToRecycleBin(const String& path) {
    return MoveFileToTrash(path);
}

String GetDesktopDir() {
    return DesktopFolder();
}
