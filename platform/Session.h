#pragma once
// The graphical session the program runs in: whether there is one, and what older X11 clients read of a
// window.

#include <QString>
#include <QWidget>

struct xcb_connection_t;

/// Whether the toolkit can open a window: a platform other than X11 named in QT_QPA_PLATFORM, a Wayland
/// display, or an X server that answers at DISPLAY. Make it before the application object exists and keep it
/// until that object has connected: an X server whose only client leaves resets itself, which the toolkit's
/// connection would then wait for.
class GraphicalSession final {
  public:
    GraphicalSession();
    ~GraphicalSession();
    GraphicalSession(const GraphicalSession&) = delete;
    GraphicalSession& operator=(const GraphicalSession&) = delete;
    bool Available() const { return available_; }

  private:
    xcb_connection_t* probe_ = nullptr;
    bool available_ = true;
};

/// Writes the window's title to its WM_NAME property as ICCCM readers (task bars, window lists) take it, with
/// the same characters as _NET_WM_NAME whatever the locale; does nothing before the native window exists or
/// away from X11.
void WriteLegacyWindowName(const QWidget* window);
