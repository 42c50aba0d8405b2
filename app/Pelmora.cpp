// The program entry: style, main window, message loop.
#include "app/Unit1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    InitPelmoraResources();
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    TStyleManager::TrySetStyle(QStringLiteral("Metropolis UI Blue"), true);
    Application->CreateForm(Form1);
    Application->Run();
    LastRoot.clear();
    return 0;
}
