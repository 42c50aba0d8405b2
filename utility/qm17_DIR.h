#pragma once
// Creation of a folder with every missing level of its path.

#include "platform/SysUtils.h"

/// Makes sure the folder exists, creating its missing levels; tells the user when it cannot. Returns true
/// when the folder was found or created.
bool CreateDir(const String& path);
