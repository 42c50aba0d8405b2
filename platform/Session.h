#pragma once
// The graphical session the program runs in: whether there is one, and what older X11 clients read of a
// window.

struct xcb_connection_t;

/// Whether the toolkit can open a window. An X server that does not answer at DISPLAY is known at once; any
/// other lack (a Wayland compositor or a platform plugin that is not there) the toolkit finds itself while
/// the application object is made, and then the program says so in its one line instead of aborting.
/// Make it before the application object and keep it until that object has connected: an X server whose only
/// client leaves resets itself, which the toolkit's connection would then wait for.
class GraphicalSession final {
  public:
    GraphicalSession();
    ~GraphicalSession();
    GraphicalSession(const GraphicalSession&) = delete;
    GraphicalSession& operator=(const GraphicalSession&) = delete;
    bool Available() const { return available_; }
    /// Once the application object is made: lets out what the toolkit said while it connected, and from then
    /// on writes every window's title to its WM_NAME property as ICCCM readers (task bars, window lists)
    /// take it, with the same characters as _NET_WM_NAME whatever the locale.
    void Opened();

    /// Says on the error output, in one line in the locale's encoding, that a graphical session is needed;
    /// returns the exit status for it.
    static int SayMissing();

  private:
    xcb_connection_t* probe_ = nullptr;
    bool available_ = true;
    bool opened_ = false;
};
