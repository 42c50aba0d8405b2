#pragma once
// Copy of one file, the recycle bin and the desktop folder.

#include "platform/SysUtils.h"

/// Copies the source file over any existing destination. Returns true when the destination holds the copy.
bool CopyOneFile(const String& source, const String& dest);

/// Sends one file to the recycle bin without asking. Returns true when it is there.
bool DeleteToRecycleBin(const String& path);

/// Returns the user's desktop folder, ending with "/".
String GetDesktopDir();
