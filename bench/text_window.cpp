// The start-up benchmark's second baseline: a bare Qt 6 program that shows one window with one line of
// text in the main window's fonts, so that it pays the toolkit's text machinery (the system's font
// configuration, the font list, a font's match and fallbacks, glyphs) as Pelmora does.
#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Création de dossier"));
    window.setWindowTitle(QStringLiteral("Text window"));
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    window.setFont(font);
    // The main window's client size, so both programs map a window of the same area.
    window.resize(371, 394);
    window.show();
    return app.exec();
}
