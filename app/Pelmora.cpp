// The program entry: style, main window, message loop.
#include "app/Unit1.h"
#include "platform/FontConfiguration.h"
#include "platform/Session.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv) {
    // Without a graphical session the toolkit would abort; the program says why in one line and touches
    // nothing.
    GraphicalSession session;
    if (!session.Available())
        return GraphicalSession::SayMissing();
    // Every argument is a file to move, with its exact bytes: the toolkit sees the program's path alone,
    // so that a file named like one of its options ("-style", "-platformpluginpath") is never taken as one.
    SetCommandLine(argc, argv);
    // The fonts are read while the toolkit connects to the display.
    PreloadFontConfiguration();
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication qtApplication(toolkitArgc, toolkitArgv);
    session.Opened();
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    // The toolkit's own windows (the folder picker) speak French like the rest.
    QTranslator toolkitFrench;
    if (toolkitFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitFrench);
    InitPelmoraResources();
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    TStyleManager::TrySetStyle(QStringLiteral("Metropolis UI Blue"), true);
    Application->CreateForm(Form1);
    Application->Run();
    LastRoot.clear();
    return 0;
}
