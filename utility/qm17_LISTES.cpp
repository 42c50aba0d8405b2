/*
 * Case-insensitive lookup in a check list box and insertion into a combo box. Both compare entries
 * after applying UpperCase to each side.
 */
#include "utility/qm17_LISTES.h"

#include "platform/Dialogs.h"

bool ListContains(const String& text, TJvCheckListBox* list) {
    TStrings& items = list->Items();
    const int count = items.Count();
    const String wanted = UpperCase(text);
    for (int i = 0; i < count; ++i)
        if (UpperCase(items.Strings(i)) == wanted)
            return true;
    return false;
}

// An empty text falls back to the combo's current text. A non-empty text is first written into the
// combo, so the candidate below is read back from it.
bool AddToJvCombo(TJvComboBox* combo, const String& text, bool upperCase, bool inform) {
    String value = text;
    if (value.isEmpty())
        value = combo->Text();
    else
        combo->SetText(value);
    if (value.isEmpty())
        return false;
    try {
        String candidate = combo->Text();
        if (upperCase)
            candidate = UpperCase(candidate);
        const String wanted = UpperCase(candidate);
        TStrings& items = combo->Items();
        const int count = items.Count();
        bool matched = false;
        for (int i = 0; i < count; ++i)
            matched = matched || UpperCase(items.Strings(i)) == wanted;
        if (!matched) {
            items.Add(candidate);
            if (inform)
                MessageDlg(QStringLiteral("\"%1\" ajouté à la liste").arg(candidate), mtInformation, {mbOK},
                           0);
        }
        return !matched;
    } catch (const Exception& e) {
        ShowMessage(QStringLiteral("ERR:AddToJvCombo =>") + e.Message());
        return false;
    }
}
