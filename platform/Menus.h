#pragma once
// Actions, menu items, popup menus and image lists.

#include "platform/Forms.h"

#include <QAction>
#include <QIcon>
#include <QObject>
#include <vector>

class QMenu;

/// Pictures shared by menus and actions, by index.
class TImageList final : public QObject, public TComponent {
  public:
    TImageList(TForm* owner, const String& name);
    void Add(const QIcon& icon) { icons_.push_back(icon); }
    QIcon Icon(int index) const;

  private:
    std::vector<QIcon> icons_;
};

/// A command run from code or from a menu item; exceptions from its handler reach the caller.
class TAction final : public QObject, public TComponent {
  public:
    TAction(TForm* owner, const String& name, const String& caption, int imageIndex = -1);
    TNotifyEvent OnExecute;
    const String& Caption() const { return caption_; }
    int ImageIndex() const { return imageIndex_; }
    /// Runs OnExecute; returns whether a handler ran.
    bool Execute();

  private:
    String caption_;
    int imageIndex_;
};

/// Holds the window's actions and their pictures.
class TActionList final : public QObject, public TComponent {
  public:
    TActionList(TForm* owner, const String& name, TImageList* images);
    TImageList* Images() const { return images_; }

  private:
    TImageList* images_;
};

class TPopupMenu;

/// An item of a popup menu. Setting its check mark from code never runs its handler; with AutoCheck,
/// choosing it toggles the mark, then runs OnClick.
class TMenuItem final : public QAction, public TComponent {
  public:
    TMenuItem(TForm* owner, TPopupMenu* menu, const String& name, const String& caption);
    TNotifyEvent OnClick;

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value);
    void SetAutoCheck(bool value) { setCheckable(value); }
    void SetImageIndex(int index);
    /// Takes caption and picture from the action, and executes it when chosen.
    void SetAction(TAction* action);
    /// A key that reaches the item from every control of its window.
    void SetShortCut(const QKeySequence& keys);
    /// Runs what choosing the item runs.
    void Click();

  private:
    TPopupMenu* menu_;
    TAction* action_ = nullptr;
};

/// A menu shown by a right click on its control.
class TPopupMenu final : public QObject, public TComponent {
  public:
    TPopupMenu(TForm* owner, const String& name, TImageList* images = nullptr);
    TImageList* Images() const { return images_; }
    QMenu* Menu() const { return menu_; }
    void Popup(const QPoint& globalPos);

  private:
    TImageList* images_;
    QMenu* menu_;
};
