#pragma once
// The balloon at the application's tray icon.

#include "platform/Shell.h"

/// Shows a balloon with the title (the executable's file name when empty) and the text at the tray icon.
void ShowTrayBalloon(TTrayIcon* trayIcon, const String& title, const String& text);
