#pragma once
// The graphical session the program runs in: whether there is one, and what older X11 clients read of a
// window.

#include <QString>
#include <QWidget>

/// Tests whether the toolkit can open a window: a platform other than X11 named in QT_QPA_PLATFORM, a Wayland
/// display, or an X server that answers at DISPLAY. Call it before the application object exists.
bool GraphicalSessionAvailable();

/// Writes the window's title to its WM_NAME property as ICCCM readers (task bars, window lists) take it, with
/// the same characters as _NET_WM_NAME whatever the locale; does nothing before the native window exists or
/// away from X11.
void WriteLegacyWindowName(const QWidget* window);
