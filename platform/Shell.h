#pragma once
// The desktop shell: opening a folder, the tray icon and its balloon, the visual style.

#include "platform/Forms.h"

#include <functional>
#include <QSystemTrayIcon>
#include <QUrl>

/// Asks the desktop to open a file or folder with its "OPEN" verb (the file manager for a folder). The
/// answer is not reported.
void ShellExecuteOpen(const String& verb, const String& file);
/// Returns the URL the desktop is asked to open for a file or folder: "file://" and the exact bytes of the
/// path as CleanAbsolutePath gives it, percent-encoded; an empty URL for an empty path or one no byte string
/// stands for.
QUrl ShellOpenUrl(const String& file);
/// Records open requests instead of launching them, for tests and benchmarks (empty function: real opens).
void SetShellOpenHookForTesting(std::function<void(const String& verb, const String& file)> hook);

enum TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };

/// What a balloon shows, after the cuts the shell applies.
struct BalloonRequest {
    String title;
    String text;
    int timeoutMs = 0;
    TBalloonFlags flags = bfNone;
};

/// The application's icon in the notification area; its balloon goes to the desktop's notification service
/// where the desktop has no tray.
class TTrayIcon final : public QSystemTrayIcon, public TComponent {
  public:
    TTrayIcon(TForm* owner, const String& name);
    String BalloonTitle;
    String BalloonHint;
    int BalloonTimeout = 10000;
    TBalloonFlags BalloonFlags = bfNone;
    /// The tooltip, cut to its first 127 characters.
    void SetHint(const String& hint);
    /// Shows the balloon at the shown icon (nothing while it is hidden): the title cut to 63 characters, the
    /// text to 255, no icon of its own; where the desktop has no tray, as a desktop notification.
    void ShowBalloonHint();
};

/// Records balloons instead of showing them (empty function: real balloons).
void SetBalloonHookForTesting(std::function<void(const BalloonRequest&)> hook);

/// The visual styles carried inside the executable.
class TStyleManager {
  public:
    /// Makes the named style (found ignoring case and blanks) the look of the application. Returns false when
    /// it is not found, after the box "Style '%s' non trouvé" when asked for.
    static bool TrySetStyle(const String& name, bool showErrorDialog = true);
};
