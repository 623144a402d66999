// The program's run as main() drives it (createAllWindows, then runProgram) over the real media
// module: where a read-only copy and a portable one keep the user's files, the files of the
// command line and of a second start, and SIGTERM while the preview plays.
#include "media_fixtures.h"

#include "app/main_window.h"
#include "app/startup.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "player/preview_panel.h"
#include "preferences/preferences_dialog.h"
#include "tasks/task_list_panel.h"
#include "widgets/fading_image_button.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using quillon::platform::SingleInstance;
using quillon::platform::TerminationSignals;

namespace {

// Every path below `folder`, relative to it, with each file's size.
QStringList Listing(const QString& folder)
{
    // The listing covers hidden and system entries too, so a hidden file left in the folder also
    // changes it.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Each entry is "relative/path size". A symlink counts as 0 so that the LibAV link is
        // compared by its presence, not by what its target holds.
        entries << QDir(folder).relativeFilePath(it.filePath()) + ' ' +
                       QString::number(it.fileInfo().isSymLink() ? 0 : it.fileInfo().size());
    }
    // Sorting lets two listings be compared whatever order the iterator walked in.
    entries.sort();
    return entries;
}

bool SetWritable(const QString& folder, bool writable)
{
    // 0555 removes write permission for everyone; 0755 gives it back to the owner.
    const mode_t mode = writable ? 0755 : 0555;
    bool ok = ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The LibAV subfolder is skipped because it is a link into the build layout: chmod follows
    // links, so it would otherwise change the mode of the build's own folder.
    while (it.hasNext())
        if (!it.next().endsWith(QLatin1String("/LibAV")))
            ok = ::chmod(QFile::encodeName(it.filePath()).constData(), mode) == 0 && ok;
    return ok;
}

QStringList FileNames(MainWindow& window)
{
    QStringList names;
    // The names come in row order, file name only, so tests can compare them with lists such as
    // {"movie.avi", "tone.mp3"}.
    quillon::TaskModel& model = window.taskList()->model();
    for (int row = 0; row < model.rowCount(); ++row)
        names << QFileInfo(model.record(model.index(row, 0))->FileName).fileName();
    return names;
}

} // namespace

class TestProgramRun : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_tone, m_movie, m_album;
    std::unique_ptr<TerminationSignals> m_termination;
    QStringList m_messages;
    // Counts the program folders made so far. Each folder gets its own number, and cleanup uses
    // this count to make each one writable again.
    int m_programs = 0;

    QString home() const { return m_root.filePath("home"); }

    // A program folder laid out as the build lays it out (the media module linked in);
    // `portable` adds the folders a portable copy keeps beside the executable.
    QString makeProgramFolder(bool portable)
    {
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        // The counter is incremented first, so the first folder is Quillon1.
        const QString folder = m_root.filePath(QStringLiteral("Quillon%1").arg(++m_programs));
        QDir dir;
        // Each failure returns an empty string, which the callers reject with QVERIFY.
        if (!dir.mkpath(folder + "/data") || !QFile::link(layout + "/LibAV", folder + "/LibAV"))
            return {};
        for (const char* file : {"format.dat", "Complete.wav", "data/oldfilm.dat"})
            if (!QFile::copy(layout + '/' + file, folder + '/' + file))
                return {};
        // The read-only case gets none of these folders, and userFilesFollowTheCopy then expects
        // folders().portable to be false.
        if (portable)
            for (const char* sub : {"Output", "Snapshot", "Merge"})
                dir.mkpath(folder + '/' + sub);
        return folder;
    }

    std::unique_ptr<WindowSet> startWindows(const QString& programFolder)
    {
        // Cleared for each start, so the QVERIFY2 text after a failed start shows only that
        // start's messages.
        m_messages.clear();
        StartupOptions options;
        options.exeFolder = programFolder + '/';
        auto windows = createAllWindows(options);
        // If startup fails, the window set is destroyed here and the caller gets nullptr.
        return windows->mainWindow->startupOk() ? std::move(windows) : nullptr;
    }

    static void writeSetup(const QString& settingsFolder, const QByteArray& lines)
    {
        QDir().mkpath(settingsFolder);
        QFile setup(settingsFolder + "/Setup.ini");
        QVERIFY(setup.open(QIODevice::WriteOnly));
        // Every setup file starts with the section and Update=0; any extra lines must carry their
        // own "\r\n". The file is closed when QFile goes out of scope.
        setup.write("[Setup]\r\nUpdate=0\r\n" + lines);
    }

    // Runs the program over `windows` with a step that a timer calls every 20 ms until it
    // returns true, then returns runProgram's status. A step that never gets there closes the
    // window after a minute (status 0, the window as it stands).
    int run(WindowSet& windows, const QStringList& files, SingleInstance& instance,
            const std::function<bool()>& step)
    {
        // The timer lives on this stack frame and fires inside runProgram's event loop. Once done
        // is set it keeps firing but does nothing more, so each step runs until it first returns
        // true and is never called again.
        QTimer poll;
        poll.setInterval(20);
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        connect(&poll, &QTimer::timeout, this, [&] {
            // The time limit is checked before the step, so a step that never finishes still ends
            // the loop by closing the window after 60000 ms.
            if (!done && clock.elapsed() > 60000) {
                done = true;
                windows.mainWindow->close();
            } else if (!done && windows.mainWindow->isVisible()) {
                done = step();
            }
        });
        poll.start();
        // runProgram blocks until its loop ends; the shared TerminationSignals lets a signal end
        // it with a status of its own.
        return runProgram(windows, files, instance, *m_termination);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char* folder :
             {"home/Music", "home/Pictures", "config", "cache", "tmp", "media"})
            QVERIFY(QDir().mkpath(m_root.filePath(folder)));
        QApplication::setQuitOnLastWindowClosed(false); // as the program runs
        // These are set before any window set exists, so every folder a read-only copy picks lands
        // under m_root.
        qputenv("HOME", QFile::encodeName(home()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath("config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_root.filePath("cache")));
        // The saved task list and the run logs of a read-only copy go below the test's folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath("data")));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_root.filePath("state")));
        qputenv("TMPDIR", QFile::encodeName(m_root.filePath("tmp")));
        // The dummy SDL audio driver lets the preview play without a sound device.
        qputenv("SDL_AUDIODRIVER", "dummy");

        const QString media = m_root.filePath("media");
        m_tone = quillon::test::makeTone(media, "tone.mp3", 8);
        m_movie = quillon::test::makeVideo(media, "movie.avi", 1, 160, 120);
        m_album = media + "/album";
        QVERIFY(QDir().mkpath(m_album + "/disc 2"));
        QVERIFY(!m_tone.isEmpty() && !m_movie.isEmpty());
        // The names test ordering: a plain string order would put "t_10" before "t_9", since '1'
        // is less than '9', but the expected lists put t_9 first.
        for (const char* file : {"t_10.mp3", "t_9.mp3"})
            QVERIFY(QFile::copy(m_tone, m_album + '/' + file));
        // This file is one level down, so it is only listed when SubFolders=1.
        QVERIFY(QFile::copy(m_tone, m_album + "/disc 2/inner.mp3"));

        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                m_messages << text;
                return quillon::MessageResult::Ok;
            });
        // One object serves the whole test case. Its signal ends the running event loop with
        // exitStatusFor(signal), which becomes the status that run() returns.
        m_termination = std::make_unique<TerminationSignals>();
        connect(
            m_termination.get(), &TerminationSignals::terminationRequested, this,
            [](int signal) { QCoreApplication::exit(TerminationSignals::exitStatusFor(signal)); });
    }

    void cleanupTestCase()
    {
        quillon::setMessageHook(nullptr);
        // Write permission is restored so QTemporaryDir can delete the folders; entries inside a
        // read-only folder cannot be removed.
        for (int i = 1; i <= m_programs; ++i)
            SetWritable(m_root.filePath(QStringLiteral("Quillon%1").arg(i)), true);
    }

    void userFilesFollowTheCopy_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only copy") << true;
        QTest::newRow("portable copy") << false;
    }
    void userFilesFollowTheCopy()
    {
        QFETCH(bool, readOnly);
        const QString program = makeProgramFolder(!readOnly);
        QVERIFY(!program.isEmpty());
        // For each row this is where settings, output, snapshots and the merge folder are expected
        // to be; "elsewhere" is the settings location the other row uses, which must not get a
        // Setup.ini.
        const QString settings = readOnly ? m_root.filePath("config/Quillon") : program;
        const QString output = readOnly ? home() + "/Music" : program + "/Output";
        const QString snapshots = readOnly ? home() + "/Pictures" : program + "/Snapshot";
        const QString merge =
            readOnly ? m_root.filePath("cache/Quillon/Merge/") : program + "/Merge/";
        const QString elsewhere = readOnly ? program : m_root.filePath("config/Quillon");
        // Any settings left from the other row are removed, so the "elsewhere" check starts from
        // nothing.
        QDir(m_root.filePath("config/Quillon")).removeRecursively();
        writeSetup(settings, {}); // no update check from a test
        if (readOnly)
            QVERIFY(SetWritable(program, false));
        const QStringList before = Listing(program);

        auto windows = startWindows(program);
        QVERIFY2(windows, qPrintable(m_messages.join('|')));
        MainWindow& window = *windows->mainWindow;
        QCOMPARE(window.folders().portable, !readOnly);
        QCOMPARE(window.findChild<QLineEdit*>("outputFolderEdit")->text(), output);
        QCOMPARE(window.preferences().snapshotFolder(), snapshots);
        QCOMPARE(window.conversion()->mergeFolder(), merge);
        // The merge folder must already exist after startup, before any conversion asks for it.
        QVERIFY(QFileInfo(merge).isDir());

        // Convert with the defaults.
        window.show();
        window.openPaths({m_movie});
        QTRY_COMPARE(FileNames(window), QStringList{"movie.avi"});
        ProgressDialog* progress = windows->dialogs.progress;
        bool finished = false;
        QStringList namesDuringRun;
        QTimer poll;
        poll.setInterval(20);
        // The timer fires inside startRun, which only returns once the run ends. The tone is
        // opened just once while the progress dialog shows, and the names are captured at once to
        // show that the file has not been added yet.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (progress->isVisible() && namesDuringRun.isEmpty()) {
                // A second start's files wait for the end of the run.
                window.openPaths({m_tone});
                namesDuringRun = FileNames(window);
            }
            auto* button = progress->findChild<QPushButton*>("startPauseButton");
            // The button reads "Finish" only at the end of the run, and clicking it is what lets
            // startRun return.
            if (progress->isVisible() && button->text() == QLatin1String("Finish")) {
                finished = true;
                button->click();
            }
        });
        poll.start();
        window.conversion()->startRun();
        poll.stop();
        QVERIFY(finished);
        QCOMPARE(namesDuringRun, QStringList{"movie.avi"});
        // After the run, the waiting file is added behind the converted one.
        QTRY_COMPARE(FileNames(window), (QStringList{"movie.avi", "tone.mp3"}));
        // The pattern fixes only the output's base name; the extension is whatever the default
        // format gives.
        const QStringList outputs = QDir(output).entryList({"movie_(new).*"}, QDir::Files);
        QCOMPARE(outputs.size(), 1);
        QVERIFY(QFileInfo(output + '/' + outputs[0]).size() > 0);

        // A preference change is stored with the user's settings.
        windows->dialogs.preferences->findChild<QCheckBox*>("subFoldersCheck")->setChecked(false);
        QFile setup(settings + "/Setup.ini");
        QVERIFY(setup.open(QIODevice::ReadOnly));
        QVERIFY(setup.readAll().contains("SubFolders=0"));
        QVERIFY(!QFileInfo::exists(elsewhere + "/Setup.ini"));
        // The windows are destroyed before the folders are checked, so anything written on closing
        // is caught too.
        windows.reset();
        if (readOnly) {
            // Nothing was written beside the executable.
            QCOMPARE(Listing(program), before);
            QVERIFY(QDir(m_root.filePath("cache/Quillon/Merge")).isEmpty());
        } else {
            // In the portable row the output made during the run stays in the program folder after
            // the windows are gone.
            QCOMPARE(QDir(output).entryList(QDir::Files), outputs);
        }
        // The output folder is emptied and made again, so a later row or test finds it present and
        // empty.
        QDir(output).removeRecursively();
        QVERIFY(QDir().mkpath(output));
    }

    void filesOfTheCommandLineAndOfASecondStart_data()
    {
        QTest::addColumn<bool>("subFolders");
        QTest::newRow("with sub-folders") << true;
        QTest::newRow("without sub-folders") << false;
    }
    void filesOfTheCommandLineAndOfASecondStart()
    {
        QFETCH(bool, subFolders);
        const QString program = makeProgramFolder(true);
        QVERIFY(!program.isEmpty());
        writeSetup(program, subFolders ? "SubFolders=1\r\n" : "SubFolders=0\r\n");
        auto windows = startWindows(program);
        QVERIFY2(windows, qPrintable(m_messages.join('|')));
        QCOMPARE(windows->mainWindow->preferences().includeSubFolders(), subFolders);
        MainWindow& window = *windows->mainWindow;

        // The helper stands for a second start of this same program.
        const QString name = QStringLiteral("QuillonRun-%1").arg(m_programs);
        SingleInstance instance(name, QStringLiteral(QUILLON_INSTANCE_HELPER));
        // Being Primary means this process owns the name, so the helper started later finds it and
        // hands its files over.
        QCOMPARE(instance.claim(), SingleInstance::Role::Primary);

        const QStringList album = subFolders ? QStringList{"t_9.mp3", "t_10.mp3", "inner.mp3"}
                                             : QStringList{"t_9.mp3", "t_10.mp3"};
        const QStringList fromCommandLine =
            QStringList{"movie.avi"} + album + QStringList{"tone.mp3"};
        // A second start adds its files as new rows after the first ones, duplicates included:
        // tone.mp3 and every album file appear twice in the expected list.
        const QStringList all = fromCommandLine + QStringList{"tone.mp3"} + album;
        QProcess second;
        bool handedOver = false;
        const int status = run(*windows, {m_movie, m_album, m_tone}, instance, [&] {
            const QStringList names = FileNames(window);
            // The helper is started once, only after the command-line files are all listed, so its
            // files cannot mix with them.
            if (names == fromCommandLine && !handedOver) {
                second.start(QStringLiteral(QUILLON_INSTANCE_HELPER), {name, m_tone, m_album});
                handedOver = true;
            }
            // The step stops at the expected count, and the exact list is compared after the run
            // ends.
            if (names.size() >= all.size()) {
                window.close();
                return true;
            }
            return false;
        });
        QCOMPARE(status, 0);
        // The helper may have ended before the window closed, so the wait is only needed while it
        // still runs.
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        // This line is the helper's own report of how the hand-over went.
        QCOMPARE(second.readAllStandardOutput().trimmed(), QByteArray("secondary-same"));
        QCOMPARE(FileNames(window), all);
        // No messages at all: neither the folder on the command line nor the duplicate files raise
        // one.
        QVERIFY(m_messages.isEmpty());
    }

    // Last: the run ends through a signal.
    void sigtermWhilePreviewPlays()
    {
        const QString program = makeProgramFolder(true);
        QVERIFY(!program.isEmpty());
        writeSetup(program, {});
        auto windows = startWindows(program);
        QVERIFY2(windows, qPrintable(m_messages.join('|')));
        MainWindow& window = *windows->mainWindow;
        // The player comes from the window's media set; both it and the play button must exist
        // before the run.
        quillon::media::MediaPlayer* player = window.media().player.get();
        auto* play = window.findChild<FadingImageButton*>("playButton");
        QVERIFY(player && play);

        SingleInstance instance(QStringLiteral("QuillonRun-%1").arg(m_programs),
                                QStringLiteral(QUILLON_INSTANCE_HELPER));
        QCOMPARE(instance.claim(), SingleInstance::Role::Primary);
        bool pressed = false;
        const int status = run(*windows, {m_tone}, instance, [&] {
            // Play is pressed once, when the button is enabled and the single file is listed.
            if (!pressed && play->isEnabled() && FileNames(window).size() == 1) {
                QTest::mouseClick(play, Qt::LeftButton);
                pressed = true;
            } else if (pressed && !player->isPaused() && player->playPosition() > 200000) {
                ::kill(::getpid(), SIGTERM);
                return true;
            }
            return false;
        });
        // The status comes from exitStatusFor(SIGTERM) through QCoreApplication::exit, not from
        // closing the window.
        QCOMPARE(status, TerminationSignals::exitStatusFor(SIGTERM));
        QCOMPARE(m_termination->received(), SIGTERM);
        QVERIFY(!window.isVisible());
        // Events left queued by the exit are handled while the windows still exist, before they
        // are destroyed.
        QCoreApplication::processEvents();
        windows.reset(); // the player stops and the media module goes without a fault
        QVERIFY(m_messages.isEmpty());
    }
};

// QTEST_MAIN builds the QApplication that createAllWindows and the widgets need.
QTEST_MAIN(TestProgramRun)
#include "test_program_run.moc"
