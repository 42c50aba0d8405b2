#pragma once
// Settings in the INI file beside the executable, the executable's name and folder, and a text splitter.

#include "platform/SysUtils.h"

#include <QList>

class TForm;

/// The pieces of a text, indexed from 0.
using TarrayOfString = QList<String>;

/// Returns the settings file's path: the executable's path with the extension ".INI"; empty when unknown.
String GetIniFileName();
/// Returns the executable's file name without its extension, its letters a-z upper-cased when upper is true.
String GetAppName(bool upper);
/// Returns the executable's folder, in its own letter case, ending with "/".
String GetAppDir();

/// Writes a text under section and key; an empty fileName stands for GetIniFileName(). Raises
/// EIniFileException.
void IniSetString(const String& section, const String& key, const String& value,
                  const String& fileName = String());
/// Returns the text under section and key, or defaultValue; an empty fileName stands for GetIniFileName().
String IniGetString(const String& section, const String& key, const String& defaultValue,
                    const String& fileName = String());
/// Writes a boolean as "1" or "0"; an empty fileName stands for GetIniFileName(). Raises EIniFileException.
void IniSetBool(const String& section, const String& key, bool value, const String& fileName = String());
/// Returns whether the stored integer is not 0, or defaultValue when no integer is stored.
bool IniGetBool(const String& section, const String& key, bool defaultValue,
                const String& fileName = String());

/// Writes the window's "Left:Top:Width:Height" under the executable's base name and the window's name.
void IniSaveFormPos(TForm* form, const String& fileName = String());
/// Applies the stored placement piece by piece, kept within the work area. Raises EConvertError for a
/// non-number.
void IniLoadFormPos(TForm* form, const String& fileName = String());
/// Writes, under "OPTIONS", the state of each check box and menu item whose name holds "chk_" in any case.
void IniSaveFormChecks(TForm* form, const String& fileName = String());
/// Restores the state of each check box and menu item whose name begins with "chk_".
void IniLoadFormChecks(TForm* form, const String& fileName = String());

/// Cuts text at each non-overlapping delimiter. Returns the pieces; no empty last piece after a final
/// delimiter.
TarrayOfString SplitStr(const String& text, const String& delimiter);
