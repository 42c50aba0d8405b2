#pragma once
// The folder picker of the folder field: a tree of folders only, with names kept to their exact bytes.

#include "platform/SysUtils.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

/// A resizable dialog, in French whatever the locale: an instruction line above a tree of folders from
/// "/", filled as it is opened, a button that makes a new folder, "OK" and "Annuler".
class TFolderDialog final : public QDialog {
  public:
    TFolderDialog(QWidget* parent, const String& instruction);
    /// Opens the tree down to the folder and selects it; the root when it names no existing folder.
    void SelectFolder(const String& folder);
    /// The selected folder's exact path, without a trailing "/" (the root is "/"); empty with none.
    String SelectedFolder() const;
    /// Makes a folder of that name inside the selected one and selects it. Returns false when it cannot.
    bool MakeFolder(const String& name);
    QTreeWidget* Tree() const { return tree_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTreeWidgetItem* addFolder(QTreeWidgetItem* parent, const String& path, const String& name);
    void fill(QTreeWidgetItem* item);
    QTreeWidgetItem* child(QTreeWidgetItem* item, const String& name);
    void askForNewFolder();
    QTreeWidget* tree_;
};
