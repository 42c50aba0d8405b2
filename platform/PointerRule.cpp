#include "platform/PointerRule.h"

#include "platform/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

// Pointer presses reach a window before the toolkit hands them to a control and moves the focus for them:
// there, and only there, can a press be kept from moving it.
class PointerRule final : public QObject {
  public:
    explicit PointerRule(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!watched->isWindowType() ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
             type != QEvent::MouseButtonDblClick))
            return false;
        const auto& mouse = *static_cast<QMouseEvent*>(event);
        if (mouse.button() == Qt::LeftButton || mouse.button() == Qt::NoButton ||
            QApplication::activePopupWidget())
            return false;
        QWidget* window = widgetOf(static_cast<QWindow*>(watched));
        if (!window)
            return false;
        if (type == QEvent::MouseButtonPress) {
            const QPoint at = mouse.position().toPoint();
            QWidget* target = window->childAt(at);
            if (!target)
                target = window;
            if (mouse.button() == Qt::RightButton) {
                QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, target->mapFrom(window, at),
                                            mouse.globalPosition().toPoint(), mouse.modifiers());
                QApplication::sendEvent(target, &menuEvent);
            } else if (mouse.button() == Qt::MiddleButton) {
                pasteSelection(qobject_cast<QLineEdit*>(target), target->mapFrom(window, at));
            }
        }
        return true;
    }

  private:
    static QWidget* widgetOf(const QWindow* window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                return w;
        return nullptr;
    }

    // As X11 programs do: the field is entered as by a left click, then the text goes where the pointer is.
    static void pasteSelection(QLineEdit* edit, const QPoint& at) {
        if (!edit || !edit->isEnabled() || edit->isReadOnly() ||
            !QGuiApplication::clipboard()->supportsSelection())
            return;
        // Entering the field runs the exit handling of the control the focus leaves, which may end the field.
        QPointer<QLineEdit> field(edit);
        edit->setFocus(Qt::MouseFocusReason);
        if (!field || !field->isEnabled() || field->isReadOnly())
            return;
        field->deselect();
        field->setCursorPosition(field->cursorPositionAt(at));
        SingleLineEdit::PasteFirstLine(*field, QClipboard::Selection);
    }
};

} // namespace

void InstallPointerRule() {
    static QPointer<PointerRule> rule;
    if (rule)
        return;
    rule = new PointerRule(qApp);
    qApp->installEventFilter(rule);
}
