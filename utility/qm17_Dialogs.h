#pragma once
// Warning and confirmation boxes.

#include "platform/Dialogs.h"

/// Shows the text in a warning box with "OK"; returns when the box is closed.
void ShowWarning(const String& text);
/// Shows the text in a box of the given kind with "OK" (the default) and "Annuler". Returns true only for
/// "OK".
bool AskConfirm(const String& text, TMsgDlgType kind);
