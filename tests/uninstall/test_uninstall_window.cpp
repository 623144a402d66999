/*
 * Drives UninstallWindow on installs built in temporary folders and checks its list parsing, its
 * refusals and what it removes. MakeCopy builds the prefix layout and WriteList writes
 * Uninstall.txt. Environment wires every dialog, URL opening and pause of UninstallEnvironment to
 * a Recorder, so tests read what would have been shown. RunToEnd follows the program's order:
 * prepare, show, then wait while the window's timer runs the removal until it finishes and hides
 * the window. Tests that expect a refusal call only prepare, then check that it returned false and
 * that nothing was removed.
 */
#include "installed_area.h"
#include "installed_copy.h"
#include "uninstall_list.h"
#include "uninstall_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using uninstall::InstalledArea;
using uninstall::UninstallEnvironment;
using uninstall::UninstallWindow;

// The Uninstall window on a copy laid out in a temporary prefix: <prefix>/lib/quillon holds the
// program files and "Uninstall.txt", <prefix>/share/applications the desktop entry. The message
// boxes, the URL opener and the pauses are recorded instead of shown.
class TestUninstallWindow : public QObject {
    Q_OBJECT
private:
    // One install, held through unique_ptr; its temporary folder and everything in it are deleted
    // when it is destroyed.
    struct Copy {
        QTemporaryDir root;
        QString prefix;
        QString program; // with a closing "/"
        QString entry;
        QString outside; // a folder beside the prefix, never the copy's
    };

    // Collects what the window would have shown; answerYes is the answer every confirmation gets.
    struct Recorder {
        QStringList asked;
        QStringList information;
        QStringList errors;
        QList<QUrl> opened;
        QStringList statusTexts; // the status line whenever the removal pauses
        int pauses = 0;
        bool answerYes = true;
    };

    // Creates the parent folders first, so one call can make a file deep in a tree that does not
    // exist yet. A failing QVERIFY only returns from this helper, and the calling test goes on.
    static void MakeFile(const QString& path, const QByteArray& bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static std::unique_ptr<Copy> MakeCopy()
    {
        auto c = std::make_unique<Copy>();
        c->prefix = c->root.filePath("prefix");
        c->program = c->prefix + "/lib/quillon/";
        c->entry = c->prefix + "/share/applications/quillon.desktop";
        c->outside = c->root.filePath("elsewhere");
        QDir().mkpath(c->program);
        QDir().mkpath(c->outside);
        // Every copy has a desktop entry, so tests can check whether the uninstall removed it.
        MakeFile(c->entry, "[Desktop Entry]\n");
        return c;
    }

    static void WriteList(const Copy& c, const QStringList& lines)
    {
        // Lines joined by '\n' with a closing newline.
        MakeFile(c.program + "Uninstall.txt", (lines.join('\n') + '\n').toUtf8());
    }

    // window points at a pointer the test sets after building the window, because the environment
    // must exist before the window does; while it is null, pause only counts.
    static UninstallEnvironment Environment(const Copy& c, Recorder* r, const QString& name,
                                            UninstallWindow** window = nullptr)
    {
        UninstallEnvironment env;
        env.programFolder = c.program;
        env.executableName = name;
        env.desktopEntry = c.entry;
        // The one path outside the program folder that counts as part of the copy.
        env.outsideFiles = {c.prefix + "/bin/quillon"};
        env.productPage = QUrl("https://www.quillon.example/quillon/");
        env.askYesNo = [r](QWidget*, const QString& text) {
            r->asked << text;
            return r->answerYes;
        };
        env.showInformation = [r](QWidget*, const QString& text) { r->information << text; };
        env.showError = [r](QWidget*, const QString& text) { r->errors << text; };
        env.openUrl = [r](const QUrl& url) { r->opened << url; };
        env.pause = [r, window](int) {
            ++r->pauses;
            // The status label is read at each pause, giving the text shown for each step of the
            // removal.
            if (window && *window)
                r->statusTexts << (*window)->findChild<QLabel*>("statusLabel")->text();
        };
        return env;
    }

    // Runs the window as the program does: prepare, show, the timer's tick, closed at the end.
    static bool RunToEnd(UninstallWindow& window)
    {
        // A false prepare means the window refused or the answer was no; the removal is then not
        // expected to run.
        if (!window.prepare())
            return false;
        window.show();
        // Waits up to ten seconds while processing events, so the start timer and the removal
        // steps can run.
        if (!QTest::qWaitFor([&] { return window.removalFinished() && !window.isVisible(); },
                             10000))
            return false;
        return true;
    }

private slots:
    void listLinesAreReadAsTheInstallerWrites()
    {
        using Kind = uninstall::ListLine::Kind;
        QCOMPARE(uninstall::parseListLine("/a/b.txt").kind, Kind::File);
        QCOMPARE(uninstall::parseListLine("<DIR>/a/b").path, QString("/a/b"));
        QCOMPARE(uninstall::parseListLine("<DIR>/a/b").kind, Kind::Folder);
        QCOMPARE(uninstall::parseListLine("<SDIR>/a/b").kind, Kind::FolderChain);
        QCOMPARE(uninstall::parseListLine("<SDIR>/a/b").path, QString("/a/b"));
        // A marker is found anywhere, but the path is always the line less the marker's length.
        QCOMPARE(uninstall::parseListLine("/x<DIR>").path, QString("R>"));
        // A marker at the end of the line still decides the kind.
        QCOMPARE(uninstall::parseListLine("/x/<SDIR>").kind, Kind::FolderChain);

        QTemporaryDir dir;
        // CRLF line ends: the lines read back carry no '\r'.
        MakeFile(dir.filePath("list.txt"), "Marrowby Uninstall\r\n/a\r\n<DIR>/b\r\n");
        QStringList lines;
        QVERIFY(uninstall::readListFile(dir.filePath("list.txt"), &lines));
        QCOMPARE(lines, QStringList({"Marrowby Uninstall", "/a", "<DIR>/b"}));
        // The header must match exactly; the data rows below show that a change of letter case or
        // a trailing space fails.
        QVERIFY(uninstall::hasValidHeader(lines));
        // A missing file makes readListFile return false.
        QVERIFY(!uninstall::readListFile(dir.filePath("missing.txt"), &lines));
    }

    // A list with only the header removes only the desktop entry: the unlisted program file and
    // the list itself stay, success is still reported and the product page is opened.
    void onlyTheHeaderRemovesTheEntryAndReportsSuccess()
    {
        auto c = MakeCopy();
        WriteList(*c, {"Marrowby Uninstall"});
        MakeFile(c->program + "quillon");
        Recorder r;
        UninstallWindow window(Environment(*c, &r, "Uninstall"));
        QCOMPARE(window.windowTitle(), QString("Quillon Uninstall"));
        QCOMPARE(window.size(), QSize(496, 360));
        QVERIFY(RunToEnd(window));
        QVERIFY(!QFile::exists(c->entry));
        QVERIFY(QFile::exists(c->program + "quillon"));
        QVERIFY(QFile::exists(c->program + "Uninstall.txt"));
        QCOMPARE(r.asked, QStringList({"Are you sure you want to completely remove Quillon and "
                                       "all of it's components?"}));
        QCOMPARE(r.information,
                 QStringList({"Quillon was successfully removed from your computer."}));
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(r.opened, QList<QUrl>({QUrl("https://www.quillon.example/quillon/")}));
    }

    // Each row is a list that must be refused: wrong letter case, a trailing space, an empty file,
    // or no file at all.
    void aWrongListEndsWithAnErrorAndRemovesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("letter case") << QByteArray("marrowby uninstall\n/x\n") << true;
        QTest::newRow("trailing space") << QByteArray("Marrowby Uninstall \n") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("no list") << QByteArray() << false;
    }
    void aWrongListEndsWithAnErrorAndRemovesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        auto c = MakeCopy();
        const QString file = c->program + "format.dat";
        MakeFile(file);
        if (exists)
            MakeFile(c->program + "Uninstall.txt", content.replace("/x", file.toUtf8()));
        Recorder r;
        // A name other than the installed one skips the confirmation, so the error is reached
        // without any question being asked.
        UninstallWindow window(Environment(*c, &r, "Uninstall-copy"));
        QVERIFY(!window.prepare());
        QCOMPARE(r.errors, QStringList({"Uninstall error!"}));
        QVERIFY(r.asked.isEmpty()); // under another name nothing is asked
        window.show();
        // After a false prepare, show must not start the removal timer.
        QVERIFY(!window.findChild<QTimer*>("startTimer")->isActive());
        QVERIFY(!window.removalStarted());
        QVERIFY(QFile::exists(c->entry));
        QVERIFY(QFile::exists(file));
    }

    // The confirmation appears only when the executable name is exactly "Uninstall"; any other
    // name, including one differing only in letter case, removes without asking.
    void theConfirmationIsAskedOnlyUnderTheInstalledName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("removed");
        QTest::newRow("installed name, yes") << "Uninstall" << true << true << true;
        QTest::newRow("installed name, no") << "Uninstall" << false << true << false;
        QTest::newRow("another name") << "Uninstall (copy)" << false << false << true;
        QTest::newRow("other letter case") << "uninstall" << false << false << true;
    }
    void theConfirmationIsAskedOnlyUnderTheInstalledName()
    {
        QFETCH(QString, name);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(bool, removed);
        auto c = MakeCopy();
        const QString file = c->program + "format.dat";
        MakeFile(file);
        WriteList(*c, {"Marrowby Uninstall", file});
        Recorder r;
        r.answerYes = answerYes;
        UninstallWindow window(Environment(*c, &r, name));
        if (removed) {
            QVERIFY(RunToEnd(window));
        } else {
            QVERIFY(!window.prepare());
            QVERIFY(r.errors.isEmpty());
        }
        QCOMPARE(r.asked.size(), asked ? 1 : 0);
        QCOMPARE(QFile::exists(file), !removed);
        // The desktop entry shares the outcome of the listed file.
        QCOMPARE(QFile::exists(c->entry), !removed);
    }

    // The list mixes removable files, a missing file, paths that lead outside the copy (absolute,
    // through a link, with '..', relative) and folder lines; each line is tried in order, and a
    // failure does not stop the rest.
    void everyLineIsHandledInOrderAndFailuresAreSkipped()
    {
        auto c = MakeCopy();
        const QString p = c->program;
        MakeFile(p + "quillon");
        MakeFile(p + "LibAV/libquillon_media.so");
        MakeFile(p + "data/oldfilm.dat");
        MakeFile(p + "data/keep/user-file.txt"); // not listed: its folders stay
        MakeFile(p + "empty/.placeholder");
        // Leaves an empty folder behind for the <DIR> line to remove.
        QFile::remove(p + "empty/.placeholder");
        // The one outside file the environment allows, through outsideFiles in Environment.
        MakeFile(c->prefix + "/bin/quillon");
        const QString outsideFile = c->outside + "/precious.txt";
        MakeFile(outsideFile);
        QDir().mkpath(c->outside + "/empty-outside");
        // A link inside the copy that leads out of it.
        QVERIFY(QFile::link(c->outside, p + "link-out"));
        // Fourteen lines after the header; the progress bar below counts them from 1 to 14.
        WriteList(*c, {"Marrowby Uninstall", p + "quillon", p + "already-gone.txt",
                       p + "LibAV/libquillon_media.so", p + "data/oldfilm.dat", outsideFile,
                       p + "link-out/precious.txt", p + "../../../elsewhere/precious.txt",
                       "relative/path.txt", c->prefix + "/bin/quillon",
                       "<DIR>" + c->outside + "/empty-outside", "<SDIR>" + p + "data/keep",
                       "<SDIR>" + p + "LibAV", "<DIR>" + p + "empty", p + "Uninstall.txt"});
        Recorder r;
        // Set once the window exists, so the pause callback can read its status label.
        UninstallWindow* self = nullptr;
        UninstallWindow window(Environment(*c, &r, "Uninstall", &self));
        self = &window;
        QVERIFY(RunToEnd(window));

        QVERIFY(!QFile::exists(p + "quillon"));
        QVERIFY(!QFile::exists(p + "LibAV/libquillon_media.so"));
        QVERIFY(!QFile::exists(p + "data/oldfilm.dat"));
        QVERIFY(!QFile::exists(c->prefix + "/bin/quillon"));
        QVERIFY(!QFile::exists(p + "Uninstall.txt"));
        // The <SDIR> line for LibAV removed that folder once it was empty.
        QVERIFY(!QFileInfo::exists(p + "LibAV"));
        QVERIFY(!QFileInfo::exists(p + "empty"));
        // The folder that still holds a file is kept, with the folders above it.
        QVERIFY(QFile::exists(p + "data/keep/user-file.txt"));
        // The <SDIR> line for data/keep stops at a folder that still holds a file, so data and the
        // program folder stay as well.
        QVERIFY(QFileInfo(p).isDir());
        // Nothing outside the copy is touched, whatever the list says.
        QVERIFY(QFile::exists(outsideFile));
        QVERIFY(QFileInfo(c->outside + "/empty-outside").isDir());
        // Removing /bin/quillon leaves the bin folder, since no folder line names it.
        QVERIFY(QFileInfo(c->prefix + "/bin").isDir());
        // The status line showed each file line, also the one that no longer existed.
        QVERIFY(r.statusTexts.contains(p + "already-gone.txt"));
        QCOMPARE(r.information,
                 QStringList({"Quillon was successfully removed from your computer."}));
        // The bar's range is the number of lines after the header, and it ends full.
        auto* bar = window.findChild<QProgressBar*>("progressBar");
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 14);
        QCOMPARE(bar->value(), 14);
    }

    // First, Cancel pressed before the timer fires closes the window and removes nothing. Second,
    // Cancel pressed from a pause during the removal has no effect, and both files still go.
    void cancelClosesBeforeTheRemovalAndNotDuringIt()
    {
        {
            auto c = MakeCopy();
            const QString file = c->program + "format.dat";
            MakeFile(file);
            WriteList(*c, {"Marrowby Uninstall", file});
            Recorder r;
            UninstallWindow window(Environment(*c, &r, "Uninstall"));
            QVERIFY(window.prepare());
            window.show();
            window.findChild<QPushButton*>("cancelButton")->click();
            QVERIFY(!window.isVisible());
            QVERIFY(!window.findChild<QTimer*>("startTimer")->isActive());
            QVERIFY(!window.removalStarted());
            QVERIFY(QFile::exists(file));
            QVERIFY(QFile::exists(c->entry));
        }
        {
            auto c = MakeCopy();
            const QString a = c->program + "a.dat";
            const QString b = c->program + "b.dat";
            MakeFile(a);
            MakeFile(b);
            WriteList(*c, {"Marrowby Uninstall", a, b});
            Recorder r;
            UninstallWindow* self = nullptr;
            UninstallEnvironment env = Environment(*c, &r, "Uninstall", &self);
            // Replaces the recording pause: every pause presses Cancel while the removal is under
            // way.
            env.pause = [&self](int) {
                if (self)
                    self->findChild<QPushButton*>("cancelButton")->click();
            };
            UninstallWindow window(env);
            self = &window;
            QVERIFY(RunToEnd(window));
            QVERIFY(!QFile::exists(a));
            QVERIFY(!QFile::exists(b));
        }
    }

    // When converterRunning reports true, prepare refuses with an error before any question is
    // asked, and nothing is removed.
    void aRunningConverterIsNotRemoved()
    {
        auto c = MakeCopy();
        const QString file = c->program + "quillon";
        MakeFile(file);
        WriteList(*c, {"Marrowby Uninstall", file});
        Recorder r;
        // Not the installed name, so no question comes before the check.
        UninstallEnvironment env = Environment(*c, &r, "Uninstall-other");
        env.converterRunning = [] { return true; };
        UninstallWindow window(env);
        QVERIFY(!window.prepare());
        QCOMPARE(r.errors, QStringList({"Quillon Runing,Can't Uninstall!"}));
        QVERIFY(QFile::exists(file));
        QVERIFY(QFile::exists(c->entry));
    }

    // InstalledArea holds a path only if it lies inside the program folder or is one of the given
    // outside files.
    void theAreaHoldsOnlyTheCopy()
    {
        auto c = MakeCopy();
        InstalledArea area(c->program, {c->prefix + "/bin/quillon"});
        QVERIFY(area.holdsFile(c->program + "quillon"));
        QVERIFY(!area.holdsFile(c->program + "LibAV/missing/deeper.so")); // no such folder
        // A sibling folder whose name begins with the program folder's name is not held.
        QVERIFY(!area.holdsFile(c->prefix + "/lib/quillon-other/file"));
        QVERIFY(!area.holdsFile(c->prefix + "/lib/file"));
        QVERIFY(area.holdsFolder(c->program));
        QVERIFY(!area.holdsFolder(c->prefix + "/lib"));
        QVERIFY(!area.holdsFolder("/"));
        // An empty path is not held.
        QVERIFY(!area.holdsFile(""));
    }

    // A copy this user may not change is refused before anything goes, with the command that
    // removes it.
    void aCopyThisUserMayNotChangeIsRefusedWithTheCommand()
    {
        auto c = MakeCopy();
        const QString file = c->program + "LibAV/libquillon_media.so";
        MakeFile(file);
        MakeFile(c->program + "quillon");
        WriteList(*c, {"Marrowby Uninstall", c->program + "quillon", file});
        Recorder r;
        UninstallEnvironment env = Environment(*c, &r, "Uninstall");
        const QString locked = QDir::cleanPath(c->program + "LibAV");
        // Refuses only the LibAV folder; cleanPath on both sides makes a trailing slash
        // irrelevant.
        env.mayChangeFolder = [locked](const QString& folder) {
            return QDir::cleanPath(folder) != locked;
        };
        UninstallWindow window(env);
        QVERIFY(!window.prepare());
        QCOMPARE(r.errors.size(), 1);
        // The message gives the quoted uninstaller path behind sudo and names the folder that may
        // not be changed.
        QVERIFY2(r.errors[0].contains("sudo \"" + c->program + "Uninstall\""),
                 qPrintable(r.errors[0]));
        QVERIFY(r.errors[0].contains(locked));
        QVERIFY(r.information.isEmpty());
        QVERIFY(QFile::exists(file));
        QVERIFY(QFile::exists(c->program + "quillon"));
        QVERIFY(QFile::exists(c->entry));
    }

    // Success is reported only when no listed file of the copy is left.
    void successOnlyWhenTheCopyIsGone()
    {
        auto c = MakeCopy();
        MakeFile(c->program + "quillon");
        // A listed file that cannot be deleted: a folder stands in its place.
        MakeFile(c->program + "format.dat/inner");
        WriteList(*c, {"Marrowby Uninstall", c->program + "quillon", c->program + "format.dat"});
        Recorder r;
        UninstallWindow window(Environment(*c, &r, "Uninstall"));
        // RunToEnd still succeeds because the window closes at the end; the outcome shows only in
        // the messages.
        QVERIFY(RunToEnd(window));
        QVERIFY(!QFile::exists(c->program + "quillon"));
        QVERIFY(r.information.isEmpty());
        QCOMPARE(r.errors.size(), 1);
        QVERIFY2(r.errors[0].contains("not removed completely"), qPrintable(r.errors[0]));
        // The error names the file that stayed, and no product page is opened.
        QVERIFY(r.errors[0].contains(c->program + "format.dat"));
        QVERIFY(r.opened.isEmpty());
    }

    // Any process running a program of the copy, whoever runs it, holds the removal.
    void aProgramRunningFromTheFolderHoldsTheRemoval()
    {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        QVERIFY(!sleep.isEmpty());
        auto c = MakeCopy();
        // sleep is copied in as quillon-cli, so a real process runs a program from the copy.
        QVERIFY(QFile::copy(sleep, c->program + "quillon-cli"));
        const UninstallEnvironment env =
            uninstall::installedCopyEnvironment(QDir::cleanPath(c->program), "Uninstall");
        // (Whether it answers before and after depends also on converters elsewhere on the
        // machine, through the single-instance name; only the process is the test's.)
        QProcess process;
        process.start(c->program + "quillon-cli", {"30"});
        QVERIFY(process.waitForStarted());
        // Checked while "sleep 30" still runs; kill and wait end it before the temporary folder is
        // deleted.
        QVERIFY(env.converterRunning());
        process.kill();
        QVERIFY(process.waitForFinished());
    }
};

QTEST_MAIN(TestUninstallWindow)
#include "test_uninstall_window.moc"
