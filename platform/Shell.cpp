/*
 * Passes open requests, balloons and style changes to the desktop and the toolkit. Open requests
 * and balloons each have a test hook held in a function-local static. While a hook is set it
 * replaces the real call, and clearing it with an empty function restores the call. An open
 * request turns the path into a file URL built from its exact bytes. A balloon is cut to length,
 * then shown at the tray icon or, without a tray, sent to the freedesktop Notify service on the
 * session bus. Styles are looked up among the files at the resource root by a key that ignores
 * case and spaces.
 */
#include "platform/Shell.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QUrl>
#include <QVariantMap>

namespace {

std::function<void(const String&, const String&)>& openHook() {
    static std::function<void(const String&, const String&)> h;
    return h;
}

std::function<void(const BalloonRequest&)>& balloonHook() {
    static std::function<void(const BalloonRequest&)> h;
    return h;
}

// Where the desktop has no tray (GNOME), the notification service shows the same title, text and time-out.
void notify(const BalloonRequest& b) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The Notify arguments are the application name, replaces-id 0 (a new notification), no icon,
    // the summary, the body, no actions, no hints and the time-out in milliseconds.
    call << Application->Title() << uint(0) << QString() << b.title << b.text << QStringList()
         << QVariantMap() << b.timeoutMs;
    // NoBlock means no reply is awaited, so a refused notification goes unseen.
    bus.call(call, QDBus::NoBlock);
}

String styleKey(const String& name) {
    // Compares whole file names: "My Style" matches an entry named "mystyle" or "MY STYLE", but
    // not one with anything added.
    return UpperCase(String(name).remove(u' '));
}

} // namespace

void ShellExecuteOpen(const String& verb, const String& file) {
    // With a hook set, the desktop is never asked.
    if (openHook()) {
        openHook()(verb, file);
        return;
    }
    const QUrl url = ShellOpenUrl(file);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
}

QUrl ShellOpenUrl(const String& file) {
    QByteArray native;
    // An empty path, or one with no exact UTF-8 byte form, gives an empty URL, and
    // ShellExecuteOpen then opens nothing.
    if (file.isEmpty() || !EncodeUtf8Exact(CleanAbsolutePath(file), native))
        return QUrl();
    // The URL is built from the bytes: a name that is not UTF-8 keeps them, and "//" never becomes a host.
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + native.toPercentEncoding("/"), QUrl::StrictMode);
}

void SetShellOpenHookForTesting(std::function<void(const String&, const String&)> hook) {
    openHook() = std::move(hook);
}

TTrayIcon::TTrayIcon(TForm* owner, const String& name) : QSystemTrayIcon(owner), TComponent(owner, name) {
    setObjectName(name);
}

void TTrayIcon::SetHint(const String& hint) {
    // The tooltip is cut to its first 127 characters.
    setToolTip(hint.left(127));
}

void TTrayIcon::ShowBalloonHint() {
    // The desktop shows a balloon only at an icon that is itself shown.
    if (!isVisible())
        return;
    // The cuts are made before the hook sees the request, so tests observe the cut texts. The
    // flags are recorded, but showMessage below is given no icon.
    const BalloonRequest b{BalloonTitle.left(63), BalloonHint.left(255), BalloonTimeout, BalloonFlags};
    if (balloonHook()) {
        balloonHook()(b);
        return;
    }
    // Tray availability is checked on each call, so a tray that appears or goes away later changes
    // the route.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        showMessage(b.title, b.text, QSystemTrayIcon::NoIcon, b.timeoutMs);
    else
        notify(b);
}

void SetBalloonHookForTesting(std::function<void(const BalloonRequest&)> hook) {
    balloonHook() = std::move(hook);
}

bool TStyleManager::TrySetStyle(const String& name, bool showErrorDialog) {
    const QString key = styleKey(name);
    // The first matching entry wins.
    for (const QString& entry : QDir(QStringLiteral(":/")).entryList(QDir::Files)) {
        if (styleKey(entry) != key)
            continue;
        QFile sheet(QStringLiteral(":/") + entry);
        // A match that cannot be read ends the search, which leads to the error box and false.
        if (!sheet.open(QIODevice::ReadOnly))
            break;
        // The sheet draws on the flat base style, the same on every desktop.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // The new sheet replaces any sheet the application had before.
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        return true;
    }
    if (showErrorDialog)
        MessageDlg(QStringLiteral("Style '%1' non trouvé").arg(name), mtError, {mbOK});
    return false;
}
