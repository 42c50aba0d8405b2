// Settings beside the executable: names after the executable, one value per call, window placement
// and option controls, the splitter.
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "tests/support/TempDir.h"
#include "utility/qm17_ini.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One row per executable path, holding the settings file, the plain and upper-case names and the
// folder it must give.
struct NameCase {
    const char* exe;
    const char* ini;
    const char* name;
    const char* upperName;
    const char* dir;
};

// The settings file is the executable path with its last extension replaced by ".INI", or with
// ".INI" appended when it has none, and dots in folder names are ignored. The upper-case name
// raises only ASCII letters, so "été" gives "éTé", and the folder keeps its trailing slash.
TEST(Qm17Names, FollowTheExecutablesPath) {
    const NameCase cases[] = {
        {"/apps/Tri.exe", "/apps/Tri.INI", "Tri", "TRI", "/apps/"},
        {"/apps/Tri", "/apps/Tri.INI", "Tri", "TRI", "/apps/"},
        {"/Mes.Outils/Tri.beta.exe", "/Mes.Outils/Tri.beta.INI", "Tri.beta", "TRI.BETA", "/Mes.Outils/"},
        {"/Mes.Outils/Tri", "/Mes.Outils/Tri.INI", "Tri", "TRI", "/Mes.Outils/"},
        {"/Été/Données/été.exe", "/Été/Données/été.INI", "été", "éTé", "/Été/Données/"},
    };
    for (const NameCase& c : cases) {
        SetCommandLineForTesting(String::fromUtf8(c.exe), {"f"});
        EXPECT_EQ(GetIniFileName(), String::fromUtf8(c.ini));
        EXPECT_EQ(GetAppName(false), String::fromUtf8(c.name));
        EXPECT_EQ(GetAppName(true), String::fromUtf8(c.upperName));
        EXPECT_EQ(GetAppDir(), String::fromUtf8(c.dir));
    }
    // No known executable: no settings file, rather than a ".INI" in the working folder.
    SetCommandLineForTesting(String(), {});
    EXPECT_EQ(GetIniFileName(), String());
}

// Pieces are cut at each exact, case-sensitive match of the delimiter, and a single empty piece
// after a final delimiter is dropped: "a:" gives {"a"} but "a::" gives {"a", ""}. An empty text
// gives no pieces, and an empty delimiter gives the whole text as one piece.
TEST(Qm17Split, Table) {
    const struct {
        const char* text;
        const char* delimiter;
        QStringList pieces;
    } cases[] = {
        {"", ":", {}},
        {"a", ":", {"a"}},
        {"a:", ":", {"a"}},
        {":a", ":", {"", "a"}},
        {"a::b", ":", {"a", "", "b"}},
        {":", ":", {""}},
        {"a::", ":", {"a", ""}},
        {"10:20:300:400:", ":", {"10", "20", "300", "400"}},
        {"a:::b", "::", {"a", ":b"}},
        {"a:b", "", {"a:b"}},
        {"", "", {}},
        {"aXbxc", "x", {"aXb", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStr(c.text, c.delimiter), c.pieces) << c.text << " / " << c.delimiter;
}

class Qm17Ini : public ::testing::Test {
  protected:
    // The folder is created before any test writes, and the executable is placed in it, so the
    // settings file is "Données/Tri.INI" under the temporary home.
    void SetUp() override {
        QDir().mkpath(folder);
        SetCommandLineForTesting(folder + "Tri.exe", {"f"});
    }
    TempHome home;
    String folder = home.path() + "Données/";
    String ini = folder + "Tri.INI";
};

TEST_F(Qm17Ini, WithoutAFileEveryReadGivesItsDefaultAndCreatesNothing) {
    EXPECT_EQ(IniGetString("OPTIONS", "FICHIER", "défaut", ""), "défaut");
    EXPECT_TRUE(IniGetBool("OPTIONS", "chk_SAME", true, ""));
    EXPECT_FALSE(IniGetBool("OPTIONS", "chk_SAME", false, ""));
    // Reading alone never creates the file; the first write creates it, holding just its section
    // and key, with a false boolean stored as 0.
    EXPECT_FALSE(QFileInfo::exists(ini));

    IniSetBool("OPTIONS", "chk_SAME", false, "");
    EXPECT_EQ(TempHome::read(ini), "[OPTIONS]\nchk_SAME=0\n");
}

TEST_F(Qm17Ini, EveryKeyReadsBackAsWritten) {
    // This text is 2051 characters long, and a read returns only its first 2047.
    const String longText = String(2047, u'é') + "tail";
    IniSetString("Tri", "Form1", "120:-4:387:433", "");
    IniSetBool("OPTIONS", "chk_SAME", false, "");
    IniSetBool("OPTIONS", "chk_SAME", true, "");
    IniSetString("OPTIONS", "FICHIER", " Été 2024 ", "");
    IniSetString("OPTIONS", "DOSSIER", longText, "");

    // Section and key names are found whatever their case.
    EXPECT_EQ(IniGetString("tri", "FORM1", "", ""), "120:-4:387:433");
    EXPECT_TRUE(IniGetBool("options", "CHK_SAME", false, ""));
    EXPECT_EQ(IniGetString("OPTIONS", "FICHIER", "", ""), " Été 2024 ");
    EXPECT_EQ(IniGetString("OPTIONS", "DOSSIER", "", ""), longText.left(2047));
    // Writing the same key twice leaves one line for it.
    EXPECT_EQ(TempHome::read(ini).count("chk_SAME="), 1);

    // Under another executable name the options still apply but the placement section is another one.
    ASSERT_TRUE(QFile::copy(ini, folder + "Autre.INI"));
    SetCommandLineForTesting(folder + "Autre", {"f"});
    EXPECT_TRUE(IniGetBool("OPTIONS", "chk_SAME", false, ""));
    EXPECT_EQ(IniGetString(GetAppName(false), "Form1", "none", ""), "none");
}

TEST_F(Qm17Ini, AGivenFileNameIsUsedAsItStands) {
    const String other = home.path() + "autre.ini";
    IniSetString("S", "k", "v", other);
    EXPECT_EQ(IniGetString("S", "k", "", other), "v");
    EXPECT_EQ(IniGetString("S", "k", "d", ""), "d");
    EXPECT_FALSE(QFileInfo::exists(ini));
}

TEST_F(Qm17Ini, BooleansFromStoredText) {
    const struct {
        const char* stored;
        std::optional<bool> value; // nothing: the default
    } cases[] = {
        {"1", true},  {"-1", true},  {"2", true},   {"0x10", true}, {"$A", true},       {" 7", true},
        {"0", false}, {"00", false}, {"-0", false}, {"0x0", false}, {"", {}},           {"yes", {}},
        {"true", {}}, {"1.0", {}},   {"0x", {}},    {"1 ", {}},     {"2147483648", {}},
    };
    for (const auto& c : cases) {
        IniSetString("OPTIONS", "chk_SAME", c.stored, "");
        for (const bool def : {false, true})
            EXPECT_EQ(IniGetBool("OPTIONS", "chk_SAME", def, ""), c.value.value_or(def)) << c.stored;
    }
    IniSetString("OPTIONS", "FICHIER", "", "");
    // An empty stored string reads back as empty rather than the default, unlike a boolean.
    EXPECT_EQ(IniGetString("OPTIONS", "FICHIER", "défaut", ""), "");
}

TEST_F(Qm17Ini, AFolderThatCannotBeWrittenRaisesTheExactError) {
    // home.write makes "plain" a file, so no settings file can be created inside it.
    const String blocked = home.write("plain", "x") + "/Tri.INI";
    SetCommandLineForTesting(home.path() + "plain/Tri", {"f"});
    ASSERT_EQ(GetIniFileName(), blocked);
    const std::function<void()> writes[] = {
        [] { IniSetString("OPTIONS", "FICHIER", "a", ""); },
        [] { IniSetBool("OPTIONS", "chk_SAME", true, ""); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Impossible d'écrire dans " + blocked);
        }
    }
    // After the failed writes nothing was stored, so the reads still give their defaults.
    EXPECT_EQ(IniGetString("OPTIONS", "FICHIER", "d", ""), "d");
    EXPECT_TRUE(IniGetBool("OPTIONS", "chk_SAME", true, ""));
}

TEST_F(Qm17Ini, AReadOnlyFolderKeepsItsStoredValuesReadable) {
    IniSetString("OPTIONS", "FICHIER", "gardé", "");
    // Write permission is dropped, and a probe file checks that the bits really bind; when they do
    // not, for some users, the test restores the folder and skips.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + "probe");
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable) {
        probe.remove();
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "permission bits do not bind this user";
    }
    EXPECT_THROW(IniSetString("OPTIONS", "FICHIER", "perdu", ""), EIniFileException);
    EXPECT_EQ(IniGetString("OPTIONS", "FICHIER", "d", ""), "gardé");
    // Write access is restored so the temporary home can be removed.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class Qm17Placement : public Qm17Ini {
  protected:
    void SetUp() override {
        Qm17Ini::SetUp();
        // The work area is 1000 by 700 for the clamping checks and is reset when each test ends.
        Screen->SetWorkAreaForTesting(1000, 700);
    }
    void TearDown() override { Screen->SetWorkAreaForTesting(0, 0); }
    void place(int l, int t, int w, int h) {
        form->SetLeft(l);
        form->SetTop(t);
        form->SetWidth(w);
        form->SetHeight(h);
    }
    QList<int> placement() const { return {form->Left(), form->Top(), form->Width(), form->Height()}; }
    std::unique_ptr<TForm> form = std::make_unique<TForm>("Form1");
};

TEST_F(Qm17Placement, SaveWritesTheFourNumbersUnderTheExecutablesName) {
    place(120, -4, 387, 433);
    IniSaveFormPos(form.get(), "");
    // The section is the executable's name and the key is the form's name, with left, top, width
    // and height joined by colons.
    EXPECT_EQ(TempHome::read(ini), "[Tri]\nForm1=120:-4:387:433\n");
}

TEST_F(Qm17Placement, LoadClampsToTheWorkArea) {
    const struct {
        const char* stored; // nullptr: no entry
        QList<int> before, after;
    } cases[] = {
        {nullptr, {1200, -5, 1100, 800}, {-100, 0, 1000, 700}},
        {nullptr, {50, 60, 300, 200}, {50, 60, 300, 200}},
        {"1000:10:1000:700", {0, 0, 400, 300}, {1000, 10, 1000, 700}},
        {"1001:10:1001:701", {0, 0, 400, 300}, {600, 10, 1000, 700}},
        {"-500:-1:300:200", {0, 0, 400, 300}, {-500, 0, 300, 200}},
        {"50:5000:300:200", {0, 0, 400, 300}, {50, 5000, 300, 200}},
        {"10:20:300:400:99", {0, 0, 400, 300}, {10, 20, 300, 400}},
        {"10:20:300:400:", {0, 0, 400, 300}, {10, 20, 300, 400}},
        {"  10:  20:300:400", {0, 0, 400, 300}, {10, 20, 300, 400}},
        {"10:20", {0, 0, 400, 300}, {10, 20, 400, 300}},
        {"", {5, 6, 400, 300}, {5, 6, 400, 300}},
    };
    for (const auto& c : cases) {
        QFile::remove(ini);
        if (c.stored)
            IniSetString("Tri", "Form1", c.stored, "");
        place(c.before[0], c.before[1], c.before[2], c.before[3]);
        IniLoadFormPos(form.get(), "");
        EXPECT_EQ(placement(), c.after) << (c.stored ? c.stored : "no entry");
    }
}

TEST_F(Qm17Placement, ANonNumberStopsTheLoadWithTheQuotedPiece) {
    const struct {
        const char* stored;
        const char* message;
        QList<int> after;
    } cases[] = {
        {"1200:abc:300:200", "''abc'' n'est pas une valeur entière valide", {600, 6, 400, 300}},
        {"10:20:300:200 ", "''200 '' n'est pas une valeur entière valide", {10, 20, 300, 300}},
        {"10::300:200", "'''' n'est pas une valeur entière valide", {10, 6, 400, 300}},
    };
    // The quoted piece has its quotes doubled. Pieces before the bad one are already applied: in
    // "1200:abc", left is clamped to 1000 - 400 = 600 before "abc" stops the load, and the
    // trailing space in "200 " stops the height after the width 300 was set.
    for (const auto& c : cases) {
        IniSetString("Tri", "Form1", c.stored, "");
        place(5, 6, 400, 300);
        try {
            IniLoadFormPos(form.get(), "");
            ADD_FAILURE() << "no error for " << c.stored;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), String::fromUtf8(c.message));
        }
        EXPECT_EQ(placement(), c.after) << c.stored;
    }
}

class Qm17Checks : public Qm17Ini {
  protected:
    // Each box belongs to the form, and its click handler records its name together with
    // chk_OPEN's state at the moment of the click.
    TCheckBox* box(const String& name, bool checked) {
        auto* b = new TCheckBox(form.get(), form.get(), name, name);
        b->SetChecked(checked);
        b->OnClick = [this, name](TObject*) {
            clicks.append(name + (open->Checked() ? "/open" : "/closed"));
        };
        return b;
    }
    // Members are built in declaration order, so the form exists before the menu and controls that
    // it owns, and this order is the list order that save follows.
    std::unique_ptr<TForm> form = std::make_unique<TForm>("Form1");
    TPopupMenu* menu = new TPopupMenu(form.get(), "PopupMenu1");
    QStringList clicks;
    TCheckBox* same = box("chk_SAME", true);
    TCheckBox* open = box("chk_OPEN", false);
    TMenuItem* sort = new TMenuItem(form.get(), menu, "chk_SORT", "Trier");
    TCheckBox* upper = box("CHK_upper", true);
    // This name holds "chk" but does not begin with it, and neither does the button; "other" and
    // the unnamed box hold no marker at all.
    TCheckBox* inner = box("my_chk_x", false);
    TBitBtn* button = new TBitBtn(form.get(), form.get(), "chk_button", "OK", bkOK);
    TCheckBox* unnamed = box("", true);
    TCheckBox* other = box("other", true);
};

TEST_F(Qm17Checks, SaveWritesEveryNameHoldingTheMarkerInListOrder) {
    sort->OnClick = [this](TObject*) { clicks.append("sort"); };
    sort->SetChecked(true);
    IniSaveFormChecks(form.get(), "");
    EXPECT_EQ(TempHome::read(ini),
              "[OPTIONS]\nchk_SAME=1\nchk_OPEN=0\nchk_SORT=1\nCHK_upper=1\nmy_chk_x=0\n");
    // Saving reads the states without firing any click handler.
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(Qm17Checks, LoadRestoresOnlyNamesBeginningWithTheMarker) {
    clicks.clear();
    sort->OnClick = [this](TObject*) { clicks.append("sort"); };
    // The file also holds keys for the button, for an empty name and for "other", to show that
    // load ignores them.
    home.write("Données/Tri.INI", "[OPTIONS]\nchk_SAME=0\nchk_OPEN=1\nchk_SORT=1\nCHK_upper=0\nmy_chk_x=1\n"
                                  "chk_button=0\n=0\nother=0\n");
    IniLoadFormChecks(form.get(), "");
    EXPECT_FALSE(same->Checked());
    EXPECT_TRUE(open->Checked());
    EXPECT_TRUE(sort->Checked());
    // "CHK_upper" and "my_chk_x" keep their states even though save wrote them, so load matches
    // only the lower-case "chk_" at the start; the menu item is restored without its handler being
    // recorded.
    EXPECT_TRUE(upper->Checked());
    EXPECT_FALSE(inner->Checked());
    EXPECT_TRUE(unnamed->Checked());
    EXPECT_TRUE(other->Checked());
    // Each changed box ran its handler inside the walk, in list order; an unchanged box runs none.
    EXPECT_EQ(clicks, (QStringList{"chk_SAME/closed", "chk_OPEN/open"}));

    clicks.clear();
    // A second load finds every state already equal to the file, so no handler runs.
    IniLoadFormChecks(form.get(), "");
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(Qm17Checks, AnAbsentKeyKeepsTheCurrentState) {
    clicks.clear();
    // With no settings file, every control keeps its state, no handler runs and no file is
    // created.
    IniLoadFormChecks(form.get(), "");
    EXPECT_TRUE(same->Checked());
    EXPECT_FALSE(open->Checked());
    EXPECT_FALSE(sort->Checked());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ini));
}

} // namespace
