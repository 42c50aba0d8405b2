// The start-up benchmark's baseline: a bare Qt 6 program that shows one empty window and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    // The main window's client size, so both programs map a window of the same area.
    window.resize(371, 394);
    window.show();
    return app.exec();
}
