/*
 * Reads and writes settings in an INI file, by default the executable's path with the extension
 * ".INI", and derives the executable's name and folder. Each Ini accessor opens the file for that
 * one call, resolving an empty fileName through settingsFile. Window placement is stored as
 * colon-joined text under the executable's base name and read back with SplitStr. Option states
 * are stored under OPTIONS, keyed by the component's name.
 */
#include "utility/qm17_ini.h"

#include "platform/Forms.h"
#include "platform/IniFiles.h"
#include "platform/Menus.h"
#include "platform/Numbers.h"
#include "platform/StdCtrls.h"

#include <optional>

namespace {

const String Options = QStringLiteral("OPTIONS");
const String Marker = QStringLiteral("chk_");

// An empty name resolves to GetIniFileName on every call.
String settingsFile(const String& fileName) {
    return fileName.isEmpty() ? GetIniFileName() : fileName;
}

// Example: a window at 10,20 sized 300x200 gives "10:20:300:200".
String placementText(const TForm* form) {
    return IntToStr(form->Left()) + u':' + IntToStr(form->Top()) + u':' + IntToStr(form->Width()) + u':' +
           IntToStr(form->Height());
}

// The state of an option control, or nothing for a component of another class.
std::optional<bool> optionState(TComponent* component) {
    // A menu item is tested first. Any other class yields nothing, and both callers skip it.
    if (const auto* item = dynamic_cast<TMenuItem*>(component))
        return item->Checked();
    if (const auto* box = dynamic_cast<TCheckBox*>(component))
        return box->Checked();
    return std::nullopt;
}

// The components the window owns, counted once; a handler that frees some during the walk ends it early.
template <class Visit> void forEachOwned(TForm* form, Visit visit) {
    const int count = form->ComponentCount();
    // The live count is rechecked at each step, so freeing components during the walk stops the
    // loop instead of indexing past the end.
    for (int i = 0; i < count && i < form->ComponentCount(); ++i)
        visit(form->Components(i));
}

} // namespace

String GetIniFileName() {
    try {
        const String exe = ParamStr(0);
        // Without a known executable there is no settings file: never a ".INI" in the working folder.
        return exe.isEmpty() ? String() : ChangeFileExt(exe, QStringLiteral(".INI"));
    } catch (...) {
        return String();
    }
}

String GetAppName(bool upper) {
    // Example: ".../Tool.exe" gives "Tool", or "TOOL" when upper is true.
    const String name = ChangeFileExt(ExtractFileName(ParamStr(0)), String());
    return upper ? UpperCase(name) : name;
}

String GetAppDir() {
    return IncludeTrailingPathDelimiter(ExtractFilePath(ParamStr(0)));
}

void IniSetString(const String& section, const String& key, const String& value, const String& fileName) {
    TIniFile ini(settingsFile(fileName));
    ini.WriteString(section, key, value);
}

String IniGetString(const String& section, const String& key, const String& defaultValue,
                    const String& fileName) {
    const TIniFile ini(settingsFile(fileName));
    return ini.ReadString(section, key, defaultValue);
}

void IniSetBool(const String& section, const String& key, bool value, const String& fileName) {
    TIniFile ini(settingsFile(fileName));
    ini.WriteBool(section, key, value);
}

bool IniGetBool(const String& section, const String& key, bool defaultValue, const String& fileName) {
    const TIniFile ini(settingsFile(fileName));
    return ini.ReadBool(section, key, defaultValue);
}

void IniSaveFormPos(TForm* form, const String& fileName) {
    IniSetString(GetAppName(false), form->Name(), placementText(form), settingsFile(fileName));
}

void IniLoadFormPos(TForm* form, const String& fileName) {
    // The current placement is the default, so a window with no stored entry keeps its place.
    const String stored =
        IniGetString(GetAppName(false), form->Name(), placementText(form), settingsFile(fileName));
    // A shorter text applies the pieces it has and leaves the rest of the placement as it is.
    const TarrayOfString pieces = SplitStr(stored, QStringLiteral(":"));
    const qsizetype count = pieces.size();
    if (count > 0) {
        form->SetLeft(StrToInt(pieces[0]));
        // A left edge past the work area width is pulled back so the right edge meets it, using
        // the width before the stored one is applied. Example: work area 1920, Left 2000, width
        // 400 gives Left 1520.
        if (form->Left() > Screen->WorkAreaWidth())
            form->SetLeft(Screen->WorkAreaWidth() - form->Width());
    }
    if (count > 1) {
        form->SetTop(StrToInt(pieces[1]));
        // A negative stored Top is clamped to 0.
        if (form->Top() < 0)
            form->SetTop(0);
    }
    if (count > 2) {
        form->SetWidth(StrToInt(pieces[2]));
        if (form->Width() > Screen->WorkAreaWidth())
            form->SetWidth(Screen->WorkAreaWidth());
    }
    if (count > 3) {
        form->SetHeight(StrToInt(pieces[3]));
        if (form->Height() > Screen->WorkAreaHeight())
            form->SetHeight(Screen->WorkAreaHeight());
    }
}

void IniSaveFormChecks(TForm* form, const String& fileName) {
    const String file = settingsFile(fileName);
    forEachOwned(form, [&](TComponent* component) {
        // Any name containing "chk_" in any letter case is written, e.g. "Chk_Sound" or
        // "opt_chk_x".
        if (!LowerCase(component->Name()).contains(Marker))
            return;
        if (const std::optional<bool> checked = optionState(component))
            IniSetBool(Options, component->Name(), *checked, file);
    });
}

void IniLoadFormChecks(TForm* form, const String& fileName) {
    const String file = settingsFile(fileName);
    forEachOwned(form, [&](TComponent* component) {
        // Restores only names that begin with lower-case "chk_". The control's current state
        // serves as the default when nothing is stored.
        if (!component->Name().startsWith(Marker))
            return;
        const std::optional<bool> current = optionState(component);
        if (!current)
            return;
        const bool stored = IniGetBool(Options, component->Name(), *current, file);
        // optionState has already shown the component is a menu item or a check box, so the
        // static_cast handles the check box case.
        if (auto* item = dynamic_cast<TMenuItem*>(component))
            item->SetChecked(stored);
        else
            static_cast<TCheckBox*>(component)->SetChecked(stored);
    });
}

TarrayOfString SplitStr(const String& text, const String& delimiter) {
    TarrayOfString pieces;
    qsizetype from = 0;
    if (!delimiter.isEmpty()) {
        // Example: "a::b:" with ":" gives "a", then "", then "b". After the last delimiter, from
        // equals the size, so no tail is added.
        for (qsizetype at; (at = text.indexOf(delimiter, from)) >= 0; from = at + delimiter.size())
            pieces.append(text.mid(from, at - from));
    }
    // An empty text gives an empty list, and an empty delimiter gives the whole text as one piece.
    if (from < text.size())
        pieces.append(text.mid(from));
    return pieces;
}
