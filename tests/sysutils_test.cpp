// File-name bytes carried in text, and the command line as the launcher gives it.
#include "platform/SysUtils.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Built from a C string, so it ends at the first zero byte; no case contains one.
QByteArray Bytes(const char* s) {
    return QByteArray(s);
}

TEST(ExactTextTest, EveryByteStringComesBackExactly) {
    const QByteArray cases[] = {
        Bytes("plain.txt"),
        Bytes("caf\xc3\xa9/r\xc3\xa9sum\xc3\xa9.pdf"),
        Bytes("bad\xff.txt"),
        Bytes("bad\xef\xbf\xbd"
              ".txt"),     // U+FFFD itself, a neighbour of the line above
        Bytes("caf\xe9/"), // Latin-1 from an older disk
        Bytes("\xed\xa0\x80"
              "surrogate"), // an encoded surrogate is not UTF-8
        Bytes("\xc0\xaf"
              "overlong"), // an overlong "/" is not a "/"
        Bytes("\xf4\x90\x80\x80"
              "beyond"),      // above U+10FFFF
        Bytes("cut\xe2\x82"), // a sequence cut short at the end
        Bytes("\xf0\x9f\x93\x81"
              " folder"), // four bytes, a surrogate pair in text
        Bytes("\x80\x81\xfe\xff"),
        Bytes("\xef\xbb\xbf"
              "mark first"),
        Bytes("\xff\xef\xbb\xbf"
              "mark after a kept byte"),
    };
    // Each case must decode and encode back to the same bytes, and HoldsRawBytes must be true
    // exactly when the input is not valid UTF-8.
    for (const QByteArray& bytes : cases) {
        const String text = DecodeUtf8Exact(bytes);
        QByteArray back;
        ASSERT_TRUE(EncodeUtf8Exact(text, back)) << bytes.toHex().constData();
        EXPECT_EQ(back, bytes) << bytes.toHex().constData();
        EXPECT_EQ(HoldsRawBytes(text), !bytes.isValidUtf8()) << bytes.toHex().constData();
    }
    // A kept byte and a real U+FFFD decode to different texts, even though the screen shows both
    // the same way.
    EXPECT_NE(DecodeUtf8Exact(Bytes("bad\xff.txt")), DecodeUtf8Exact(Bytes("bad\xef\xbf\xbd"
                                                                           ".txt")));
}

TEST(ExactTextTest, ALoneSurrogateThatStandsForNoByteCannotBeEncoded) {
    QByteArray bytes;
    // 0xD800 alone, and 0xDC00 after "a", stand for no kept byte, so encoding reports failure.
    EXPECT_FALSE(EncodeUtf8Exact(QString(QChar(char16_t(0xD800))), bytes));
    EXPECT_FALSE(EncodeUtf8Exact(QStringLiteral("a") + QChar(char16_t(0xDC00)), bytes));
}

TEST(ExactTextTest, TheScreenSeesAReplacementCharacterForEachKeptByte) {
    // Each kept byte shows as one U+FFFD (two here), while valid text passes through unchanged,
    // the four-byte character included.
    EXPECT_EQ(DisplayText(DecodeUtf8Exact(Bytes("caf\xe9\xff/x"))), QStringLiteral("caf\uFFFD\uFFFD/x"));
    EXPECT_EQ(DisplayText(QStringLiteral("d\u00e9j\u00e0 \U0001F4C1")),
              QStringLiteral("d\u00e9j\u00e0 \U0001F4C1"));
}

TEST(CommandLineTest, ArgumentsAreFilesExactlyAndRelativeOnesStandInTheWorkingFolder) {
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    const String here = DecodeUtf8Exact(QByteArray(cwd));
    std::free(cwd);
    const char* argv[] = {"/opt/pelmora/Pelmora", "-reverse", "/abs/-style",
                          "./sub//a\xff.txt",     "b.txt",    nullptr};
    // argv[0] is the executable and is not a parameter, so five arguments give four. "-reverse" is
    // taken as a file and made absolute against the working folder, and "./sub//" is cleaned to
    // "/sub/".
    SetCommandLine(5, argv);
    ASSERT_EQ(ParamCount(), 4);
    // When the working folder is "/", the prefix is empty, so no path starts with "//".
    const String prefix = here == QStringLiteral("/") ? String() : here;
    EXPECT_EQ(ParamStr(1), prefix + QStringLiteral("/-reverse"));
    EXPECT_EQ(ParamStr(2), QStringLiteral("/abs/-style"));
    EXPECT_EQ(ParamStr(3), prefix + QStringLiteral("/sub/") + DecodeUtf8Exact(Bytes("a\xff.txt")));
    EXPECT_EQ(ParamStr(4), prefix + QStringLiteral("/b.txt"));
    // A fresh call replaces the earlier parameters; with argv[0] alone there are none.
    SetCommandLine(1, argv);
    EXPECT_EQ(ParamCount(), 0);
}

// Where /proc cannot be read (a chroot, a sandbox), the program is found from the path it was started by,
// as the shell found it, so that its settings and histories are still the ones beside it.
TEST(CommandLineTest, WithoutProcTheExecutableIsFoundFromThePathItWasStartedBy) {
    TempHome home;
    const QByteArray root = NativePath(home.path()) + "d'Anne (2)";
    const QByteArray exe = root + "/bin/Pelmora";
    for (const QByteArray& folder : {root, root + "/bin", root + "/plain", root + "/work"})
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // exe is executable while plain/Pelmora is not (0644), so a search of the path must skip plain
    // and go on.
    for (const auto& [file, mode] : {std::pair{exe, 0755}, std::pair{root + "/plain/Pelmora", 0644}}) {
        // write takes a path relative to the home, so the home's bytes are cut off the front.
        home.write(QString::fromUtf8(file.mid(NativePath(home.path()).size())), "#!/bin/sh\n");
        ASSERT_EQ(::chmod(file.constData(), mode), 0);
    }
    // The link's target is relative, so it is resolved from root.
    ASSERT_EQ(::symlink("bin/Pelmora", (root + "/link").constData()), 0);
    const QByteArray bin = root + "/bin";
    // Each case gives the path handed to the kernel, argv[0], the working folder and the search
    // path; an empty found means no executable is found.
    const struct {
        const char* what;
        QByteArray execPath, argv0, workingFolder, searchPath, found;
    } cases[] = {
        {"an absolute path", exe, "Pelmora", "/", "/nowhere", exe},
        {"a path in the working folder", "./bin/../bin/Pelmora", "x", root, "", exe},
        {"a bare name handed to the kernel is in the working folder", "Pelmora", "", bin, "/nowhere", exe},
        {"a link, resolved as /proc resolves it", root + "/link", "", "/", "", exe},
        {"parameter 0 with a folder", "", "bin/Pelmora", root, "/nowhere", exe},
        {"parameter 0 as a bare name: the first executable one in the search path", "", "Pelmora", "/",
         "/nowhere:" + root + "/plain:" + bin + ":" + root, exe},
        {"an empty entry of the search path is the working folder", "", "Pelmora", bin, "/nowhere::", exe},
        {"a relative entry stands in the working folder", "", "Pelmora", root, "plain:bin", exe},
        {"a path handed to the kernel wins over parameter 0", root + "/gone", "bin/Pelmora", root, "", ""},
        {"a name nowhere in the search path", "", "Pelmora", bin, "/nowhere:" + root + "/plain", ""},
        {"a relative path without a working folder", "bin/Pelmora", "", "", "", ""},
        {"nothing at all", "", "", root, bin, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the search case, "/nowhere" does not exist and plain holds only a non-executable
        // file, so bin's Pelmora is found before root is reached.
        EXPECT_EQ(StartedExecutable(c.execPath, c.argv0, c.workingFolder, c.searchPath), c.found);
    }
}

TEST(CommandLineTest, WithoutProcParameterZeroIsStillTheRunningProgram) {
    char* real = ::realpath("/proc/self/exe", nullptr);
    ASSERT_NE(real, nullptr);
    const String running = DecodeUtf8Exact(QByteArray(real));
    std::free(real);
    const char* argv[] = {"a-name-the-shell-never-found", nullptr};
    // The test link leads nowhere while the command line is set, and argv[0] names nothing the
    // shell could find.
    SetExecutableLinkForTesting("/nonexistent/self/exe");
    SetCommandLine(1, argv);
    SetExecutableLinkForTesting("/proc/self/exe");
    // ParamStr(0) must still be the resolved /proc/self/exe path, both with the link pointing
    // nowhere and after it is put back.
    EXPECT_EQ(ParamStr(0), running);
    SetCommandLine(1, argv);
    EXPECT_EQ(ParamStr(0), running);
}

} // namespace
