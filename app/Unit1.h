#pragma once
// The main window: the folder name, the place, the options, the two histories and OK.

#include "platform/Forms.h"
#include "platform/JvCtrls.h"
#include "platform/Menus.h"
#include "platform/Shell.h"
#include "platform/StdCtrls.h"

class TForm1 final : public TForm {
  public:
    TForm1();

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TGroupBox* GroupBox1;
    TImage* Image1;
    TLabel* Label3;
    TLabel* Label2;
    TJvComboBox* EDIT_DOSSIER;
    TGroupBox* GroupBox2;
    TJvDirectoryEdit* JvDirectoryEdit1;
    TCheckBox* chk_SAME;
    TGroupBox* GroupBox3;
    TPanel* Panel3;
    TCheckBox* chk_OPEN;
    TCheckBox* chk_PREFIX;
    TPanel* Panel4;
    TGauge* Gauge1;
    TCheckBox* chk_Confirm;
    TTabSheet* TabSheet2;
    TJvCheckListBox* JvCheckListBox1;
    TPanel* Panel2;
    TLabel* Label1;
    TLabel* Label4;
    TPanel* Panel1;
    TBitBtn* btnCancel;
    TBitBtn* btnOK;
    TActionList* ActionList1;
    TAction* INI_GET;
    TAction* INI_SAVE;
    TAction* AddItem;
    TImageList* ImageList1;
    TPopupMenu* PopupEditDossier;
    TMenuItem* chk_TRierDossier;
    TMenuItem* N1;
    TMenuItem* Supprimer1;
    TPopupMenu* PopupDerniers;
    TMenuItem* MenuItem1;
    TMenuItem* MenuItem2;
    TMenuItem* chk_SORT;
    TPopupMenu* PopupMenu;
    TMenuItem* MenuItem4;
    TTrayIcon* TrayIcon1;
    TPopupMenu* PopupRACINE;
    TMenuItem* MenuItem3;
    TMenuItem* MenuItem5;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btnCancelClick(TObject* Sender);
    void btnOKClick(TObject* Sender);
    void EDIT_DOSSIERExit(TObject* Sender);
    void chk_SAMEClick(TObject* Sender);
    void Bureau1Click(TObject* Sender);
    void Explorer1Click(TObject* Sender);
    void INI_GETExecute(TObject* Sender);
    void INI_SAVEExecute(TObject* Sender);
    void AddItemExecute(TObject* Sender);
    void Supprimer1Click(TObject* Sender);
    void chk_TRierDossierClick(TObject* Sender);
    void JvCheckListBox1ClickCheck(TObject* Sender);
    void JvCheckListBox1DblClick(TObject* Sender);
    void MenuItem1Click(TObject* Sender);
    void chk_SORTClick(TObject* Sender);

  private:
    void createControls();
    void createMenusAndActions();
    void bindEvents();
    /// Fills the name and the place from the selected entry of the created folders.
    void takeSelectedCreatedFolder();
    /// Loads a history file when it exists; remembers a file that exists but could not be read.
    void loadHistory(TStrings& items, const String& fileName, bool& unread);
    /// Writes a history file; raises, writing nothing, when this run could not read the one on disk.
    void saveHistory(const TStrings& items, const String& fileName, bool unread) const;
    /// Writes the names' history, or says once in the run that the file this run could not read is kept.
    void saveNamesHistory();
    // A stored file that this run could not read must not be replaced by the (partial) list or the defaults.
    bool settingsFileUnread_ = false;
    bool namesFileUnread_ = false;
    bool foldersFileUnread_ = false;
    bool namesNotWrittenSaid_ = false;
};

extern TForm1* Form1;
extern String LastRoot;

/// Builds the target folder: the place with its trailing "/", the name upper-cased in a to z, then "/".
String TargetFolder(const String& place, const String& name);
/// Makes the resources carried in the executable (pictures, style) available.
void InitPelmoraResources();
