#pragma once
// The list controls: the combo box with history, the check-list box, and the folder field with its picker.

#include "platform/Classes.h"
#include "platform/Forms.h"

#include <functional>
#include <QAbstractListModel>
#include <QComboBox>
#include <QListView>
#include <QWidget>
#include <vector>

class QLineEdit;
class QToolButton;

/// The entries of a list control: strings with an optional check mark each, kept in order or sorted.
class TListModel final : public QAbstractListModel {
  public:
    explicit TListModel(QObject* parent, bool checkable)
        : QAbstractListModel(parent), checkable_(checkable) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(items_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QStringList& Items() const { return items_; }
    void Insert(int row, const String& s);
    void Remove(int row);
    void Replace(const QStringList& items);
    void Sort();
    bool Checked(int row) const { return checks_.at(size_t(row)) != 0; }
    void SetChecked(int row, bool value);

  private:
    QStringList items_;
    std::vector<char> checks_;
    bool checkable_;
};

/// A list control's Items: adds at the end, or at the sorted place while the control is sorted.
class TControlStrings final : public TStrings {
  public:
    explicit TControlStrings(TListModel* model) : model_(model) {}
    int Count() const override { return model_->rowCount(); }
    int Add(const String& s) override;
    void Delete(int index) override;
    void Clear() override { SetStringList({}); }
    QStringList ToStringList() const override { return model_->Items(); }
    void SetStringList(const QStringList& lines) override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    /// Turns every added or loaded entry into capitals.
    void SetUpperCase(bool value) { upperCase_ = value; }
    /// Refuses entries the control cannot hold as one line.
    void SetRefuseLineBreaks(bool value) { refuseLineBreaks_ = value; }
    /// Called around every change, so the owning control can keep its own state.
    std::function<void()> BeforeChange, AfterChange;

  protected:
    String Get(int index) const override { return model_->Items().at(index); }

  private:
    String shown(const String& s) const { return upperCase_ ? s.toUpper() : s; }
    TListModel* model_;
    bool sorted_ = false;
    bool upperCase_ = false;
    bool refuseLineBreaks_ = false;
};

enum TEditCharCase { ecNormal, ecUpperCase };

/// The editable combo box with history.
class TJvComboBox final : public QComboBox, public TControl {
  public:
    TJvComboBox(TComponent* owner, QWidget* parent, const String& name);
    TNotifyEvent OnExit;

    TEditCharCase CharCase() const { return charCase_; }
    /// ecUpperCase turns the edit text and every entry, present and future, into capitals.
    void SetCharCase(TEditCharCase value);

    String Text() const { return currentText(); }
    void SetText(const String& text);
    TStrings& Items() { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    /// Removes the selected entry; nothing when none is selected.
    void DeleteSelected();
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool value) { items_.SetSorted(value); }
    void Update() { repaint(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    TListModel* model_;
    TControlStrings items_;
    int itemIndex_ = -1;
    String keptText_;
    TEditCharCase charCase_ = ecNormal;
    // The box had the focus when its window was left: coming back to the window keeps the selection.
    bool focusedWhenWindowLeft_ = false;
};

/// The check-list box: an entry per line with a check box in its left margin.
class TJvCheckListBox final : public QListView, public TControl {
  public:
    TJvCheckListBox(TComponent* owner, QWidget* parent, const String& name);
    /// A press on an entry's check box, or Space on the selected entry, after the mark has toggled.
    TNotifyEvent OnClickCheck;
    TNotifyEvent OnDblClick;

    TStrings& Items() { return items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Checked(int index) const { return model_->Checked(index); }
    void SetChecked(int index, bool value) { model_->SetChecked(index, value); }
    /// Removes the selected entry, then selects the one before it (the first when it was the first).
    void DeleteSelected();
    bool Sorted() const { return items_.Sorted(); }
    void SetSorted(bool value) { items_.SetSorted(value); }
    void Update() { viewport()->repaint(); }
    /// The left margin in which a press toggles an entry's check mark.
    QRect CheckBoxRect(int index) const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void toggleAndNotify(int row);
    TListModel* model_;
    TControlStrings items_;
};

/// A read-only folder field with a button that opens a folder picker; a file or folder dropped on it sets it.
class TJvDirectoryEdit final : public QWidget, public TControl {
  public:
    TJvDirectoryEdit(TComponent* owner, QWidget* parent, const String& name);
    String Text() const;
    void SetText(const String& text);
    String Directory() const { return Text(); }
    void SetDirectory(const String& folder) { SetText(folder); }
    void SetDialogText(const String& text) { dialogText_ = text; }
    /// Opens the picker on the field's folder (the root when it names none); OK puts the choice in the field.
    void Browse();
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QLineEdit* edit_;
    QToolButton* button_;
    String dialogText_;
    // The folder with its exact bytes; the field shows what the screen can show of it.
    String text_;
};
