#include "platform/Dialogs.h"

#include "platform/Forms.h"
#include "platform/FrameExtents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

std::function<TModalResult(const MessageBoxRequest&)>& hook() {
    static std::function<TModalResult(const MessageBoxRequest&)> h;
    return h;
}

String captionFor(TMsgDlgType kind) {
    switch (kind) {
    case mtWarning:
        return QStringLiteral("Avertissement");
    case mtError:
        return QStringLiteral("Erreur");
    case mtInformation:
        return QStringLiteral("Informations");
    case mtConfirmation:
        return QStringLiteral("Confirmer");
    case mtCustom:
        break;
    }
    return Application->Title();
}

QMessageBox::Icon iconFor(const MessageBoxRequest& r) {
    if (r.exceptionBox)
        return QMessageBox::Critical;
    switch (r.kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The title bar's close box answers "Annuler" (2) even when the box has only "OK". The box stands in the
// middle of the screen, its frame counted.
class Box final : public QMessageBox {
  public:
    bool closedByTitleBar = false;

  protected:
    void closeEvent(QCloseEvent* e) override {
        closedByTitleBar = true;
        e->accept();
        done(mrCancel);
    }
    void showEvent(QShowEvent* e) override {
        // Without an icon the text keeps even margins: the room kept for the icon goes.
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (icon() == NoIcon && grid) {
            for (int i = grid->count() - 1; i >= 0; --i)
                if (QSpacerItem* room = grid->itemAt(i)->spacerItem()) {
                    grid->removeItem(room);
                    delete room;
                }
            grid->setHorizontalSpacing(0);
        }
        // The box takes its final size here, before it is on the screen; the toolkit placed it by an
        // earlier size and without its frame.
        QMessageBox::showEvent(e);
        // The toolkit takes a position as the frame's by the frame it knows, none on some desktops until the
        // window is on the screen; the window manager can tell the frame it will draw.
        const QMargins known = KnownFrame(*this);
        const QMargins frame =
            known.isNull() ? AskFrameExtents(windowFlags(), size()).value_or(QMargins()) : known;
        const QSize outer = size().grownBy(frame);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(screen.x() + (screen.width() - outer.width()) / 2 + frame.left() - known.left(),
             screen.y() + (screen.height() - outer.height()) / 2 + frame.top() - known.top());
    }
};

TModalResult show(MessageBoxRequest request) {
    if (Application->Terminated()) {
        request.endedAtOnce = true;
        if (hook())
            hook()(request);
        return mrCancel;
    }
    if (hook())
        return hook()(request);
    return ExecMessageBox(request);
}

} // namespace

TModalResult ExecMessageBox(const MessageBoxRequest& request) {
    Box box;
    box.setWindowTitle(request.caption);
    box.setIcon(iconFor(request));
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    // One role for both keeps "OK" left of "Annuler" on every desktop's button layout.
    for (TMsgDlgBtn b : request.buttons) {
        if (b == mbOK)
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole);
        else
            cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::ActionRole);
    }
    QAbstractButton* def = request.defaultButton == mbCancel && cancel ? cancel : (ok ? ok : cancel);
    if (auto* push = qobject_cast<QPushButton*>(def))
        box.setDefaultButton(push);
    box.setEscapeButton(cancel ? cancel : ok);
    Application->ExecModal(box);
    if (box.closedByTitleBar || Application->Terminated())
        return mrCancel;
    if (box.clickedButton() == ok && ok)
        return mrOk;
    return mrCancel;
}

TModalResult MessageDlg(const String& text, TMsgDlgType kind, const TMsgDlgButtons& buttons, int helpContext,
                        TMsgDlgBtn defaultButton) {
    Q_UNUSED(helpContext);
    MessageBoxRequest r;
    r.kind = kind;
    r.caption = captionFor(kind);
    r.text = text;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return show(r);
}

TModalResult MessageDlg(const String& text, TMsgDlgType kind, const TMsgDlgButtons& buttons,
                        int helpContext) {
    const TMsgDlgBtn def = buttons.contains(mbOK) || buttons.isEmpty() ? mbOK : buttons.first();
    return MessageDlg(text, kind, buttons, helpContext, def);
}

void ShowMessage(const String& text) {
    MessageDlg(text, mtCustom, {mbOK}, 0);
}

void ShowExceptionMessage(const String& message) {
    MessageBoxRequest r;
    r.kind = mtError;
    r.caption = Application->Title();
    r.text = WithClosingPeriod(message);
    r.buttons = {mbOK};
    r.exceptionBox = true;
    show(r);
}

void SetMessageBoxHookForTesting(std::function<TModalResult(const MessageBoxRequest&)> h) {
    hook() = std::move(h);
}
