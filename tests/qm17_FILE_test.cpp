// Copy with replacement, the recycle bin and the desktop folder, on real files in a temporary home.
#include "platform/Classes.h"
#include "platform/FileSystem.h"
#include "platform/SysUtils.h"
#include "tests/support/TempDir.h"
#include "utility/qm17_FILE.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// Checks that the file went to this home's trash under its own name, with its original path.
void expectTrashed(const TempHome& home, const QString& name, const QByteArray& bytes) {
    const QString original = home.path() + name;
    const QString trash = home.path() + ".local/share/Trash/";
    EXPECT_FALSE(PathExists(original));
    EXPECT_EQ(TempHome::read(trash + "files/" + name), bytes);
    const QByteArray info = TempHome::read(trash + "info/" + name + ".trashinfo");
    EXPECT_TRUE(info.contains("\nPath=" + NativePath(original).toPercentEncoding("/") + "\n")) << info.data();
}

bool trashIsEmpty(const TempHome& home) {
    return namesIn(home.path() + ".local/share/Trash/files").isEmpty();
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
    EXPECT_EQ(namesIn(home.path()), QStringList({".local", "dest.bin", "source.bin"}));
    // What the copy replaced is in the trash, not gone.
    // What the copy replaced is in the trash, not gone.
    EXPECT_EQ(TempHome::read(home.path() + ".local/share/Trash/files/dest.bin"), QByteArray(50000, 'o'));
    EXPECT_TRUE(TempHome::read(home.path() + ".local/share/Trash/info/dest.bin.trashinfo").contains("Path="));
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
        if (!mount.mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here (not root): case not run";
        small = mount.path();
    }

    TmpfsMount mount{home.path() + "petit", "size=1m"};
    QString small;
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

// Runs the write in a child process that stops when the file being written reaches 1 MiB, checks that
// nothing new shows in the folder, kills the child with SIGKILL and checks again. Returns false when the
// write finished in one step (a file system that shares blocks), so that nothing could be seen mid-way.
bool KilledMidWayLeavesNothing(const QString& folder, const std::function<void()>& write) {
    const QStringList before = namesIn(folder);
    const pid_t child = fork();
    if (child == 0) {
        const struct rlimit limit = {1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, [](int) { ::raise(SIGSTOP); });
        write();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (!WIFSTOPPED(status))
        return false;
    EXPECT_EQ(namesIn(folder), before) << "visible while written";
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(namesIn(folder), before) << "left after the kill";
    return true;
}

// A copy or a history being written and killed mid-way is never visible under any name, and what it was to
// replace stays as it was.
TEST_F(CopyOneFileTest, AWriteKilledMidWayLeavesNoDebris) {
    const QString large = home.path() + "grand.bin";
    QFile(large).open(QIODevice::WriteOnly);
    ASSERT_EQ(::truncate(NativePath(large).constData(), 8 << 20), 0);
    const QString folder = home.path() + "cible/";
    const QString kept = home.write("cible/ancien.bin", "ancien");
    const QString list = home.write("cible/DOSSIERS.TXT", "GARDE\r\n");
    const QStringList entries(100000, QString(60, u'N'));
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"a copy to a new name", [&] { CopyOneFile(large, folder + "nouveau.bin"); }},
        {"a copy over a file", [&] { CopyOneFile(large, kept); }},
        {"a history over its file", [&] { WriteLinesToFile(list, entries, TTextEncoding::Default); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!KilledMidWayLeavesNothing(folder, c.write))
            GTEST_SKIP() << "this file system copies in one step: nothing to see mid-way";
        EXPECT_EQ(TempHome::read(kept), "ancien");
        EXPECT_EQ(TempHome::read(list), "GARDE\r\n");
        EXPECT_TRUE(trashIsEmpty(home));
    }
}

// Unnamed while written, or under a hidden name where the file system has no unnamed files: the same files
// in the end, and nothing else.
TEST_F(CopyOneFileTest, FilesEndTheSameWhetherWrittenUnnamedOrBeside) {
    const QString source = home.write("source.txt", "copie");
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "beside");
        SetUnnamedFilesForTesting(unnamed);
        const QString name = unnamed ? "sans-nom/" : "a-cote/";
        const QString folder = home.path() + name;
        const QString over = home.write(name + "dessus.txt", "avant");
        const QString list = home.write(name + "DOSSIERS.TXT", "AVANT\r\n");
        EXPECT_TRUE(CopyOneFile(source, folder + "neuf.txt"));
        EXPECT_TRUE(CopyOneFile(source, over));
        EXPECT_FALSE(CopyOneFile(source, folder + "neuf.txt/dessous.txt"));
        WriteLinesToFile(list, {QStringLiteral("APRES")}, TTextEncoding::UTF8);
        WriteLinesToFile(folder + "CHEMINS.TXT", {QStringLiteral("/A/")}, TTextEncoding::Default);
        EXPECT_EQ(TempHome::read(folder + "neuf.txt"), "copie");
        EXPECT_EQ(TempHome::read(over), "copie");
        EXPECT_EQ(TempHome::read(list), "\xEF\xBB\xBF"
                                        "APRES\r\n");
        EXPECT_EQ(TempHome::read(folder + "CHEMINS.TXT"), "/A/\r\n");
        EXPECT_EQ(namesIn(folder), QStringList({"CHEMINS.TXT", "DOSSIERS.TXT", "dessus.txt", "neuf.txt"}));
    }
    SetUnnamedFilesForTesting(true);
}

TEST_F(CopyOneFileTest, AWriteProtectedDestinationIsNeitherReplacedNorTrashed) {
    const QString source = home.write("source.txt", "nouveau");
    const QString dest = home.write("d/protege.txt", "a garder");
    chmod(NativePath(dest).constData(), 0444);
    EXPECT_FALSE(CopyOneFile(source, dest));
    EXPECT_EQ(TempHome::read(dest), "a garder");
    EXPECT_EQ(TempHome::read(source), "nouveau");
    EXPECT_EQ(namesIn(home.path() + "d"), QStringList{"protege.txt"});
    EXPECT_TRUE(trashIsEmpty(home));
}

// A pipe with no writer would hold a plain open() for ever; a socket and a device are no files either.
TEST_F(CopyOneFileTest, ASourceThatIsNoRegularFileFailsAtOnce) {
    const QString fifo = home.path() + "tube";
    ASSERT_EQ(mkfifo(NativePath(fifo).constData(), 0644), 0);
    const QString socketPath = home.path() + "prise";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", NativePath(socketPath).constData());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QString dest = home.write("d/dest.txt", "garde");

    for (const QString& source : {fifo, socketPath, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(source.toStdString());
        auto copy = std::async(std::launch::async, [&] { return CopyOneFile(source, dest); });
        if (copy.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the copy waits on its source";
            // Give the waiting open a writer, so that the test can end.
            ::close(::open(NativePath(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_FALSE(copy.get());
        EXPECT_EQ(TempHome::read(dest), "garde");
        EXPECT_EQ(namesIn(home.path() + "d"), QStringList{"dest.txt"});
    }
    ::close(sock);
}

// Names that are not UTF-8: the file copied is the one named, never a neighbour whose name looks the same.
TEST_F(CopyOneFileTest, NamesThatAreNotUtf8AreTakenByteForByte) {
    const QString bad = home.write(DecodeUtf8Exact("caf\xe9/bad\xff.txt"), "the dropped one");
    const QString neighbour = home.write(DecodeUtf8Exact("caf\xe9/bad\xef\xbf\xbd.txt"), "a neighbour");
    const QString dest = home.path() + DecodeUtf8Exact("caf\xe9/COPIE\xfe/bad\xff.txt");
    ASSERT_EQ(::mkdir(NativePath(ExtractFilePath(dest)).constData(), 0777), 0);
    EXPECT_TRUE(CopyOneFile(bad, dest));
    EXPECT_EQ(TempHome::read(dest), "the dropped one");
    EXPECT_TRUE(DeleteToRecycleBin(bad));
    EXPECT_FALSE(PathExists(bad));
    EXPECT_EQ(TempHome::read(neighbour), "a neighbour");
    // A text that stands for no bytes at all is refused, not replaced by a near name.
    EXPECT_FALSE(CopyOneFile(neighbour, home.path() + QChar(char16_t(0xD800)) + "x.txt"));
}

// Another volume: no reflink, no in-kernel copy, so the bytes go through the read/write loop; a size that is
// no multiple of its buffer shows a lost last piece.
TEST_F(CopyOneFileTest, ACopyAcrossVolumesIsByteForByte) {
    TmpfsMount other(home.path() + "autre", "size=8m");
    if (!other.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (not root): case not run";
    QByteArray bytes(3 * 256 * 1024 + 12345, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    const QString source = home.write("autre/gros.bin", bytes);
    for (const QString& dest : {home.path() + "copie.bin", home.path() + "autre/copie.bin"}) {
        SCOPED_TRACE(dest.toStdString());
        EXPECT_TRUE(CopyOneFile(source, dest));
        EXPECT_EQ(TempHome::read(dest), bytes);
    }
}

// A volume whose trash refuses files: the file in the way stays, so the copy does not replace it.
TEST_F(CopyOneFileTest, ADestinationNoTrashTakesIsNotReplaced) {
    TmpfsMount volume(home.path() + "volume");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (not root): case not run";
    const QString source = home.write("source.txt", "nouveau");
    const QString dest = home.write("volume/deja.txt", "deja la");
    EXPECT_FALSE(CopyOneFile(source, dest));
    EXPECT_EQ(TempHome::read(dest), "deja la");
    EXPECT_EQ(namesIn(volume.path()), QStringList{"deja.txt"});
    EXPECT_EQ(TempHome::read(source), "nouveau");
}

class RecycleBinTest : public ::testing::Test {
  protected:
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

TEST_F(RecycleBinTest, AFileNoTrashTakesStaysWhereItIs) {
    TmpfsMount volume(home.path() + "volume");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (not root): case not run";
    const QString file = home.write("volume/reste.txt", "toujours la");
    EXPECT_FALSE(DeleteToRecycleBin(file));
    EXPECT_EQ(TempHome::read(file), "toujours la");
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
