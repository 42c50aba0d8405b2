#include "app/Unit1.h"

#include "platform/Align.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"
#include "utility/qm17_Dialogs.h"
#include "utility/qm17_DIR.h"
#include "utility/qm17_FILE.h"
#include "utility/qm17_ini.h"
#include "utility/qm17_LISTES.h"
#include "utility/qm17_TRAYICON.h"

#include <exception>
#include <functional>
#include <QApplication>
#include <QFontDatabase>

TForm1* Form1 = nullptr;
String LastRoot;

void InitPelmoraResources() {
    Q_INIT_RESOURCE(pelmora);
}

namespace {

const String FoldersHistoryFile = QStringLiteral("CHEMINS.TXT");
const String NamesHistoryFile = QStringLiteral("DOSSIERS.TXT");
const String OptionsSection = QStringLiteral("OPTIONS");
const QColor HintYellow(255, 255, 128);
// A row of a panel: the height of a check box.
constexpr int RowHeight = 17;

// Tahoma ships with Wine's fonts (fonts-wine), outside the font folders; the fallbacks are narrow faces.
// Wine's bold Tahoma cannot be both bold and even at this size: its smoothed outlines come out as thin as
// the regular face, and its own bitmaps are spaced unevenly, or, on whole-pixel advances, too wide for the
// longest caption. Bold text is drawn in Liberation Sans Bold, smoothed.
QFont windowFont(bool bold) {
    static const bool loaded = [] {
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
        return true;
    }();
    Q_UNUSED(loaded);
    QFont font;
    font.setFamilies(bold ? QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}
                          : QStringList{QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                                        QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QFont regularFont() {
    return windowFont(false);
}

QFont boldFont() {
    return windowFont(true);
}

// One move: copy, and only a complete copy lets the source go to the trash. Returns false when the copy is
// complete but the source stayed (no trash took it): the move became a copy.
bool MoveOneFile(const String& source, const String& destination) {
    if (CopyOneFile(source, destination))
        return DeleteToRecycleBin(source);
    ShowMessage(QStringLiteral("Echec copie :\r\n\r\n") + source + QStringLiteral("\r\n") +
                QStringLiteral("\r\n") + QStringLiteral("vers") + QStringLiteral("\r\n") +
                QStringLiteral("\r\n") + destination);
    return true;
}

// One box for the run names the sources that were copied but stayed where they are, so that no one takes
// the copies for moves; each path once, and a long list cut with a count.
void ReportSourcesLeft(QStringList sources) {
    sources.removeDuplicates();
    if (sources.isEmpty())
        return;
    constexpr int kNamesShown = 15;
    String text =
        sources.size() == 1
            ? QStringLiteral("Ce fichier a été copié mais n'a pas pu être mis à la corbeille : il reste "
                             "à sa place, à côté de sa copie.\r\n")
            : QStringLiteral("Ces fichiers ont été copiés mais n'ont pas pu être mis à la corbeille : "
                             "ils restent à leur place, à côté de leur copie.\r\n");
    for (int i = 0; i < sources.size() && i < kNamesShown; ++i)
        text += QStringLiteral("\r\n") + sources[i];
    const qsizetype more = sources.size() - kNamesShown;
    if (more > 0)
        text += more == 1 ? QStringLiteral("\r\n... et 1 autre")
                          : QStringLiteral("\r\n... et %1 autres").arg(more);
    ShowWarning(text);
}

// What a stored file that could not be read at start, and so is not written over, says at a write.
String keptUnread(const String& path, const String& notSaved) {
    return QStringLiteral("Le fichier \"%1\" n'a pas pu être lu au démarrage : il garde son contenu, et %2 "
                          "pendant cette session.")
        .arg(path, notSaved);
}

String historyNotWritten(const String& fileName) {
    return keptUnread(GetAppDir() + fileName, QStringLiteral("cette liste n'y est pas enregistrée"));
}

String settingsNotWritten() {
    return keptUnread(GetIniFileName(), QStringLiteral("les réglages n'y sont pas enregistrés"));
}

// The settings file and the histories lie beside the executable: without its folder there are none, and
// nothing is read or written in their place (at the root).
bool ownFolderLost() {
    return GetIniFileName().isEmpty();
}

// A history file beside the executable; the empty path, which names no file, without that folder.
String historyPath(const String& fileName) {
    return ownFolderLost() ? String() : GetAppDir() + fileName;
}

// Reads a stored file: one that exists but cannot be read is remembered as unread, so that this run never
// writes over it (it would lose what it holds).
void readStored(bool& unread, const std::function<void()>& read) {
    unread = true;
    read();
    unread = false;
}

// Writes a stored file; raises, writing nothing, when this run could not read it.
void writeStored(bool unread, const String& notWritten, const std::function<void()>& write) {
    if (unread)
        throw Exception(notWritten);
    write();
}

// Hides the gauge however the loop ends.
class GaugeShown {
  public:
    GaugeShown(TGauge* gauge, int count) : gauge_(gauge) {
        gauge_->SetVisible(true);
        gauge_->SetMinValue(0);
        gauge_->SetMaxValue(count);
    }
    ~GaugeShown() { gauge_->SetVisible(false); }
    GaugeShown(const GaugeShown&) = delete;
    GaugeShown& operator=(const GaugeShown&) = delete;

  private:
    TGauge* gauge_;
};

// Runs steps that do not depend on each other: a failing step does not stop the next, and what the failures
// said is raised again once every step has run.
class IndependentSteps {
  public:
    void Run(const std::function<void()>& step) {
        try {
            step();
        } catch (const Exception& e) {
            if (!failures_.contains(e.Message())) {
                failures_.append(e.Message());
                if (!first_)
                    first_ = std::current_exception();
            }
        }
    }
    /// Raises the failures again as one error whose text holds each different message once, each ended as
    /// the box ends a message of its own.
    void RaiseAll() const {
        if (failures_.size() > 1) {
            QStringList ended;
            for (const String& message : failures_)
                ended << WithClosingPeriod(message);
            throw Exception(ended.join(QStringLiteral("\r\n\r\n")));
        }
        if (first_)
            std::rethrow_exception(first_);
    }

  private:
    std::exception_ptr first_;
    QStringList failures_;
};

} // namespace

String TargetFolder(const String& place, const String& name) {
    // Names on this system are compared exactly: the place keeps its letters, only the typed name is raised.
    return IncludeTrailingPathDelimiter(place) + UpperCase(name) + PathDelim;
}

TForm1::TForm1() : TForm(QStringLiteral("Form1")) {
    InitPelmoraResources();
    setWindowTitle(QStringLiteral("Création de dossier ***{:- 22.6.5"));
    // A resizable tool window: a caption bar with the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/mainicon.png")));
    // Boxes, menus and the picker that open from the window share its font.
    QApplication::setFont(regularFont());
    setFont(regularFont());
    resize(371, 394);
    move(0, 0);
    createControls();
    createMenusAndActions();
    bindEvents();
}

void TForm1::createControls() {
    // Every container aligns its controls as the layout gives them; a window smaller than its controls cuts
    // them off.
    auto* window = new TAlignLayout(this);

    PageControl1 = new TPageControl(this, this, QStringLiteral("PageControl1"));

    TabSheet1 = new TTabSheet(this, QStringLiteral("TabSheet1"));
    PageControl1->AddPage(TabSheet1, QStringLiteral("Saisie"));
    auto* saisie = new TAlignLayout(TabSheet1);

    GroupBox1 = new TGroupBox(this, TabSheet1, QStringLiteral("GroupBox1"),
                              QStringLiteral("DOSSIER: Entrez un nom de dossier où ranger ce(s) fichier(s)"));
    GroupBox1->setFont(boldFont());
    saisie->Add(GroupBox1, alTop, 113, true);
    Image1 = new TImage(this, GroupBox1, QStringLiteral("Image1"),
                        QPixmap(QStringLiteral(":/pictures/image1.png")));
    Image1->move(11, 26);
    Label3 = new TLabel(this, GroupBox1, QStringLiteral("Label3"),
                        QStringLiteral("Si ce dossier n'existe pas, il sera créé"));
    Label3->setFont(regularFont());
    Label3->SetFontColor(HintYellow);
    Label3->move(55, 59);
    Label2 = new TLabel(this, GroupBox1, QStringLiteral("Label2"),
                        QStringLiteral("L'ensemble des fichiers déposés, sera rangé dans ce dossier"));
    Label2->setFont(regularFont());
    Label2->SetFontColor(HintYellow);
    Label2->move(55, 78);
    EDIT_DOSSIER = new TJvComboBox(this, GroupBox1, QStringLiteral("EDIT_DOSSIER"));
    EDIT_DOSSIER->SetCharCase(ecUpperCase);
    EDIT_DOSSIER->setGeometry(49, 32, 219, 21);

    GroupBox2 = new TGroupBox(this, TabSheet1, QStringLiteral("GroupBox2"),
                              QStringLiteral("RACINE: Le dossier sera créé à cet endroit ..."));
    GroupBox2->setFont(boldFont());
    saisie->Add(GroupBox2, alTop, 42);
    auto* racine = new TAlignLayout(GroupBox2);
    JvDirectoryEdit1 = new TJvDirectoryEdit(this, GroupBox2, QStringLiteral("JvDirectoryEdit1"));
    JvDirectoryEdit1->setFont(regularFont());
    JvDirectoryEdit1->SetHint(QStringLiteral("Choisissez l'endroit ou sera créé ce nouveau dossier"));
    JvDirectoryEdit1->SetDialogText(QStringLiteral("Choisissez un dosier cible"));
    racine->Add(JvDirectoryEdit1, alClient, 0, true);
    chk_SAME = new TCheckBox(this, GroupBox2, QStringLiteral("chk_SAME"), QStringLiteral("Même dossier"));
    chk_SAME->setFont(regularFont());
    chk_SAME->SetHint(QStringLiteral("Le dossier est créé dans lel même dossier que le(s) fichier(s)"));
    chk_SAME->setChecked(true);
    racine->Add(chk_SAME, alRight, 85, true);

    GroupBox3 = new TGroupBox(this, TabSheet1, QStringLiteral("GroupBox3"), QStringLiteral("Options"));
    GroupBox3->setFont(boldFont());
    saisie->Add(GroupBox3, alBottom, 75);
    auto* options = new TAlignLayout(GroupBox3);
    Panel3 = new TPanel(this, GroupBox3, QStringLiteral("Panel3"));
    options->Add(Panel3, alLeft, 183, true);
    auto* rows = new TAlignLayout(Panel3);
    chk_OPEN =
        new TCheckBox(this, Panel3, QStringLiteral("chk_OPEN"), QStringLiteral("Ouvrir le dossier à la fin"));
    chk_OPEN->setFont(regularFont());
    chk_OPEN->SetHint(QStringLiteral("Ouvre le dossier ou sont rangés les fichiers à la fin du traitement"));
    chk_OPEN->setChecked(true);
    chk_PREFIX = new TCheckBox(this, Panel3, QStringLiteral("chk_PREFIX"), QStringLiteral("Préfixer"));
    chk_PREFIX->setFont(regularFont());
    chk_PREFIX->SetHint(QStringLiteral("Rajoute le nom du dossier à chaque nom de fichier"));
    chk_PREFIX->setChecked(true);
    rows->Add(chk_PREFIX, alTop, RowHeight);
    rows->Add(chk_OPEN, alTop, RowHeight);
    Panel4 = new TPanel(this, GroupBox3, QStringLiteral("Panel4"));
    options->Add(Panel4, alClient, 0, true);
    auto* progress = new TAlignLayout(Panel4);
    Gauge1 = new TGauge(this, Panel4, QStringLiteral("Gauge1"));
    Gauge1->setVisible(false);
    progress->Add(Gauge1, alBottom, 14);
    chk_Confirm = new TCheckBox(this, Panel4, QStringLiteral("chk_Confirm"),
                                QStringLiteral("Confirmer chaque fichier"));
    chk_Confirm->setFont(regularFont());
    progress->Add(chk_Confirm, alTop, RowHeight);

    TabSheet2 = new TTabSheet(this, QStringLiteral("TabSheet2"));
    PageControl1->AddPage(TabSheet2, QStringLiteral("Derniers ..."));
    auto* derniers = new TAlignLayout(TabSheet2);
    JvCheckListBox1 = new TJvCheckListBox(this, TabSheet2, QStringLiteral("JvCheckListBox1"));
    derniers->Add(JvCheckListBox1, alClient);
    Panel2 = new TPanel(this, TabSheet2, QStringLiteral("Panel2"));
    derniers->Add(Panel2, alBottom, 44, true);
    auto* legend = new TAlignLayout(Panel2);
    Label1 =
        new TLabel(this, Panel2, QStringLiteral("Label1"), QStringLiteral("Double-Clic : Lance la copie"));
    Label1->SetFontColor(HintYellow);
    Label4 = new TLabel(this, Panel2, QStringLiteral("Label4"),
                        QStringLiteral("Clic dans la marge : extrait simplement les valeurs "));
    Label4->SetFontColor(HintYellow);
    legend->Add(Label1, alTop, RowHeight);
    legend->Add(Label4, alTop, RowHeight);

    Panel1 = new TPanel(this, this, QStringLiteral("Panel1"));
    window->Add(Panel1, alBottom, 58);
    window->Add(PageControl1, alClient);
    auto* buttons = new TAlignLayout(Panel1);
    btnCancel = new TBitBtn(this, Panel1, QStringLiteral("btnCancel"), QStringLiteral("Abandonner"), bkAbort);
    btnCancel->SetHint(QStringLiteral("Tout annuler et fermer"));
    buttons->Add(btnCancel, alRight, 151, true);
    btnOK = new TBitBtn(this, Panel1, QStringLiteral("btnOK"), QStringLiteral("OK"), bkOK);
    btnOK->SetHint(QStringLiteral("Créer et déplacer les fichiers"));
    buttons->Add(btnOK, alLeft, 149, true);
    SetDefaultButton(btnOK);

    // Under the style sheet a container's font no longer reaches its children: the controls that take the
    // bold of their group box are given it.
    for (QWidget* w : std::initializer_list<QWidget*>{EDIT_DOSSIER, Panel3, Panel4, Gauge1})
        w->setFont(boldFont());

    // The controls are created in their tab order: the name, the place, "Même dossier", the options (second
    // row first), the list of "Derniers ...", then "Abandonner" before "OK".
}

void TForm1::createMenusAndActions() {
    ActionList1 = new TActionList(this, QStringLiteral("ActionList1"), nullptr);
    INI_GET = new TAction(this, QStringLiteral("INI_GET"), QStringLiteral("INI_GET"));
    INI_SAVE =
        new TAction(this, QStringLiteral("INI_SAVE"), QStringLiteral("Enregistrer la configuration"), 1);
    AddItem = new TAction(this, QStringLiteral("AddItem"), QStringLiteral("AddItem"));

    ImageList1 = new TImageList(this, QStringLiteral("ImageList1"));
    ImageList1->Add(QIcon(QStringLiteral(":/pictures/cross16.png")));
    ImageList1->Add(QIcon(QStringLiteral(":/pictures/diskette16.png")));

    PopupEditDossier = new TPopupMenu(this, QStringLiteral("PopupEditDossier"), ImageList1);
    chk_TRierDossier =
        new TMenuItem(this, PopupEditDossier, QStringLiteral("chk_TRierDossier"), QStringLiteral("Trier"));
    chk_TRierDossier->SetAutoCheck(true);
    N1 = new TMenuItem(this, PopupEditDossier, QStringLiteral("N1"), QStringLiteral("-"));
    Supprimer1 =
        new TMenuItem(this, PopupEditDossier, QStringLiteral("Supprimer1"), QStringLiteral("Supprimer"));
    Supprimer1->SetImageIndex(0);
    EDIT_DOSSIER->SetPopupMenu(PopupEditDossier);

    PopupDerniers = new TPopupMenu(this, QStringLiteral("PopupDerniers"), ImageList1);
    MenuItem1 = new TMenuItem(this, PopupDerniers, QStringLiteral("MenuItem1"), QStringLiteral("Supprimer"));
    MenuItem1->SetImageIndex(0);
    MenuItem2 = new TMenuItem(this, PopupDerniers, QStringLiteral("MenuItem2"), QStringLiteral("-"));
    chk_SORT = new TMenuItem(this, PopupDerniers, QStringLiteral("chk_SORT"), QStringLiteral("Trier"));
    chk_SORT->SetAutoCheck(true);
    JvCheckListBox1->SetPopupMenu(PopupDerniers);

    PopupMenu = new TPopupMenu(this, QStringLiteral("PopupMenu"), ImageList1);
    MenuItem4 = new TMenuItem(this, PopupMenu, QStringLiteral("MenuItem4"), QString());
    MenuItem4->SetAction(INI_SAVE);
    MenuItem4->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_W));
    SetPopupMenu(PopupMenu);

    TrayIcon1 = new TTrayIcon(this, QStringLiteral("TrayIcon1"));
    TrayIcon1->setIcon(QIcon(QStringLiteral(":/pictures/trayicon.png")));
    TrayIcon1->SetHint(Application->Title());
    TrayIcon1->setVisible(true);

    PopupRACINE = new TPopupMenu(this, QStringLiteral("PopupRACINE"));
    MenuItem3 = new TMenuItem(this, PopupRACINE, QStringLiteral("MenuItem3"), QStringLiteral("Bureau"));
    MenuItem5 = new TMenuItem(this, PopupRACINE, QStringLiteral("MenuItem5"), QStringLiteral("Explorer"));
    JvDirectoryEdit1->SetPopupMenu(PopupRACINE);
}

void TForm1::bindEvents() {
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    btnCancel->OnClick = [this](TObject* s) { btnCancelClick(s); };
    btnOK->OnClick = [this](TObject* s) { btnOKClick(s); };
    EDIT_DOSSIER->OnExit = [this](TObject* s) { EDIT_DOSSIERExit(s); };
    chk_SAME->OnClick = [this](TObject* s) { chk_SAMEClick(s); };
    MenuItem3->OnClick = [this](TObject* s) { Bureau1Click(s); };
    MenuItem5->OnClick = [this](TObject* s) { Explorer1Click(s); };
    INI_GET->OnExecute = [this](TObject* s) { INI_GETExecute(s); };
    INI_SAVE->OnExecute = [this](TObject* s) { INI_SAVEExecute(s); };
    AddItem->OnExecute = [this](TObject* s) { AddItemExecute(s); };
    chk_TRierDossier->OnClick = [this](TObject* s) { chk_TRierDossierClick(s); };
    Supprimer1->OnClick = [this](TObject* s) { Supprimer1Click(s); };
    MenuItem1->OnClick = [this](TObject* s) { MenuItem1Click(s); };
    chk_SORT->OnClick = [this](TObject* s) { chk_SORTClick(s); };
    JvCheckListBox1->OnClickCheck = [this](TObject* s) { JvCheckListBox1ClickCheck(s); };
    JvCheckListBox1->OnDblClick = [this](TObject* s) { JvCheckListBox1DblClick(s); };
}

// ---- Start-up and close ----

void TForm1::FormCreate(TObject*) {
    if (ParamCount() == 0) {
        ShowMessage(
            QStringLiteral("RIEN A COPIER\r\n\r\nCe programme ne peut être appelé directement !\r\n\r\n"
                           "Vous devez déposer un ou plusieurs fichiers sur l'icône du programme pour "
                           "l'ouvrir"));
        Application->Terminate();
    }
    INI_GET->Execute();
}

void TForm1::FormShow(TObject*) {
    PageControl1->SetTabIndex(0);
    EDIT_DOSSIER->SetFocus();
    const String start = QStringLiteral("DOSSIER: Entrez le nom du DOSSIER où ranger ce");
    const int n = ParamCount();
    GroupBox1->SetCaption(n == 1 ? start + QStringLiteral(" fichier")
                                 : start + QStringLiteral("s %1 fichiers").arg(n));
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    // A failed save is reported, then the window closes all the same: a folder that cannot be written must
    // not keep the user from leaving.
    try {
        INI_SAVE->Execute();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
}

void TForm1::btnCancelClick(TObject*) {
    Close();
}

// ---- Create and move ----

void TForm1::btnOKClick(TObject*) {
    // Events still queued once the window closes (a second Enter) start no second run.
    if (Closing())
        return;
    const String name = EDIT_DOSSIER->Text();
    AddItem->Execute();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("Vous devez donner un NOM DE DOSSIER où ranger le(s) fichier(s)!"));
        EDIT_DOSSIER->SetFocus();
        return;
    }
    if (ParamCount() == 0) {
        ShowWarning(QStringLiteral("Il n'y a pas de fichier(s) à déplacer!"));
        return;
    }
    const String target = TargetFolder(JvDirectoryEdit1->Text(), name);
    CreateDir(target);
    const int n = ParamCount();
    QStringList sourcesLeft;
    {
        GaugeShown gauge(Gauge1, n);
        for (int i = 1; i <= n; ++i) {
            Gauge1->SetProgress(i);
            const String source = ParamStr(i);
            const String prefix = chk_PREFIX->Checked() ? EDIT_DOSSIER->Text() + u'_' : String();
            const String destination = target + prefix + ExtractFileName(source);
            // "Annuler" leaves this file where it is.
            if (chk_Confirm->Checked() &&
                !AskConfirm(source + QStringLiteral("\r\n") + destination, mtConfirmation))
                continue;
            if (!MoveOneFile(source, destination))
                sourcesLeft.append(source);
        }
    }
    ReportSourcesLeft(sourcesLeft);
    if (chk_OPEN->Checked())
        ShellExecuteOpen(QStringLiteral("OPEN"), target);
    // "CHEMINS.TXT" holds one path a line: a path with a line break would come back as two. Folder names
    // here differ by their letter case: a created folder is compared exactly.
    if (!HoldsLineBreak(target) && !JvCheckListBox1->Items().ToStringList().contains(target))
        JvCheckListBox1->Items().Add(target);
    Close();
}

void TForm1::EDIT_DOSSIERExit(TObject*) {
    AddItem->Execute();
    const TControl* receiving = ActiveControl();
    if (receiving && receiving->Name() == QStringLiteral("btnOK"))
        btnOK->Click();
}

// ---- Target place ----

void TForm1::chk_SAMEClick(TObject*) {
    if (chk_SAME->Checked()) {
        LastRoot = JvDirectoryEdit1->Text();
        JvDirectoryEdit1->SetDirectory(ExtractFilePath(ParamStr(1)));
    } else {
        JvDirectoryEdit1->SetText(LastRoot);
    }
}

void TForm1::Bureau1Click(TObject*) {
    chk_SAME->SetState(cbUnchecked);
    JvDirectoryEdit1->SetDirectory(GetDesktopDir());
}

void TForm1::Explorer1Click(TObject*) {
    ShellExecuteOpen(QStringLiteral("OPEN"), JvDirectoryEdit1->Text());
}

// ---- Settings load and save ----

void TForm1::INI_GETExecute(TObject*) {
    // One value that cannot be read costs no other, and a file this run never read is never replaced by a
    // save; one box then names each failure.
    IndependentSteps load;
    if (ownFolderLost()) {
        load.Run([] {
            throw Exception(QStringLiteral("Le dossier de ce programme est introuvable : ses réglages et ses "
                                           "listes ne sont ni lus ni enregistrés pendant cette session."));
        });
    } else {
        load.Run(
            [this] { readStored(settingsFileUnread_, [] { TIniFile(GetIniFileName()).CheckReadable(); }); });
    }
    load.Run([this] { IniLoadFormPos(this, String()); });
    load.Run([this] { IniLoadFormChecks(this, String()); });
    LastRoot = GetDesktopDir();
    load.Run([this] {
        EDIT_DOSSIER->SetText(
            IniGetString(OptionsSection, QStringLiteral("FICHIER"), EDIT_DOSSIER->Text(), String()));
    });
    load.Run([this] {
        const String place =
            IniGetString(OptionsSection, QStringLiteral("DOSSIER"), GetDesktopDir(), String());
        if (DirectoryExists(place))
            JvDirectoryEdit1->SetDirectory(place);
        else
            ShowWarning(QStringLiteral("ATTENTION le dossier demandé n'existe pas !\r\n\r\n") + place);
    });
    load.Run([this] { loadHistory(JvCheckListBox1->Items(), FoldersHistoryFile, foldersFileUnread_); });
    load.Run([this] { loadHistory(EDIT_DOSSIER->Items(), NamesHistoryFile, namesFileUnread_); });
    load.RaiseAll();
}

void TForm1::INI_SAVEExecute(TObject*) {
    // Without its own folder the program has nowhere to save, as the start said.
    if (ownFolderLost())
        return;
    // What can be written is written even when the settings file or a history cannot be; one box then names
    // each file that could not.
    IndependentSteps save;
    if (settingsFileUnread_) {
        save.Run([] { throw Exception(settingsNotWritten()); });
    } else {
        save.Run([this] { IniSaveFormPos(this, String()); });
        save.Run([this] { IniSaveFormChecks(this, String()); });
        save.Run([this] {
            IniSetString(OptionsSection, QStringLiteral("FICHIER"), EDIT_DOSSIER->Text(), String());
        });
        save.Run([this] {
            IniSetString(OptionsSection, QStringLiteral("DOSSIER"), JvDirectoryEdit1->Text(), String());
        });
    }
    save.Run([this] { saveHistory(JvCheckListBox1->Items(), FoldersHistoryFile, foldersFileUnread_); });
    save.Run([this] { saveHistory(EDIT_DOSSIER->Items(), NamesHistoryFile, namesFileUnread_); });
    save.RaiseAll();
}

void TForm1::loadHistory(TStrings& items, const String& fileName, bool& unread) {
    const String path = historyPath(fileName);
    if (!FileExists(path))
        return;
    readStored(unread, [&] { items.LoadFromFile(path); });
}

void TForm1::saveHistory(const TStrings& items, const String& fileName, bool unread) const {
    writeStored(unread, historyNotWritten(fileName), [&] { items.SaveToFile(GetAppDir() + fileName); });
}

void TForm1::saveNamesHistory() {
    if (ownFolderLost())
        return;
    // A name is recorded at every OK and every time the focus leaves the box: the first record that the
    // unread file keeps out is said, and it holds for the rest of the run.
    if (namesFileUnread_) {
        if (!namesNotWrittenSaid_)
            ShowWarning(historyNotWritten(NamesHistoryFile));
        namesNotWrittenSaid_ = true;
        return;
    }
    saveHistory(EDIT_DOSSIER->Items(), NamesHistoryFile, false);
}

// ---- History lists ----

void TForm1::AddItemExecute(TObject*) {
    AddToJvCombo(EDIT_DOSSIER, EDIT_DOSSIER->Text(), false, false);
    saveNamesHistory();
    ShowTrayBalloon(TrayIcon1, EDIT_DOSSIER->Text(), QStringLiteral("Nouveau Dossier Ajouté à la liste!"));
}

void TForm1::Supprimer1Click(TObject*) {
    const String entry = EDIT_DOSSIER->Items().Strings(EDIT_DOSSIER->ItemIndex());
    if (AskConfirm(QStringLiteral("Supprimer l'entrée: ") + entry + QStringLiteral(" ?"), mtConfirmation)) {
        EDIT_DOSSIER->DeleteSelected();
        EDIT_DOSSIER->Update();
    }
    saveNamesHistory();
}

void TForm1::chk_TRierDossierClick(TObject*) {
    EDIT_DOSSIER->SetSorted(chk_TRierDossier->Checked());
    if (EDIT_DOSSIER->Items().Count() > 0)
        EDIT_DOSSIER->SetText(EDIT_DOSSIER->Items().Strings(0));
    // Only the file keeps an unsorted order of the names.
    if (const String names = historyPath(NamesHistoryFile); !EDIT_DOSSIER->Sorted() && FileExists(names))
        EDIT_DOSSIER->Items().LoadFromFile(names);
}

void TForm1::takeSelectedCreatedFolder() {
    PageControl1->SetTabIndex(0);
    const String folder =
        ExcludeTrailingPathDelimiter(JvCheckListBox1->Items().Strings(JvCheckListBox1->ItemIndex()));
    EDIT_DOSSIER->SetText(ExtractFileName(folder));
    JvDirectoryEdit1->SetDirectory(ExtractFilePath(folder));
}

void TForm1::JvCheckListBox1ClickCheck(TObject*) {
    takeSelectedCreatedFolder();
}

void TForm1::JvCheckListBox1DblClick(TObject*) {
    if (Closing())
        return;
    takeSelectedCreatedFolder();
    btnOK->Click();
}

void TForm1::MenuItem1Click(TObject*) {
    const String entry = JvCheckListBox1->Items().Strings(JvCheckListBox1->ItemIndex());
    if (AskConfirm(QStringLiteral("Supprimer l'entrée: ") + entry + QStringLiteral(" ?"), mtConfirmation)) {
        JvCheckListBox1->DeleteSelected();
        JvCheckListBox1->Update();
    }
}

void TForm1::chk_SORTClick(TObject*) {
    JvCheckListBox1->SetSorted(true);
}
