/*
 * Makes sure a folder exists, creating every missing level; an empty path or a failed creation
 * shows a box and returns false.
 */
#include "utility/qm17_DIR.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

bool CreateDir(const String& path) {
    if (path.isEmpty()) {
        ShowMessage("QM17_DIR : CreateDir \r\nLe nom de dossier ne peut êre vide");
        return false;
    }
    if (DirectoryExists(path))
        return true;
    if (ForceDirectories(path))
        return true;
    ShowMessage("Echec de création du dossier \r\n\r\nDOSSIER=" + QString("\"") + path + "\"");
    return false;
}
