// File-name bytes carried in text, and the command line as the launcher gives it.
#include "platform/SysUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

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
    for (const QByteArray& bytes : cases) {
        const String text = DecodeUtf8Exact(bytes);
        QByteArray back;
        ASSERT_TRUE(EncodeUtf8Exact(text, back)) << bytes.toHex().constData();
        EXPECT_EQ(back, bytes) << bytes.toHex().constData();
        EXPECT_EQ(HoldsRawBytes(text), !bytes.isValidUtf8()) << bytes.toHex().constData();
    }
    EXPECT_NE(DecodeUtf8Exact(Bytes("bad\xff.txt")), DecodeUtf8Exact(Bytes("bad\xef\xbf\xbd"
                                                                           ".txt")));
}

TEST(ExactTextTest, ALoneSurrogateThatStandsForNoByteCannotBeEncoded) {
    QByteArray bytes;
    EXPECT_FALSE(EncodeUtf8Exact(QString(QChar(char16_t(0xD800))), bytes));
    EXPECT_FALSE(EncodeUtf8Exact(QStringLiteral("a") + QChar(char16_t(0xDC00)), bytes));
}

TEST(ExactTextTest, TheScreenSeesAReplacementCharacterForEachKeptByte) {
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
    SetCommandLine(5, argv);
    ASSERT_EQ(ParamCount(), 4);
    const String prefix = here == QStringLiteral("/") ? String() : here;
    EXPECT_EQ(ParamStr(1), prefix + QStringLiteral("/-reverse"));
    EXPECT_EQ(ParamStr(2), QStringLiteral("/abs/-style"));
    EXPECT_EQ(ParamStr(3), prefix + QStringLiteral("/sub/") + DecodeUtf8Exact(Bytes("a\xff.txt")));
    EXPECT_EQ(ParamStr(4), prefix + QStringLiteral("/b.txt"));
    SetCommandLine(1, argv);
    EXPECT_EQ(ParamCount(), 0);
}

} // namespace
