#pragma once
// Lookups and insertions in list controls that ignore the case of the letters a to z.

#include "platform/JvCtrls.h"

/// Looks the text up among the list's entries, both sides upper-cased in a to z only. Returns true on a
/// match.
bool ListContains(const String& text, TJvCheckListBox* list);
/// Adds the text (the combo's own text when empty) to the combo's entries unless one matches it, a to z
/// case ignored; optionally upper-cased, optionally announced. Returns true when the entry was added.
bool AddToJvCombo(TJvComboBox* combo, const String& text, bool upperCase, bool inform);
