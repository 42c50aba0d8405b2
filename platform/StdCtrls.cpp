#include "platform/StdCtrls.h"

#include <algorithm>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

QString SingleLineEdit::FirstLine(const QString& text) {
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return end == text.end() ? text : text.first(end - text.begin());
}

void SingleLineEdit::PasteFirstLine(QLineEdit& edit, QClipboard::Mode mode) {
    const QString line = FirstLine(QGuiApplication::clipboard()->text(mode));
    // As the toolkit's own paste: an empty text still replaces a selection.
    if (!line.isEmpty() || edit.hasSelectedText())
        edit.insert(line);
}

void SingleLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        PasteFirstLine(*this, QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SingleLineEdit::dropEvent(QDropEvent* event) {
    const QString text = event->mimeData()->text();
    const QString line = FirstLine(text);
    if (line.size() == text.size()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData oneLine;
    oneLine.setText(line);
    QDropEvent cut(event->position(), event->possibleActions(), &oneLine, event->buttons(),
                   event->modifiers());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

void SingleLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's paste, which the toolkit wires by name straight to its own paste, takes the first line as
    // the keys do.
    for (QAction* action : menu->actions())
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this,
                    [this] { PasteFirstLine(*this, QClipboard::Clipboard); });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

TLabel::TLabel(TComponent* owner, QWidget* parent, const String& name, const String& caption)
    : QLabel(caption, parent), TControl(owner, name, this) {}

void TLabel::SetFontColor(const QColor& color) {
    // A style sheet of its own outranks the application's, as the colour must survive the style.
    setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

TGroupBox::TGroupBox(TComponent* owner, QWidget* parent, const String& name, const String& caption)
    : QGroupBox(caption, parent), TControl(owner, name, this) {}

void TGroupBox::SetCaption(const String& caption) {
    setTitle(caption);
    if (isVisible())
        repaint();
}

TPanel::TPanel(TComponent* owner, QWidget* parent, const String& name)
    : QFrame(parent), TControl(owner, name, this) {
    // The panel's bevel takes one pixel inside each edge; its controls are aligned within it.
    setContentsMargins(1, 1, 1, 1);
}

TCheckBox::TCheckBox(TComponent* owner, QWidget* parent, const String& name, const String& caption)
    : QCheckBox(caption, parent), TControl(owner, name, this) {
    // clicked() comes only from the user; changes from code run the handler in SetChecked.
    connect(this, &QCheckBox::clicked, this, [this] {
        if (OnClick)
            Application->Dispatch([this] { OnClick(this); });
    });
}

void TCheckBox::SetChecked(bool value) {
    if (value == isChecked())
        return;
    setChecked(value);
    if (OnClick)
        OnClick(this);
}

TBitBtn::TBitBtn(TComponent* owner, QWidget* parent, const String& name, const String& caption,
                 TBitBtnKind kind)
    : QPushButton(caption, parent), TControl(owner, name, this) {
    // The stock pictures travel with the program: no icon theme is searched for them.
    setIcon(QIcon(kind == bkOK ? QStringLiteral(":/pictures/ok16.png")
                               : QStringLiteral(":/pictures/abort16.png")));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (std::exchange(swallowPress_, false))
            return;
        Application->Dispatch([this] { Click(); });
    });
}

void TBitBtn::Click() {
    // A pointer press on the button first moves the focus, and the handler of the control that loses it
    // may click the button from code: that press must then not click it a second time.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        clickedDuringPress_ = true;
    if (OnClick)
        OnClick(this);
}

void TBitBtn::mousePressEvent(QMouseEvent* event) {
    swallowPress_ = std::exchange(clickedDuringPress_, false);
    QPushButton::mousePressEvent(event);
}

TImage::TImage(TComponent* owner, QWidget* parent, const String& name, const QPixmap& picture)
    : QLabel(parent), TControl(owner, name, this) {
    setPixmap(picture);
    setFixedSize(picture.size());
    setAttribute(Qt::WA_TranslucentBackground);
}

TTabSheet::TTabSheet(TComponent* owner, const String& name) : QWidget(nullptr), TControl(owner, name, this) {}

TPageControl::TPageControl(TComponent* owner, QWidget* parent, const String& name)
    : QTabWidget(parent), TControl(owner, name, this) {}

TGauge::TGauge(TComponent* owner, QWidget* parent, const String& name)
    : QWidget(parent), TControl(owner, name, this) {}

int TGauge::PercentDone() const {
    const long long span = (long long)max_ - min_;
    return span <= 0 ? 0 : int(((long long)progress_ - min_) * 100 / span);
}

int TGauge::filledWidth() const {
    const long long span = (long long)max_ - min_;
    const int inner = std::max(0, width() - 2);
    return span <= 0 ? 0 : int(((long long)progress_ - min_) * inner / span);
}

void TGauge::redrawIfChanged(int oldPercent, int oldFilled, bool paintIfUnpainted) {
    const bool changed = oldPercent != PercentDone() || oldFilled != filledWidth();
    if (isVisible() && ((changed && !unpainted_) || (paintIfUnpainted && unpainted_))) {
        ++repaints_;
        repaint();
    }
}

void TGauge::SetMinValue(int value) {
    const int p = PercentDone(), f = filledWidth();
    min_ = value;
    progress_ = std::clamp(progress_, min_, std::max(min_, max_));
    redrawIfChanged(p, f, false);
}

void TGauge::SetMaxValue(int value) {
    const int p = PercentDone(), f = filledWidth();
    max_ = value;
    progress_ = std::clamp(progress_, min_, std::max(min_, max_));
    redrawIfChanged(p, f, false);
}

void TGauge::SetProgress(int value) {
    const int p = PercentDone(), f = filledWidth();
    progress_ = std::clamp(value, min_, std::max(min_, max_));
    redrawIfChanged(p, f, true);
}

void TGauge::SetVisible(bool visible) {
    // Shown from inside a long handler, the gauge paints at the first position it is given, not when the
    // event loop next runs; its range set in between costs no paint of its own.
    unpainted_ = visible && !isVisible();
    setVisible(visible);
}

void TGauge::paintEvent(QPaintEvent*) {
    unpainted_ = false;
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(r);
    p.fillRect(QRect(1, 1, filledWidth(), height() - 2), Qt::black);
    const QString text = QStringLiteral("%1%").arg(PercentDone());
    // The text reads black on white and white on black.
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, text);
    p.setClipRect(QRect(1, 1, filledWidth(), height() - 2));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text);
}
