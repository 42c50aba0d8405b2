#include "platform/Session.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <QGuiApplication>
#include <xcb/xcb.h>

GraphicalSession::GraphicalSession() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform named besides X11 (offscreen, wayland, vnc; each may carry options after ":") is the
    // toolkit's own to find.
    for (const QByteArray& entry : platform.split(';'))
        if (!entry.isEmpty() && entry.split(':').first() != "xcb")
            return;
    if (platform.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty())
        return;
    probe_ = xcb_connect(nullptr, nullptr);
    available_ = xcb_connection_has_error(probe_) == 0;
}

GraphicalSession::~GraphicalSession() {
    if (probe_)
        xcb_disconnect(probe_);
}

void WriteLegacyWindowName(const QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const WId id = window->internalWinId();
    if (!x11 || !x11->connection() || !id)
        return;
    xcb_connection_t* connection = x11->connection();
    // The toolkit converts the title through the locale's 8-bit encoding, which under a non-UTF-8 locale
    // encodes its UTF-8 bytes a second time. A title in Latin-1 is written as the type STRING that every
    // reader takes; one beyond it as UTF-8.
    const QString title = window->windowTitle();
    const bool latin1 = std::all_of(title.begin(), title.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    const QByteArray bytes = latin1 ? title.toLatin1() : title.toUtf8();
    xcb_atom_t type = XCB_ATOM_STRING;
    if (!latin1) {
        const char name[] = "UTF8_STRING";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!reply)
            return;
        type = reply->atom;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(id), XCB_ATOM_WM_NAME, type, 8,
                        uint32_t(bytes.size()), bytes.constData());
    xcb_flush(connection);
}
