// The settings load at creation and the save at every close, through the window and the files beside it.
#include "tests/support/WindowFixture.h"
#include "utility/qm17_FILE.h"
#include "utility/qm17_ini.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Names of the settings file and the two history files (names, then folders); every test joins
// them to appDir.
const QString Ini = QStringLiteral("Pelmora.INI");
const QString Names = QStringLiteral("DOSSIERS.TXT");
const QString Folders = QStringLiteral("CHEMINS.TXT");
// Prefix of the warning for a stored folder that does not exist; the cases append the missing
// path, or nothing when DOSSIER is empty.
const QString Missing = QStringLiteral("ATTENTION le dossier demandé n'existe pas !\r\n\r\n");

// A socket is a file that exists but that no one can open for reading, whoever runs the test.
bool makeSocketFile(const QString& path) {
    // encodeName gives the path's bytes in the local encoding, which is what bind expects in
    // sun_path.
    const QByteArray native = QFile::encodeName(path);
    // Zero-initialised, so the copied path ends with a NUL without writing one explicitly.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size and at least one byte must stay zero; a path that long is refused
    // with false rather than cut short, which is why callers ASSERT on the result.
    if (size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind creates the socket file on disk, and the file stays after close; nothing ever listens
    // on it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    // True only when the socket file was created at the path.
    return bound;
}

} // namespace

// Adds helpers over WindowTest for reading the stored settings and lists, and for tearing the
// window down so one test can start several times.
class SettingsTest : public WindowTest {
  protected:
    // Passes one dropped path under home; the file itself is not created here, so tests that need
    // its content write it first and call start themselves.
    void startWithFile() { start({home.path() + QStringLiteral("in/doc.txt")}); }
    QString stored(const QString& section, const QString& key) const {
        return IniGetString(section, key, QStringLiteral("<none>"), appDir + Ini);
    }
    /// The "key=value" lines of the settings file.
    QStringList storedKeys() const {
        QStringList keys;
        // Only lines with '=' count, so section headers and blank lines drop out; keys keep their
        // file order and any duplicates, so an exact list comparison also checks the order of the
        // writes.
        for (const QByteArray& line : readAppFile(Ini).split('\n'))
            if (line.contains('='))
                keys << QString::fromUtf8(line.left(line.indexOf('=')).trimmed());
        return keys;
    }
    // The names list lives in the EDIT_DOSSIER combo and the folders list in the check list box.
    QStringList names() const { return form->EDIT_DOSSIER->Items().ToStringList(); }
    QStringList folders() const { return form->JvCheckListBox1->Items().ToStringList(); }
    // Makes the next start in the same test act like a fresh run: window gone, application flags
    // reset, LastRoot and recorded boxes cleared. Files in appDir are left alone, so what a close
    // wrote is what the next start loads.
    void restart() {
        delete form;
        form = nullptr;
        Application->ResetForTesting();
        LastRoot.clear();
        boxes.clear();
    }
};

TEST_F(SettingsTest, AFirstStartShowsTheDefaultsAndTheFirstCloseWritesEveryFile) {
    startWithFile();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(form->chk_SAME->Checked());
    EXPECT_TRUE(form->chk_OPEN->Checked());
    EXPECT_TRUE(form->chk_PREFIX->Checked());
    EXPECT_FALSE(form->chk_Confirm->Checked());
    EXPECT_FALSE(form->chk_TRierDossier->Checked());
    EXPECT_FALSE(form->chk_SORT->Checked());
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QString());
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), home.path() + QStringLiteral("Desktop/"));
    EXPECT_EQ(LastRoot, home.path() + QStringLiteral("Desktop/"));
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(folders().isEmpty());
    // The load only reads: a first start without files must leave appDir empty.
    EXPECT_TRUE(QDir(appDir).entryList(QDir::Files).isEmpty()) << "the load writes nothing";

    // A name is typed and then cancelled: the close still saves, and FICHIER keeps the typed name.
    form->EDIT_DOSSIER->SetText(QStringLiteral("DEVIS"));
    form->btnCancel->Click();
    EXPECT_TRUE(Application->Terminated());
    // The placement key comes first, then the options in layout order, then FICHIER and DOSSIER.
    EXPECT_EQ(storedKeys(), (QStringList{"Form1", "chk_SAME", "chk_OPEN", "chk_PREFIX", "chk_Confirm",
                                         "chk_TRierDossier", "chk_SORT", "FICHIER", "DOSSIER"}));
    // The placement is stored as Left:Top:Width:Height; a window at 10,20 of size 371x394 gives
    // "10:20:371:394".
    EXPECT_EQ(stored(QStringLiteral("Pelmora"), QStringLiteral("Form1")), QStringLiteral("%1:%2:%3:%4")
                                                                              .arg(form->Left())
                                                                              .arg(form->Top())
                                                                              .arg(form->Width())
                                                                              .arg(form->Height()));
    // Check states are stored as 0 or 1.
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("chk_Confirm")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("chk_SAME")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("FICHIER")), QStringLiteral("DEVIS"));
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER")),
              home.path() + QStringLiteral("Desktop/"));
    // Both histories are written, empty ones too.
    EXPECT_TRUE(QFileInfo(appDir + Names).isFile());
    EXPECT_TRUE(QFileInfo(appDir + Folders).isFile());
    // An empty list is written as a zero-byte file, not left missing.
    EXPECT_EQ(QFileInfo(appDir + Folders).size(), 0);
}

TEST_F(SettingsTest, ThePlaceAndMemeDossierComeBackAsStored) {
    const QString place = home.path() + QStringLiteral("place/");
    const QString gone = home.path() + QStringLiteral("gone/");
    QDir().mkpath(place);
    struct Case {
        QString options;
        bool same;
        QString field;
        QString warning; // empty: no box
    };
    // Each case pairs the OPTIONS lines with the expected check state, folder field and warning; a
    // missing folder always leaves the field empty and shows one warning ending in its path.
    const Case cases[] = {
        {QStringLiteral("DOSSIER=") + gone, true, QString(), Missing + gone},
        {QStringLiteral("DOSSIER="), true, QString(), Missing},
        {QStringLiteral("chk_SAME=1\nDOSSIER=") + place, true, place, QString()},
        {QStringLiteral("chk_SAME=0\nDOSSIER=") + place, false, place, QString()},
        // Unchecking ran before the desktop became LastRoot, so it left the field empty.
        {QStringLiteral("chk_SAME=0\nDOSSIER=") + gone, false, QString(), Missing + gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString());
        // Each case rewrites the settings file before start, replacing whatever the previous
        // case's close saved.
        writeAppFile(Ini, (QStringLiteral("[OPTIONS]\n") + c.options + QStringLiteral("\n")).toUtf8());
        // The first dropped file is elsewhere: a checked box restored is not applied.
        start({QStringLiteral("/elsewhere/doc.txt")});
        EXPECT_EQ(form->chk_SAME->Checked(), c.same);
        EXPECT_EQ(form->JvDirectoryEdit1->Text(), c.field);
        // Whatever was restored, LastRoot is the desktop in every case here.
        EXPECT_EQ(LastRoot, GetDesktopDir());
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(boxes.empty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        } else {
            // ASSERT ends the case before boxes[0] is read when no box came.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].kind, mtWarning);
            EXPECT_EQ(boxes[0].text, c.warning);
        }
        restart();
    }
}

TEST_F(SettingsTest, StoredSortMarksShowButTheListsKeepTheirFileOrder) {
    writeAppFile(Ini, "[OPTIONS]\nchk_TRierDossier=1\nchk_SORT=1\nFICHIER=zulu\n");
    // Names are written lowercase and CRLF-separated; the list shows them in upper case and in
    // file order.
    writeAppFile(Names, "charlie\r\nalpha\r\n");
    writeAppFile(Folders, "/B/\r\n/A/\r\n");
    startWithFile();
    EXPECT_TRUE(form->chk_TRierDossier->Checked());
    EXPECT_TRUE(form->chk_SORT->Checked());
    EXPECT_EQ(names(), (QStringList{"CHARLIE", "ALPHA"}));
    EXPECT_EQ(folders(), (QStringList{"/B/", "/A/"}));
    // Neither control has Sorted set, so the order read from file stays even with both marks on.
    EXPECT_FALSE(form->EDIT_DOSSIER->Sorted());
    EXPECT_FALSE(form->JvCheckListBox1->Sorted());
    // A stored name that no entry equals stays in the box.
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("ZULU"));
    // The first choice of "Trier" clears the mark and takes the first entry as it stands.
    form->chk_TRierDossier->trigger();
    EXPECT_FALSE(form->chk_TRierDossier->Checked());
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("CHARLIE"));
    EXPECT_EQ(names(), (QStringList{"CHARLIE", "ALPHA"}));
}

TEST_F(SettingsTest, AMalformedPlacementCostsNoOtherStoredValueAndEveryFailureShows) {
    const QString place = home.path() + QStringLiteral("place/");
    QDir().mkpath(place);
    // The second placement field is not an integer, so reading Form1 raises; chk_OPEN, FICHIER and
    // DOSSIER after it must still load.
    writeAppFile(Ini, (QStringLiteral("[Pelmora]\nForm1=10:abc:300:300\n[OPTIONS]\nchk_OPEN=0\nFICHIER=zulu\n"
                                      "DOSSIER=") +
                       place + QStringLiteral("\n"))
                          .toUtf8());
    writeAppFile(Folders, "/A/\r\n");
    // A second failure, later in the load.
    ASSERT_TRUE(makeSocketFile(appDir + Names));
    const QString source = home.write(QStringLiteral("in/doc.txt"), "doc");
    start({source});
    // Both failures arrive together in a single exception box, the placement error first,
    // separated by a blank line.
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes[0].exceptionBox);
    EXPECT_EQ(boxes[0].text, QStringLiteral("''abc'' n'est pas une valeur entière valide.\r\n\r\n"
                                            "Impossible d'ouvrir le fichier \"") +
                                 appDir + Names + QStringLiteral("\". ") +
                                 QString::fromLocal8Bit(std::strerror(EINVAL)) + QStringLiteral("."));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->chk_OPEN->Checked());
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("ZULU"));
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), place);
    // The field shows the stored place while LastRoot stays the desktop.
    EXPECT_EQ(LastRoot, GetDesktopDir());
    EXPECT_EQ(folders(), QStringList{"/A/"});

    // The names file that could not be read is not written over, and that is said once in the run: when the
    // focus first leaves the box, not again at OK; the close says it too.
    const QString notWritten = QStringLiteral("Le fichier \"") + appDir + Names +
                               QStringLiteral("\" n'a pas pu être lu au démarrage : il garde son contenu, et "
                                              "cette liste n'y est pas enregistrée pendant cette session.");
    form->EDIT_DOSSIER->SetText(QStringLiteral("DEVIS"));
    // Tab takes the focus out of the box: the typed name is recorded in the list and the first
    // warning about the unwritten names file shows.
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(boxes.size(), 2u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes[1].kind, mtWarning);
    EXPECT_EQ(boxes[1].text, notWritten);
    EXPECT_EQ(names(), QStringList{"DEVIS"});
    form->EDIT_DOSSIER->SetFocus();
    // Return in the box runs OK: the file is copied and the run ends, and the close gives the same
    // notice again, this time in an exception box.
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_Return);
    settle();
    ASSERT_EQ(boxes.size(), 3u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(boxes[2].exceptionBox);
    EXPECT_EQ(boxes[2].text, notWritten);
    EXPECT_TRUE(Application->Terminated());
    // The prefix option is on by default, so the copy is named DEVIS_doc.txt inside place/DEVIS/.
    EXPECT_EQ(TempHome::read(place + QStringLiteral("DEVIS/DEVIS_doc.txt")), "doc");
    const QFileInfo kept(appDir + Names);
    // Exists but neither a file nor a folder: the socket is still there.
    EXPECT_TRUE(kept.exists() && !kept.isFile() && !kept.isDir()) << "the socket was replaced";
    // The close keeps the name and the place.
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("FICHIER")), QStringLiteral("DEVIS"));
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER")), place);
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("chk_OPEN")), QStringLiteral("0"));
    // The folders file gains the new folder after /A/, in native form with a CRLF; only the names
    // file was kept from writing.
    EXPECT_EQ(readAppFile(Folders), QByteArray("/A/\r\n") + NativePath(place) + "DEVIS/\r\n");
}

TEST_F(SettingsTest, AFolderWithALineBreakIsUsedButNeitherRecordedNorStored) {
    const QString earlier = home.path() + QStringLiteral("earlier/");
    // This folder name holds a line break, which one line of a history or of a key=value file
    // cannot carry.
    const QString place = home.path() + QStringLiteral("a\nb/");
    QDir().mkpath(earlier);
    QDir().mkpath(place);
    writeAppFile(Ini, (QStringLiteral("[OPTIONS]\nDOSSIER=") + earlier + QStringLiteral("\n")).toUtf8());
    writeAppFile(Folders, "/OLD/\r\n");
    const QString file = home.write(QStringLiteral("in/doc.txt"), "doc");
    start({file});
    // With the prefix off the copy keeps the name doc.txt; the lowercase "devis" still yields the
    // folder DEVIS.
    form->chk_PREFIX->SetChecked(false);
    form->EDIT_DOSSIER->SetText(QStringLiteral("devis"));
    form->JvDirectoryEdit1->SetDirectory(place);
    // The click is queued through Dispatch and settle lets it run to the end before the checks.
    Application->Dispatch([this] { form->btnOK->Click(); });
    settle();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(TempHome::read(place + QStringLiteral("DEVIS/doc.txt")), QByteArray("doc"));
    EXPECT_FALSE(QFileInfo::exists(file));
    // opened records the folder opened after the copy, since chk_OPEN is on by default.
    EXPECT_EQ(opened, std::vector<QString>{place + QStringLiteral("DEVIS/")});
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(readAppFile(Folders), QByteArray("/OLD/\r\n"));
    // DOSSIER is absent rather than still holding earlier/, so nothing in the file points to the
    // old folder.
    EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER")), QStringLiteral("<none>"));

    restart();
    startWithFile();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // With no DOSSIER stored, the next start shows the desktop.
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), GetDesktopDir());
    EXPECT_EQ(folders(), QStringList{"/OLD/"});
}

TEST_F(SettingsTest, WithoutParametersNothingIsWritten) {
    const QByteArray ini = "[OPTIONS]\nFICHIER=zulu\n";
    writeAppFile(Ini, ini);
    writeAppFile(Names, "alpha\n");
    writeAppFile(Folders, "/A/\n");
    // No dropped files: the run ends at start and no close writes anything.
    start({});
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(readAppFile(Ini), ini);
    EXPECT_EQ(readAppFile(Names), QByteArray("alpha\n"));
    EXPECT_EQ(readAppFile(Folders), QByteArray("/A/\n"));
    // Exactly the three files remain: none added beside them.
    EXPECT_EQ(QDir(appDir).entryList(QDir::Files).size(), 3);
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenAtACloseIsNamedOnceAndTheWindowCloses) {
    const QString cannotWrite = QStringLiteral("Impossible d'écrire dans ") + appDir + Ini;
    // No write bit at all: root may not write it either.
    const auto writeReadOnlyIni = [&] {
        writeAppFile(Ini, "[OPTIONS]\nFICHIER=avant\n");
        QFile::setPermissions(appDir + Ini, QFile::ReadOwner | QFile::ReadOther);
    };
    // A folder made at the folders-history path gives this creation error.
    const QString cannotCreate = QStringLiteral("Impossible de créer le fichier \"") + appDir + Folders +
                                 QStringLiteral("\". Is a directory.");
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString box;
        bool iniWritten;
    };
    // Each case spoils the settings file, the folders history or both before start, with the box
    // text the close must show and whether FICHIER can be checked afterwards.
    const Case cases[] = {
        {"a folder in place of a history", [&] { QDir().mkpath(appDir + Folders); }, cannotCreate, true},
        {"a write-protected settings file", [&] { writeReadOnlyIni(); }, cannotWrite + '.', false},
        {"both",
         [&] {
             writeReadOnlyIni();
             QDir().mkpath(appDir + Folders);
         },
         cannotWrite + QStringLiteral(".\r\n\r\n") + cannotCreate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // appDir is wiped and made again per case, so a read-only file or folder from the previous
        // case does not carry over.
        QDir(appDir).removeRecursively();
        QDir().mkpath(appDir);
        writeAppFile(Names, "alpha\r\n");
        c.spoil();
        startWithFile();
        form->EDIT_DOSSIER->SetText(QStringLiteral("NOUVEAU"));
        form->close();
        settle();
        ASSERT_EQ(boxes.size(), 1u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes[0].exceptionBox);
        EXPECT_EQ(boxes[0].text, c.box);
        // The box comes up once and the window still closes after it.
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(Application->Terminated());
        // What could be written was written.
        EXPECT_EQ(readAppFile(Names), QByteArray("ALPHA\r\n"));
        // With a read-only settings file its content is not checked.
        if (c.iniWritten) {
            EXPECT_EQ(stored(QStringLiteral("OPTIONS"), QStringLiteral("FICHIER")),
                      QStringLiteral("NOUVEAU"));
        }
        restart();
    }
}

TEST_F(SettingsTest, AHistoryThatExistsButCannotBeReadIsNeverReplaced) {
    // The folders history exists but cannot be opened for reading.
    ASSERT_TRUE(makeSocketFile(appDir + Folders));
    writeAppFile(Names, "alpha\r\n");
    startWithFile();
    // One exception box at start, naming the file and its reason.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].exceptionBox);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Impossible d'ouvrir le fichier \"") + appDir + Folders +
                                 QStringLiteral("\". ") + QString::fromLocal8Bit(std::strerror(EINVAL)) +
                                 QStringLiteral("."));
    // The load went on to the names.
    EXPECT_EQ(names(), QStringList{"ALPHA"});
    // A folder is added so the close has a change it could have saved.
    form->JvCheckListBox1->Items().Add(QStringLiteral("/NEW/"));
    form->btnCancel->Click();
    EXPECT_TRUE(Application->Terminated());
    ASSERT_EQ(boxes.size(), 2u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // At close the unread history is reported instead of written.
    EXPECT_EQ(boxes[1].text,
              QStringLiteral("Le fichier \"") + appDir + Folders +
                  QStringLiteral("\" n'a pas pu être lu au démarrage : il garde son contenu, et "
                                 "cette liste n'y est pas enregistrée pendant cette session."));
    const QFileInfo kept(appDir + Folders);
    EXPECT_TRUE(kept.exists() && !kept.isFile() && !kept.isDir()) << "the socket was replaced";
    // The names history is still rewritten, in upper case.
    EXPECT_EQ(readAppFile(Names), QByteArray("ALPHA\r\n"));
}

// A settings file that exists but cannot be read is said at start with its reason, as a history is, and is
// never written over in that run: the window shows the defaults, which would replace what the file holds.
TEST_F(SettingsTest, ASettingsFileThatCannotBeReadIsSaidAtStartAndKept) {
    const QString kept = QStringLiteral("Le fichier \"") + appDir + Ini +
                         QStringLiteral("\" n'a pas pu être lu au démarrage : il garde son contenu, et les "
                                        "réglages n'y sont pas enregistrés pendant cette session.");
    // Content written only in the unreadable-file case, to check that its size is kept.
    const QByteArray stored = "[OPTIONS]\nchk_OPEN=0\nFICHIER=avant\n";
    // Native bytes of the settings path for the POSIX calls below.
    const QByteArray ini = NativePath(appDir + Ini);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        // errno whose strerror text the open message must end with.
        int reason;
        // False when the case means nothing as root, since root can read any file.
        bool asRootToo;
    };
    const Case cases[] = {
        {"a folder", [&] { QDir().mkpath(appDir + Ini); }, EISDIR, true},
        // A pipe with no writer is never waited on.
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(ini.constData(), 0600), 0); }, EINVAL, true},
        {"a socket", [&] { ASSERT_TRUE(makeSocketFile(appDir + Ini)); }, EINVAL, true},
        // Root reads any file: this case runs as an ordinary user (the end-to-end test runs it as one).
        {"a file its user may not read",
         [&] {
             writeAppFile(Ini, stored);
             // Mode 0200 gives the owner write but not read, so an ordinary user's open for
             // reading fails with EACCES.
             ASSERT_EQ(::chmod(ini.constData(), 0200), 0);
         },
         EACCES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As root the unreadable-file case would read fine, so it is skipped.
        if (!c.asRootToo && geteuid() == 0)
            continue;
        QDir(appDir).removeRecursively();
        QDir().mkpath(appDir);
        writeAppFile(Names, "alpha\r\n");
        c.spoil();
        // lstat rather than stat, so the folder, pipe or socket itself is examined and compared
        // after the run.
        struct stat before {};
        ASSERT_EQ(::lstat(ini.constData(), &before), 0);
        startWithFile();
        ASSERT_EQ(boxes.size(), 1u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes[0].exceptionBox);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Impossible d'ouvrir le fichier \"") + appDir + Ini +
                                     QStringLiteral("\". ") +
                                     QString::fromLocal8Bit(std::strerror(c.reason)) + QStringLiteral("."));
        // The defaults show, and the load went on to the histories.
        EXPECT_TRUE(form->chk_OPEN->Checked());
        // Defaults show: no FICHIER was read.
        EXPECT_EQ(form->EDIT_DOSSIER->Text(), QString());
        EXPECT_EQ(names(), QStringList{"ALPHA"});

        form->EDIT_DOSSIER->SetText(QStringLiteral("NOUVEAU"));
        form->close();
        settle();
        // The close adds a second box saying the settings file keeps its content.
        ASSERT_EQ(boxes.size(), 2u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes[1].exceptionBox);
        EXPECT_EQ(boxes[1].text, kept);
        EXPECT_TRUE(Application->Terminated());
        struct stat after {};
        ASSERT_EQ(::lstat(ini.constData(), &after), 0);
        // Same inode, mode and size: the path was neither replaced, changed in mode nor rewritten.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        // The histories are written as ever.
        EXPECT_TRUE(QFileInfo(appDir + Folders).isFile());
        restart();
    }
}

TEST_F(SettingsTest, ASettingsFileUnreadAtStartIsNotWrittenOverOnceItCanBeRead) {
    // A folder at the settings path makes the read at start fail.
    QDir().mkpath(appDir + Ini);
    startWithFile();
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // Meanwhile the stored file is back (another hand put it there): the defaults shown must not replace it.
    QDir().rmdir(appDir + Ini);
    const QByteArray stored = "[OPTIONS]\nchk_OPEN=0\nFICHIER=avant\n";
    writeAppFile(Ini, stored);
    // Ctrl+W asks for a save while the window stays open.
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_W, Qt::ControlModifier);
    settle();
    form->close();
    settle();
    // Three boxes: the read failure at start, then one notice for Ctrl+W and one for the close.
    ASSERT_EQ(boxes.size(), 3u) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // Ctrl+W and the close give the same notice about the settings file.
    EXPECT_EQ(boxes[1].text, boxes[2].text);
    EXPECT_TRUE(boxes[2].text.startsWith(QStringLiteral("Le fichier \"") + appDir + Ini));
    // The file put there during the run is left byte for byte.
    EXPECT_EQ(readAppFile(Ini), stored);
}

// Where the program cannot find its own file (no /proc and no path it was started by), its folder is unknown:
// that is said once, at start, and no settings or history file is read or written in its place, at the root.
TEST_F(SettingsTest, WithoutItsOwnFolderTheProgramSaysSoOnceAndWritesNothingAtTheRoot) {
    // The paths at the root that a misplaced write would create.
    const QStringList atRoot{QStringLiteral("/CHEMINS.TXT"), QStringLiteral("/DOSSIERS.TXT"),
                             QStringLiteral("/.INI")};
    // A file already there could not be told from one written by this run, so the test is skipped.
    for (const QString& file : atRoot)
        if (PathExists(file))
            GTEST_SKIP() << file.toStdString() << " exists already: a write there could not be told";
    // With exePath empty the program has no path of its own to go by.
    exePath.clear();
    startWithFile();
    const QStringList said{QStringLiteral("Le dossier de ce programme est introuvable : ses réglages et ses "
                                          "listes ne sont ni lus ni enregistrés pendant cette session.")};
    EXPECT_EQ(boxTexts(), said);
    EXPECT_TRUE(!boxes.empty() && boxes[0].exceptionBox);
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), GetDesktopDir());
    // A name recorded, the configuration saved, the window closed: nothing more is said, nothing written.
    form->EDIT_DOSSIER->SetText(QStringLiteral("DEVIS"));
    // Recording a name, Ctrl+W and the close each ask for a write that must not happen.
    form->AddItem->Execute();
    QTest::keyClick(form->EDIT_DOSSIER->lineEdit(), Qt::Key_W, Qt::ControlModifier);
    form->close();
    settle();
    // Still only the start notice: no later step says it again.
    EXPECT_EQ(boxTexts(), said);
    EXPECT_TRUE(Application->Terminated());
    // The name is still recorded in the list for this session.
    EXPECT_EQ(names(), QStringList{"DEVIS"});
    for (const QString& file : atRoot) {
        EXPECT_FALSE(PathExists(file)) << file.toStdString();
        // Removed after the check, so a misplaced write does not make later runs skip.
        QFile::remove(file);
    }
}

// A run as root rewrites the user's files and leaves them the user's, so the user's next run can write them.
TEST_F(SettingsTest, ARunAsRootLeavesTheFilesTheirOwners) {
    // Only root can give files to another user.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of another user";
    for (const QString& name : {Ini, Names, Folders}) {
        // The settings file gets one key under OPTIONS, each history one CRLF line.
        writeAppFile(name, name == Ini ? "[OPTIONS]\nFICHIER=A\n" : "A\r\n");
        // Files go to uid and gid 65534, so they belong to another user than the root running the
        // test.
        ASSERT_EQ(::chown(QFile::encodeName(appDir + name).constData(), 65534, 65534), 0);
    }
    startWithFile();
    form->EDIT_DOSSIER->SetText(QStringLiteral("NOUVEAU"));
    // AddItem records NOUVEAU in the names list, so the close rewrites that file.
    form->AddItem->Execute();
    form->btnCancel->Click();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join(QStringLiteral(" | ")).toStdString();
    // The close rewrote the names history: NOUVEAU follows A.
    EXPECT_EQ(readAppFile(Names), QByteArray("A\r\nNOUVEAU\r\n"));
    for (const QString& name : {Ini, Names, Folders}) {
        SCOPED_TRACE(name.toStdString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(appDir + name).constData(), &st), 0);
        // Owner and group are kept after the rewrite.
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

TEST_F(SettingsTest, TheStoredPlacementIsClampedToTheWorkArea) {
    // The work area is 800 by 600 for these cases.
    Screen->SetWorkAreaForTesting(800, 600);
    struct Case {
        const char* stored;
        int left, top, width, height; // a left of 9999: the work-area width less the window's design width
    };
    // Each stored value is traced to its clamped result: in "900:-20:500:700", 700 is over 600 so
    // the height becomes 600, -20 becomes 0 and the left becomes 800 less the design width; in
    // "800:700:1000:450" only the width changes, to 800.
    const Case cases[] = {
        {"900:-20:500:700", 9999, 0, 500, 600},
        {"800:700:1000:450", 800, 700, 800, 450},
        {"-50:10:420:450", -50, 10, 420, 450},
        // Beyond what X11 carries: brought within it first, then clamped as any other value.
        {"40000:40000:371:394", 9999, 32767, 371, 394},
        {"-40000:-40000:371:394", -32768, 0, 371, 394},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeAppFile(Ini, QByteArray("[Pelmora]\nForm1=") + c.stored + "\n");
        start({home.path() + QStringLiteral("in/doc.txt")}, false);
        // A fresh window, never started, still has its design width.
        const int designWidth = [] {
            TForm1 fresh;
            return fresh.Width();
        }();
        EXPECT_TRUE(boxes.empty());
        // The 9999 marker is replaced here by 800 less the design width.
        EXPECT_EQ(form->Left(), c.left == 9999 ? 800 - designWidth : c.left);
        EXPECT_EQ(form->Top(), c.top);
        EXPECT_EQ(form->Width(), c.width);
        EXPECT_EQ(form->Height(), c.height);
        restart();
    }
}
