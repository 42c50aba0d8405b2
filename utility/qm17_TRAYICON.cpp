/*
 * Tray icon balloon whose empty title falls back to the executable's file name.
 */
#include "utility/qm17_TRAYICON.h"

void ShowTrayBalloon(TTrayIcon* trayIcon, const String& title, const String& text) {
    trayIcon->BalloonTitle = title.isEmpty() ? ExtractFileName(ParamStr(0)) : title;
    trayIcon->BalloonHint = text;
    trayIcon->ShowBalloonHint();
}
