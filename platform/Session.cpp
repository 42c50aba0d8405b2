#include "platform/Session.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <mutex>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// What the toolkit says while it connects, held back until it is known whether it connected: its search
// for a platform that is not there would otherwise come before the one line.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// The toolkit gives up with a fatal message only when none of the platforms it tried could be opened.
void holdWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        _exit(GraphicalSession::SayMissing());
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void releaseHeld() {
    qInstallMessageHandler(previousHandler);
    const std::lock_guard lock(heldLock);
    const auto orNull = [](const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); };
    for (const HeldMessage& m : held)
        qt_message_output(m.type,
                          QMessageLogContext(orNull(m.file), m.line, orNull(m.function), orNull(m.category)),
                          m.text);
    held.clear();
}

} // namespace

GraphicalSession::GraphicalSession() {
    previousHandler = qInstallMessageHandler(holdWhileConnecting);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform named besides X11 (offscreen, wayland, vnc; each may carry options after ":") is the
    // toolkit's own to find.
    for (const QByteArray& entry : platform.split(';'))
        if (!entry.isEmpty() && entry.split(':').first() != "xcb")
            return;
    // So is a Wayland session, which the toolkit tries before X11.
    if (platform.isEmpty() &&
        (!qgetenv("WAYLAND_DISPLAY").isEmpty() || qgetenv("XDG_SESSION_TYPE") == "wayland"))
        return;
    probe_ = xcb_connect(nullptr, nullptr);
    available_ = xcb_connection_has_error(probe_) == 0;
}

GraphicalSession::~GraphicalSession() {
    if (!opened_)
        releaseHeld();
    if (probe_)
        xcb_disconnect(probe_);
}

namespace {

// The text in the encoding of the user's locale; where the locale has no letter for a character (C and
// POSIX have none beyond ASCII), the letter without its accent.
QByteArray inLocaleEncoding(const QString& text) {
    std::setlocale(LC_CTYPE, "");
    QByteArray utf8 = text.toUtf8();
    if (const iconv_t cd = iconv_open(nl_langinfo(CODESET), "UTF-8"); cd != iconv_t(-1)) {
        QByteArray out(utf8.size() * 4 + 16, '\0');
        char* in = utf8.data();
        size_t inLeft = size_t(utf8.size());
        char* o = out.data();
        size_t outLeft = size_t(out.size());
        const bool whole = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1) &&
                           iconv(cd, nullptr, nullptr, &o, &outLeft) != size_t(-1);
        iconv_close(cd);
        if (whole)
            return out.left(out.size() - qsizetype(outLeft));
    }
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    std::replace_if(
        plain.begin(), plain.end(), [](QChar c) { return c.unicode() > 0x7F; }, u'?');
    return plain.toLatin1();
}

// Writes the window's title to its WM_NAME property as ICCCM readers take it. The toolkit converts the title
// through the locale's 8-bit encoding, which under a non-UTF-8 locale encodes its UTF-8 bytes a second time.
// A title in Latin-1 is written as the type STRING that every reader takes; one beyond it as UTF-8.
void writeLegacyWindowName(xcb_connection_t* connection, const QWidget* window) {
    const QWindow* native = window->windowHandle();
    const WId id = window->internalWinId();
    if (!native || !id || native->title().isEmpty())
        return;
    const QString title = native->title();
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

// Every window the program opens (its own, the boxes, the toolkit's dialogs) gets its older title property
// rewritten once the toolkit has written it: when the native window is made, shown next, and at each change.
class LegacyWindowNames final : public QObject {
  public:
    LegacyWindowNames(QObject* parent, xcb_connection_t* connection)
        : QObject(parent), connection_(connection) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            writeLegacyWindowName(connection_, static_cast<QWidget*>(watched));
        return false;
    }

  private:
    xcb_connection_t* connection_;
};

} // namespace

void GraphicalSession::Opened() {
    if (opened_)
        return;
    opened_ = true;
    releaseHeld();
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        qApp->installEventFilter(new LegacyWindowNames(qApp, x11->connection()));
}

int GraphicalSession::SayMissing() {
    const QByteArray line = inLocaleEncoding(QStringLiteral(
        "Pelmora : une session graphique est nécessaire (aucun affichage X11 ou Wayland accessible).\n"));
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    return 1;
}
