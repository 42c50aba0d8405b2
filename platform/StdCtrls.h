#pragma once
// The standard controls of the window: labels, group boxes, panels, check boxes, buttons with a picture,
// pictures, tabs and the gauge.

#include "platform/Forms.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

/// A one-line text field: of what is pasted or dropped into it, it takes only the text before the first line
/// break (carriage return or line feed).
class SingleLineEdit final : public QLineEdit {
  public:
    explicit SingleLineEdit(QWidget* parent) : QLineEdit(parent) {}
    /// Returns the text before the first carriage return or line feed, or the whole text.
    static QString FirstLine(const QString& text);
    /// Pastes the first line of the clipboard or of the primary selection into any one-line field, at its
    /// cursor and over its selected text.
    static void PasteFirstLine(QLineEdit& edit, QClipboard::Mode mode);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class TLabel final : public QLabel, public TControl {
  public:
    TLabel(TComponent* owner, QWidget* parent, const String& name, const String& caption);
    /// Text colour that the visual style does not replace.
    void SetFontColor(const QColor& color);
};

class TGroupBox final : public QGroupBox, public TControl {
  public:
    TGroupBox(TComponent* owner, QWidget* parent, const String& name, const String& caption);
    void SetCaption(const String& caption);
    String Caption() const { return title(); }
};

class TPanel final : public QFrame, public TControl {
  public:
    TPanel(TComponent* owner, QWidget* parent, const String& name);
};

enum TCheckBoxState { cbUnchecked, cbChecked };

/// A check box whose click handler runs after every change of its state, by the user or from code,
/// and only then.
class TCheckBox final : public QCheckBox, public TControl {
  public:
    TCheckBox(TComponent* owner, QWidget* parent, const String& name, const String& caption);
    TNotifyEvent OnClick;
    bool Checked() const { return isChecked(); }
    void SetChecked(bool value);
    TCheckBoxState State() const { return isChecked() ? cbChecked : cbUnchecked; }
    void SetState(TCheckBoxState state) { SetChecked(state == cbChecked); }
};

enum TBitBtnKind { bkOK, bkAbort };

/// A push button with its kind's stock picture.
class TBitBtn final : public QPushButton, public TControl {
  public:
    TBitBtn(TComponent* owner, QWidget* parent, const String& name, const String& caption, TBitBtnKind kind);
    TNotifyEvent OnClick;
    /// Runs OnClick as a click does; exceptions reach the caller.
    void Click();
    /// Ends the pointer press during which a click from code may have happened (a release in the window).
    static void NotePointerReleased() { clickedDuringPress_ = false; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    static inline bool clickedDuringPress_ = false;
    bool swallowPress_ = false;
};

class TImage final : public QLabel, public TControl {
  public:
    TImage(TComponent* owner, QWidget* parent, const String& name, const QPixmap& picture);
};

class TTabSheet final : public QWidget, public TControl {
  public:
    TTabSheet(TComponent* owner, const String& name);
};

class TPageControl final : public QTabWidget, public TControl {
  public:
    TPageControl(TComponent* owner, QWidget* parent, const String& name);
    void AddPage(TTabSheet* page, const String& caption) { addTab(page, caption); }
    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int index) { setCurrentIndex(index); }
};

/// A horizontal progress bar, black on white, with the percentage as text. It repaints at once when a
/// new position changes what it shows, so it advances while the caller keeps the event loop waiting.
class TGauge final : public QWidget, public TControl {
  public:
    TGauge(TComponent* owner, QWidget* parent, const String& name);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Progress() const { return progress_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);
    void SetProgress(int value);
    void SetVisible(bool visible);
    int PercentDone() const;
    /// Counts the repaints requested since the gauge was made, for tests and benchmarks.
    int RepaintCount() const { return repaints_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int filledWidth() const;
    void redrawIfChanged(int oldPercent, int oldFilled, bool paintIfUnpainted);
    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    int repaints_ = 0;
    bool unpainted_ = false;
};
