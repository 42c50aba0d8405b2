// The pictures and the visual style carried in the executable.
#include <cmath>
#include <gtest/gtest.h>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

// The resources sit in a static library, so the test pulls them in itself.
static const bool resourcesLoaded = [] {
    // Q_INIT_RESOURCE registers the library's compiled resources during static initialisation, so
    // every ":/" path below resolves before the first test opens it.
    Q_INIT_RESOURCE(pelmora);
    return true;
}();

namespace {

// One expected picture: its resource path, its side in pixels (every picture is square), and
// whether its top-left pixel must be fully transparent.
struct Picture {
    const char* path;
    int size;
    bool transparentCorner;
};

// Returns the whole style sheet as UTF-8 text, or an empty string when the resource cannot be
// opened; the tests treat an empty result as a failure.
QString styleSheet() {
    QFile file(":/METROPOLISUIBLUE");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Relative luminance of an sRGB colour, as the WCAG contrast formula takes it.
double luminance(QColor c) {
    // Linearises one 0–255 channel: 10 gives s ≈ 0.0392, under 0.03928, so 0.0392 / 12.92 ≈ 0.003;
    // 255 gives 1.0.
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The result runs from 1 to 21, and the argument order does not matter: white on black gives (1 +
// 0.05) / (0 + 0.05) = 21.
double contrast(QColor a, QColor b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList styleWarnings;

// Records every message whatever its type, so any warning raised while the sheet is parsed and
// applied fails the test.
void collectWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    styleWarnings << message;
}

} // namespace

TEST(Resources, PicturesHaveTheirSizeAndAtMostSixteenColours) {
    const Picture pictures[] = {
        {":/pictures/mainicon.png", 32, true},   {":/pictures/image1.png", 32, true},
        {":/pictures/trayicon.png", 32, true},   {":/pictures/cross16.png", 16, true},
        {":/pictures/diskette16.png", 16, true},
    };
    for (const Picture& p : pictures) {
        QImage image(p.path);
        ASSERT_FALSE(image.isNull()) << p.path;
        EXPECT_EQ(image.size(), QSize(p.size, p.size)) << p.path;
        // ARGB32 makes pixel() carry alpha the same way whatever format the file was loaded in.
        image = image.convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)) == 0, p.transparentCorner) << p.path;
        // Distinct ARGB values among the non-transparent pixels are counted; the set merges
        // repeats, and fully transparent pixels never count.
        if (p.size == 32) {
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) != 0)
                        colours.insert(image.pixel(x, y));
            EXPECT_LE(colours.size(), 16) << p.path;
        }
    }
}

TEST(Resources, StyleSheetIsCarriedAndNamesOnlyCarriedPictures) {
    const QString qss = styleSheet();
    ASSERT_FALSE(qss.isEmpty());
    // The capture is everything between "url(" and the first ")", so a quoted target would keep
    // its quotes and fail the ":/" check.
    const QRegularExpression url(R"(url\(([^)]*)\))");
    int references = 0;
    // Each match bumps references; none at all fails the final check.
    for (auto match = url.globalMatch(qss); match.hasNext(); ++references) {
        const QString target = match.next().captured(1);
        EXPECT_TRUE(target.startsWith(":/")) << target.toStdString();
        EXPECT_TRUE(QFile::exists(target)) << target.toStdString();
    }
    EXPECT_GT(references, 0);
}

// The hint labels sit in a group box on a tab page; under the style their yellow must stay and
// the ground behind them must be dark enough to read it.
TEST(Resources, YellowLabelsStayReadableUnderTheStyle) {
    QTabWidget tabs;
    tabs.setObjectName("PageControl1");
    auto* page = new QWidget;
    page->setObjectName("TabSheet1");
    tabs.addTab(page, "Saisie");
    auto* group = new QGroupBox("DOSSIER", page);
    group->setObjectName("GroupBox1");
    auto* label = new QLabel("Si ce dossier n'existe pas, il sera créé", group);
    label->setObjectName("Label3");
    // A 24-pixel bold font gives solid strokes, so some pixels are drawn in exactly the label
    // colour rather than only anti-aliased blends, which the count at the end needs.
    QFont big = label->font();
    big.setPixelSize(24);
    big.setBold(true);
    label->setFont(big);
    (new QVBoxLayout(group))->addWidget(label);
    (new QVBoxLayout(page))->addWidget(group);
    tabs.resize(520, 200);

    styleWarnings.clear();
    // The handler covers setStyleSheet, show and grab, where the sheet is parsed and applied; the
    // previous handler is back before any expectation runs.
    QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    tabs.setStyleSheet(styleSheet());
    tabs.show();
    // RGB32 drops alpha, so a pixel can equal the opaque yellow.
    const QImage shot = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(styleWarnings.isEmpty()) << styleWarnings.join('\n').toStdString();

    const QColor yellow(255, 255, 128);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), yellow);

    // The label's rectangle is mapped into the tab widget's coordinates, which the grabbed image
    // uses; its top-left pixel is taken as the ground behind the text.
    const QRect area(label->mapTo(&tabs, QPoint(0, 0)), label->size());
    const QColor ground = shot.pixelColor(area.topLeft());
    // The yellow's luminance is about 0.943 (channel(128) ≈ 0.216), so a ratio of 7 needs a ground
    // luminance of at most (0.993 / 7) − 0.05 ≈ 0.092.
    EXPECT_GE(contrast(yellow, ground), 7.0) << ground.name().toStdString();

    int yellowPixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(x, y) == yellow)
                ++yellowPixels;
    // At least one exact yellow pixel shows the text is really painted in that colour.
    EXPECT_GT(yellowPixels, 0);
}
