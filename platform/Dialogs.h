#pragma once
// Modal message boxes, with a seam through which tests answer and record every box.

#include "platform/SysUtils.h"

#include <functional>
#include <QList>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbOK, mbCancel };
using TMsgDlgButtons = QList<TMsgDlgBtn>;
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

/// What a box shows: its kind, caption, text, buttons (left to right) and default button.
struct MessageBoxRequest {
    TMsgDlgType kind = mtCustom;
    String caption;
    String text;
    TMsgDlgButtons buttons;
    TMsgDlgBtn defaultButton = mbOK;
    /// The application's default exception box rather than a box the code asked for.
    bool exceptionBox = false;
    /// The application had been asked to end: the box returned at once as cancelled.
    bool endedAtOnce = false;
};

/// Shows a modal box centred on the screen; returns the answer (1 for "OK", 2 for "Annuler" or the close
/// box).
TModalResult MessageDlg(const String& text, TMsgDlgType kind, const TMsgDlgButtons& buttons, int helpContext,
                        TMsgDlgBtn defaultButton);
/// Same, with "OK" as the default button when the set holds it, else the first button.
TModalResult MessageDlg(const String& text, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                        int helpContext = 0);
/// Shows the plain box: no icon, one "OK", captioned with the application title.
void ShowMessage(const String& text);
/// Shows the default exception box for a message (adds "." when its last character's code is above 46).
void ShowExceptionMessage(const String& message);

/// Answers every box through the function instead of showing it (an empty function restores real boxes).
void SetMessageBoxHookForTesting(std::function<TModalResult(const MessageBoxRequest&)> hook);
/// Shows a request as a real box; used by the hook-free path and by tests that drive real widgets.
TModalResult ExecMessageBox(const MessageBoxRequest& request);
