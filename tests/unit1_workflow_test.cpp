// The create-and-move road: the checks, the target folder, the moves into it with real files, the gauge,
// the confirmation, the failure boxes, the shell open, the created-folder list and the close.
#include "platform/FileSystem.h"
#include "platform/SysUtils.h"
#include "tests/support/WindowFixture.h"

#include <filesystem>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

namespace {

// Expected text of the box shown when OK is pressed with an empty folder name; it is compared
// exactly.
const QString NameWarning = QStringLiteral("Vous devez donner un NOM DE DOSSIER où ranger le(s) fichier(s)!");
// Expected text of the box shown when there is no file to move; an empty name takes its place, so
// the two never show together.
const QString NoFileWarning = QStringLiteral("Il n'y a pas de fichier(s) à déplacer!");

// Builds the exact text of a copy failure box: source and destination separated by CRLF pairs, so
// a difference in either path or in the line breaks fails the comparison.
QString failureText(const QString& source, const QString& destination) {
    return QStringLiteral("Echec copie :\r\n\r\n") + source + QStringLiteral("\r\n\r\nvers\r\n\r\n") +
           destination;
}

// Snapshot of the gauge taken while a box is open, so a test can see the gauge in the middle of
// the run rather than only at its end.
struct GaugeState {
    bool visible;
    int min, max, progress;
    // The defaulted equality lets EXPECT_EQ compare whole vectors of snapshots in one check.
    bool operator==(const GaugeState&) const = default;
};

// googletest finds this PrintTo by argument lookup in the same namespace and uses it to print a
// failing GaugeState, e.g. "{visible 1, 0..3 at 2}".
void PrintTo(const GaugeState& g, std::ostream* os) {
    *os << "{visible " << g.visible << ", " << g.min << ".." << g.max << " at " << g.progress << "}";
}

} // namespace

// Test fixture for pressing OK with real files below a temporary home; it adds helpers for dropped
// files, places and trash inspection to the WindowTest base.
class WorkflowTest : public WindowTest {
  protected:
    /// Writes a dropped file below the temporary home; returns its path.
    QString source(const QString& relative, const QByteArray& bytes) const {
        // Dropped files live under "in/", apart from the places, so a place folder never contains
        // a source by accident.
        return home.write(QStringLiteral("in/") + relative, bytes);
    }
    /// Makes a place folder below the temporary home; returns it without its trailing "/".
    QString place(const QString& relative) const {
        // home.path() ends with "/", which is why relative paths are appended to it directly here
        // and throughout.
        QDir().mkpath(home.path() + relative);
        return home.path() + relative;
    }
    /// Starts the window with the files, then fills the name and the place.
    void prepare(const QStringList& files, const QString& name, const QString& where) {
        // The files become the window's parameters; the name and the place are set only after the
        // window has started.
        start(files);
        form->EDIT_DOSSIER->SetText(name);
        form->JvDirectoryEdit1->SetText(where);
    }
    /// Presses OK as the message loop runs a click: an error that leaves the handler reaches the default box.
    void pressOK() {
        // The click is queued rather than called directly so that it runs in the same context as a
        // real user click.
        Application->Dispatch([this] { form->btnOK->Click(); });
        // The assertions that follow rely on everything the click started having run by this
        // point.
        settle();
    }
    /// Frees the window so that a table's next row starts afresh.
    void discard() {
        // Nulling form after the delete leaves no dangling pointer between rows.
        delete form;
        form = nullptr;
        Application->ResetForTesting();
    }
    // Both conditions are needed: a window that is only hidden, with the application still
    // running, is not counted as closed.
    bool closed() const { return !form->isVisible() && Application->Terminated(); }
    /// The files in the trash: original path to bytes, read through each .trashinfo (names kept as bytes).
    QMap<QString, QByteArray> trashed() const {
        namespace fs = std::filesystem;
        // The trash follows the freedesktop layout: info/ holds one NAME.trashinfo per item, and
        // files/ holds its content under NAME.
        const QString trash = home.path() + QStringLiteral(".local/share/Trash/");
        QMap<QString, QByteArray> found;
        // With the error_code overload a missing info folder yields an empty loop instead of an
        // exception, so a run that trashed nothing gives an empty map.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(NativePath(trash + "info").toStdString(), error)) {
            const QString info = DecodeUtf8Exact(QByteArray::fromStdString(entry.path().string()));
            if (!info.endsWith(QStringLiteral(".trashinfo")))
                continue;
            // chopped(10) removes ".trashinfo", which is exactly 10 characters, leaving the name
            // used under files/.
            const QString name = ExtractFileName(info).chopped(10);
            // Only the Path= line matters; mid(5) drops "Path=", and the value is percent-decoded
            // before it is used as the key. If two items share an original path, QMap::insert
            // keeps only the one read last.
            for (const QByteArray& line : TempHome::read(info).split('\n'))
                if (line.startsWith("Path="))
                    found.insert(DecodeUtf8Exact(QByteArray::fromPercentEncoding(line.mid(5))),
                                 TempHome::read(trash + QStringLiteral("files/") + name));
        }
        return found;
    }
    /// Records the gauge inside every box, then answers from the queue like the fixture.
    void recordGaugeInBoxes(std::vector<GaugeState>& states) {
        // The hook captures states by reference, so the vector must outlive every box the run
        // opens; each test keeps it alive across pressOK.
        SetMessageBoxHookForTesting([this, &states](const MessageBoxRequest& r) {
            boxes.push_back(r);
            // The snapshot is taken when the box opens, so each entry shows the gauge as it stood
            // before that box's answer.
            states.push_back({form->Gauge1->isVisible(), form->Gauge1->MinValue(), form->Gauge1->MaxValue(),
                              form->Gauge1->Progress()});
            // With an empty queue every box is answered OK, which lets a confirmation run move
            // each file.
            if (answers.empty())
                return mrOk;
            const TModalResult a = answers.front();
            answers.pop_front();
            return a;
        });
    }
};

// Expected targets: the place keeps its letters and gains one "/" if it has none; the name is
// raised in A to Z only. For example "/x" + "déjà vu" gives "/x/DéJà VU/", keeping é and à, and
// "/x" + "a/" gives "/x/A//", because the name's own slash is kept.
TEST(TargetFolderRule, PlaceKeepsItsLettersNameRaisedInAToZOnly) {
    struct Case {
        const char* place;
        const char* name;
        const char* target;
    };
    for (const Case& c :
         {Case{"/x/Données/clients", "devis", "/x/Données/clients/DEVIS/"},
          Case{"/x/Données/clients/", "devis", "/x/Données/clients/DEVIS/"},
          Case{"/x", "déjà vu", "/x/DéJà VU/"}, Case{"", "a", "/A/"}, Case{"/x", "a/", "/x/A//"}})
        EXPECT_EQ(TargetFolder(QString::fromUtf8(c.place), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.target))
            << c.place << " + " << c.name;
}

// An empty name must stop the run before anything moves, yet it is still recorded and announced
// first.
TEST_F(WorkflowTest, EmptyNameRecordsTheNamesWarnsAndGivesTheFocusBack) {
    const QString file = source(QStringLiteral("a.txt"), "a");
    std::vector<GaugeState> gauge;
    prepare({file}, QString(), place(QStringLiteral("Lieu")));
    recordGaugeInBoxes(gauge);
    // Focus is moved away from the name box first, so the later focus check shows that the warning
    // hands it back.
    form->chk_Confirm->setFocus();
    settle();
    // The list file is removed so that finding it again proves the empty name was recorded during
    // this press.
    QFile::remove(appDir + QStringLiteral("DOSSIERS.TXT"));
    balloons.clear();
    pressOK();

    EXPECT_TRUE(QFile::exists(appDir + QStringLiteral("DOSSIERS.TXT"))); // AddItem ran first
    EXPECT_EQ(balloons.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, NameWarning);
    EXPECT_EQ(boxes[0].kind, mtWarning);
    EXPECT_EQ(form->ActiveControl(), form->EDIT_DOSSIER);
    // The warning comes before the gauge is ever shown.
    EXPECT_FALSE(gauge[0].visible);
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("Lieu")).isEmpty());
    EXPECT_EQ(TempHome::read(file), "a");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(opened.empty());
}

// Without parameters the file check fails, but an empty name is checked first: each case expects
// exactly one box.
TEST_F(WorkflowTest, WithoutFilesOnlyTheFileWarningShowsAndTheFocusStays) {
    struct Case {
        const char* name;
        QString warning;
    };
    for (const Case& c : {Case{"DEVIS", NoFileWarning}, Case{"", NameWarning}}) {
        prepare({source(QStringLiteral("a.txt"), "a")}, QString::fromUtf8(c.name),
                place(QStringLiteral("Lieu")));
        SetCommandLineForTesting(exePath, {}); // the parameters are gone by the time OK is pressed
        form->chk_Confirm->setFocus();
        settle();
        boxes.clear();
        pressOK();
        EXPECT_EQ(boxTexts(), QStringList{c.warning}) << c.name;
        // With a name the focus stays on the checkbox; with none it goes to the name box. The cast
        // gives both branches of ?: a common type.
        EXPECT_EQ(form->ActiveControl(),
                  *c.name ? static_cast<TControl*>(form->chk_Confirm) : form->EDIT_DOSSIER);
        EXPECT_TRUE(QDir(home.path() + QStringLiteral("Lieu")).isEmpty());
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(Application->Terminated());
        discard();
    }
}

// A place with or without its trailing "/" must give the same target folder; the prefix box
// decides whether "DEVIS_" is put before the file name.
TEST_F(WorkflowTest, PlaceWithOrWithoutItsDelimiterAndPrefixOnOrOff) {
    struct Case {
        const char* place;
        bool prefix;
        const char* landed;
    };
    for (const Case& c : {Case{"Données/clients", true, "Données/clients/DEVIS/DEVIS_offre.pdf"},
                          Case{"Données/clients/", false, "Données/clients/DEVIS/offre.pdf"}}) {
        const QString file = source(QStringLiteral("offre.pdf"), "pdf bytes");
        // The owner execute bit is set so that the later check shows permissions travel with the
        // moved file.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(home.path() + QStringLiteral("Données/clients"));
        prepare({file}, QStringLiteral("devis"), home.path() + QString::fromUtf8(c.place));
        form->chk_PREFIX->SetChecked(c.prefix);
        pressOK();

        const QString landed = home.path() + QString::fromUtf8(c.landed);
        EXPECT_EQ(TempHome::read(landed), "pdf bytes") << c.landed;
        EXPECT_TRUE(QFileInfo(landed).permissions() & QFile::ExeOwner);
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(QDir(home.path() + QStringLiteral("Données/clients/DEVIS")).entryList(QDir::Files).size(),
                  1);
        // "DONNéES" would only exist if the place had been raised like the name; on a
        // case-sensitive file system its absence shows the place kept its letters.
        EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("DONNéES")));
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(closed());
        // The place is removed so that the next row's single-entry count of DEVIS starts from an
        // empty folder.
        QDir(home.path() + QStringLiteral("Données")).removeRecursively();
        discard();
    }
}

// Moving into an existing target must keep unrelated files there; a file of the same name is
// replaced and the old one goes to the trash.
TEST_F(WorkflowTest, ExistingTargetKeepsItsFilesAndTheSameNameIsReplaced) {
    const QString target = place(QStringLiteral("Lieu/DEVIS")) + '/';
    home.write(QStringLiteral("Lieu/DEVIS/garde.txt"), "kept");
    home.write(QStringLiteral("Lieu/DEVIS/offre.pdf"), "old");
    const QString file = source(QStringLiteral("offre.pdf"), "new");
    prepare({file}, QStringLiteral("DEVIS"), home.path() + QStringLiteral("Lieu"));
    form->chk_PREFIX->SetChecked(false);
    pressOK();
    EXPECT_EQ(TempHome::read(target + QStringLiteral("offre.pdf")), "new");
    EXPECT_EQ(TempHome::read(target + QStringLiteral("garde.txt")), "kept");
    // The source is in the trash with the new bytes: a move here is a copy followed by trashing
    // the source.
    EXPECT_EQ(trashed().value(file), "new");
    // What was replaced is in the trash, not gone.
    EXPECT_EQ(trashed().value(target + QStringLiteral("offre.pdf")), "old");
    EXPECT_TRUE(boxes.empty());
}

// Two sources with the same file name share one destination: the second copy replaces the first,
// and that first copy is trashed under the target path.
TEST_F(WorkflowTest, SameFileNameFromTwoFoldersTheLaterWinsTheEarlierCopyAndBothSourcesAreTrashed) {
    const QString first = source(QStringLiteral("a/x.txt"), "first");
    const QString second = source(QStringLiteral("b/x.txt"), "second");
    prepare({first, second}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    form->chk_PREFIX->SetChecked(false);
    pressOK();
    EXPECT_EQ(TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/x.txt")), "second");
    const auto trash = trashed();
    EXPECT_EQ(trash.value(first), "first");
    EXPECT_EQ(trash.value(second), "second");
    // The trash entry keyed by the target path holds "first", the copy that the second source
    // replaced.
    EXPECT_EQ(trash.value(home.path() + QStringLiteral("Lieu/DEVIS/x.txt")), "first");
    EXPECT_TRUE(boxes.empty());
}

// The first occurrence moves and trashes the source, so the second copy has nothing to read and
// fails with a box; the run then goes on to the next file.
TEST_F(WorkflowTest, SamePathTwiceFailsTheSecondTimeAndTheLoopGoesOn) {
    const QString twice = source(QStringLiteral("deux.txt"), "2");
    const QString after = source(QStringLiteral("trois.txt"), "3");
    prepare({twice, twice, after}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    pressOK();
    const QString target = home.path() + QStringLiteral("Lieu/DEVIS/");
    EXPECT_EQ(boxTexts(), QStringList{failureText(twice, target + QStringLiteral("DEVIS_deux.txt"))});
    // Failure boxes are of the custom kind with only OK, unlike the warning and confirmation
    // boxes.
    EXPECT_EQ(boxes[0].kind, mtCustom);
    EXPECT_EQ(boxes[0].buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(TempHome::read(target + QStringLiteral("DEVIS_deux.txt")), "2");
    EXPECT_EQ(TempHome::read(target + QStringLiteral("DEVIS_trois.txt")), "3");
    EXPECT_EQ(trashed().value(twice), "2");
    EXPECT_TRUE(closed());
}

// A file stands where the place folder should be, so creating the target fails; each file then
// fails too, yet the run still opens, records and closes.
TEST_F(WorkflowTest, FolderThatCannotBeMadeReportsEachFileThenOpensRecordsAndCloses) {
    // The blocker is a plain file, so the target "fichier/DEVIS/" below it cannot be made.
    const QString blocker = home.write(QStringLiteral("fichier"), "not a folder");
    const QString a = source(QStringLiteral("a.txt"), "a");
    const QString b = source(QStringLiteral("b.txt"), "b");
    std::vector<GaugeState> gauge;
    prepare({a, b}, QStringLiteral("DEVIS"), blocker);
    recordGaugeInBoxes(gauge);
    pressOK();

    const QString target = blocker + QStringLiteral("/DEVIS/");
    EXPECT_EQ(boxTexts(),
              (QStringList{QStringLiteral("Echec de création du dossier \r\n\r\nDOSSIER=\"") + target + '"',
                           failureText(a, target + QStringLiteral("DEVIS_a.txt")),
                           failureText(b, target + QStringLiteral("DEVIS_b.txt"))}));
    ASSERT_EQ(gauge.size(), 3u);
    EXPECT_FALSE(gauge[0].visible); // the folder is made before the gauge shows
    // By the third box, the second file's failure, the gauge spans 0..2 and stands at 2.
    EXPECT_EQ(gauge[2], (GaugeState{true, 0, 2, 2}));
    EXPECT_EQ(TempHome::read(a), "a");
    EXPECT_EQ(TempHome::read(b), "b");
    EXPECT_EQ(TempHome::read(blocker), "not a folder");
    // The target is opened and recorded even though it was never created.
    EXPECT_EQ(opened, std::vector<QString>{target});
    EXPECT_EQ(form->JvCheckListBox1->Items().Count(), 1);
    EXPECT_TRUE(readAppFile(QStringLiteral("CHEMINS.TXT")).contains(target.toUtf8()));
    EXPECT_TRUE(closed());
}

// With confirmation on, each file gets an OK/Cancel box; Cancel skips only that file.
TEST_F(WorkflowTest, ConfirmationCancelLeavesTheFileOkMovesIt) {
    const QString kept = source(QStringLiteral("garde.txt"), "kept");
    const QString moved = source(QStringLiteral("part.txt"), "moved");
    prepare({kept, moved}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    form->chk_Confirm->SetChecked(true);
    // The first box gets Cancel, for garde.txt, and the second gets OK, for part.txt.
    answer({mrCancel, mrOk});
    pressOK();

    const QString target = home.path() + QStringLiteral("Lieu/DEVIS/");
    ASSERT_EQ(boxes.size(), 2u);
    // A confirmation text is the source path, CRLF, then the destination path with the prefix.
    EXPECT_EQ(boxes[0].text, kept + QStringLiteral("\r\n") + target + QStringLiteral("DEVIS_garde.txt"));
    EXPECT_EQ(boxes[1].text, moved + QStringLiteral("\r\n") + target + QStringLiteral("DEVIS_part.txt"));
    EXPECT_EQ(boxes[0].kind, mtConfirmation);
    EXPECT_EQ(boxes[0].buttons, (TMsgDlgButtons{mbOK, mbCancel}));
    EXPECT_EQ(boxes[0].defaultButton, mbOK);
    EXPECT_EQ(TempHome::read(kept), "kept");
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("DEVIS_garde.txt")));
    // A refused file is neither copied nor trashed.
    EXPECT_FALSE(trashed().contains(kept));
    EXPECT_EQ(TempHome::read(target + QStringLiteral("DEVIS_part.txt")), "moved");
    EXPECT_FALSE(QFile::exists(moved));
    EXPECT_TRUE(closed());
}

// The gauge is checked inside each confirmation box. For n = 3 the boxes must see {true,0,3,1},
// {true,0,3,2} and {true,0,3,3}: the range is the file count, and progress reaches i before file i
// is asked about.
TEST_F(WorkflowTest, GaugeSpansTheFilesStandsOnEachBeforeItsMoveAndHidesAfter) {
    for (int n : {1, 3}) {
        QStringList files;
        for (int i = 1; i <= n; ++i)
            files << source(QStringLiteral("g%1/f%2.txt").arg(n).arg(i), "x");
        std::vector<GaugeState> gauge;
        prepare(files, QStringLiteral("JAUGE%1").arg(n), place(QStringLiteral("Lieu")));
        form->chk_Confirm->SetChecked(true);
        recordGaugeInBoxes(gauge);
        // Repaints are counted from here so that only the ones caused by this press are checked.
        const int repaintsBefore = form->Gauge1->RepaintCount();
        pressOK();
        std::vector<GaugeState> expected;
        for (int i = 1; i <= n; ++i)
            expected.push_back({true, 0, n, i});
        EXPECT_EQ(gauge, expected);
        EXPECT_FALSE(form->Gauge1->isVisible());
        // Painted at once from inside the handler, and never more than once per file.
        EXPECT_GE(form->Gauge1->RepaintCount() - repaintsBefore, 1);
        EXPECT_LE(form->Gauge1->RepaintCount() - repaintsBefore, n);
        EXPECT_TRUE(closed());
        discard();
    }
}

// An exception thrown from inside the loop must reach the exception box, hide the gauge and leave
// the window open, with nothing opened or recorded.
TEST_F(WorkflowTest, AnErrorInTheLoopHidesTheGaugeAndKeepsTheWindowOpen) {
    const QString a = source(QStringLiteral("a.txt"), "a");
    const QString b = source(QStringLiteral("b.txt"), "b");
    prepare({a, b}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    form->chk_Confirm->SetChecked(true);
    int asked = 0;
    SetMessageBoxHookForTesting([&](const MessageBoxRequest& r) {
        boxes.push_back(r);
        // The second non-exception box is b's confirmation; throwing there stops the loop after a
        // has moved.
        if (!r.exceptionBox && ++asked == 2)
            throw Exception(QStringLiteral("interrompu"));
        return mrOk;
    });
    pressOK();
    // Three boxes: a's confirmation, b's confirmation and the exception box.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(boxes[2].exceptionBox);
    EXPECT_FALSE(form->Gauge1->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(opened.empty());
    // The folder list is left empty: recording happens only after the loop has finished.
    EXPECT_EQ(form->JvCheckListBox1->Items().Count(), 0);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(TempHome::read(b), "b");
}

// The shell open happens only when chk_OPEN is checked; in both cases the window closes.
TEST_F(WorkflowTest, TargetIsOpenedOnlyWhenAsked) {
    for (bool open : {true, false}) {
        prepare({source(QStringLiteral("a.txt"), "a")}, QStringLiteral("DEVIS"),
                place(QStringLiteral("Lieu")));
        form->chk_OPEN->SetChecked(open);
        opened.clear();
        pressOK();
        EXPECT_EQ(opened, open ? std::vector<QString>{home.path() + QStringLiteral("Lieu/DEVIS/")}
                               : std::vector<QString>{});
        EXPECT_TRUE(closed());
        discard();
    }
}

// Names differing only in letter case are two folders here: the list compares paths exactly.
TEST_F(WorkflowTest, CreatedFolderListGetsTheTargetOnceComparedExactly) {
    // Cases: no list file, so the target is added; the target already stored, so it is not added
    // again; its lower-case form stored, so both are kept.
    const QString target = place(QStringLiteral("Lieu")) + QStringLiteral("/DEVIS/");
    struct Case {
        QString stored;
        QStringList after;
    };
    for (const Case& c : {Case{QString(), {target}}, Case{target, {target}},
                          Case{target.toLower(), {target.toLower(), target}}}) {
        // Each row starts from a known list file: removed, then written only when the case has a
        // stored path.
        QFile::remove(appDir + QStringLiteral("CHEMINS.TXT"));
        if (!c.stored.isEmpty())
            writeAppFile(QStringLiteral("CHEMINS.TXT"), c.stored.toUtf8() + "\r\n");
        prepare({source(QStringLiteral("a.txt"), "a")}, QStringLiteral("DEVIS"),
                home.path() + QStringLiteral("Lieu"));
        pressOK();
        EXPECT_EQ(form->JvCheckListBox1->Items().ToStringList(), c.after);
        // The list file is written as UTF-8 with a CRLF after every path, the last one included.
        EXPECT_EQ(readAppFile(QStringLiteral("CHEMINS.TXT")),
                  (c.after.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        EXPECT_TRUE(closed());
        discard();
    }
}

// Tabbing from the name box to another control records the name and shows one balloon, but moves
// nothing.
TEST_F(WorkflowTest, LeavingTheNameBoxForAnotherControlOnlyRecordsTheName) {
    const QString file = source(QStringLiteral("a.txt"), "a");
    prepare({file}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    balloons.clear();
    form->chk_Confirm->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(balloons.size(), 1u);
    EXPECT_TRUE(readAppFile(QStringLiteral("DOSSIERS.TXT")).contains("DEVIS"));
    EXPECT_EQ(TempHome::read(file), "a");
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("Lieu")).isEmpty());
    EXPECT_TRUE(form->isVisible());
}

// Tabbing to OK runs the workflow once; with an empty name the run stops at the name warning.
TEST_F(WorkflowTest, LeavingTheNameBoxForOkRunsTheWorkflowOnce) {
    struct Case {
        const char* name;
        bool runs;
    };
    for (const Case& c : {Case{"DEVIS", true}, Case{"", false}}) {
        const QString file = source(QStringLiteral("a.txt"), "a");
        prepare({file}, QString::fromUtf8(c.name), place(QStringLiteral("Lieu")));
        balloons.clear();
        boxes.clear();
        // The focus change alone triggers the run; OK is never clicked.
        form->btnOK->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_EQ(balloons.size(), 2u) << c.name; // in the handler, then at the workflow's start
        if (c.runs) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/DEVIS_a.txt")), "a");
            EXPECT_EQ(opened.size(), 1u);
            EXPECT_TRUE(closed());
        } else {
            EXPECT_EQ(boxTexts(), QStringList{NameWarning});
            EXPECT_EQ(form->ActiveControl(), form->EDIT_DOSSIER);
            EXPECT_EQ(TempHome::read(file), "a");
            EXPECT_TRUE(form->isVisible());
        }
        discard();
        opened.clear();
    }
}

// A real mouse press on OK while the name box has focus must run the workflow only once.
TEST_F(WorkflowTest, PointerClickOnOkFromTheNameBoxRunsTheWorkflowOnce) {
    const QString a = source(QStringLiteral("a.txt"), "a");
    prepare({a}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    ASSERT_EQ(form->ActiveControl(), form->EDIT_DOSSIER);
    balloons.clear();
    // The click position is mapped into the form's coordinates because the event is sent to the
    // form's window.
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                      form->btnOK->mapTo(form, form->btnOK->rect().center()));
    settle();
    // Two balloons, as with the tab case: the click moves focus out of the name box before OK
    // acts.
    EXPECT_EQ(balloons.size(), 2u);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/DEVIS_a.txt")), "a");
    EXPECT_TRUE(closed());
}

// Enter runs the workflow without leaving the name box, so only one balloon is shown.
TEST_F(WorkflowTest, EnterInTheNameBoxRunsTheWorkflowOnce) {
    const QString a = source(QStringLiteral("a.txt"), "a");
    prepare({a}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    balloons.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(balloons.size(), 1u);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/DEVIS_a.txt")), "a");
    EXPECT_TRUE(closed());
}

// Whatever the mix of failures, every source is in its place with its bytes, or in the trash with its bytes
// and its copy in the target.
TEST_F(WorkflowTest, NoMixOfFailuresLosesASource) {
    // One dropped parameter: a null bytes field means the path is given but never written, and
    // blocked puts a folder at its destination so the copy fails.
    struct Dropped {
        const char* relative;
        const char* bytes; // nullptr: missing
        bool blocked;      // a folder stands at its destination
    };
    // One row of the table: placeIsFile makes the place a plain file so the target cannot be made,
    // and answers feed the confirmation boxes in order.
    struct Case {
        const char* label;
        bool placeIsFile;
        bool confirm;
        std::vector<TModalResult> answers;
        std::vector<Dropped> files;
        int boxesExpected;
    };
    // Box counts: "mixed" has 3 failures (the repeated un.txt, the missing file and the blocked
    // one); "unmakeable folder" has the folder box plus one per file; "refusals mixed in" has 4
    // confirmations plus the blocked file's failure, while the later un.txt moves because the
    // first one was refused.
    const std::vector<Case> cases = {
        {"mixed",
         false,
         false,
         {},
         {{"a/un.txt", "1", false},
          {"a/absent.txt", nullptr, false},
          {"a/bloque.txt", "b", true},
          {"a/un.txt", "1", false},
          {"b/deux.txt", "2", false}},
         3},
        {"unmakeable folder", true, false, {}, {{"a/un.txt", "1", false}, {"b/deux.txt", "2", false}}, 3},
        {"refusals mixed in",
         false,
         true,
         {mrCancel, mrOk, mrOk, mrOk},
         {{"a/un.txt", "1", false},
          {"a/deux.txt", "2", false},
          {"a/trois.txt", "3", true},
          {"a/un.txt", "1", false}},
         5},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Each row gets its own base folder, so sources and targets of earlier rows never
        // interfere.
        const QString base = QStringLiteral("row%1/").arg(++row);
        const QString where = c.placeIsFile ? home.write(base + QStringLiteral("lieu"), "file")
                                            : place(base + QStringLiteral("lieu"));
        const QString target = where + QStringLiteral("/DEVIS/");
        QStringList params;
        QMap<QString, QByteArray> bytes;
        for (const Dropped& d : c.files) {
            const QString path = home.path() + base + QString::fromUtf8(d.relative);
            // A path listed twice is written only once but still passed twice, which is how the
            // same source is dropped again.
            if (d.bytes && !bytes.contains(path))
                home.write(base + QString::fromUtf8(d.relative), d.bytes);
            if (d.bytes)
                bytes.insert(path, d.bytes);
            if (d.blocked)
                QDir().mkpath(target + QFileInfo(path).fileName());
            params << path;
        }
        prepare(params, QStringLiteral("DEVIS"), where);
        form->chk_PREFIX->SetChecked(false);
        form->chk_Confirm->SetChecked(c.confirm);
        boxes.clear();
        answers.assign(c.answers.begin(), c.answers.end());
        pressOK();
        EXPECT_EQ(int(boxes.size()), c.boxesExpected)
            << c.label << ": " << boxTexts().join('|').toStdString();
        const auto trash = trashed();
        // Invariant: a source that still exists keeps its bytes and is not in the trash; one that
        // is gone is in the trash with its bytes, and its copy in the target has them too.
        for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
            const QString& path = it.key();
            if (QFile::exists(path)) {
                EXPECT_EQ(TempHome::read(path), it.value()) << c.label << ": " << path.toStdString();
                EXPECT_FALSE(trash.contains(path)) << c.label << ": " << path.toStdString();
            } else {
                EXPECT_EQ(trash.value(path), it.value()) << c.label << ": " << path.toStdString();
                EXPECT_EQ(TempHome::read(target + QFileInfo(path).fileName()), it.value())
                    << c.label << ": " << path.toStdString();
            }
        }
        EXPECT_TRUE(closed()) << c.label;
        discard();
    }
}

// A file of the target that was itself dropped: the move onto itself is refused, and the later file of the
// same name replaces it only through the trash.
TEST_F(WorkflowTest, AFileAlreadyInTheTargetIsNeverDestroyed) {
    // The dropped file already sits inside the target RANGE, which "range" raises to, and the
    // prefix is off, so its destination is itself.
    const QString inTarget = home.write(QStringLiteral("Desktop/RANGE/a.txt"), "already filed");
    const QString other = source(QStringLiteral("a.txt"), "dropped");
    prepare({inTarget, other}, QStringLiteral("range"), home.path() + QStringLiteral("Desktop"));
    form->chk_PREFIX->SetChecked(false);
    pressOK();
    // The move onto itself fails with source and destination both equal to its own path.
    EXPECT_EQ(boxTexts(), QStringList{failureText(inTarget, inTarget)});
    // The later a.txt from "in/" then lands on the same path, and the file it replaced goes to the
    // trash.
    EXPECT_EQ(TempHome::read(inTarget), "dropped");
    const auto trash = trashed();
    EXPECT_EQ(trash.value(inTarget), "already filed");
    EXPECT_EQ(trash.value(other), "dropped");
    EXPECT_TRUE(closed());
}

// Odd sources and destinations in one run: each fails alone with the failure box, nothing waits, nothing is
// lost, and the files around them move.
TEST_F(WorkflowTest, OddFilesFailAloneAndLoseNothing) {
    const QString target = place(QStringLiteral("Lieu/DEVIS")) + '/';
    const QString before = source(QStringLiteral("avant.txt"), "before");
    // A FIFO as source: opening it for reading with no writer would block, and the run is expected
    // to finish anyway.
    const QString pipe = home.path() + QStringLiteral("in/tube");
    ASSERT_EQ(::mkfifo(NativePath(pipe).constData(), 0644), 0);
    const QString protectedSource = source(QStringLiteral("protege.txt"), "new");
    const QString protectedDest = home.write(QStringLiteral("Lieu/DEVIS/protege.txt"), "write-protected");
    ::chmod(NativePath(protectedDest).constData(), 0444);
    const QString after = source(QStringLiteral("apres.txt"), "after");
    prepare({before, pipe, protectedSource, after}, QStringLiteral("DEVIS"),
            home.path() + QStringLiteral("Lieu"));
    form->chk_PREFIX->SetChecked(false);
    pressOK();
    // Exactly two failures, in drop order; the ordinary files before and after them move without a
    // box.
    EXPECT_EQ(boxTexts(), QStringList({failureText(pipe, target + QStringLiteral("tube")),
                                       failureText(protectedSource, protectedDest)}));
    EXPECT_TRUE(PathExists(pipe));
    EXPECT_EQ(TempHome::read(protectedSource), "new");
    EXPECT_EQ(TempHome::read(protectedDest), "write-protected");
    const auto trash = trashed();
    EXPECT_FALSE(trash.contains(protectedDest));
    EXPECT_FALSE(trash.contains(protectedSource));
    EXPECT_EQ(trash.value(before), "before");
    EXPECT_EQ(trash.value(after), "after");
    EXPECT_EQ(TempHome::read(target + QStringLiteral("apres.txt")), "after");
    EXPECT_TRUE(closed());
}

// Names that are not UTF-8: the dropped file moves, never its look-alike neighbour, into a place whose name
// is such bytes too.
TEST_F(WorkflowTest, NamesThatAreNotUtf8MoveExactly) {
    // Both names are made from raw bytes that need not be valid UTF-8; only the dropped file may
    // move.
    const QString dropped = home.write(DecodeUtf8Exact("caf\xe9/bad\xff.txt"), "dropped");
    const QString neighbour = home.write(DecodeUtf8Exact("caf\xe9/bad\xef\xbf\xbd.txt"), "neighbour");
    start({dropped});
    form->EDIT_DOSSIER->SetText(QStringLiteral("nom"));
    form->chk_PREFIX->SetChecked(false);
    // Unchecking then checking makes chk_SAME change state even if it started checked, and the
    // checks that follow show the place is then set to the dropped file's folder.
    form->chk_SAME->SetChecked(false);
    form->chk_SAME->SetChecked(true);
    const QString target = home.path() + DecodeUtf8Exact("caf\xe9/NOM/");
    EXPECT_EQ(form->JvDirectoryEdit1->Text(), ExtractFilePath(dropped));
    // The stored text keeps the exact path, while the edit shows its display form.
    EXPECT_EQ(form->JvDirectoryEdit1->Edit()->text(), DisplayText(ExtractFilePath(dropped)));
    pressOK();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_EQ(TempHome::read(target + DecodeUtf8Exact("bad\xff.txt")), "dropped");
    EXPECT_EQ(trashed().value(dropped), "dropped");
    EXPECT_EQ(TempHome::read(neighbour), "neighbour");
    EXPECT_EQ(opened, std::vector<QString>{target});
    EXPECT_EQ(form->JvCheckListBox1->Items().ToStringList(), QStringList{target});
}

// Sources on a volume whose trash refuses them: copied, left in place, and said so once for the run.
TEST_F(WorkflowTest, SourcesNoTrashTakesAreNamedInOneBox) {
    // A tmpfs volume stands for a volume whose trash refuses the files; mounting needs root,
    // otherwise the test is skipped.
    TmpfsMount volume(home.path() + QStringLiteral("volume"));
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (not root): case not run";
    QStringList files;
    for (int i = 1; i <= 17; ++i)
        files << home.write(QStringLiteral("volume/f%1.txt").arg(i, 2, 10, QChar(u'0')),
                            QByteArray::number(i));
    const QString moved = source(QStringLiteral("ailleurs.txt"), "moved");
    prepare(QStringList(files) << moved, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    pressOK();
    ASSERT_EQ(boxes.size(), 1u) << boxTexts().join('|').toStdString();
    EXPECT_EQ(boxes[0].kind, mtWarning);
    QString expected =
        QStringLiteral("Ces fichiers ont été copiés mais n'ont pas pu être mis à la corbeille : ils "
                       "restent à leur place, à côté de leur copie.\r\n");
    // Only the first 15 paths are listed; with 17 files the rest are summed up as "... et 2
    // autres".
    for (int i = 0; i < 15; ++i)
        expected += QStringLiteral("\r\n") + files[i];
    expected += QStringLiteral("\r\n... et 2 autres");
    EXPECT_EQ(boxes[0].text, expected);
    for (int i = 0; i < files.size(); ++i) {
        // Every file left in place keeps its bytes, and its prefixed copy exists in the target.
        EXPECT_EQ(TempHome::read(files[i]), QByteArray::number(i + 1));
        EXPECT_EQ(
            TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/DEVIS_") + ExtractFileName(files[i])),
            QByteArray::number(i + 1));
    }
    EXPECT_EQ(trashed().value(moved), "moved");
    EXPECT_TRUE(closed());
}

// One source left where it is, or the same one dropped twice: the box speaks of one file and names it once.
TEST_F(WorkflowTest, OneSourceNoTrashTakesIsNamedOnceInTheSingular) {
    TmpfsMount volume(home.path() + QStringLiteral("volume"));
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (not root): case not run";
    const QString file = home.write(QStringLiteral("volume/seul.txt"), "seul");
    // The same file dropped once and twice must give the same singular box, with the path named
    // once.
    for (const QStringList& dropped : {QStringList{file}, QStringList{file, file}}) {
        SCOPED_TRACE(dropped.size());
        prepare(dropped, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
        pressOK();
        ASSERT_EQ(boxes.size(), 1u) << boxTexts().join('|').toStdString();
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Ce fichier a été copié mais n'a pas pu être mis à la corbeille : il "
                                 "reste à sa place, à côté de sa copie.\r\n\r\n") +
                      file);
        EXPECT_EQ(TempHome::read(file), "seul");
        EXPECT_EQ(TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/DEVIS_seul.txt")), "seul");
        boxes.clear();
        discard();
    }
}

// Enter pressed twice, OK or a double click arriving once the window is closing: the run is not repeated.
TEST_F(WorkflowTest, OnceTheWindowIsClosingNothingRunsAgain) {
    const QString a = source(QStringLiteral("a.txt"), "a");
    const QString b = source(QStringLiteral("b.txt"), "b");
    prepare({a, b}, QStringLiteral("DEVIS"), place(QStringLiteral("Lieu")));
    // An extra list entry gives the double click below a row to act on.
    form->JvCheckListBox1->Items().Add(home.path() + QStringLiteral("Lieu/AUTRE/"));
    QWidget* focus = QApplication::focusWidget();
    // Both keys go to the same widget; the second arrives once the first has closed the window.
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Enter);
    ASSERT_TRUE(closed());
    // Balloons are counted after the run so that any later action that ran again would show up.
    const size_t balloonsAfterRun = balloons.size();
    pressOK();
    form->JvCheckListBox1->SetItemIndex(0);
    // The double click is dispatched like a real one, after the window is closing.
    Application->Dispatch([this] { form->JvCheckListBox1DblClick(nullptr); });
    settle();
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    // Only the run's own open happened; the late OK and the double click open nothing.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(balloons.size(), balloonsAfterRun);
    // The name is unchanged, so the late double click did not touch the form.
    EXPECT_EQ(form->EDIT_DOSSIER->Text(), QStringLiteral("DEVIS"));
    EXPECT_EQ(TempHome::read(home.path() + QStringLiteral("Lieu/DEVIS/DEVIS_b.txt")), "b");
}
