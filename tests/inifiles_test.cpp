// The INI store and the integer conversions under it: exact bytes on disk, bad input, failures.
#include "platform/Classes.h"
#include "platform/IniFiles.h"
#include "platform/Numbers.h"
#include "platform/SysUtils.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <grp.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct IntCase {
    const char16_t* text;
    bool ok;
    int value;
};

// Each row fixes one rule of TryStrToInt. Leading spaces are taken, but trailing spaces, tabs and
// a doubled sign are not. Hex may start with $, x, X, 0x or 0X and wraps at 32 bits, so
// "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1. Negating INT_MIN wraps back, so "-$80000000"
// stays INT_MIN. Decimal past INT_MAX fails instead of wrapping, and only ASCII digits count.
TEST(Numbers, TryStrToIntTable) {
    const IntCase cases[] = {
        {u"0", true, 0},
        {u"00", true, 0},
        {u"-0", true, 0},
        {u"   12", true, 12},
        {u"+7", true, 7},
        {u"-1", true, -1},
        {u"2147483647", true, INT_MAX},
        {u"-2147483648", true, INT_MIN},
        {u"0000000000002147483647", true, INT_MAX},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999", false, 0},
        {u"$A", true, 10},
        {u"x1F", true, 31},
        {u"X1f", true, 31},
        {u"0x10", true, 16},
        {u"0X10", true, 16},
        {u"-0x10", true, -16},
        {u"$FFFFFFFF", true, -1},
        {u"-$FFFFFFFF", true, 1},
        {u"$80000000", true, INT_MIN},
        {u"-$80000000", true, INT_MIN},
        {u"$000000000FFFFFFFF", true, -1},
        {u"$100000000", false, 0},
        {u"0x", false, 0},
        {u"$", false, 0},
        {u"0x0", true, 0},
        {u"", false, 0},
        {u" ", false, 0},
        {u"-", false, 0},
        {u"1 ", false, 0},
        {u"\t1", false, 0},
        {u"- 1", false, 0},
        {u"--1", false, 0},
        {u"+-1", false, 0},
        {u"1.0", false, 0},
        {u"0x-1", false, 0},
        {u"00x10", false, 0},
        {u"$G", false, 0},
        {u"yes", false, 0},
        {u"\u0663", false, 0}, // an Arabic-Indic digit is no digit here
        {u"\uFF11", false, 0}, // nor a full-width one
    };
    for (const IntCase& c : cases) {
        const String text = String::fromUtf16(c.text);
        // The value starts at a number that no successful row expects, so a conversion that
        // reports success without storing anything is caught. A failed row leaves the value
        // unchecked.
        int value = 12345;
        EXPECT_EQ(TryStrToInt(text, value), c.ok) << text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << text.toStdString();
        }
    }
}

// StrToInt wraps the same parsing. On failure it throws EConvertError with the text between
// doubled single quotes, and it does so even when the text is empty.
TEST(Numbers, StrToIntQuotesTheTextInItsError) {
    EXPECT_EQ(StrToInt(" -42"), -42);
    // Trailing space, empty text and letters each have to raise; none may return a value.
    for (const String& text : {String("12 "), String(), String("Donnée")}) {
        try {
            StrToInt(text);
            // Reached only when StrToInt returned where it should have thrown.
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "''" + text + "'' n'est pas une valeur entière valide");
        }
    }
    EXPECT_EQ(IntToStr(-4), "-4");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

// Each test gets its own temporary home with Tri.INI inside it. read builds a new TIniFile on
// every call, so each check starts from what is on disk at that moment.
class IniStore : public ::testing::Test {
  protected:
    TempHome home;
    String file = home.path() + "Tri.INI";
    // "<default>" stands for "key not found" and cannot be mistaken for an empty value, which
    // reads as "".
    String read(const char* section, const char* key) const {
        return TIniFile(file).ReadString(section, key, "<default>");
    }
};

struct ReadCase {
    QByteArray bytes;
    const char* section;
    const char* key;
    String expected;
};

// Lines without '=' and lines starting with ';' or '#' are skipped. The first occurrence of a key
// wins, even across a repeated section, and section and key names match without regard to case. A
// "[T" line with no closing bracket opens no section, and keys before the first section belong to
// none. Bare CR ends a line as CR-LF does, and a UTF-8 mark is skipped. Spaces around names are
// trimmed, but the value starts right after '=' with its spaces kept. Bytes that are not UTF-8
// read as Windows-1252, so \xE9 gives é and \x80 gives €.
TEST_F(IniStore, ReadsSanelyWhateverTheFileHolds) {
    // One megabyte is used twice: as a junk line that must not hide the key after it, and as a
    // value that must come back cut to 2047 characters.
    const QByteArray megabyte(1 << 20, 'a');
    const ReadCase cases[] = {
        {"[S]\nnoise\nk=v\n", "S", "k", "v"},
        {"[S]\n;k=c\n  #k=h\nk=v", "S", "k", "v"},
        {"[S]\nk\n", "S", "k", "<default>"},
        {"[S]\nk=1\nk=2\n", "S", "k", "1"},
        {"[S]\nk=1\n[S]\nk=2\n", "S", "k", "1"},
        {"[S]\n[T]\nk=t\n[s]\nk=2\n", "S", "k", "2"},
        {"[S]\n[T\nk=v\n", "S", "k", "v"},
        {"[S]\n[T\nk=v\n", "T", "k", "<default>"},
        {"[\nk=v\n", "", "k", "<default>"},
        {"k=v\n[S]\n", "S", "k", "<default>"},
        {QByteArray("[S]\0\nk=a\0b\n", 12), "S", "k", String::fromUtf16(u"a\0b", 3)},
        {"[S]\r\nk=v\r\nz=w\r\n", "S", "k", "v"},
        {"[S]\rk=v\rz=w", "S", "k", "v"},
        {"\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "v"},
        {"  [ S ]  \n\t k  = v=w \n", "S", "k", " v=w "},
        {"[S]\nk=\n", "S", "k", ""},
        {"[S]\nk=Donn\xC3\xA9"
         "es\n",
         "S", "k", "Données"},
        {"[S]\nk=Donn\xE9"
         "es \x80\n",
         "S", "k", "Données €"},
        {"[S]\n" + megabyte + "\nk=v", "S", "k", "v"},
        {"[S]\nk=" + megabyte + "\n", "S", "k", String(2047, 'a')},
        {"[options]\nCHK_same=1\n", "OPTIONS", "chk_SAME", "1"},
    };
    // Every case rewrites the same file, so no case depends on the one before it.
    for (const ReadCase& c : cases) {
        home.write("Tri.INI", c.bytes);
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.bytes.left(60).toStdString();
    }
}

// The cap is 2047 UTF-16 units. With 2046 'a' the emoji, a surrogate pair, would need units 2047
// and 2048, so it is dropped whole rather than cut in half, leaving 2046. A default longer than
// the cap is cut to 2047 as well.
TEST_F(IniStore, ReadCapsTheValueAndTheDefaultAndNeverSplitsACharacter) {
    const String smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    home.write("Tri.INI", "[S]\nk=" + (String(2046, 'a') + smile).toUtf8() + "\n");
    EXPECT_EQ(read("S", "k"), String(2046, 'a'));
    EXPECT_EQ(TIniFile(file).ReadString("S", "absent", String(3000, 'd')), String(2047, 'd'));
}

struct WriteCase {
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST_F(IniStore, WriteChangesOneKeyAndKeepsEveryOtherLine) {
    // A hand-made file with CR-LF endings, a comment before any section, blank lines, an unknown
    // key, spaces before '=' and no line end after its last line.
    const QByteArray windows = "; made by hand\r\n[Tri]\r\nForm1=1:2:3:4\r\n\r\n[OPTIONS]\r\n"
                               "unknown=x\r\nchk_SAME = 1\r\n# note\r\n\r\n[Other]\r\nk=v";
    // A write leaves NUL bytes and non-UTF-8 bytes in other lines as they are and stores the new
    // value as UTF-8. Only the first matching section takes a new or changed key. A value holding
    // CR or LF instead removes the key from every section of that name, whatever the case.
    // Removing an absent key leaves the file byte for byte, with no line end added.
    const WriteCase cases[] = {
        // An existing key keeps its spelling and its line end; only the value changes.
        {windows, "options", "CHK_SAME", "0", QByteArray(windows).replace("chk_SAME = 1", "chk_SAME =0")},
        // A new key goes after the last key of its section.
        {windows, "OPTIONS", "FICHIER", "Été",
         QByteArray(windows).replace("chk_SAME = 1\r\n", "chk_SAME = 1\r\nFICHIER=Été\r\n")},
        // A new section goes at the end, after a line end for a last line without one.
        {windows, "New", "a", "", windows + "\r\n[New]\r\na=\r\n"},
        {"[S]\nk=v", "S", "n", "1", "[S]\nk=v\nn=1\n"},
        {"\xEF\xBB\xBF[S]\nk=v\n", "S", "k", "w", "\xEF\xBB\xBF[S]\nk=w\n"},
        {"[S]\nk=1\n[s]\nk=2\n", "S", "k", "3", "[S]\nk=3\n[s]\nk=2\n"},
        {"[S]\n[s]\nk=2\n", "S", "n", "3", "[S]\nn=3\n[s]\nk=2\n"},
        {"[S]\nk=Donn\xE9"
         "es\n",
         "S", "z", "é",
         "[S]\nk=Donn\xE9"
         "es\nz=\xC3\xA9\n"},
        {QByteArray("[S]\nk=a\0b\n", 10), "S", "k", "c", "[S]\nk=c\n"},
        {"", "S", "k", "v", "[S]\nk=v\n"},
        // A line break in a name must not open a key or a section of its own.
        {"", "S\n[X]", "k\nevil", "v", "[S]\nk=v\n"},
        // A value holding one cannot be stored, nor cut into another value: the key goes.
        {"", "S", "k", "a\r\n[X]\nevil=1", ""},
        {"[S]\r\nk=/old/\r\nz=w\r\n", "S", "K", "/a\nb/", "[S]\r\nz=w\r\n"},
        {"[S]\nk=1\n[T]\nk=t\n[s]\nk=2\n", "S", "k", "\r", "[S]\n[T]\nk=t\n[s]\n"},
        {"[S]\nz=w", "S", "k", "a\nb", "[S]\nz=w"},
    };
    // WriteString gets the value decoded from UTF-8, so "Été" and "é" in the table reach the file
    // as UTF-8.
    for (const WriteCase& c : cases) {
        home.write("Tri.INI", c.before);
        TIniFile(file).WriteString(c.section, c.key, String::fromUtf8(c.value));
        EXPECT_EQ(TempHome::read(file), c.after) << c.before.left(40).toStdString() << " / " << c.key;
    }
}

// The second WriteBool replaces the first line instead of adding one, and true is stored as "1". A
// file made from nothing uses LF endings.
TEST_F(IniStore, WriteReplacesAndReadsBackThroughBooleans) {
    TIniFile ini(file);
    ini.WriteBool("OPTIONS", "chk_SAME", false);
    ini.WriteBool("OPTIONS", "chk_SAME", true);
    EXPECT_EQ(TempHome::read(file), "[OPTIONS]\nchk_SAME=1\n");
    EXPECT_TRUE(ini.ReadBool("OPTIONS", "chk_SAME", false));
    EXPECT_EQ(ini.ReadInteger("OPTIONS", "absent", -7), -7);
}

// A read of a missing file returns the default without creating it. A rewrite keeps the mode set
// between the two writes.
TEST_F(IniStore, OnlyAWriteCreatesTheFileAndItKeepsThePermissions) {
    EXPECT_EQ(read("S", "k"), "<default>");
    EXPECT_FALSE(QFileInfo::exists(file));

    TIniFile(file).WriteString("S", "k", "v");
    ASSERT_TRUE(QFileInfo::exists(file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    TIniFile(file).WriteString("S", "k", "w");
    // Owner, group and others only: the "user" bits repeat whichever applies to the caller.
    EXPECT_EQ(QFile::permissions(file) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Only Tri.INI is left in the folder, hidden names included, so the rewrite leaves no
    // temporary or backup file beside it.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tri.INI"});
}

TEST_F(IniStore, AFailedWriteRaisesAndLeavesEverythingAsItWas) {
    // Three targets that cannot be written: a path under a regular file, an existing folder and an
    // empty name.
    const String underFile = home.write("plain", "not a folder") + "/Tri.INI";
    const String folder = home.path() + "folder.INI";
    QDir().mkpath(folder + "/inside");
    for (const String& name : {underFile, folder, String()}) {
        try {
            TIniFile(name).WriteString("S", "k", "v");
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const EIniFileException& e) {
            // The message quotes the name exactly as passed, the empty one included.
            EXPECT_EQ(e.Message(), "Impossible d'écrire dans " + name);
        }
        // After the failure, a read of the same name still gives the default.
        EXPECT_EQ(TIniFile(name).ReadString("S", "k", "d"), "d");
    }
    // A failed write touches neither the folder's contents nor the file that stood in the way.
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
    EXPECT_EQ(TempHome::read(home.path() + "plain"), "not a folder");
}

TEST_F(IniStore, AWriteProtectedFileRaisesAndKeepsItsContent) {
    const String file = home.write("Pelmora.INI", "[OPTIONS]\nFICHIER=GARDE\n");
    // Mode 0444 makes the file read-only; the write has to raise and keep the file's bytes.
    chmod(NativePath(file).constData(), 0444);
    try {
        TIniFile(file).WriteString("OPTIONS", "FICHIER", "AUTRE");
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Impossible d'écrire dans " + file);
    }
    EXPECT_EQ(TempHome::read(file), "[OPTIONS]\nFICHIER=GARDE\n");
}

// A replaced file keeps its owner and group where the writer may set them (root any, a user a group of
// their own), and its permission bits in every case, as a write in place would.
TEST_F(IniStore, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users";
    // owner, group and mode are set on the file before the write. writer and writerGroups are who
    // writes it, the first group being the primary one. ownerAfter and groupAfter are what stat
    // has to show afterwards.
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t writer;
        std::vector<gid_t> writerGroups;
        uid_t ownerAfter;
        gid_t groupAfter;
    };
    // Root keeps the user's owner and group. A user in group 100 becomes the owner but keeps group
    // 100. A user outside group 100 ends with their own group. In all three cases the mode stays
    // as set.
    const Case cases[] = {
        {"root writes a user's file", 65534, 65534, 0640, 0, {0}, 65534, 65534},
        {"a user writes a file of a group of theirs", 0, 100, 0664, 65534, {65534, 100}, 65534, 100},
        {"a user writes a file of another group", 0, 100, 0646, 65534, {65534}, 65534, 65534},
    };
    // Others may reach the file and write beside it.
    ASSERT_EQ(::chmod(NativePath(home.path()).constData(), 0755), 0);
    const String folder = home.path() + "shared/";
    QDir().mkpath(folder);
    ASSERT_EQ(::chmod(NativePath(folder).constData(), 0777), 0);
    const String shared = folder + "Tri.INI";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home.write("shared/Tri.INI", "[S]\nk=v\n");
        ASSERT_EQ(::chown(NativePath(shared).constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(NativePath(shared).constData(), c.mode), 0);
        // The identity change happens only in a forked child, so the test process keeps root for
        // the next case. The child exits with 0 only if all three identity calls succeed and the
        // write returns without throwing.
        const pid_t child = fork();
        if (child == 0) {
            bool written = false;
            try {
                // The order matters: setgroups and setgid need root, so they have to come before
                // setuid gives it up.
                if (::setgroups(c.writerGroups.size(), c.writerGroups.data()) == 0 &&
                    ::setgid(c.writerGroups[0]) == 0 && ::setuid(c.writer) == 0) {
                    TIniFile(shared).WriteString("S", "k", "w");
                    written = true;
                }
            } catch (...) {
            }
            // _exit ends the child without running destructors for its copies of the fixture and
            // the test objects, so the parent alone tears them down.
            _exit(written ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The mask 07777 keeps the permission bits together with the setuid, setgid and sticky
        // bits.
        struct stat st {};
        ASSERT_EQ(::stat(NativePath(shared).constData(), &st), 0);
        EXPECT_EQ(TempHome::read(shared), "[S]\nk=w\n");
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_gid, c.groupAfter);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
    }
}

// Builds the bytes of a UTF-16 file in the given byte order through the same EncodeText that other
// code uses.
QByteArray utf16(const char16_t* text, TTextEncoding order) {
    return EncodeText(String::fromUtf16(text), order);
}

// A place whose name is not UTF-8 is stored with its bytes under a UTF-8 mark and read back exactly; the
// pieces of a file from Windows are re-encoded in the same write, so they read as they did.
TEST_F(IniStore, APlaceThatIsNotUtf8ComesBackExactlyAndTheRestReadsAsBefore) {
    // A file in Windows-1252: é is the single byte \xe9 in both values.
    const String file = home.write("Pelmora.INI", "[OPTIONS]\r\nFICHIER=Donn\xe9"
                                                  "es\r\n[Autre]\r\ncle=\xe9t\xe9\r\n");
    // The folder name holds a lone \xe9, so no UTF-8 text can carry it. It is written under a
    // UTF-8 mark, the other values are converted to UTF-8, and the new key goes after FICHIER with
    // a CR-LF ending.
    const String place = DecodeUtf8Exact("/home/u/caf\xe9/");
    TIniFile(file).WriteString("OPTIONS", "DOSSIER", place);
    EXPECT_EQ(TempHome::read(file), "\xEF\xBB\xBF[OPTIONS]\r\nFICHIER=Donn\xc3\xa9"
                                    "es\r\nDOSSIER=/home/u/caf\xe9/\r\n[Autre]\r\ncle=\xc3\xa9t\xc3\xa9\r\n");
    EXPECT_EQ(TIniFile(file).ReadString("OPTIONS", "DOSSIER", ""), place);
    EXPECT_EQ(TIniFile(file).ReadString("OPTIONS", "FICHIER", ""), QStringLiteral("Données"));
    EXPECT_EQ(TIniFile(file).ReadString("Autre", "cle", ""), QStringLiteral("été"));
}

// Whatever the file's encoding and whatever is written, every other name and value reads as before.
TEST_F(IniStore, AWriteChangesHowNoOtherKeyReads) {
    struct File {
        const char* what;
        QByteArray bytes;
    };
    const File files[] = {
        {"Windows-1252", "[OPTIONS]\r\nFICHIER=Donn\xe9"
                         "es\r\n[Autre]\r\ncle=\xe9t\xe9\r\nk\xe9=\x80\r\n; \xe9\r\n"},
        {"UTF-8 and Windows-1252 pieces",
         "[Caf\xc3\xa9]\ncl\xc3\xa9=\xe9t\xe9\n[Autre]\ncle=\xc3\xa9t\xc3\xa9"},
        {"marked UTF-8 with kept bytes",
         "\xEF\xBB\xBF[OPTIONS]\nDOSSIER=/a/caf\xe9/\n[Autre]\ncle=\xc3\xa9t\xc3\xa9\n"},
        {"UTF-16 LE",
         utf16(u"[OPTIONS]\r\nFICHIER=Données\r\n[Autre]\r\ncle=été\r\nké=€\r\n", TTextEncoding::UTF16LE)},
        {"UTF-16 BE", utf16(u"[Café]\nclé=été\n[OPTIONS]\nDOSSIER=/a/\n", TTextEncoding::UTF16BE)},
    };
    struct Write {
        const char* section;
        const char* key;
        String value;
    };
    const Write writes[] = {
        {"OPTIONS", "DOSSIER", DecodeUtf8Exact("/home/u/caf\xe9/")},
        {"OPTIONS", "FICHIER", QStringLiteral("ÉTÉ")},
        {"Neuf", "k", QStringLiteral("v")},
        {"OPTIONS", "FICHIER", QStringLiteral("a\nb")},
    };
    const std::pair<const char*, const char*> keys[] = {
        {"OPTIONS", "FICHIER"}, {"OPTIONS", "DOSSIER"}, {"Autre", "cle"},
        {"Autre", "ké"},        {"Café", "clé"},        {"Neuf", "k"},
    };
    auto readAll = [&] {
        QStringList values;
        for (const auto& [section, key] : keys)
            values << TIniFile(file).ReadString(String::fromUtf8(section), String::fromUtf8(key), "<none>");
        return values;
    };
    for (const File& f : files) {
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(f.what) + " / " + w.key + "=" + w.value.toStdString());
            // Every write starts from a new copy of the sample, so the writes never build on one
            // another.
            home.write("Tri.INI", f.bytes);
            QStringList expected = readAll();
            TIniFile(file).WriteString(w.section, w.key, w.value);
            // Section and key are compared as exact strings here, matching how the same names are
            // written in keys and writes.
            for (size_t i = 0; i < std::size(keys); ++i)
                if (keys[i].first == std::string(w.section) && keys[i].second == std::string(w.key))
                    expected[qsizetype(i)] = HoldsLineBreak(w.value) ? QStringLiteral("<none>") : w.value;
            EXPECT_EQ(readAll(), expected);
        }
    }
}

// A UTF-16 file, with its mark, is read as UTF-16 and stays UTF-16 in the same byte order; a place that no
// UTF-16 text can hold turns it into marked UTF-8, which reads the same.
TEST_F(IniStore, AUtf16FileIsReadAndWrittenAsUtf16) {
    // Each byte order: the file is read, rewritten in the same order with CR-LF endings and a new
    // section at the end. A folder name holding a lone \xe9 then turns the whole file into marked
    // UTF-8.
    for (const TTextEncoding order : {TTextEncoding::UTF16LE, TTextEncoding::UTF16BE}) {
        home.write("Tri.INI", utf16(u"[OPTIONS]\r\nFICHIER=Données\r\nchk_SAME=0\r\n", order));
        EXPECT_EQ(read("options", "fichier"), QStringLiteral("Données"));
        EXPECT_FALSE(TIniFile(file).ReadBool("OPTIONS", "chk_SAME", true));
        TIniFile(file).WriteString("OPTIONS", "FICHIER", QStringLiteral("Été"));
        TIniFile(file).WriteBool("Tri", "chk_OPEN", true);
        EXPECT_EQ(TempHome::read(file),
                  utf16(u"[OPTIONS]\r\nFICHIER=Été\r\nchk_SAME=0\r\n[Tri]\r\nchk_OPEN=1\r\n", order));
        TIniFile(file).WriteString("OPTIONS", "DOSSIER", DecodeUtf8Exact("/caf\xe9/"));
        EXPECT_EQ(TempHome::read(file), "\xEF\xBB\xBF[OPTIONS]\r\nFICHIER=\xc3\x89t\xc3\xa9\r\nchk_SAME=0\r\n"
                                        "DOSSIER=/caf\xe9/\r\n[Tri]\r\nchk_OPEN=1\r\n");
    }
}

} // namespace
