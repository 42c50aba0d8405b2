#include "platform/FrameExtents.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <thread>
#include <xcb/xcb.h>

namespace {

// Long enough for a busy window manager, short enough not to be seen at start-up.
constexpr auto AnswerWait = std::chrono::milliseconds(200);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

PropertyReply readProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                           xcb_atom_t type, uint32_t length) {
    return PropertyReply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr));
}

const uint32_t* values(const PropertyReply& reply, uint32_t count) {
    if (!reply || reply->format != 32 || reply->value_len < count)
        return nullptr;
    return static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

QMargins KnownFrame(const QWidget& window) {
    const QRect inner = window.geometry(), outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

std::optional<QMargins> AskFrameExtents(Qt::WindowFlags flags, std::optional<QSize> fixedSize) {
    // A window manager draws the same frame around every window of a kind: each kind is asked once a run
    // (every message box would otherwise make a window and wait for the answer).
    static std::map<std::pair<int, bool>, std::optional<QMargins>> answered;
    const std::pair<int, bool> kind(int(flags), fixedSize.has_value());
    if (const auto known = answered.find(kind); known != answered.end())
        return known->second;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const char* const names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                 "_NET_FRAME_EXTENTS"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[4] = {};
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    const auto [wmCheck, supported, request, extents] = atoms;

    // No window manager, or one that cannot tell the frame in advance: nothing to wait for.
    if (!values(readProperty(connection, root, wmCheck, XCB_ATOM_WINDOW, 1), 1))
        return std::nullopt;
    const PropertyReply supportedReply = readProperty(connection, root, supported, XCB_ATOM_ATOM, 4096);
    const uint32_t* supportedAtoms = values(supportedReply, 1);
    if (!supportedAtoms || std::find(supportedAtoms, supportedAtoms + supportedReply->value_len, request) ==
                               supportedAtoms + supportedReply->value_len)
        return std::nullopt;

    // A stand-in window with the same flags carries the same decoration hints; the window manager may move
    // the window it is asked about, and the real one keeps the place it was given.
    QWindow standIn;
    standIn.setFlags(flags);
    if (fixedSize) {
        standIn.resize(*fixedSize);
        standIn.setMinimumSize(*fixedSize);
        standIn.setMaximumSize(*fixedSize);
    }
    const auto id = xcb_window_t(standIn.winId());
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The window manager answers by setting the property on the window: left, right, top, bottom. One that
    // says it can and does not answer in time is not asked again either.
    std::optional<QMargins>& answer = answered[kind];
    const auto deadline = std::chrono::steady_clock::now() + AnswerWait;
    for (;;) {
        const PropertyReply reply = readProperty(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        if (const uint32_t* side = values(reply, 4))
            return answer = QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
        if (std::chrono::steady_clock::now() >= deadline)
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
