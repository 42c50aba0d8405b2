// String lists and their text files: line ends, byte-order marks, code pages, errors and sorted insertion.
#include "platform/Classes.h"
#include "platform/SysUtils.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Gives the system's wording for an error number, decoded from the locale's encoding; the expected
// messages below end with this text, so they follow the language the tests run in.
QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Returns the text of the E that action raises, or a text saying that nothing was raised.
template <class E, class F> QString raisedMessage(F action) {
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return u"(no error)"_s;
}

// Splits each UTF-16 code unit into its high and low byte, low first when little is true: "É"
// (U+00C9) gives C9 00 little-endian and 00 C9 big-endian. No byte-order mark is written; callers
// prepend it.
QByteArray utf16(const QString& text, bool little) {
    QByteArray out;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += little ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
    }
    return out;
}

// name is streamed into the failure output so that a failing check shows which case broke.
struct SplitCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

TEST(ClassesTest, DecodeLinesCutsAtEveryKindOfLineEnd) {
    // Byte strings with a NUL inside are built with an explicit size, since the constructor
    // without one stops at the first NUL; the UTF-16 case is 2 mark bytes plus 12 text bytes, and
    // its NUL is the 00 00 pair after "B".
    const SplitCase cases[] = {
        {"CR LF, last line without end", QByteArray("A\r\nB"), {"A", "B"}},
        {"empty line between", QByteArray("A\r\n\r\nB"), {"A", "", "B"}},
        {"CR alone and LF alone", QByteArray("A\rB\nC"), {"A", "B", "C"}},
        {"LF then CR is two ends", QByteArray("A\n\rB"), {"A", "", "B"}},
        {"CR CR at the end", QByteArray("A\r\r"), {"A", ""}},
        {"final end adds no entry", QByteArray("A\r\nB\r\n"), {"A", "B"}},
        {"an end alone is one empty entry", QByteArray("\r\n"), {""}},
        {"no bytes, no entry", QByteArray(), {}},
        {"NUL ends the text", QByteArray("A\r\nB\0C\r\nD", 9), {"A", "B"}},
        {"NUL first", QByteArray("\0A", 2), {}},
        {"no trimming", QByteArray(" A \t\r\n  \r\n"), {" A \t", "  "}},
        {"UTF-16 NUL ends the text",
         QByteArray("\xFF\xFE"
                    "A\0\r\0\n\0B\0\0\0C\0",
                    14),
         {"A", "B"}},
    };
    // A case that fails does not stop the loop, so every failing case is reported.
    for (const SplitCase& c : cases)
        EXPECT_EQ(DecodeLines(c.bytes).lines, c.lines) << c.name;
}

TEST(ClassesTest, DecodeLinesReadsMarksAndCodePages) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
        TTextEncoding encoding;
    };
    // In "bytes after NUL do not decide", C3 89 is valid UTF-8 and E9 alone would not be; the
    // expected UTF-8 reading shows that only the bytes before the NUL choose the encoding. In
    // "Windows-1252", 80 becomes € and 81, which that code page leaves unassigned, becomes U+0081.
    const Case cases[] = {
        {"UTF-8 mark",
         QByteArray("\xEF\xBB\xBF"
                    "CAF\xC3\x89\r\n"),
         {u"CAFÉ"_s},
         TTextEncoding::UTF8},
        {"UTF-16 LE mark",
         QByteArray("\xFF\xFE") + utf16(u"É\r\nB"_s, true),
         {u"É"_s, "B"},
         TTextEncoding::UTF16LE},
        {"UTF-16 BE mark",
         QByteArray("\xFE\xFF") + utf16(u"É\r\nB"_s, false),
         {u"É"_s, "B"},
         TTextEncoding::UTF16BE},
        {"a second mark is text",
         QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                    "A"),
         {u"\uFEFFA"_s},
         TTextEncoding::UTF8},
        {"valid UTF-8 without mark", QByteArray("CAF\xC3\x89"), {u"CAFÉ"_s}, TTextEncoding::Default},
        {"Windows-1252",
         QByteArray("CAF\xC9\r\n\x80\x81"),
         {u"CAFÉ"_s, u"€\u0081"_s},
         TTextEncoding::Default},
        {"bytes after NUL do not decide", QByteArray("\xC3\x89\0\xE9", 4), {u"É"_s}, TTextEncoding::Default},
    };
    for (const Case& c : cases) {
        // The result carries both the lines and the encoding that was found, and both are checked.
        const TLinesText text = DecodeLines(c.bytes);
        EXPECT_EQ(text.lines, c.lines) << c.name;
        EXPECT_EQ(text.encoding, c.encoding) << c.name;
    }
}

// Each entry, the last and empty ones included, is followed by CR LF, so two entries give two CR
// LF. Default writes UTF-8 without a mark. An empty list writes no bytes under Default, but UTF-16
// BE still writes its mark.
TEST(ClassesTest, EncodeLinesEndsEveryEntryWithCrLfAfterTheMark) {
    const QStringList lines{u"É"_s, ""};
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::Default), QByteArray("\xC3\x89\r\n\r\n"));
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::UTF8), QByteArray("\xEF\xBB\xBF\xC3\x89\r\n\r\n"));
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::UTF16LE),
              QByteArray("\xFF\xFE") + utf16(u"É\r\n\r\n"_s, true));
    EXPECT_EQ(EncodeLines(lines, TTextEncoding::UTF16BE),
              QByteArray("\xFE\xFF") + utf16(u"É\r\n\r\n"_s, false));
    EXPECT_EQ(EncodeLines({}, TTextEncoding::Default), QByteArray());
    EXPECT_EQ(EncodeLines({}, TTextEncoding::UTF16BE), QByteArray("\xFE\xFF"));
}

// Loading and then saving to a second file must give the loaded bytes back, which also covers
// files that hold only a mark.
TEST(ClassesTest, MarkedFilesAreWrittenBackByteIdentical) {
    TempHome home;
    const QByteArray files[] = {
        QByteArray("\xFF\xFE") + utf16(u"DOSSIER É\r\n\r\nB\r\n"_s, true),
        QByteArray("\xFE\xFF") + utf16(u"DOSSIER É\r\n\r\nB\r\n"_s, false),
        QByteArray("\xEF\xBB\xBF"
                   "DOSSIER \xC3\x89\r\n\r\nB\r\n"),
        QByteArray("\xEF\xBB\xBF"),
        QByteArray("\xFF\xFE"),
    };
    for (const QByteArray& bytes : files) {
        const QString path = home.write("DOSSIERS.TXT", bytes);
        TStringList list;
        list.LoadFromFile(path);
        list.SaveToFile(home.path() + "COPIE.TXT");
        // The hex form of the bytes names the failing file in the output.
        EXPECT_EQ(TempHome::read(home.path() + "COPIE.TXT"), bytes) << bytes.toHex().constData();
    }
}

// A list that was never loaded keeps the Default encoding, so saving it empty truncates the old
// file to zero bytes rather than writing a mark.
TEST(ClassesTest, NeverLoadedEmptyListWritesZeroBytes) {
    TempHome home;
    const QString path = home.write("CHEMINS.TXT", "ANCIEN\r\n");
    TStringList list;
    EXPECT_EQ(list.Encoding(), TTextEncoding::Default);
    list.SaveToFile(path);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(TempHome::read(path), QByteArray());
}

// The C9 byte of Windows-1252 comes back as C3 89 and the 80 byte (€) as E2 82 AC, in UTF-8
// without a mark.
TEST(ClassesTest, Windows1252FileIsReadAndWrittenBackAsUtf8) {
    TempHome home;
    const QString path = home.write("DOSSIERS.TXT", "CAF\xC9\r\nR\xC9SUM\xC9 \x80\r\n");
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.ToStringList(), (QStringList{u"CAFÉ"_s, u"RÉSUMÉ €"_s}));
    list.SaveToFile(path);
    EXPECT_EQ(TempHome::read(path), QByteArray("CAF\xC3\x89\r\nR\xC3\x89SUM\xC3\x89 \xE2\x82\xAC\r\n"));
}

TEST(ClassesTest, OpenErrorNamesTheFullPathAndTheReason) {
    TempHome home;
    QDir().mkpath(home.path() + "dossier");
    const QString previous = QDir::currentPath();
    // The working folder is changed so that the bare name MANQUE.TXT resolves inside the temporary
    // folder; the message is expected to name the full, cleaned path.
    QDir::setCurrent(home.path());
    struct Case {
        QString given, full;
        int error;
    };
    const Case cases[] = {
        {"MANQUE.TXT", QDir::cleanPath(home.path() + "MANQUE.TXT"), ENOENT},
        {home.path() + "dossier/", QDir::cleanPath(home.path() + "dossier"), EISDIR},
        // A pipe in place of the file is refused at once rather than waited on.
        {home.path() + "TUBE.TXT", QDir::cleanPath(home.path() + "TUBE.TXT"), EINVAL},
    };
    // A named pipe with owner read and write permission stands where a file is expected; the case
    // above expects EINVAL for it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path() + "TUBE.TXT").constData(), 0600), 0);
    TStringList list;
    // The entry lets the last check show that a failed load leaves the list as it was.
    list.Add("GARDE");
    for (const Case& c : cases)
        EXPECT_EQ(raisedMessage<EFOpenError>([&] { list.LoadFromFile(c.given); }),
                  u"Impossible d'ouvrir le fichier \"%1\". %2"_s.arg(c.full, reason(c.error)));
    QDir::setCurrent(previous);
    EXPECT_EQ(list.ToStringList(), QStringList{"GARDE"});
}

TEST(ClassesTest, CreateErrorNamesTheFullPathAndKeepsWhatWasThere) {
    TempHome home;
    // FICHIER is a plain file, so a path that goes through it fails with ENOTDIR.
    home.write("FICHIER", "X");
    QDir().mkpath(home.path() + "DOSSIERS.TXT");
    // Write-protected: no write bit, which holds for root as much as a read-only attribute does.
    const QString readOnly = home.write("CHEMINS.TXT", "GARDE\r\n");
    // Removing every write bit makes the save fail with EACCES, as the case below expects.
    chmod(NativePath(readOnly).constData(), 0444);
    struct Case {
        QString path;
        int error;
    };
    const Case cases[] = {
        {home.path() + "FICHIER/DOSSIERS.TXT", ENOTDIR},
        {home.path() + "DOSSIERS.TXT", EISDIR},
        {readOnly, EACCES},
    };
    TStringList list;
    list.Add("A");
    for (const Case& c : cases)
        EXPECT_EQ(raisedMessage<EFCreateError>([&] { list.SaveToFile(c.path); }),
                  u"Impossible de créer le fichier \"%1\". %2"_s.arg(c.path, reason(c.error)));
    // None of the three targets may be changed by the failed saves.
    EXPECT_EQ(TempHome::read(home.path() + "FICHIER"), QByteArray("X"));
    EXPECT_TRUE(QFileInfo(home.path() + "DOSSIERS.TXT").isDir());
    EXPECT_EQ(TempHome::read(readOnly), QByteArray("GARDE\r\n"));
}

// A path that is not UTF-8 comes back exactly: the file says it is UTF-8 by its mark, so that such a byte is
// not taken for Windows-1252.
TEST(ClassesTest, EntriesThatAreNotUtf8ComeBackExactly) {
    TempHome home;
    // The byte E9 is not valid UTF-8 on its own, so it is kept as U+DC80 + (0xE9 - 0x80) = U+DCE9.
    const QString raw = DecodeUtf8Exact("/home/u/caf\xe9/NOM/");
    // All three encodings asked for are expected to give the same file: UTF-8 with a mark and with
    // the kept byte written back as E9.
    for (const TTextEncoding encoding :
         {TTextEncoding::Default, TTextEncoding::UTF8, TTextEncoding::UTF16LE}) {
        const QStringList lines = {u"/home/u/déjà/A/"_s, raw};
        WriteLinesToFile(home.path() + "CHEMINS.TXT", lines, encoding);
        EXPECT_EQ(TempHome::read(home.path() + "CHEMINS.TXT"),
                  QByteArray("\xEF\xBB\xBF/home/u/d\xc3\xa9j\xc3\xa0/A/\r\n/home/u/caf\xe9/NOM/\r\n"));
        EXPECT_EQ(ReadLinesFromFile(home.path() + "CHEMINS.TXT").lines, lines);
    }
}

// A file-size limit makes the write fail part-way, even for root.
TEST(ClassesTest, WriteFailingPartWayLeavesTheEarlierContent) {
    TempHome home;
    const QString path = home.write("DOSSIERS.TXT", "ANCIEN\r\n");
    TStringList list;
    for (int i = 0; i < 100; ++i)
        list.Add(u"DOSSIER %1"_s.arg(i));

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A 64-byte limit is far below the roughly 1,100 bytes of the 100 "DOSSIER n" lines, so the
    // write fails part-way.
    small.rlim_cur = 64;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const QString message = raisedMessage<EFCreateError>([&] { list.SaveToFile(path); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(message, u"Impossible de créer le fichier \"%1\". %2"_s.arg(path, reason(EFBIG)));
    EXPECT_EQ(TempHome::read(path), QByteArray("ANCIEN\r\n"));
    // Hidden names are listed too, so that no leftover temporary file escapes the check.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DOSSIERS.TXT"});
}

TEST(ClassesTest, ReplacingKeepsPermissionsAndSymbolicLinks) {
    TempHome home;
    const QString real = home.write("REEL.TXT", "ANCIEN\r\n");
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QString link = home.path() + "DOSSIERS.TXT";
    QFile::link(real, link);
    TStringList list;
    list.Add("NOUVEAU");
    list.SaveToFile(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TempHome::read(real), QByteArray("NOUVEAU\r\n"));
    // The mask keeps the owner, group and other bits (0x7000, 0x0070, 0x0007) and drops Qt's
    // 0x0700 bits for the current user, which depend on who runs the test.
    const QFile::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions(real) & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

TEST(ClassesTest, IndexOutsideTheListRaisesTheListIndexError) {
    TStringList list;
    list.SetStringList({"A", "B"});
    EXPECT_EQ(list.Strings(1), "B");
    // -1 and 2 are the indexes just outside a list of two; the message carries the index.
    for (int index : {-1, 2})
        EXPECT_EQ(raisedMessage<EStringListError>([&] { list.Strings(index); }),
                  u"Index de liste hors limites (%1)"_s.arg(index));
    EXPECT_THROW(list.Delete(-1), EStringListError);
    EXPECT_THROW(list.Delete(2), EStringListError);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ClassesTest, SortedListInsertsInPlaceAndUnsortingKeepsTheOrder) {
    // "a" before "B" shows that letters compare without case first; "A" before "a" shows that
    // upper case goes first when they are otherwise equal.
    EXPECT_LT(ListCompare("a", "B"), 0);
    EXPECT_LT(ListCompare("A", "a"), 0);
    EXPECT_EQ(ListCompare("A", "A"), 0);
    EXPECT_EQ(SortedInsertIndex({}, "X"), 0);

    TStringList list;
    list.SetStringList({"c", "b", "A", "a"});
    list.SetSorted(true);
    EXPECT_EQ(list.ToStringList(), (QStringList{"A", "a", "b", "c"}));
    // Into A, a, b, c, "B" goes after "a" and before "b", at index 2.
    EXPECT_EQ(list.Add("B"), 2);
    // An equal entry goes after the last one it equals: after A, a, B, b, c, the new "b" lands at
    // 4, and the next at 5.
    EXPECT_EQ(list.Add("b"), 4);
    EXPECT_EQ(list.Add("b"), 5);
    EXPECT_EQ(list.Add("0"), 0);
    EXPECT_EQ(list.ToStringList(), (QStringList{"0", "A", "a", "B", "b", "b", "b", "c"}));

    // Once unsorted, the list keeps its order and Add appends at the end, here at index 8.
    list.SetSorted(false);
    EXPECT_EQ(list.Add("AA"), 8);
    EXPECT_EQ(list.Strings(0), "0");
    EXPECT_EQ(list.Strings(8), "AA");

    list.SetSorted(true);
    // While sorted, a whole new set of entries is put in order as well.
    list.SetStringList({"Z", "M", "A"});
    EXPECT_EQ(list.ToStringList(), (QStringList{"A", "M", "Z"}));
}

} // namespace
