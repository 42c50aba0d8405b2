#pragma once
// The application object, components with an owner, the window and the screen.

#include "platform/SysUtils.h"

#include <functional>
#include <optional>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <vector>

class QDialog;
class TPopupMenu;
class TBitBtn;

/// Base of every sender handed to an event handler.
class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

/// A named object owned by another; the owner keeps its components in creation order.
class TComponent : public TObject {
  public:
    TComponent(TComponent* owner, const String& name);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const String& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(size_t(index)); }

  private:
    String name_;
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

/// A control: a widget that is a component, with a hint and an optional popup menu.
class TControl : public TComponent {
  public:
    TControl(TComponent* owner, const String& name, QWidget* self);
    QWidget* Widget() const { return self_; }
    void SetHint(const String& hint);
    TPopupMenu* PopupMenu() const { return popup_; }
    void SetPopupMenu(TPopupMenu* menu) { popup_ = menu; }
    void SetFocus();

  private:
    QWidget* self_;
    TPopupMenu* popup_ = nullptr;
};

enum TCloseAction { caNone, caHide, caFree, caMinimize };

/// A top-level window. Left, Top, Width and Height are its outer frame.
class TForm : public QWidget, public TControl {
    Q_OBJECT
  public:
    explicit TForm(const String& name);
    ~TForm() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    std::function<void(TObject* sender, TCloseAction& action)> OnClose;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    /// Positions and sizes beyond what X11 carries (16 bits, the frame counted) are brought within it.
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);

    /// Runs OnClose; when it lets no exception through, hides the window and, for the main window,
    /// asks the application to end. An exception from OnClose passes on to the caller.
    void Close();
    /// Runs OnShow, then puts the window on the screen.
    void Show();
    /// Tests whether the window is closing or closed: its OnClose has let it go.
    bool Closing() const { return closing_; }
    /// The control that has (or is receiving) the keyboard focus; nullptr when the window itself has it.
    TControl* ActiveControl() const;
    /// The button that Enter presses where the focus is on no other button; it is drawn as the default while
    /// no other button has the focus.
    void SetDefaultButton(TBitBtn* button);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool showContextMenu(QWidget* target, const QPoint& globalPos);
    bool pressDefaultButton(QWidget* focus);
    void drawAsDefault(TBitBtn* button);
    QMargins unseenFrame() const;
    QMargins outerFrame() const;
    bool closing_ = false;
    TBitBtn* defaultButton_ = nullptr;
    TBitBtn* drawnDefault_ = nullptr;
    // The frame the window manager said it will draw, asked once before the first show.
    mutable bool frameAsked_ = false;
    mutable std::optional<QMargins> announcedFrame_;
    // An outer size set before the desktop drew a frame, applied again once the frame is known.
    std::optional<int> pendingOuterWidth_, pendingOuterHeight_;
};

/// The program: creates the main window, runs the message loop, shows what a handler lets through.
class TApplication {
  public:
    /// Prepares the program: the loop outlives its last window, and every window follows one pointer rule.
    void Initialize();
    bool MainFormOnTaskBar = false;

    /// Creates the window, sets ref, then runs its OnCreate (an exception there is shown; creation goes on).
    template <class T> void CreateForm(T*& ref) {
        ref = new T();
        if (!mainForm_)
            mainForm_ = ref;
        DoCreate(ref);
    }
    /// Shows the main window and dispatches events until a request to end; then frees the window.
    void Run();
    /// Queues a request to end; every modal box open now or later ends at once as cancelled.
    void Terminate();
    bool Terminated() const { return terminated_; }
    TForm* MainForm() const { return mainForm_; }
    /// The executable's file name cut before its first ".", every character after the first in small letters.
    String Title() const;

    /// Runs a handler for the message loop: an exception it lets through goes to the default exception box.
    void Dispatch(const std::function<void()>& handler);
    /// Shows the default exception box for e.
    void ShowException(const Exception& e);

    /// Runs a modal dialog, which a request to end closes at once. Returns its result; mrCancel once the
    /// program was asked to end.
    int ExecModal(QDialog& dialog);
    /// Forgets the main window and the request to end (tests run several windows in one process).
    void ResetForTesting();

  private:
    void DoCreate(TForm* form);
    void RegisterModal(QDialog* box);
    void UnregisterModal(QDialog* box);
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::vector<QPointer<QDialog>> modals_;
};

extern TApplication* Application;

/// The primary screen's work area.
class TScreen {
  public:
    int WorkAreaWidth() const;
    int WorkAreaHeight() const;
    /// Fixes the work area for tests; a width of 0 restores the real screen.
    void SetWorkAreaForTesting(int width, int height);

  private:
    int testWidth_ = 0;
    int testHeight_ = 0;
};

extern TScreen* Screen;
