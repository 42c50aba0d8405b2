/*
 * Builds and removes the main window around each test. SetUp makes an app folder and a Desktop
 * folder inside the temporary home, resets and initialises Application, and installs hooks that
 * record every message box, shell open and balloon into the fixture's vectors. Each box's result
 * is taken from the answers queue. start must come after SetUp: it sets the command line, lets
 * CreateForm fill Form1, and can show the window. TearDown deletes the form, removes the hooks and
 * resets Application and the screen.
 */
#include "tests/support/WindowFixture.h"

#include "platform/FileSystem.h"
#include "platform/FolderDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

void WindowTest::SetUp() {
    appDir = home.path() + QStringLiteral("app/");
    QDir().mkpath(appDir);
    QDir().mkpath(home.path() + QStringLiteral("Desktop"));
    exePath = appDir + QStringLiteral("Pelmora");
    Application->ResetForTesting();
    Application->Initialize();
    LastRoot.clear();
    // Answers are taken in order, then mrOk: after answer({mrYes}), the first box gets mrYes and
    // the second gets mrOk.
    SetMessageBoxHookForTesting([this](const MessageBoxRequest& r) {
        boxes.push_back(r);
        if (answers.empty())
            return mrOk;
        const TModalResult a = answers.front();
        answers.pop_front();
        return a;
    });
    SetShellOpenHookForTesting([this](const String&, const String& file) { opened.push_back(file); });
    SetBalloonHookForTesting([this](const BalloonRequest& b) { balloons.push_back(b); });
}

void WindowTest::TearDown() {
    delete form;
    form = nullptr;
    // Form1 is the global CreateForm filled, so it is cleared together with the deleted form.
    Form1 = nullptr;
    // A request to end leaves the thread's loops ending at once, every later dialog's included, until a main
    // loop has run: one that ends at once clears it for the next test.
    if (Application->Terminated()) {
        // The timer posts an exit, so exec returns after running one loop.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    Application->ResetForTesting();
    SetMessageBoxHookForTesting({});
    SetShellOpenHookForTesting({});
    SetBalloonHookForTesting({});
    Screen->SetWorkAreaForTesting(0, 0);
}

TForm1* WindowTest::start(const QStringList& params, bool show) {
    SetCommandLineForTesting(exePath, params);
    Application->CreateForm(Form1);
    form = Form1;
    if (show) {
        form->Show();
        form->activateWindow();
        (void)QTest::qWaitForWindowActive(form, 2000);
        // Two passes let events posted during the first pass run in the second.
        settle();
    }
    return form;
}

QStringList WindowTest::boxTexts() const {
    QStringList texts;
    for (const auto& b : boxes)
        texts << b.text;
    return texts;
}

QString WindowTest::writeAppFile(const QString& name, const QByteArray& bytes) const {
    QFile f(appDir + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return appDir + name;
}

void WindowTest::settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void WindowTest::pick(const std::function<void(TFolderDialog*)>& use) {
    whileModalOpen<TFolderDialog>(
        [&] { QTest::keyClick(form->JvDirectoryEdit1->Edit(), Qt::Key_Down, Qt::AltModifier); }, use,
        QDialog::Rejected);
}

QString WindowTest::placeOnEmptyFolder() {
    const QString folder = home.path() + QStringLiteral("lieux");
    // EXPECT rather than ASSERT, so the folder is still put in the field and returned.
    EXPECT_TRUE(ForceDirectories(folder));
    form->JvDirectoryEdit1->SetText(folder);
    return folder;
}
