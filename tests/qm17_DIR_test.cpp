// Folder creation: every missing level made, the two boxes with their exact texts.
#include "platform/Dialogs.h"
#include "tests/support/TempDir.h"
#include "utility/qm17_DIR.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The hook records every box and answers OK, so no dialog opens and each test can check exact
// texts. TearDown removes the hook so later tests show real boxes.
class CreateDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetMessageBoxHookForTesting([this](const MessageBoxRequest& r) {
            boxes.append(r);
            return mrOk;
        });
    }
    void TearDown() override { SetMessageBoxHookForTesting({}); }

    // Everything below the temporary folder, so a test can tell that nothing was made.
    QStringList tree() const {
        QStringList entries;
        const QDir root(home.path());
        for (const QFileInfo& info :
             root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            entries << info.fileName();
        return entries;
    }

    TempHome home;
    QList<MessageBoxRequest> boxes;
};

// A folder that exists, with or without a trailing slash and also reached through a symbolic link,
// returns true with no box and no change to the tree.
TEST_F(CreateDirTest, ExistingFolderWithOrWithoutTrailingDelimiterIsFoundAndNothingIsMade) {
    QDir().mkpath(home.path() + "kept");
    QFile::link(home.path() + "kept", home.path() + "link");
    const QStringList before = tree();
    for (const QString& path : {home.path() + "kept", home.path() + "kept/", home.path() + "link/"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(CreateDir(path));
    }
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(tree(), before);
}

TEST_F(CreateDirTest, ThreeMissingLevelsAreAllCreated) {
    const QString path = home.path() + "un/deux/trois/";
    EXPECT_TRUE(CreateDir(path));
    EXPECT_TRUE(QFileInfo(home.path() + "un/deux/trois").isDir());
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CreateDirTest, DoubledDelimitersNameTheSameLevels) {
    EXPECT_TRUE(CreateDir(home.path() + "a//b//"));
    EXPECT_TRUE(QFileInfo(home.path() + "a/b").isDir());
    EXPECT_TRUE(boxes.isEmpty());
}

// A level under a regular file, with or without a final slash, and a link to a missing target each
// fail with one OK box quoting the path as passed. Neither the file nor the link target is
// created.
TEST_F(CreateDirTest, UnmakeableFolderShowsThePathAsPassed) {
    const QString file = home.write("fichier.txt", "x");
    QFile::link(home.path() + "nowhere", home.path() + "dangling");
    for (const QString& path : {file + "/sous/", file + "/sous", home.path() + "dangling/"}) {
        SCOPED_TRACE(path.toStdString());
        boxes.clear();
        EXPECT_FALSE(CreateDir(path));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, "Echec de création du dossier \r\n\r\nDOSSIER=\"" + path + "\"");
        EXPECT_EQ(boxes[0].kind, mtCustom);
        EXPECT_EQ(boxes[0].buttons, TMsgDlgButtons{mbOK});
    }
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_FALSE(QFileInfo(home.path() + "nowhere").exists());
}

TEST_F(CreateDirTest, LevelsMadeBeforeTheFailingOneStay) {
    // A name longer than any file system takes fails only at the innermost level.
    const QString path = home.path() + "un/deux/" + QString(300, 'n') + "/";
    EXPECT_FALSE(CreateDir(path));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "Echec de création du dossier \r\n\r\nDOSSIER=\"" + path + "\"");
    // The levels made before the failing one stay in place.
    EXPECT_TRUE(QFileInfo(home.path() + "un/deux").isDir());
}

// The child runs as 65534, which may not search the temporary folder. CreateDir still returns
// true, shows no box and creates nothing. boxes is the child's own copy, filled by the hook inside
// the child.
TEST_F(CreateDirTest, FolderThatCannotBeLookedUpCountsAsFound) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to look as another user";
    // The temporary folder is closed to others: a user who may not search it cannot tell, and is not told.
    const QString path = home.path() + "cache/dessous/";
    const pid_t child = fork();
    if (child == 0) {
        const bool quiet = setgid(65534) == 0 && setuid(65534) == 0 && CreateDir(path) && boxes.isEmpty();
        _exit(quiet ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(QFileInfo::exists(home.path() + "cache"));
}

// An empty name gives only its own box, not the failure box with a path, and nothing is created.
TEST_F(CreateDirTest, EmptyPathShowsTheFirstBoxOnly) {
    const QStringList before = tree();
    EXPECT_FALSE(CreateDir(""));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, "QM17_DIR : CreateDir \r\nLe nom de dossier ne peut êre vide");
    EXPECT_EQ(boxes[0].kind, mtCustom);
    EXPECT_EQ(tree(), before);
}

} // namespace
