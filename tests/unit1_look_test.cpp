// The window as the user meets it under its style: fonts, the name box's list, keys, menus and sizes.
#include "platform/FileSystem.h"
#include "platform/FolderDialog.h"
#include "tests/support/WindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Rectangles read as x, y, width, height in failure messages.
void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// Name of the application file that holds the name box's entries, one per CRLF-ended line as these
// tests write it.
const QString Names = QStringLiteral("DOSSIERS.TXT");

// What a widget's font resolves to on screen; the defaulted == compares family, pixel size and
// boldness together, so one EXPECT_EQ covers all three.
struct FontSeen {
    QString family;
    int pixelSize;
    bool bold;
    bool operator==(const FontSeen&) const = default;
};

// Lets gtest print a FontSeen in failure messages, for example "Tahoma 11px", with " bold"
// appended when bold is set.
std::ostream& operator<<(std::ostream& out, const FontSeen& f) {
    return out << f.family.toStdString() << " " << f.pixelSize << "px" << (f.bold ? " bold" : "");
}

// The face the screen really draws, not the one asked for.
FontSeen seen(const QWidget* w) {
    // QFontInfo reports the face actually matched, so a family that is not installed shows up here
    // under the substituted name.
    const QFontInfo info(w->font());
    // Any weight at or above QFont::Bold counts as bold, so a heavier face still matches while a
    // demibold one does not.
    return {info.family(), info.pixelSize(), info.weight() >= QFont::Bold};
}

} // namespace

// Fixture over WindowTest that applies the named style before each test and clears the
// application-wide style sheet afterwards, so one test's look cannot carry into the next.
class LookTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Every check below depends on this style, so the test stops here if it cannot be applied.
        ASSERT_TRUE(TStyleManager::TrySetStyle(QStringLiteral("Metropolis UI Blue"), false));
    }
    void TearDown() override {
        WindowTest::TearDown();
        // The style sheet belongs to the application, which outlives each test, so it is reset
        // here.
        qApp->setStyleSheet(QString());
    }
    // Starts the window as if one file had been dropped on it, under the fixture's home folder.
    void startWithFile() { start({home.path() + QStringLiteral("in/doc.txt")}); }
    // The popup view of the name combo box; it is visible only while its list is open.
    QAbstractItemView* nameList() const { return form->EDIT_DOSSIER->view(); }
};

// ---- Fonts ----

// Regular text in Tahoma; bold text in Liberation Sans Bold, which Wine's bold Tahoma cannot match evenly.
TEST_F(LookTest, EveryControlShowsElevenPixelsBoldOnlyWhereTheLayoutSays) {
    startWithFile();
    // The gauge is shown for this check so its font is resolved along with the rest.
    form->Gauge1->SetVisible(true);
    const FontSeen regular{QStringLiteral("Tahoma"), 11, false};
    const FontSeen bold{QStringLiteral("Liberation Sans"), 11, true};
    // Each entry pairs a control with the face it must show; the two menus are checked through
    // their QMenu.
    const std::vector<std::pair<QWidget*, FontSeen>> expected = {
        {form, regular},
        {form->PageControl1->tabBar(), regular},
        {form->GroupBox1, bold},
        {form->Label3, regular},
        {form->Label2, regular},
        {form->EDIT_DOSSIER, bold},
        {form->EDIT_DOSSIER->lineEdit(), bold},
        {form->EDIT_DOSSIER->view(), bold},
        {form->GroupBox2, bold},
        {form->JvDirectoryEdit1->Edit(), regular},
        {form->chk_SAME, regular},
        {form->GroupBox3, bold},
        {form->Panel3, bold},
        {form->chk_OPEN, regular},
        {form->chk_PREFIX, regular},
        {form->Panel4, bold},
        {form->Gauge1, bold},
        {form->chk_Confirm, regular},
        {form->JvCheckListBox1, regular},
        {form->Label1, regular},
        {form->Label4, regular},
        {form->btnCancel, regular},
        {form->btnOK, regular},
        {form->PopupMenu->Menu(), regular},
        {form->PopupEditDossier->Menu(), regular},
    };
    // Each mismatch is reported with the control's object name, so one run lists every wrong
    // control instead of stopping at the first.
    for (const auto& [widget, font] : expected)
        EXPECT_EQ(seen(widget), font) << widget->objectName().toStdString();
}

// ---- The name box's list ----

TEST_F(LookTest, OpeningPickingAndClosingTheNameListRunsNothing) {
    // Two names out of alphabetical order, so any sort or rewrite of the file while the list is
    // used would be caught by the byte comparison below.
    const QByteArray file = "ZETA\r\nALPHA\r\n";
    writeAppFile(Names, file);
    startWithFile();
    form->EDIT_DOSSIER->setFocus();
    // Typed text gives the box a name not yet recorded while the list is opened and closed.
    QTest::keyClicks(form->EDIT_DOSSIER->lineEdit(), QStringLiteral("mi"));
    settle();

    // Alt+Down opens the list, Escape closes it.
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    settle();
    // The later steps need the list open, so the test stops if Alt+Down did not open it.
    ASSERT_TRUE(nameList()->isVisible());
    QTest::keyClick(nameList(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(nameList()->isVisible());

    // A click on the arrow opens it; an entry picked with the keys closes it.
    QTest::mouseClick(form->EDIT_DOSSIER, Qt::LeftButton, {},
                      QPoint(form->EDIT_DOSSIER->width() - 6, form->EDIT_DOSSIER->height() / 2));
    settle();
    ASSERT_TRUE(nameList()->isVisible());
    // Down moves to the next entry and Return picks it, which must close the list.
    QTest::keyClick(nameList(), Qt::Key_Down);
    QTest::keyClick(nameList(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(nameList()->isVisible());

    // Focus must come back to the combo box, and the file, the balloons and the item order must be
    // as before: opening, picking and closing record nothing.
    EXPECT_EQ(QApplication::focusWidget(), form->EDIT_DOSSIER);
    EXPECT_EQ(readAppFile(Names), file);
    EXPECT_TRUE(balloons.empty());
    EXPECT_EQ(form->EDIT_DOSSIER->Items().ToStringList(), (QStringList{"ZETA", "ALPHA"}));

    // Leaving the box for another control still records the name.
    form->chk_SAME->setFocus();
    settle();
    // Only when focus moves away is the typed name recorded, shown as exactly one balloon.
    EXPECT_EQ(balloons.size(), 1u);
}

namespace {

// The first and last pixel rows of rect in which something is drawn over the ground colour at its right end.
std::pair<int, int> inkRows(const QImage& image, const QRect& rect) {
    // Both stay -1 when no row of rect has ink.
    int first = -1, last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // The ground colour is read per row one pixel left of the rectangle's right edge, a column
        // a short text leaves clear.
        const QColor ground = image.pixelColor(rect.right() - 1, y);
        for (int x = rect.left(); x < rect.right() - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as ink when its summed RGB distance from the ground exceeds 120;
            // against white, grey 200 gives 165 and counts, grey 230 gives 75 and does not.
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) >
                120) {
                if (first < 0)
                    first = y;
                last = y;
                // One inked pixel marks the row, so the scan moves on to the next row.
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

TEST_F(LookTest, TheNameListShowsAccentedCapitalsWhole) {
    // A single name, written as UTF-8 bytes with a CRLF ending, so the list has exactly one row.
    writeAppFile(Names, "\xc3\x89T\xc3\x89\r\n");
    startWithFile();
    form->EDIT_DOSSIER->setFocus();
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_Down, Qt::AltModifier);
    settle();
    ASSERT_TRUE(nameList()->isVisible());
    // The first and only row's rectangle in viewport coordinates, the same ones as the grabbed
    // viewport image.
    const QRect row = nameList()->visualRect(nameList()->model()->index(0, 0));
    // Ink rows inside that row, measured against the list's own background.
    const auto [top, bottom] = inkRows(nameList()->viewport()->grab().toImage(), row);

    // The same text drawn alone, with room around it.
    QImage alone(200, 60, QImage::Format_RGB32);
    // White text on black puts glyph pixels far past the 120 threshold of inkRows.
    alone.fill(Qt::black);
    {
        QPainter painter(&alone);
        // The list's own font, so the two ink heights can be compared directly.
        painter.setFont(nameList()->font());
        painter.setPen(Qt::white);
        painter.drawText(QRect(10, 0, 180, 60), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ÉTÉ"));
    }
    // Scanned over the whole image, so the ground is read at x = 198 where nothing is drawn.
    const auto [aloneTop, aloneBottom] = inkRows(alone, alone.rect());
    ASSERT_GE(aloneTop, 0);
    // Equal ink heights mean the list row clips neither the top of the accents nor the bottom of
    // the letters.
    EXPECT_EQ(bottom - top, aloneBottom - aloneTop) << "row " << row.top() << ".." << row.bottom();
    // A pixel row of room above the accent and below the letters.
    EXPECT_GT(top, row.top());
    EXPECT_LT(bottom, row.bottom());
    // Closes the list so it is not left open into teardown.
    QTest::keyClick(nameList(), Qt::Key_Escape);
}

// ---- Boxes ----

namespace {

// Shows a real box (no test hook) and hands it to `look` while it is open.
void showBox(const MessageBoxRequest& request, const std::function<void(QMessageBox*)>& look) {
    // An empty hook makes ExecMessageBox show a real QMessageBox, which whileModalOpen finds and
    // passes to look while it is modal.
    SetMessageBoxHookForTesting({});
    whileModalOpen<QMessageBox>([&] { ExecMessageBox(request); }, look, mrOk);
}

// A custom-kind box with the given text, a fixed caption and a single OK button; tests change the
// kind where they need an icon.
MessageBoxRequest plainBox(const QString& text) {
    MessageBoxRequest r;
    r.kind = mtCustom;
    r.caption = QStringLiteral("Pelmora");
    r.text = text;
    r.buttons = {mbOK};
    return r;
}

} // namespace

TEST_F(LookTest, ABoxStandsInTheMiddleOfTheScreenWithTheWindowShownOrNot) {
    // Centring is measured against the primary screen's full geometry, not its available area.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    MessageBoxRequest warning =
        plainBox(QStringLiteral("ATTENTION le dossier demandé n'existe pas !\r\n\r\n/x"));
    warning.kind = mtWarning;
    // The same two boxes are checked before the window exists and after it starts, so their place
    // must not follow the window.
    for (bool windowShown : {false, true}) {
        if (windowShown)
            startWithFile();
        for (const MessageBoxRequest& r : {warning, plainBox(QStringLiteral("RIEN A COPIER"))})
            showBox(r, [&](QMessageBox* box) {
                const QRect outer = box->frameGeometry();
                // Centred means left equals half the spare width: a 1920-wide screen and a
                // 400-wide frame give 760, with one pixel allowed either way for odd remainders.
                EXPECT_LE(std::abs(outer.left() - (screen.width() - outer.width()) / 2), 1)
                    << "window shown " << windowShown;
                EXPECT_LE(std::abs(outer.top() - (screen.height() - outer.height()) / 2), 1)
                    << "window shown " << windowShown;
            });
    }
}

TEST_F(LookTest, ABoxWithoutIconKeepsEvenMarginsBothSides) {
    showBox(plainBox(QStringLiteral("Vous devez déposer un ou plusieurs fichiers sur l'icône du programme")),
            [](QMessageBox* box) {
                // qt_msgbox_label is the object name QMessageBox gives its text label.
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                const QImage image = box->grab().toImage();
                // Only the band of rows the text label covers is scanned, across the box's whole
                // width.
                const QRect textRow(0, label->y(), image.width(), label->height());
                int first = -1, last = -1;
                // A column counts as inked when any pixel differs from the first pixel of its row,
                // so first is the leftmost and last the rightmost column with text.
                for (int x = 0; x < image.width(); ++x)
                    for (int y = textRow.top(); y <= textRow.bottom(); ++y)
                        if (image.pixelColor(x, y) != image.pixelColor(0, y)) {
                            if (first < 0)
                                first = x;
                            last = x;
                            break;
                        }
                ASSERT_GE(first, 0);
                // Left and right margins must match within 2 pixels: in a 400-wide image, first 20
                // and last 379 give 20 and 400 - 1 - 379 = 20.
                EXPECT_LE(std::abs(first - (image.width() - 1 - last)), 2);
            });
}

// ---- The tray balloon ----

TEST_F(LookTest, TheBalloonShowsOnlyAtAShownTrayIcon) {
    startWithFile();
    // AddItem needs a name to record; its title is checked below.
    form->EDIT_DOSSIER->SetText(QStringLiteral("DEVIS"));
    form->TrayIcon1->setVisible(false);
    form->AddItem->Execute();
    // With the tray icon hidden, adding records no balloon.
    EXPECT_TRUE(balloons.empty());
    form->TrayIcon1->setVisible(true);
    // The same action with the icon shown yields exactly one balloon titled with the name.
    form->AddItem->Execute();
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons.front().title, QStringLiteral("DEVIS"));
}

// ---- Size ----

TEST_F(LookTest, TheWindowCanBeMadeSmallerThanItsControls) {
    startWithFile();
    // No minimum size is set, so the window may shrink below what its controls need.
    EXPECT_EQ(form->minimumSize(), QSize(0, 0));
    form->resize(120, 90);
    settle();
    // The requested size is kept exactly rather than raised to fit the controls.
    EXPECT_EQ(form->size(), QSize(120, 90));
    // The controls keep their sizes and are cut off.
    EXPECT_EQ(form->btnOK->size(), QSize(149, 50));
}

// ---- Geometry ----

namespace {

// Where the layout puts a control in its container's client rectangle c: against a side, or filling the
// rest, with 3 pixels each side when it has margins.
QRect atTop(const QRect& c, int from, int height, int m = 0) {
    // Full width less both margins, placed from pixels below the top: c = (0,0,365,300), from 0,
    // height 113, m 3 gives (3,3,359,113).
    return {c.x() + m, c.y() + from + m, c.width() - 2 * m, height};
}
QRect atBottom(const QRect& c, int from, int height, int m = 0) {
    // Counted up from the bottom: with c 300 high, from 0, height 58 and m 0, the top is 300 - 58
    // = 242.
    return {c.x() + m, c.y() + c.height() - from - m - height, c.width() - 2 * m, height};
}
QRect atLeft(const QRect& c, int from, int width, int m = 0) {
    // Full height less both margins, placed from pixels right of the left edge.
    return {c.x() + from + m, c.y() + m, width, c.height() - 2 * m};
}
QRect atRight(const QRect& c, int from, int width, int m = 0) {
    // Counted in from the right: with c 365 wide, from 0, width 151 and m 3, x is 365 - 3 - 151 =
    // 211.
    return {c.x() + c.width() - from - m - width, c.y() + m, width, c.height() - 2 * m};
}
QRect filling(const QRect& c, const QMargins& taken, int m = 0) {
    // Removes the room sibling controls take on each side, then the margin; taking 58 off the
    // bottom of a 371x394 client leaves 371x336.
    return c.marginsRemoved(taken).marginsRemoved(QMargins(m, m, m, m));
}

// A control and a function giving its expected rectangle from its own parent's client rectangle,
// evaluated only after the control's page is in front.
struct Placed {
    QWidget* control;
    std::function<QRect(const QRect& client)> expected;
};

// The client rectangle a container aligns its controls in.
QRect clientOf(const QWidget* control) {
    // contentsRect already leaves out the parent's frame and contents margins, so the helpers
    // above start from the inner area.
    return control->parentWidget()->contentsRect();
}

} // namespace

TEST_F(LookTest, EveryControlStandsWhereTheLayoutTablePutsIt) {
    startWithFile();
    form->Gauge1->SetVisible(true);
    settle();
    // The table's numbers hold only at this starting size, so the test stops if the window opens
    // at another.
    ASSERT_EQ(form->size(), QSize(371, 394));
    // The margin of controls that have one, the same 3 added twice to sibling offsets below.
    const int m = 3;
    const std::vector<Placed> table = {
        {form->PageControl1,
         [](const QRect& c) {
             // The page control fills the window above the 58-pixel button panel.
             return filling(c, {0, 0, 0, 58});
         }},
        {form->GroupBox1, [m](const QRect& c) { return atTop(c, 0, 113, m); }},
        {form->Image1, [](const QRect&) { return QRect(11, 26, 32, 32); }},
        {form->EDIT_DOSSIER, [](const QRect&) { return QRect(49, 32, 219, 21); }},
        {form->GroupBox2, [](const QRect& c) { return atTop(c, 113 + 2 * 3, 42); }},
        {form->JvDirectoryEdit1,
         [m](const QRect& c) {
             // Fills what is left after chk_SAME's 85 pixels and both its margins, 91 in all, with
             // its own 3-pixel margin.
             return filling(c, {0, 0, 85 + 2 * 3, 0}, m);
         }},
        {form->chk_SAME, [m](const QRect& c) { return atRight(c, 0, 85, m); }},
        {form->GroupBox3, [](const QRect& c) { return atBottom(c, 0, 75); }},
        {form->Panel3, [m](const QRect& c) { return atLeft(c, 0, 183, m); }},
        {form->chk_PREFIX, [](const QRect& c) { return atTop(c, 0, 17); }},
        {form->chk_OPEN, [](const QRect& c) { return atTop(c, 17, 17); }},
        {form->Panel4,
         [m](const QRect& c) {
             // Fills what is left right of Panel3's 183 pixels and both its margins.
             return filling(c, {183 + 2 * 3, 0, 0, 0}, m);
         }},
        {form->Gauge1, [](const QRect& c) { return atBottom(c, 0, 14); }},
        {form->chk_Confirm, [](const QRect& c) { return atTop(c, 0, 17); }},
        {form->JvCheckListBox1,
         [](const QRect& c) {
             // Fills the page above Panel2's 44 pixels and both its margins.
             return filling(c, {0, 0, 0, 44 + 2 * 3});
         }},
        {form->Panel2, [m](const QRect& c) { return atBottom(c, 0, 44, m); }},
        {form->Label1, [](const QRect& c) { return atTop(c, 0, 17); }},
        {form->Label4, [](const QRect& c) { return atTop(c, 17, 17); }},
        {form->Panel1, [](const QRect& c) { return atBottom(c, 0, 58); }},
        {form->btnCancel, [m](const QRect& c) { return atRight(c, 0, 151, m); }},
        {form->btnOK, [m](const QRect& c) { return atLeft(c, 0, 149, m); }},
    };
    // Each control is compared in its parent's coordinates, so a wrong container margin shows up
    // on the child.
    for (const Placed& p : table) {
        // A page is laid out once it is in front.
        form->PageControl1->setCurrentWidget(form->TabSheet2->isAncestorOf(p.control) ? form->TabSheet2
                                                                                      : form->TabSheet1);
        settle();
        EXPECT_EQ(p.control->geometry(), p.expected(clientOf(p.control)))
            << p.control->objectName().toStdString();
    }
    // Goes back to the first page before the checks that read its layout.
    form->PageControl1->SetTabIndex(0);

    // Sizes the table gives outright, and the rows the two option panels share.
    EXPECT_EQ(form->Panel1->height(), 58);
    EXPECT_EQ(form->btnCancel->size(), QSize(151, 50));
    EXPECT_EQ(form->btnOK->size(), QSize(149, 50));
    EXPECT_EQ(form->Label3->pos(), QPoint(55, 59));
    EXPECT_EQ(form->Label2->pos(), QPoint(55, 78));
    // The confirm box on the second page and the prefix box on the first share a row once mapped
    // into the window.
    EXPECT_EQ(form->chk_Confirm->mapTo(form, QPoint()).y(), form->chk_PREFIX->mapTo(form, QPoint()).y());
    // GroupBox3 sits flush with the bottom of its page, as atBottom with no margin gives.
    EXPECT_EQ(form->GroupBox3->geometry().bottom(), form->TabSheet1->rect().bottom());

    // Each check box shows its whole caption in the width it is given.
    for (TCheckBox* box : {form->chk_SAME, form->chk_OPEN, form->chk_PREFIX, form->chk_Confirm})
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();

    // The place field's button is no taller than the field, and the field shows a whole line of text.
    QLineEdit* field = form->JvDirectoryEdit1->Edit();
    // The picker button must fit within the field's height.
    EXPECT_LE(form->JvDirectoryEdit1->Button()->height(), field->height());
    // At least one font line plus two pixels.
    EXPECT_GE(field->height(), QFontMetrics(field->font()).height() + 2);
}

TEST_F(LookTest, EachGroupCaptionFitsAboveItsControls) {
    // The longest caption: four digits of files.
    QStringList files;
    // 3000 paths make the file count in the caption four digits long.
    for (int i = 0; i < 3000; ++i)
        files << home.path() + QStringLiteral("in/f%1").arg(i);
    start(files);
    ASSERT_EQ(form->GroupBox1->Caption(),
              QStringLiteral("DOSSIER: Entrez le nom du DOSSIER où ranger ces 3000 fichiers"));
    for (TGroupBox* box : {form->GroupBox1, form->GroupBox2, form->GroupBox3}) {
        // Builds a group box style option by hand so the style reports where it would draw the
        // title.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        // Frame and label are both set so the style lays the label out as part of a framed box.
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        const QFontMetrics metrics(box->font());
        // The title rectangle must be wide enough for the text, stay inside the box, be tall
        // enough for a line and end above the area the controls use.
        EXPECT_GE(label.width(), metrics.horizontalAdvance(box->title())) << box->objectName().toStdString();
        EXPECT_LE(label.right(), box->rect().right()) << box->objectName().toStdString();
        EXPECT_GE(label.height(), metrics.height()) << box->objectName().toStdString();
        EXPECT_LE(label.bottom(), box->contentsRect().top()) << box->objectName().toStdString();
    }
}

TEST_F(LookTest, ASmallWindowCutsItsControlsOffAndKeepsTheirPlaces) {
    startWithFile();
    // Smaller than the 371x394 starting size in both directions.
    form->resize(200, 150);
    settle();
    ASSERT_EQ(form->size(), QSize(200, 150));
    // The group boxes keep their heights, in their order, and none covers another.
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(3, 3, form->TabSheet1->width() - 6, 113));
    // GroupBox2 keeps its start at 113 + 2 * 3 = 119 and spans the page with no margin.
    EXPECT_EQ(form->GroupBox2->geometry(), QRect(0, 119, form->TabSheet1->width(), 42));
    EXPECT_EQ(form->GroupBox3->height(), 75);
    // Only a lower bound: GroupBox3 may be pushed past the page's end, but never over GroupBox2.
    EXPECT_GE(form->GroupBox3->y(), form->GroupBox2->geometry().bottom() + 1);
    // The buttons keep their sizes at the two ends of their panel.
    const QRect c = form->Panel1->contentsRect();
    // Panel1 stays 58 high at the window's bottom, starting at 150 - 58 = 92.
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 150 - 58, 200, 58));
    EXPECT_EQ(form->btnOK->geometry(), QRect(c.left() + 3, c.top() + 3, 149, 50));
    // QRect::right is inclusive, hence the + 1: if the contents run 0..199, the left edge is 199 -
    // 3 - 151 + 1 = 46.
    EXPECT_EQ(form->btnCancel->geometry(), QRect(c.right() - 3 - 151 + 1, c.top() + 3, 151, 50));
    // Controls beside each other never cross: what does not fit is cut off.
    EXPECT_LE(form->JvDirectoryEdit1->geometry().right(), form->chk_SAME->x() - 1);
    // The check box keeps its full 85 pixels; the field beside it is the one cut.
    EXPECT_EQ(form->chk_SAME->width(), 85);
    EXPECT_GE(form->Panel4->x(), form->Panel3->geometry().right() + 1);
}

// ---- Keys ----

TEST_F(LookTest, KeypadEnterIsEnterAndEscapePressesNothing) {
    // OnClick is replaced so presses are counted without the buttons' own actions running; the
    // counters are reset for each case.
    int okPresses = 0, cancelPresses = 0;
    startWithFile();
    form->btnOK->OnClick = [&](TObject*) { ++okPresses; };
    form->btnCancel->OnClick = [&](TObject*) { ++cancelPresses; };
    struct Case {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ok, cancel;
    };
    // Keypad Enter must act like Return: from the name box or a check box it presses the default
    // OK, with Cancel focused it presses Cancel; Escape presses neither.
    for (const Case& c : {Case{form->EDIT_DOSSIER, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                          Case{form->chk_OPEN, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
                          Case{form->chk_OPEN, Qt::Key_Return, Qt::NoModifier, 1, 0},
                          Case{form->btnCancel, Qt::Key_Return, Qt::NoModifier, 0, 1},
                          Case{form->btnCancel, Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
                          Case{form->EDIT_DOSSIER, Qt::Key_Escape, Qt::NoModifier, 0, 0},
                          Case{form->btnCancel, Qt::Key_Escape, Qt::NoModifier, 0, 0}}) {
        okPresses = cancelPresses = 0;
        c.focus->setFocus();
        settle();
        // The key goes to whichever widget really took focus, which may be a child such as the
        // combo box's line edit.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        settle();
        EXPECT_EQ(okPresses, c.ok) << c.focus->objectName().toStdString() << " key " << c.key;
        EXPECT_EQ(cancelPresses, c.cancel) << c.focus->objectName().toStdString() << " key " << c.key;
        // The window must still be shown after each case, so no key closed it.
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(LookTest, TheDefaultButtonAndTheFocusedTabBarCanBeSeen) {
    startWithFile();
    EXPECT_TRUE(form->btnOK->isDefault());
    EXPECT_FALSE(form->btnCancel->isDefault());
    QTabBar* tabs = form->PageControl1->tabBar();
    // Grabbed before focus, then compared with a grab after a tab-reason focus change; a
    // difference shows focus is drawn.
    const QImage unfocused = tabs->grab().toImage();
    tabs->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(tabs->hasFocus());
    EXPECT_NE(tabs->grab().toImage(), unfocused);
}

TEST_F(LookTest, ARightClickOpensTheControlsOwnMenuOrTheWindows) {
    startWithFile();
    // Each control paired with the menu a right click on it must open.
    const std::vector<std::pair<QWidget*, TPopupMenu*>> cases = {
        {form->EDIT_DOSSIER->lineEdit(), form->PopupEditDossier},
        {form->JvDirectoryEdit1->Edit(), form->PopupRACINE},
        {form->chk_SAME, form->PopupMenu},
        {form->GroupBox1, form->PopupMenu},
        {form->btnOK, form->PopupMenu},
        {form->PageControl1->tabBar(), form->PopupMenu},
        {form->JvCheckListBox1->viewport(), form->PopupDerniers},
    };
    for (const auto& [widget, menu] : cases) {
        // The recent list lives on the second page and must be in front to receive the event; the
        // other controls are checked with the first page in front.
        form->PageControl1->SetTabIndex(widget == form->JvCheckListBox1->viewport() ? 1 : 0);
        settle();
        const QPoint at(5, 5);
        // A mouse-reason context menu event at 5,5 with the matching global position, as a right
        // click would send.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        settle();
        EXPECT_EQ(QApplication::activePopupWidget(), menu->Menu()) << widget->objectName().toStdString();
        // Whatever popup opened, right or wrong, is closed so it cannot take the next case's
        // event.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
}

TEST_F(LookTest, CtrlWSavesFromThePlaceFieldAndTheList) {
    startWithFile();
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->JvDirectoryEdit1->Edit(), form->JvCheckListBox1}) {
        // Deleting the INI file first means finding it afterwards proves the shortcut saved.
        QFile::remove(appDir + QStringLiteral("Pelmora.INI"));
        form->PageControl1->SetTabIndex(w == form->JvCheckListBox1 ? 1 : 0);
        w->setFocus();
        settle();
        // The shortcut only counts if the intended control really holds focus.
        ASSERT_EQ(QApplication::focusWidget(), w);
        // The file is checked with no settle in between, so the save must happen while the key is
        // handled.
        QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("Pelmora.INI"))) << w->objectName().toStdString();
        EXPECT_TRUE(form->isVisible());
    }
}

// ---- The folder picker ----

using PickerTest = LookTest;

TEST_F(PickerTest, ItSpeaksFrenchAndOpensOnTheFieldsFolderOrTheRoot) {
    startWithFile();
    const QString base = home.path() + QStringLiteral("lieux");
    // Only the accented folder is made, so the third field value names a folder that does not
    // exist.
    ASSERT_TRUE(ForceDirectories(base + QStringLiteral("/été")));
    for (const QString& field :
         {base + QStringLiteral("/été"), QString(), base + QStringLiteral("/absent")}) {
        // The picker must open on the field's folder when it exists, and on the root otherwise,
        // including when the field is empty.
        form->JvDirectoryEdit1->SetText(field);
        pick([&](TFolderDialog* picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Rechercher un dossier"));
            // Texts of all labels then all buttons, in findChildren order, must match the list
            // exactly; any extra label or button fails.
            QStringList texts;
            for (auto* label : picker->findChildren<QLabel*>())
                texts << label->text();
            for (auto* b : picker->findChildren<QPushButton*>())
                texts << b->text();
            EXPECT_EQ(texts, (QStringList{"Choisissez un dosier cible", "Créer un nouveau dossier", "OK",
                                          "Annuler"}));
            EXPECT_TRUE(picker->isSizeGripEnabled());
            EXPECT_EQ(picker->SelectedFolder(),
                      field.endsWith(QStringLiteral("été")) ? field : QStringLiteral("/"));
        });
    }
}

TEST_F(PickerTest, EveryRowOfTheOpenedTreeIsAsTallAsTheOthers) {
    startWithFile();
    const QString deep = home.path() + QStringLiteral("lieux/un/deux/trois");
    ASSERT_TRUE(ForceDirectories(deep));
    // Siblings at several levels put rows above, between and below the opened branch.
    for (const char* sibling : {"lieux/avant", "lieux/un/apres", "lieux/zut"})
        ASSERT_TRUE(ForceDirectories(home.path() + QLatin1String(sibling)));
    form->JvDirectoryEdit1->SetText(deep);
    pick([&](TFolderDialog* picker) {
        QTreeWidget* tree = picker->Tree();
        QMap<int, QStringList> rowsByHeight;
        // Visits every item; only rows with a valid rectangle overlapping the viewport are
        // counted, so hidden or scrolled-out items are left out.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect row = tree->visualItemRect(*it);
            if (row.isValid() && row.intersects(tree->viewport()->rect()))
                rowsByHeight[row.height()] << (*it)->text(0);
        }
        // One key means every visible row has the same height; on failure the names are printed
        // grouped by height.
        EXPECT_EQ(rowsByHeight.size(), 1) << QDebug::toString(rowsByHeight).toStdString();
    });
}

TEST_F(PickerTest, OkPutsTheChosenFolderWithItsExactBytesCancelLeavesTheField) {
    startWithFile();
    const QString base = home.path() + QStringLiteral("lieux");
    // A name brought from Windows: Latin-1 bytes, not UTF-8.
    const QString odd = base + u'/' + DecodeUtf8Exact("caf\xe9");
    ASSERT_TRUE(ForceDirectories(odd));
    ASSERT_TRUE(ForceDirectories(base + QStringLiteral("/autre")));
    // The picker opens on base, so the current item is that folder.
    form->JvDirectoryEdit1->SetText(base);
    pick([&](TFolderDialog* picker) {
        QTreeWidgetItem* current = picker->Tree()->currentItem();
        ASSERT_NE(current, nullptr);
        // Expanded so its child folders are listed.
        current->setExpanded(true);
        QStringList shown;
        for (int i = 0; i < current->childCount(); ++i)
            shown << current->child(i)->text(0);
        // Folders only; the screen shows what it can of the odd name.
        EXPECT_EQ(shown, (QStringList{"autre", QStringLiteral("caf\uFFFD")}));
        // Picks the odd folder, second in the order checked just above.
        picker->Tree()->setCurrentItem(current->child(1));
        ButtonCalled(picker, QStringLiteral("OK"))->click();
    });
    // The field gets the folder's real name, not the replacement character the tree shows.
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), odd);
    QByteArray bytes;
    ASSERT_TRUE(EncodeUtf8Exact(form->JvDirectoryEdit1->Text(), bytes));
    // Encoded back, the name ends in the bytes it was made with.
    EXPECT_TRUE(bytes.endsWith("/caf\xe9"));

    // Cancel after selecting another folder leaves the field on the earlier choice.
    pick([&](TFolderDialog* picker) {
        picker->SelectFolder(base + QStringLiteral("/autre"));
        ButtonCalled(picker, QStringLiteral("Annuler"))->click();
    });
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), odd);
}

TEST_F(PickerTest, TheNewFolderButtonMakesTheFolderInTheSelectedOne) {
    startWithFile();
    const QString base = placeOnEmptyFolder();
    pick([&](TFolderDialog* picker) {
        // A plain name is made inside the selected folder; a name with a slash is refused.
        EXPECT_TRUE(picker->MakeFolder(QStringLiteral("NEUF")));
        EXPECT_FALSE(picker->MakeFolder(QStringLiteral("a/b")));
        ButtonCalled(picker, QStringLiteral("OK"))->click();
    });
    // OK then selects the new folder, so the field ends on it.
    EXPECT_TRUE(DirectoryExists(base + QStringLiteral("/NEUF")));
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), base + QStringLiteral("/NEUF"));
}

TEST_F(PickerTest, ARequestToEndClosesTheNewFolderDialogAndMakesNothing) {
    startWithFile();
    const QString base = placeOnEmptyFolder();
    pick([&](TFolderDialog* picker) {
        AskForNewFolder(
            picker,
            [&](QDialog* ask, QLineEdit*) {
                // Terminate is called while the new-folder dialog is open; both it and the picker
                // must be closed by the time it returns.
                Application->Terminate();
                EXPECT_FALSE(ask->isVisible());
                EXPECT_FALSE(picker->isVisible());
                // An "OK" already on its way makes nothing either.
                ButtonCalled(ask, QStringLiteral("OK"))->click();
            },
            QDialog::Accepted);
    });
    // Nothing may have been made under base, the field stays on base, and no box was shown.
    QStringList made;
    ListFolders(base, made);
    EXPECT_TRUE(made.isEmpty()) << made.join(u'|').toStdString();
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), base);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();
}

TEST_F(PickerTest, ItsButtonsMatchAndTheSizeGripKeepsClearOfAnnuler) {
    startWithFile();
    pick([&](TFolderDialog* picker) {
        QPushButton* make = ButtonCalled(picker, QStringLiteral("Créer un nouveau dossier"));
        QPushButton* ok = ButtonCalled(picker, QStringLiteral("OK"));
        QPushButton* cancel = ButtonCalled(picker, QStringLiteral("Annuler"));
        ASSERT_TRUE(make && ok && cancel);
        auto* grip = picker->findChild<QSizeGrip*>();
        ASSERT_NE(grip, nullptr);
        // The starting size, a small one and a large one, so the buttons and grip are checked as
        // the picker resizes.
        for (const QSize size : {picker->size(), QSize(260, 240), QSize(600, 500)}) {
            picker->resize(size);
            settle();
            EXPECT_EQ(make->height(), cancel->height());
            // Room on each side of the text, as on the other buttons.
            const int room = make->width() - make->fontMetrics().horizontalAdvance(make->text());
            EXPECT_GE(room, 16);
            // Cancel's rectangle mapped into the picker's coordinates for comparison with the
            // grip's geometry.
            const QRect cancelArea(cancel->mapTo(picker, QPoint()), cancel->size());
            EXPECT_FALSE(cancelArea.intersects(grip->geometry())) << size.width() << "x" << size.height();
        }
    });
}
