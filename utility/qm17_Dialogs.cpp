/*
 * Wraps MessageDlg as a warning box and an OK/Cancel question.
 */
#include "utility/qm17_Dialogs.h"

void ShowWarning(const String& text) {
    MessageDlg(text, mtWarning, {mbOK}, 0);
}

bool AskConfirm(const String& text, TMsgDlgType kind) {
    return MessageDlg(text, kind, {mbOK, mbCancel}, 0, mbOK) == mrOk;
}
