// Copy with replacement, the recycle bin and the desktop folder, on real files in a temporary home.
#include "tests/support/TempDir.h"
#include "utility/qm17_FILE.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Every name in a folder, hidden ones included, so a left-over temporary file shows.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

struct stat statOf(const QString& path) {
    struct stat st = {};
    stat(QFile::encodeName(path).constData(), &st);
    return st;
}

class CopyOneFileTest : public ::testing::Test {
  protected:
    TempHome home;
};

TEST_F(CopyOneFileTest, ReplacesTheDestinationWithTheSourceBytesModeAndTime) {
    const QByteArray bytes = QByteArray("contenu\0binaire\r\n", 17).repeated(1000);
    const QString source = home.write("source.bin", bytes);
    const QString dest = home.write("dest.bin", QByteArray(50000, 'o'));
    chmod(QFile::encodeName(source).constData(), 0640);
    const struct timespec times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
    utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times, 0);

    EXPECT_TRUE(CopyOneFile(source, dest));

    EXPECT_EQ(TempHome::read(dest), bytes);
    const struct stat st = statOf(dest);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    EXPECT_EQ(namesIn(home.path()), QStringList({"dest.bin", "source.bin"}));
}

TEST_F(CopyOneFileTest, CopiesAnEmptyFileToANewName) {
    const QString source = home.write("vide.txt", "");
    EXPECT_TRUE(CopyOneFile(source, home.path() + "copie.txt"));
    EXPECT_TRUE(QFileInfo(home.path() + "copie.txt").isFile());
    EXPECT_EQ(QFileInfo(home.path() + "copie.txt").size(), 0);
}

TEST_F(CopyOneFileTest, DestinationThatIsTheSourceFailsAndLeavesItUntouched) {
    const QByteArray bytes = "les octets d'origine";
    const QString source = home.write("d/source.txt", bytes);
    QFile::link(source, home.path() + "d/lien.txt");
    ::link(QFile::encodeName(source).constData(), QFile::encodeName(home.path() + "d/dur.txt").constData());
    const QStringList before = namesIn(home.path() + "d");
    for (const QString& dest :
         {source, home.path() + "d/./source.txt", home.path() + "d/lien.txt", home.path() + "d/dur.txt"}) {
        SCOPED_TRACE(dest.toStdString());
        EXPECT_FALSE(CopyOneFile(source, dest));
        EXPECT_EQ(TempHome::read(source), bytes);
        EXPECT_EQ(namesIn(home.path() + "d"), before);
    }
    EXPECT_TRUE(QFileInfo(home.path() + "d/lien.txt").isSymLink());
}

TEST_F(CopyOneFileTest, SourceThatIsNoFileFailsAndMakesNothing) {
    QDir().mkpath(home.path() + "dossier");
    const QString dest = home.write("d/dest.txt", "garde");
    for (const QString& source : {home.path() + "absent.txt", home.path() + "dossier", QString()}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_FALSE(CopyOneFile(source, dest));
        EXPECT_FALSE(CopyOneFile(source, home.path() + "d/nouveau.txt"));
        EXPECT_EQ(TempHome::read(dest), "garde");
        EXPECT_EQ(namesIn(home.path() + "d"), QStringList({"dest.txt"}));
    }
}

TEST_F(CopyOneFileTest, DestinationThatCannotBeWrittenFails) {
    const QString source = home.write("source.txt", "x");
    QDir().mkpath(home.path() + "dossier");
    EXPECT_FALSE(CopyOneFile(source, home.path() + "dossier"));
    EXPECT_FALSE(CopyOneFile(source, home.path() + "dossier/"));
    EXPECT_FALSE(CopyOneFile(source, home.path() + "absent/copie.txt"));
    EXPECT_TRUE(QFileInfo(home.path() + "dossier").isDir());
    EXPECT_TRUE(namesIn(home.path() + "dossier").isEmpty());
}

// A copy onto a 1 MiB file system that fills up part-way.
class FullDiskTest : public CopyOneFileTest {
  protected:
    void SetUp() override {
        small = home.path() + "petit";
        QDir().mkpath(small);
        if (mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        mounted = true;
        small += '/';
    }
    void TearDown() override {
        if (mounted)
            umount2(QFile::encodeName(small).constData(), MNT_DETACH);
    }

    QString small;
    bool mounted = false;
};

TEST_F(FullDiskTest, FailedCopyLeavesNoPartialFileAndTheOldDestination) {
    // From another volume (read and write) and from the same one (the kernel's copy).
    const QString outside = home.write("gros.bin", QByteArray(2 * 1024 * 1024, 'g'));
    const QString inside = home.write("petit/moyen.bin", QByteArray(700 * 1024, 'm'));
    for (const QString& source : {outside, inside}) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_FALSE(CopyOneFile(source, small + "nouveau.bin"));
        EXPECT_FALSE(QFileInfo::exists(small + "nouveau.bin"));

        const QString dest = home.write("petit/ancien.bin", "ancien contenu");
        EXPECT_FALSE(CopyOneFile(source, dest));
        EXPECT_EQ(TempHome::read(dest), "ancien contenu");

        QStringList expected = {"ancien.bin", "moyen.bin"};
        EXPECT_EQ(namesIn(small), expected);
    }
}

class RecycleBinTest : public ::testing::Test {
  protected:
    // Checks that the file went to this home's trash under its own name, with its original path.
    static void expectTrashed(const TempHome& home, const QString& name, const QByteArray& bytes) {
        const QString original = home.path() + name;
        const QString trash = home.path() + ".local/share/Trash/";
        EXPECT_FALSE(QFileInfo::exists(original));
        EXPECT_EQ(TempHome::read(trash + "files/" + name), bytes);
        const QByteArray info = TempHome::read(trash + "info/" + name + ".trashinfo");
        EXPECT_TRUE(info.contains("\nPath=" + QUrl::toPercentEncoding(original, "/") + "\n")) << info.data();
    }

    TempHome home;
};

TEST_F(RecycleBinTest, FileGoesToTheTrashOfAHomeWithoutLocalShareYet) {
    ASSERT_FALSE(QFileInfo::exists(home.path() + ".local"));
    home.write("à trier.txt", "à la corbeille");
    EXPECT_TRUE(DeleteToRecycleBin(home.path() + "à trier.txt"));
    expectTrashed(home, "à trier.txt", "à la corbeille");
}

TEST_F(RecycleBinTest, EachHomeGetsItsOwnTrash) {
    home.write("premier.txt", "1");
    EXPECT_TRUE(DeleteToRecycleBin(home.path() + "premier.txt"));
    expectTrashed(home, "premier.txt", "1");
    {
        TempHome other;
        other.write("second.txt", "2");
        EXPECT_TRUE(DeleteToRecycleBin(other.path() + "second.txt"));
        expectTrashed(other, "second.txt", "2");
    }
    EXPECT_FALSE(QFileInfo::exists(home.path() + ".local/share/Trash/files/second.txt"));
}

TEST_F(RecycleBinTest, NothingToTrashAnswersFalse) {
    const QStringList before = namesIn(QDir::currentPath());
    EXPECT_FALSE(DeleteToRecycleBin(home.path() + "absent.txt"));
    EXPECT_FALSE(DeleteToRecycleBin(QString()));
    EXPECT_EQ(namesIn(QDir::currentPath()), before);
}

TEST(GetDesktopDirTest, FollowsTheUserFolders) {
    TempHome home;
    EXPECT_EQ(GetDesktopDir(), home.path() + "Desktop/");
    QDir().mkpath(home.path() + "Bureau");
    home.write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(GetDesktopDir(), home.path() + "Bureau/");
}

} // namespace
