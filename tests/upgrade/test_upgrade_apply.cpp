/*
 * Tests the upgrade program on a program folder made fresh for each test: readUpdateList on
 * Update.dat, applyUpdate moving staged files into place, and UpgradeProgram, which waits for the
 * converter, applies the update and starts the converter again. init creates a new temporary
 * folder before every test and cleanup deletes it, so no test sees another's files. The running
 * check, the starter and the wait limit are replaced through setters, so the waiting and
 * restarting can be counted without real processes.
 */
#include "update_list.h"
#include "upgrade_program.h"
#include "upgrade_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using upgrade::UpdateList;

namespace {

// A failing QVERIFY only returns from this helper; the calling test carries on.
void MakeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A missing file reads as "<missing>", so a failed comparison shows the cause instead of an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// lstat, not stat, so a link reports its own inode; 0 when the path cannot be read.
ino_t InodeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// The upgrade program's work on a program folder of the test's own: "Update.dat", the staged
// files put in place by rename, what it cannot replace, "Uninstall.txt", the wait for the
// converter and its start.
class TestUpgradeApply : public QObject {
    Q_OBJECT
private:
    // Replaced in every init and deleted in every cleanup.
    QTemporaryDir* m_dir = nullptr;
    QString m_program; // no closing separator
    QString m_staging;

    void writeUpdateList(const QStringList& lines)
    {
        MakeFile(m_program + "/Update.dat", (lines.join('\n') + '\n').toUtf8());
    }
    void stage(const QString& relative, const QByteArray& bytes)
    {
        MakeFile(m_staging + "/" + relative, bytes);
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_program = m_dir->path() + "/Quillon";
        // The staging folder lies inside the program folder; staged files are read from there.
        m_staging = m_program + "/" + upgrade::kStagingFolder;
        QVERIFY(QDir().mkpath(m_program));
    }
    void cleanup() { delete m_dir; }

    void updateListIsRead_data()
    {
        QTest::addColumn<QStringList>("lines"); // "@" stands for the staging folder
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("relative");
        QTest::newRow("name only") << QStringList{"quillon"} << true << QStringList{};
        QTest::newRow("files") << QStringList{"quillon", "@/LibAV/libquillon_media.so", "@/x.dat"}
                               << true << QStringList{"LibAV/libquillon_media.so", "x.dat"};
        // Any file line outside the staging folder, absolute or climbing out with '..', makes the
        // whole list invalid.
        QTest::newRow("outside the staging folder")
            << QStringList{"quillon", "/etc/passwd"} << false << QStringList{};
        QTest::newRow("up and out")
            << QStringList{"quillon", "@/../../evil"} << false << QStringList{};
        // The first line is the program name and may not contain a folder part.
        QTest::newRow("program name with a folder")
            << QStringList{"../bin/sh", "@/x"} << false << QStringList{};
        // An empty file has no program-name line and is refused.
        QTest::newRow("empty") << QStringList{} << false << QStringList{};
    }
    void updateListIsRead()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, valid);
        QFETCH(QStringList, relative);
        // Each "@" becomes the staging path, giving the absolute file lines Update.dat holds.
        lines.replaceInStrings("@", m_staging);
        writeUpdateList(lines);
        QString error;
        const std::optional<UpdateList> list = upgrade::readUpdateList(m_program, &error);
        QCOMPARE(bool(list), valid);
        if (valid) {
            QCOMPARE(list->programName, QString("quillon"));
            QCOMPARE(list->relativePaths, relative);
        } else {
            // A refused list always comes with an error text.
            QVERIFY(!error.isEmpty());
        }
    }

    void stagedFilesReplaceByRenameAndNewOnesAreListed()
    {
        MakeFile(m_program + "/LibAV/libquillon_media.so", "old module");
        MakeFile(m_program + "/Uninstall.txt",
                 ("Marrowby Uninstall\n" + m_program + "/LibAV/libquillon_media.so\n" + m_program +
                  "/Uninstall.txt\n<SDIR>" + m_program + "/LibAV\n<SDIR>" + m_program + "\n")
                     .toUtf8());
        // A process that has the old module open keeps reading the old one.
        QFile held(m_program + "/LibAV/libquillon_media.so");
        QVERIFY(held.open(QIODevice::ReadOnly));
        // The inode is read while the old file is open; a rename gives the path a new inode, while
        // the open handle keeps the old data.
        const ino_t oldInode = InodeOf(held.fileName());
        stage("LibAV/libquillon_media.so", "new module");
        stage("plugins/extra/new.dat", "new data");
        // Paths relative to the staging folder; the same files are also written to Update.dat so
        // its removal can be checked.
        const UpdateList list{"quillon", {"LibAV/libquillon_media.so", "plugins/extra/new.dat"}};
        writeUpdateList({"quillon", m_staging + "/LibAV/libquillon_media.so",
                         m_staging + "/plugins/extra/new.dat"});

        const upgrade::UpgradeOutcome outcome = upgrade::applyUpdate(m_program, list);

        QVERIFY(outcome.failed.isEmpty());
        QCOMPARE(outcome.replaced, QStringList{m_program + "/LibAV/libquillon_media.so"});
        QCOMPARE(outcome.added, QStringList{m_program + "/plugins/extra/new.dat"});
        QCOMPARE(ReadFile(m_program + "/LibAV/libquillon_media.so"), QByteArray("new module"));
        // Replacement is by rename: the path now points at a different inode instead of the old
        // file rewritten.
        QVERIFY(InodeOf(m_program + "/LibAV/libquillon_media.so") != oldInode);
        QCOMPARE(held.readAll(), QByteArray("old module"));
        QCOMPARE(ReadFile(m_program + "/plugins/extra/new.dat"), QByteArray("new data"));
        // After applying, both the staging folder and Update.dat are gone.
        QVERIFY(!QFileInfo::exists(m_staging));
        QVERIFY(!QFileInfo::exists(m_program + "/Update.dat"));
        // New files before the folder lines, new folders deepest first before the old ones.
        QCOMPARE(QString::fromUtf8(ReadFile(m_program + "/Uninstall.txt")).split('\n'),
                 (QStringList{"Marrowby Uninstall", m_program + "/LibAV/libquillon_media.so",
                              m_program + "/Uninstall.txt", m_program + "/plugins/extra/new.dat",
                              m_program + "/Update.dat", "<SDIR>" + m_program + "/plugins/extra",
                              "<SDIR>" + m_program + "/plugins", "<SDIR>" + m_program + "/LibAV",
                              "<SDIR>" + m_program, ""}));
    }

    // A file that cannot be replaced keeps the old one and is reported; the rest go in.
    void whatCannotBeReplacedKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("blocker"); // what stands in the way
        QTest::newRow("a folder in the file's place") << "folder";
        QTest::newRow("a link in the file's place") << "link-file";
        QTest::newRow("a link on the way") << "link-folder";
    }
    void whatCannotBeReplacedKeepsTheOldFile()
    {
        QFETCH(QString, blocker);
        const QString outside = m_dir->path() + "/outside";
        MakeFile(outside + "/target.so", "outside");
        // Three blockers: a folder at the target path, a link at the target path that points
        // outside, or the LibAV folder itself being a link to the outside folder.
        if (blocker == "folder")
            QVERIFY(QDir().mkpath(m_program + "/LibAV/module.so/inner"));
        else if (blocker == "link-file")
            QVERIFY(QDir().mkpath(m_program + "/LibAV") &&
                    QFile::link(outside + "/target.so", m_program + "/LibAV/module.so"));
        else
            QVERIFY(QFile::link(outside, m_program + "/LibAV"));
        stage("LibAV/module.so", "new");
        stage("other.dat", "other");
        const upgrade::UpgradeOutcome outcome = upgrade::applyUpdate(
            m_program, UpdateList{"quillon", {"LibAV/module.so", "other.dat"}});
        QCOMPARE(outcome.failed.size(), 1);
        QCOMPARE(outcome.failed[0].path, m_program + "/LibAV/module.so");
        QVERIFY(!outcome.failed[0].reason.isEmpty());
        // The link's target is untouched, and nothing was written through the link into the
        // outside folder.
        QCOMPARE(ReadFile(outside + "/target.so"), QByteArray("outside"));
        QVERIFY(!QFileInfo::exists(outside + "/module.so"));
        // The other staged file still goes in despite the failure.
        QCOMPARE(ReadFile(m_program + "/other.dat"), QByteArray("other"));
    }

    // The running check answers true twice and false on the third call; only then is the file put
    // in place and the converter started, with exit status 0 and no report.
    void theRunWaitsForTheConverterThenStartsIt()
    {
        stage("new.dat", "new");
        writeUpdateList({"quillon", m_staging + "/new.dat"});
        int checks = 0;
        QStringList reports;
        QStringList started;
        upgrade::UpgradeProgram run(m_program, [&](const QString& text) { reports << text; });
        run.setRunningCheck([&](const QString& program) {
            // QCOMPARE and QVERIFY return on failure, so they sit in void lambdas inside this
            // bool-returning callback.
            [&] { QCOMPARE(program, m_program + "/quillon"); }();
            // Nothing is put in place while the converter runs.
            [&] { QVERIFY(!QFile::exists(m_program + "/new.dat")); }();
            // True for checks 1 and 2, false at 3, so the wait ends on the third check.
            return ++checks < 3;
        });
        run.setStarter([&](const QString& program) {
            started << program;
            return true;
        });
        QSignalSpy finished(&run, &upgrade::UpgradeProgram::finished);
        run.start();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toInt(), 0);
        QCOMPARE(checks, 3);
        QCOMPARE(ReadFile(m_program + "/new.dat"), QByteArray("new"));
        QCOMPARE(started, QStringList{m_program + "/quillon"});
        QCOMPARE(reports, QStringList());
    }

    // Outcomes that are reported: exit status 1, and what is still put in place.
    void reportedOutcomes_data()
    {
        QTest::addColumn<bool>("listWritten");
        QTest::addColumn<bool>("stillRunning");
        QTest::addColumn<bool>("failsOne");
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("restarted");
        // No Update.dat stops before anything is done; a converter still running past the wait
        // limit stops without applying; a blocked file or a failing start still applies, but is
        // reported.
        QTest::newRow("no Update.dat")
            << false << false << false << false << "no update to put in place" << false << false;
        QTest::newRow("converter does not end")
            << true << true << false << false << "still running" << false << false;
        QTest::newRow("a file fails")
            << true << false << true << false << "could not be replaced" << true << true;
        QTest::newRow("the converter does not start")
            << true << false << false << true << "Can not start" << true << true;
    }
    void reportedOutcomes()
    {
        QFETCH(bool, listWritten);
        QFETCH(bool, stillRunning);
        QFETCH(bool, failsOne);
        QFETCH(bool, startFails);
        QFETCH(QString, reported);
        QFETCH(bool, applied);
        QFETCH(bool, restarted);
        stage("new.dat", "new");
        if (failsOne) {
            stage("blocked.dat", "new");
            // A folder at blocked.dat's target makes exactly that file fail to be replaced.
            QVERIFY(QDir().mkpath(m_program + "/blocked.dat/inner"));
        }
        QStringList lines{"quillon", m_staging + "/new.dat"};
        if (failsOne)
            lines << m_staging + "/blocked.dat";
        if (listWritten)
            writeUpdateList(lines);
        QStringList reports;
        int starts = 0;
        upgrade::UpgradeProgram run(m_program, [&](const QString& text) { reports << text; });
        run.setRunningCheck([&](const QString&) { return stillRunning; });
        // A short limit, so the still-running row gives up well within the 5-second wait below.
        run.setWaitLimitMs(300);
        run.setStarter([&](const QString&) {
            ++starts;
            return !startFails;
        });
        QSignalSpy finished(&run, &upgrade::UpgradeProgram::finished);
        run.start();
        QVERIFY(finished.wait(5000));
        // Every row ends with exit status 1 and exactly one report.
        QCOMPARE(finished.first().first().toInt(), 1);
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].contains(reported), qPrintable(reports[0]));
        QCOMPARE(QFile::exists(m_program + "/new.dat"), applied);
        QCOMPARE(starts, restarted ? 1 : 0);
        if (stillRunning) // kept for a later run
            QVERIFY(QFile::exists(m_staging + "/new.dat") &&
                    QFile::exists(m_program + "/Update.dat"));
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestUpgradeApply)
#include "test_upgrade_apply.moc"
