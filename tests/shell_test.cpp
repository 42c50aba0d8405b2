// What the desktop is asked to open: the folder where it is, named by its exact bytes.
#include "platform/Shell.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ShellOpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base = QFile::encodeName(home.path());
        ASSERT_EQ(::mkdir(base + "real", 0777), 0);
        ASSERT_EQ(::mkdir(base + "real/sub", 0777), 0);
        // "link" leads two levels down: going up from it lands in "real", not beside "link".
        ASSERT_EQ(::symlink((base + "real/sub").constData(), (base + "link").constData()), 0);
    }

    TempHome home;
    QByteArray base; // with a trailing "/"
};

TEST_F(ShellOpenUrlTest, ThePathIsCleanedMadeAbsoluteAndEncodedFromItsBytes) {
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    const QByteArray workingFolder(cwd);
    std::free(cwd);
    struct Case {
        QByteArray path;
        QByteArray url;
    };
    const Case cases[] = {
        // A doubled "/" at the start is no host name.
        {"/" + base + "real/", "file://" + base + "real/"},
        {base + "./real//sub/.", "file://" + base + "real/sub"},
        {base + "r\xe9"
                "el/",
         "file://" + base + "r%E9el/"},
        {base + "caf\xc3\xa9 #1?%\n/", "file://" + base + "caf%C3%A9%20%231%3F%25%0A/"},
        // ".." goes up from where the link leads, as the kernel does.
        {base + "link/../new/", "file://" + base + "real/new/"},
        {base + "link/..", "file://" + base + "real"},
        // A ".." among folders that do not exist stays for the file manager.
        {base + "gone/../x", "file://" + base + "gone/../x"},
        {"rel/x", "file://" + workingFolder.toPercentEncoding("/") + "/rel/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ShellOpenUrl(DecodeUtf8Exact(c.path)).toEncoded().toStdString(), c.url.toStdString());
    }
}

TEST_F(ShellOpenUrlTest, NothingIsOpenedForAnEmptyPath) {
    EXPECT_TRUE(ShellOpenUrl(String()).isEmpty());
}

} // namespace
