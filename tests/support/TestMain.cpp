// Every test executable runs inside one application object on the offscreen platform, with a runtime folder
// of its own.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // Without XDG_RUNTIME_DIR (as `su -` gives) the toolkit makes $TMPDIR/runtime-USER, which stays; with it,
    // the tests would work in the user's session. Made first, this folder goes after the application object.
    QTemporaryDir runtime(QDir::tempPath() + "/pelmora-test-runtime-XXXXXX");
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
