#include "platform/Forms.h"

#include "platform/Dialogs.h"
#include "platform/FontConfiguration.h"
#include "platform/FrameExtents.h"
#include "platform/Menus.h"
#include "platform/PointerRule.h"
#include "platform/StdCtrls.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QWindow>

namespace {
TApplication applicationInstance;
TScreen screenInstance;

// The smallest inner area a size set from code leaves: the caption bar keeps room for its close box and the
// first letters of the title, and X maps no window without an inner area.
constexpr int SmallestInnerWidth = 160;
constexpr int SmallestInnerHeight = 1;

// X11 carries a position in 16 bits with a sign and a length in 16 bits without: a value beyond them wraps
// around (a Top of 40000 comes out above the screen).
constexpr int LeastCoordinate = -32768;
constexpr int GreatestCoordinate = 32767;
constexpr int GreatestLength = 65535;

// The inner length inside an outer one around a frame of the given thickness, between the smallest a window
// may have and the largest whose frame X11 can carry; computed wide, so no stored number can overflow it.
int innerLength(int outer, int frame, int smallest) {
    return int(std::clamp<long long>((long long)outer - frame, smallest, GreatestLength - frame));
}

// An outer coordinate that X11 carries for the frame's corner and for the window's own inside it.
int carriedCoordinate(int outer, int frameBefore) {
    return std::clamp(outer, LeastCoordinate, GreatestCoordinate - frameBefore);
}
} // namespace

TApplication* Application = &applicationInstance;
TScreen* Screen = &screenInstance;

// ---- TComponent ----

TComponent::TComponent(TComponent* owner, const String& name) : name_(name), owner_(owner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    for (TComponent* c : components_)
        c->owner_ = nullptr;
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// ---- TControl ----

TControl::TControl(TComponent* owner, const String& name, QWidget* self)
    : TComponent(owner, name), self_(self) {
    self_->setObjectName(name);
}

void TControl::SetHint(const String& hint) {
    self_->setToolTip(hint);
}

void TControl::SetFocus() {
    self_->setFocus(Qt::OtherFocusReason);
}

// ---- TForm ----

TForm::TForm(const String& name) : QWidget(nullptr), TControl(nullptr, name, this) {
    WaitForFontConfiguration();
    qApp->installEventFilter(this);
}

TForm::~TForm() {
    if (qApp)
        qApp->removeEventFilter(this);
}

// Qt counts the frame in the outer size only once the window is on the screen; until then the frame that the
// window manager announced stands in for it. (Before the first show Qt already takes the position as the
// frame's.)
QMargins TForm::unseenFrame() const {
    if (frameGeometry().size() != size())
        return {};
    if (!frameAsked_ && !isVisible()) {
        frameAsked_ = true;
        announcedFrame_ = AskFrameExtents(windowFlags());
    }
    return announcedFrame_.value_or(QMargins());
}

int TForm::Left() const {
    return frameGeometry().x();
}
int TForm::Top() const {
    return frameGeometry().y();
}
int TForm::Width() const {
    const QMargins frame = unseenFrame();
    return frameGeometry().width() + frame.left() + frame.right();
}
int TForm::Height() const {
    const QMargins frame = unseenFrame();
    return frameGeometry().height() + frame.top() + frame.bottom();
}

// The frame drawn around the window, or, before the first show, the one announced.
QMargins TForm::outerFrame() const {
    const QMargins known = KnownFrame(*this);
    return known.isNull() ? unseenFrame() : known;
}

void TForm::SetLeft(int value) {
    move(carriedCoordinate(value, outerFrame().left()), Top());
}
void TForm::SetTop(int value) {
    move(Left(), carriedCoordinate(value, outerFrame().top()));
}
// When the window manager did not announce its frame, the outer size before the first show is the inner size;
// a stored outer size that differs from it is kept, to take the frame off once the frame is known. A size not
// set keeps its inner value.
void TForm::SetWidth(int value) {
    if (Width() == width() && !announcedFrame_ && value != width())
        pendingOuterWidth_ = value;
    resize(innerLength(value, Width() - width(), SmallestInnerWidth), height());
}

void TForm::SetHeight(int value) {
    if (Height() == height() && !announcedFrame_ && value != height())
        pendingOuterHeight_ = value;
    resize(width(), innerLength(value, Height() - height(), SmallestInnerHeight));
}

bool TForm::event(QEvent* event) {
    // With no frame announced, a stored outer size was taken as the inner size before the first show: once
    // the desktop reports the frame, take the frame off again, or the window would grow at every run.
    if ((pendingOuterWidth_ || pendingOuterHeight_) && isVisible() && frameGeometry().size() != size()) {
        const QSize frame = frameGeometry().size() - size();
        const int w = pendingOuterWidth_ ? innerLength(*pendingOuterWidth_, frame.width(), SmallestInnerWidth)
                                         : width();
        const int h = pendingOuterHeight_
                          ? innerLength(*pendingOuterHeight_, frame.height(), SmallestInnerHeight)
                          : height();
        pendingOuterWidth_.reset();
        pendingOuterHeight_.reset();
        resize(w, h);
    }
    return QWidget::event(event);
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    closing_ = true;
    hide();
    if (Application->MainForm() == this)
        Application->Terminate();
}

void TForm::Show() {
    if (OnShow)
        Application->Dispatch([this] { OnShow(this); });
    QWidget::show();
}

TControl* TForm::ActiveControl() const {
    QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this)
        w = focusWidget();
    for (; w && w != this; w = w->parentWidget())
        if (auto* control = dynamic_cast<TControl*>(w))
            return control;
    return nullptr;
}

void TForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The close box and Alt+F4 take the same road as Close(); the window goes only if OnClose lets it.
    event->ignore();
    Application->Dispatch([this] { Close(); });
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        TBitBtn::NotePointerReleased();
    if (event->type() == QEvent::ContextMenu)
        return showContextMenu(widget, static_cast<QContextMenuEvent*>(event)->globalPos());
    // The focused button is the one Enter presses, so it is the one drawn as the default.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        auto* button = dynamic_cast<TBitBtn*>(widget);
        drawAsDefault(button ? button : defaultButton_);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // The keypad's Enter is Enter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return pressDefaultButton(widget);
    }
    return false;
}

bool TForm::showContextMenu(QWidget* target, const QPoint& globalPos) {
    // A control without a menu of its own shows its container's, up to the window's.
    TPopupMenu* menu = nullptr;
    for (QWidget* w = target; w && !menu; w = w->parentWidget())
        if (auto* control = dynamic_cast<TControl*>(w))
            menu = control->PopupMenu();
    if (!menu)
        return false;
    menu->Popup(globalPos);
    return true;
}

void TForm::SetDefaultButton(TBitBtn* button) {
    defaultButton_ = button;
    auto* focused = dynamic_cast<TBitBtn*>(focusWidget());
    drawAsDefault(focused ? focused : button);
}

void TForm::drawAsDefault(TBitBtn* button) {
    if (button == drawnDefault_)
        return;
    if (drawnDefault_)
        drawnDefault_->setDefault(false);
    drawnDefault_ = button;
    if (drawnDefault_)
        drawnDefault_->setDefault(true);
}

bool TForm::pressDefaultButton(QWidget* focus) {
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        if (auto* button = dynamic_cast<TBitBtn*>(w)) {
            Application->Dispatch([button] { button->Click(); });
            return true;
        }
        // An open drop-down list takes Enter itself.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
            return false;
    }
    if (!defaultButton_)
        return false;
    Application->Dispatch([this] { defaultButton_->Click(); });
    return true;
}

// ---- TApplication ----

void TApplication::Initialize() {
    qApp->setQuitOnLastWindowClosed(false);
    InstallPointerRule();
}

void TApplication::DoCreate(TForm* form) {
    if (form->OnCreate)
        Dispatch([form] { form->OnCreate(form); });
}

void TApplication::Run() {
    if (mainForm_)
        mainForm_->Show();
    QApplication::exec();
    delete mainForm_;
    mainForm_ = nullptr;
}

void TApplication::Terminate() {
    if (terminated_)
        return;
    terminated_ = true;
    for (const auto& box : modals_)
        if (box)
            box->done(mrCancel);
    // Leaves the loop without closing the windows: closing would run their OnClose.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

String TApplication::Title() const {
    String name = ExtractFileName(ParamStr(0));
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + LowerCase(name.mid(1));
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::exception& e) {
        ShowExceptionMessage(String::fromLocal8Bit(e.what()));
    }
}

void TApplication::ShowException(const Exception& e) {
    ShowExceptionMessage(e.Message());
}

int TApplication::ExecModal(QDialog& dialog) {
    RegisterModal(&dialog);
    const int result = dialog.exec();
    UnregisterModal(&dialog);
    // An answer given after the request to end, such as a click already on its way, counts for nothing.
    return terminated_ ? mrCancel : result;
}

void TApplication::RegisterModal(QDialog* box) {
    modals_.emplace_back(box);
}

void TApplication::UnregisterModal(QDialog* box) {
    modals_.erase(std::remove(modals_.begin(), modals_.end(), QPointer<QDialog>(box)), modals_.end());
}

void TApplication::ResetForTesting() {
    mainForm_ = nullptr;
    terminated_ = false;
    modals_.clear();
}

// ---- TScreen ----

int TScreen::WorkAreaWidth() const {
    return testWidth_ > 0 ? testWidth_ : QGuiApplication::primaryScreen()->availableGeometry().width();
}

int TScreen::WorkAreaHeight() const {
    return testWidth_ > 0 ? testHeight_ : QGuiApplication::primaryScreen()->availableGeometry().height();
}

void TScreen::SetWorkAreaForTesting(int width, int height) {
    testWidth_ = width;
    testHeight_ = height;
}
