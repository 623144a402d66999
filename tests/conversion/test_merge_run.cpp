// Merging on the real main window with the real engine, probe and merge dialog: the Merge command
// rebuilds the list from the dialog's groups, a run converts every member into a temporary file
// and then joins each group's pieces into one output named after the group, and the temporaries
// are gone once the progress dialog has closed, whether the run completed, was stopped or its
// joining pass failed.
#include "app/main_window.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "media/output_staging.h"
#include "media_fixtures.h"
#include "mp3_profile.h"
#include "preferences/preferences_dialog.h"
#include "run_fixture.h"
#include "tasks/task_list_panel.h"
#include "tools/merge_dialog.h"
#include "widgets/message_box.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace quillon;
using quillon::test::ApplyMp3Profile;

namespace {

// Receives the desktop's "open" of folders instead of a file manager.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

struct Message {
    MessageKind kind;
    QString text;
};

// The real engine, which can be told to answer "still busy" to the next few ClearTasks.
class BusyingEngine : public media::ConversionEngine {
public:
    int busyAnswers = 0; // ClearTasks calls still to be refused

    BusyingEngine() : m_inner(media::createFfmpegEngine())
    {
        m_inner->OnProgress = [this](int i, int64_t p, int64_t t) {
            if (OnProgress)
                OnProgress(i, p, t);
        };
        m_inner->OnTerminate = [this](const media::TaskEndInfo& info) {
            if (OnTerminate)
                OnTerminate(info);
        };
        m_inner->OnPreviewBitmap = [this](int i, const QImage& picture) {
            if (OnPreviewBitmap)
                OnPreviewBitmap(i, picture);
        };
    }
    bool clearTasks() override
    {
        if (busyAnswers > 0) {
            --busyAnswers;
            return false;
        }
        return m_inner->clearTasks();
    }
    int tasksCount() const override { return m_inner->tasksCount(); }
    int addTask(const QString& fileName, const media::InputOptions& options) override
    {
        return m_inner->addTask(fileName, options);
    }
    bool addInputFile(int taskIndex, const QString& fileName,
                      const media::InputOptions& options) override
    {
        return m_inner->addInputFile(taskIndex, fileName, options);
    }
    bool setOutputFile(int taskIndex, const QString& fileName,
                       const media::OutputOptions& options) override
    {
        return m_inner->setOutputFile(taskIndex, fileName, options);
    }
    void removeTask(int taskIndex) override { m_inner->removeTask(taskIndex); }
    media::OutputOptions outputOptions(int taskIndex) const override
    {
        return m_inner->outputOptions(taskIndex);
    }
    bool start(int maxConcurrent) override { return m_inner->start(maxConcurrent); }
    void pause() override { m_inner->pause(); }
    void resume() override { m_inner->resume(); }
    void stop(bool wait) override { m_inner->stop(wait); }
    bool isConverting() const override { return m_inner->isConverting(); }
    bool isPaused() const override { return m_inner->isPaused(); }
    void setPreviewBitmap(bool on) override { m_inner->setPreviewBitmap(on); }
    void setThreadPriority(media::ThreadPriority priority) override
    {
        m_inner->setThreadPriority(priority);
    }
    QString lastError() const override { return m_inner->lastError(); }

private:
    std::unique_ptr<media::ConversionEngine> m_inner;
};

class TestModule : public test::RealMediaModule {
public:
    BusyingEngine* engine = nullptr; // the last one made
    std::unique_ptr<media::ConversionEngine> createEngine() override
    {
        auto made = std::make_unique<BusyingEngine>();
        engine = made.get();
        return made;
    }
};

// The rate of the MP3 profile every merge task of these runs converts with.
constexpr int kRate = test::kMp3TestRate;
// One MP3 frame at that rate: the seam of each member may cost at most this much.
constexpr int64_t kFrameUs = 1152LL * 1000000 / kRate;

// How long the sound of a file plays: its samples decoded by the ffmpeg tool, counted.
int64_t DecodedUs(const QString& path, int sampleRate)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-ac", "1", "-f", "s16le", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0 || sampleRate <= 0)
        return -1;
    return ffmpeg.readAllStandardOutput().size() / 2 * 1000000LL / sampleRate;
}

struct Probed {
    bool ok = false;
    int64_t durationUs = -1; // of the decoded sound
    int sampleRate = 0;
    int channels = 0;
    QString codec;
};

Probed ProbeFile(const QString& path)
{
    auto probe = media::createAvProbe();
    Probed p;
    p.ok = probe->open(path);
    if (p.ok) {
        p.sampleRate = probe->audioSampleRate();
        p.durationUs = DecodedUs(path, p.sampleRate);
        p.channels = probe->audioChannels();
        p.codec = probe->audioCodecName();
    }
    return p;
}

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

class TestMergeRun : public QObject {
    Q_OBJECT

    TaskListPanel* tasks() const { return m_window->taskList(); }
    TaskModel& model() const { return m_window->taskList()->model(); }
    ConversionController* conversion() const { return m_window->conversion(); }
    bool Joining() const { return conversion()->run()->phase() == RunPhase::Joining; }
    // The merge pieces of the run, group by group.
    QList<QStringList> Pieces() const
    {
        QList<QStringList> groups;
        for (const MergeGroupRun& group : conversion()->run()->mergeGroups())
            groups << group.pieces;
        return groups;
    }
    QPushButton* Button(const char* name) const
    {
        return m_progress->findChild<QPushButton*>(name);
    }
    bool PreviewCheckEnabled() const
    {
        return m_progress->findChild<QWidget*>("showPreviewCheck")->isEnabled();
    }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler("file", &m_urls, "open");
        QVERIFY(m_media.isValid());
        const QString folder = m_media.path();
        m_tone = test::makeTone(folder, "tone.wav", 2);
        QVERIFY2(!m_tone.isEmpty(), "the ffmpeg tool makes the fixtures");
        const auto sine = [](const char* spec) {
            return QStringList{"-f", "lavfi", "-i", QString::fromLatin1(spec)};
        };
        // Sources of different formats, rates and channel counts.
        m_a = test::makeMedia(folder, "a.mp3",
                              sine("sine=frequency=440:sample_rate=44100:duration=2") +
                                  QStringList{"-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k"});
        m_b = test::makeMedia(folder, "b.wav",
                              sine("sine=frequency=660:sample_rate=44100:duration=3") +
                                  QStringList{"-ac", "2"});
        m_mono48 = test::makeMedia(folder, "mono48.wav",
                                   sine("sine=frequency=550:sample_rate=48000:duration=1.5"));
        m_flac32 = test::makeMedia(folder, "stereo32.flac",
                                   sine("sine=frequency=330:sample_rate=32000:duration=2.5") +
                                       QStringList{"-ac", "2"});
        m_long = test::makeTone(folder, "long.wav", 120);
        for (const QString* made : {&m_a, &m_b, &m_mono48, &m_flac32, &m_long})
            QVERIFY(!made->isEmpty());
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void init()
    {
        m_messages.clear();
        m_urls.opened.clear();
        setMessageHook([this](MessageKind kind, const QString& text, MessageButtons) {
            m_messages.push_back({kind, text});
            return MessageResult::Ok;
        });
        m_exe = std::make_unique<QTemporaryDir>();
        QVERIFY(m_exe->isValid());
        QVERIFY(test::prepareProgramFolder(m_exe->path(), m_tone));
        m_output = m_exe->filePath("Output");
        m_mergeFolder = m_exe->filePath("Merge");

        test::RunWindow run =
            test::openRunWindow(m_exe->path(), m_module, [&](MainWindow& w, MainWindowDialogs& d) {
                d.merge = m_merge = new MergeDialog(&w);
            });
        QVERIFY(run.window);
        m_window = std::move(run.window);
        m_progress = run.progress;
        m_prefs = run.preferences;
        m_prefs->setAfterDoneIndex(0);
        m_messages.clear();
    }

    void cleanup()
    {
        if (m_window)
            conversion()->run()->joinTimer().stop();
        m_progress = nullptr;
        m_prefs = nullptr;
        m_merge = nullptr;
        m_window.reset();
        setMessageHook(nullptr);
        m_exe.reset();
    }

    // The Merge command through the window's button: Cancel leaves the list as it was; OK
    // removes what went into groups, keeps the untouched tasks in place with their numbers and
    // settings, brings files taken out of a group back after them, and puts the merge tasks last
    // with freshly probed members.
    void mergeCommandRebuildsTheList()
    {
        const int a = addFile(m_a);
        const int b = addFile(m_b);
        const int c = addFile(m_mono48);
        const int d = addFile(m_flac32);
        model().record(model().findTaskNodeByID(a))->Audio_Bitrate = 32000; // a user's edit
        const QStringList before = TopLevelNames();

        // Cancel: nothing changes, also after groups were made in the dialog.
        QVERIFY(WithMergeDialog([&] {
            script("click avail 1; ctrl avail 2; merge");
            press("cancelButton");
        }));
        QCOMPARE(TopLevelNames(), before);

        // b, c and d into one group, in that order. The dialog's names go on counting across
        // uses, cancelled ones included.
        QVERIFY(WithMergeDialog([&] {
            QCOMPARE(Lines(list("availableList")), (QStringList{m_a, m_b, m_mono48, m_flac32}));
            QCOMPARE(list("groupList")->count(), 0);
            script("click avail 1; ctrl avail 2; ctrl avail 3; merge");
            QCOMPARE(Lines(list("groupList")), QStringList{"Merged Item 2"});
            press("okButton");
        }));
        QCOMPARE(TopLevelNames(), (QStringList{"a.mp3", "Merged Item 2"}));
        QCOMPARE(IdAt(0), a);
        QCOMPARE(model().record(model().index(0, 0))->Audio_Bitrate, 32000);
        const QModelIndex group = model().index(1, 0);
        const TaskRecord* merged = model().record(group);
        QVERIFY(merged->IsMerge);
        QCOMPARE(merged->OutputName, "Merged Item 2");
        QCOMPARE(merged->State, TaskState::Ready); // the current profile was applied
        QVERIFY(merged->ProfileIndex >= 0);
        QCOMPARE(ChildNames(group), (QStringList{"b.wav", "mono48.wav", "stereo32.flac"}));
        for (int row = 0; row < 3; ++row)
            QVERIFY(!QList<int>({a, b, c, d})
                         .contains(model().record(model().index(row, 0, group))->TaskID));
        QVERIFY(qAbs(merged->Duration - 7000000) < 100000);
        QCOMPARE(merged->DurationText, "00:00:07");

        // A setting of the merge task survives the next command; c comes back out of the group
        // as a task of its own, before the merge task, with the current profile.
        model().record(group)->Audio_Bitrate = 96000;
        const int groupId = merged->TaskID;
        const int memberC = model().record(model().index(1, 0, group))->TaskID;
        QVERIFY(WithMergeDialog([&] {
            script("click group 0; click member 1; take");
            QCOMPARE(Lines(list("availableList")), (QStringList{m_a, m_mono48}));
            press("okButton");
        }));
        QCOMPARE(TopLevelNames(), (QStringList{"a.mp3", "mono48.wav", "Merged Item 2"}));
        QCOMPARE(IdAt(0), a);
        QCOMPARE(IdAt(1), memberC); // the number it had as a member
        QVERIFY(model().record(model().index(1, 0))->ProfileIndex >= 0);
        QCOMPARE(model().record(model().index(1, 0))->State, TaskState::Ready);
        QCOMPARE(IdAt(2), groupId);
        QCOMPARE(model().record(model().index(2, 0))->Audio_Bitrate, 96000);
        QCOMPARE(ChildNames(model().index(2, 0)), (QStringList{"b.wav", "stereo32.flac"}));

        // A merge task without a name ends the command before the dialog shows.
        model().record(model().index(2, 0))->SourceFile.clear();
        QVERIFY(!WithMergeDialog([&] { press("okButton"); }));
        QCOMPARE(model().rowCount(), 3);
    }

    // a.mp3 and b.wav merged with an MP3 profile: the members become Merge_Temp_(new).mp3 and
    // Merge_Temp_(new_1).mp3, the joining pass waits while the engine is busy, the join "Merged
    // Item 1_(new).mp3" lasts as long as both together, the merge task goes Waiting, Converting,
    // Done, and no temporary is left.
    void mergedRun()
    {
        m_prefs->setSimultaneous(1); // the members one after the other, as the states say
        addFile(m_a);
        addFile(m_b);
        QVERIFY(WithMergeDialog([&] {
            script("click avail 0; ctrl avail 1; merge");
            press("okButton");
        }));
        QCOMPARE(model().rowCount(), 1);
        const int id = IdAt(0);
        ApplyMp3Profile(*model().record(model().index(0, 0)), 44100, 2);

        QStringList states;
        QList<QStringList> tempsAtJoin;
        bool previewCheckOffDuringJoin = false;
        Observe([&](int, int64_t, int64_t) {
            if (states.isEmpty() || states.last() != State(id))
                states << State(id);
            if (Joining()) {
                tempsAtJoin = Pieces();
                previewCheckOffDuringJoin = !PreviewCheckEnabled();
            }
        });
        Observe(nullptr, [&](const media::TaskEndInfo& info) {
            if (info.Finished && states.last() != State(id))
                states << State(id);
            if (info.TaskIndex < 0 && conversion()->run()->phase() == RunPhase::Converting)
                m_module.engine->busyAnswers = 2; // the joining pass must wait for the engine
        });
        RunToFinish();

        QCOMPARE(m_module.engine->busyAnswers, 0);
        const QString temp = QDir(m_mergeFolder).filePath("Merge_Temp_(new)");
        QCOMPARE(tempsAtJoin, (QList<QStringList>{{temp + ".mp3", temp.chopped(1) + "_1).mp3"}}));
        QVERIFY(previewCheckOffDuringJoin);
        QCOMPARE(states, (QStringList{"Converting", "Waiting", "Converting", "Waiting",
                                      "Converting", "Done"}));
        QCOMPARE(State(id), "Done");
        QVERIFY(m_messages.isEmpty());
        const Probed out = ProbeFile(m_output + "/Merged Item 1_(new).mp3");
        QVERIFY(out.ok);
        QCOMPARE(out.codec, "mp3");
        QCOMPARE(out.sampleRate, 44100);
        QCOMPARE(out.channels, 2);
        const int64_t sum = ProbeFile(m_a).durationUs + ProbeFile(m_b).durationUs;
        QVERIFY2(qAbs(out.durationUs - sum) <= 2 * 1152LL * 1000000 / 44100,
                 qPrintable(QStringLiteral("%1 against %2").arg(out.durationUs).arg(sum)));
        QVERIFY(QDir(m_mergeFolder).isEmpty());
        QCOMPARE(QDir(m_output).entryList(QDir::Files), QStringList{"Merged Item 1_(new).mp3"});
        QVERIFY(PreviewCheckEnabled());
        QCOMPARE(conversion()->run()->phase(), RunPhase::Finished);
    }

    // Two merge tasks and a plain task in one run: the first pass converts all members and the
    // plain task; the joining pass makes one output per group, each from its own pieces.
    void twoMergeTasksInOneRun()
    {
        addFile(m_a);
        addFile(m_b);
        addFile(m_mono48);
        addFile(m_flac32);
        addFile(m_tone);
        QVERIFY(WithMergeDialog([&] {
            script("click avail 0; ctrl avail 1; merge");
            script("click avail 0; ctrl avail 1; merge");
            press("okButton");
        }));
        QCOMPARE(TopLevelNames(), (QStringList{"tone.wav", "Merged Item 1", "Merged Item 2"}));
        for (int row = 0; row < 3; ++row)
            ApplyMp3Profile(*model().record(model().index(row, 0)));
        const int first = IdAt(1);
        const int second = IdAt(2);
        QList<QStringList> tempsAtJoin;
        Observe([&](int, int64_t, int64_t) {
            if (Joining() && tempsAtJoin.isEmpty())
                tempsAtJoin = Pieces();
        });
        RunToFinish();

        QCOMPARE(tempsAtJoin.size(), 2);
        QCOMPARE(tempsAtJoin[0].size(), 2);
        QCOMPARE(tempsAtJoin[1].size(), 2);
        QCOMPARE(State(first), "Done");
        QCOMPARE(State(second), "Done");
        QCOMPARE(State(IdAt(0)), "Done");
        QVERIFY(m_messages.isEmpty());
        const struct {
            const char* name;
            int64_t sum;
        } outputs[] = {
            {"Merged Item 1_(new).mp3", ProbeFile(m_a).durationUs + ProbeFile(m_b).durationUs},
            {"Merged Item 2_(new).mp3",
             ProbeFile(m_mono48).durationUs + ProbeFile(m_flac32).durationUs},
            {"tone_(new).mp3", ProbeFile(m_tone).durationUs}};
        for (const auto& o : outputs) {
            const Probed out = ProbeFile(m_output + '/' + QLatin1String(o.name));
            QVERIFY2(out.ok, o.name);
            QVERIFY2(qAbs(out.durationUs - o.sum) <= 2 * kFrameUs,
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(QLatin1String(o.name))
                                    .arg(out.durationUs)
                                    .arg(o.sum)));
        }
        QVERIFY(QDir(m_mergeFolder).isEmpty());
    }

    // Members of different rates and channel counts join into one correct stream, whether the
    // profile fixes rate and channels or leaves them as the first member has them.
    void mixedSources_data()
    {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("expectedRate");
        QTest::addColumn<int>("expectedChannels");
        QTest::newRow("profile fixes both") << 22050 << 1 << 22050 << 1;
        QTest::newRow("profile keeps the source's") << 0 << 0 << 48000 << 1;
    }
    void mixedSources()
    {
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(int, expectedRate);
        QFETCH(int, expectedChannels);
        addFile(m_mono48);
        addFile(m_flac32);
        addFile(m_a);
        QVERIFY(WithMergeDialog([&] {
            script("click avail 0; ctrl avail 1; ctrl avail 2; merge");
            press("okButton");
        }));
        ApplyMp3Profile(*model().record(model().index(0, 0)), sampleRate, channels);
        RunToFinish();

        QVERIFY(m_messages.isEmpty());
        QCOMPARE(State(IdAt(0)), "Done");
        const Probed out = ProbeFile(m_output + "/Merged Item 1_(new).mp3");
        QVERIFY(out.ok);
        QCOMPARE(out.sampleRate, expectedRate);
        QCOMPARE(out.channels, expectedChannels);
        const int64_t sum = ProbeFile(m_mono48).durationUs + ProbeFile(m_flac32).durationUs +
                            ProbeFile(m_a).durationUs;
        const int64_t frame = 1152LL * 1000000 / expectedRate;
        QVERIFY2(qAbs(out.durationUs - sum) <= 3 * frame,
                 qPrintable(QStringLiteral("%1 against %2").arg(out.durationUs).arg(sum)));
        QVERIFY(QDir(m_mergeFolder).isEmpty());
    }

    // A stop during the first pass, or after it while the joining pass waits for its timer: no
    // joining pass follows, no output of the group is made, the temporaries are deleted and the
    // merge task is Ready again.
    void stop_data()
    {
        QTest::addColumn<bool>("betweenPasses");
        QTest::newRow("while a member converts") << false;
        QTest::newRow("before the joining pass") << true;
    }
    void stop()
    {
        QFETCH(bool, betweenPasses);
        addFile(m_b);
        addFile(betweenPasses ? m_a : m_long);
        QVERIFY(WithMergeDialog([&] {
            script("click avail 0; ctrl avail 1; merge");
            press("okButton");
        }));
        const int id = IdAt(0);
        ApplyMp3Profile(*model().record(model().index(0, 0)));
        m_prefs->setAfterDoneIndex(2); // "Open output folder" must not follow a stop
        QStringList temps;
        bool tempsWereThere = false;
        bool asked = false;
        bool timerWasActive = false;
        const auto stopNow = [&] {
            asked = true;
            timerWasActive = conversion()->run()->joinTimer().isActive();
            temps = Pieces().value(0);
            // A piece being written is there under its part name.
            const auto there = [](const QString& piece) {
                return QFile::exists(piece) || QFile::exists(media::partFileName(piece));
            };
            tempsWereThere = there(temps.value(0)) && there(temps.value(1));
            QTest::mouseClick(Button("cancelButton"), Qt::LeftButton);
        };
        bool queued = false;
        if (!betweenPasses) {
            Observe([&](int index, int64_t, int64_t) {
                if (index == 1 && !queued) {
                    queued = true;
                    m_window->media().engine->pause(); // the member cannot end before the stop
                    QMetaObject::invokeMethod(m_progress, stopNow, Qt::QueuedConnection);
                }
            });
        }
        QVERIFY(test::runUntil(
            m_progress, [this] { conversion()->startRun(); },
            [&] {
                if (betweenPasses && !asked && conversion()->run()->joinTimer().isActive())
                    stopNow();
                else if (Button("startPauseButton")->text() == "Finish")
                    QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
                return false;
            }));
        QVERIFY(asked);
        QCOMPARE(timerWasActive, betweenPasses);
        QTRY_VERIFY(!conversion()->run()->joinTimer().isActive());
        QCOMPARE(temps.size(), 2);
        QVERIFY(tempsWereThere);
        QCOMPARE(m_messages.size(), 1); // the stop question
        QCOMPARE(State(id), "Ready");
        for (const QString& temp : temps)
            QVERIFY2(!QFile::exists(temp), qPrintable(temp));
        QVERIFY(QDir(m_mergeFolder).isEmpty());
        QVERIFY(QDir(m_output).isEmpty());
        QVERIFY(m_urls.opened.isEmpty());
        QCOMPARE(Pieces(), QList<QStringList>{QStringList()}); // gone with the dialog
        QVERIFY(!conversion()->run()->stopRequested());
        QCOMPARE(conversion()->run()->phase(), RunPhase::Finished);
        QVERIFY(PreviewCheckEnabled());
    }

    // The joining pass cannot make its output: "Merge Error!", the dialog finishes and closes
    // without the after-done action, nothing is joined and the temporaries go.
    void joiningPassFailure()
    {
        addFile(m_a);
        addFile(m_b);
        QVERIFY(WithMergeDialog([&] {
            script("click avail 0; ctrl avail 1; merge");
            press("okButton");
        }));
        const int id = IdAt(0);
        ApplyMp3Profile(*model().record(model().index(0, 0)));
        m_prefs->setAfterDoneIndex(2); // "Open output folder"
        QStringList temps;
        bool tempsWereThere = false;
        bool blocked = false;
        // Once the first pass is over, a file takes the output folder's place.
        const bool inTime = test::runUntil(
            m_progress, [this] { conversion()->startRun(); },
            [&] {
                if (!blocked && conversion()->run()->joinTimer().isActive()) {
                    blocked = true;
                    temps = Pieces().value(0);
                    tempsWereThere = QFile::exists(temps.value(0)) && QFile::exists(temps.value(1));
                    QDir(m_output).removeRecursively();
                    test::writeFile(m_exe->path(), "Output", "not a folder");
                }
                return false;
            });
        QVERIFY(inTime);
        QVERIFY(blocked);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].kind, MessageKind::Warning);
        QCOMPARE(m_messages[0].text, "          Merge Error!          ");
        QVERIFY(m_urls.opened.isEmpty());
        QCOMPARE(State(id), "Ready");
        QCOMPARE(temps.size(), 2);
        QVERIFY(tempsWereThere);
        QVERIFY(QDir(m_mergeFolder).isEmpty());
        QCOMPARE(conversion()->run()->phase(), RunPhase::Finished);
        QCOMPARE(m_window->media().engine->tasksCount(), 0);
        QCOMPARE(Pieces(), QList<QStringList>{QStringList()});
    }

private:
    // Adds a file through the list (probe and current profile) and returns its task number.
    int addFile(const QString& path)
    {
        tasks()->addFile(path);
        return IdAt(model().rowCount() - 1);
    }

    int IdAt(int row) const
    {
        const TaskRecord* t = model().record(model().index(row, 0));
        return t ? t->TaskID : -1;
    }

    QString State(int taskId) const
    {
        const TaskRecord* t = model().record(model().findTaskNodeByID(taskId));
        return t ? QString::fromLatin1(taskStateWord(t->State)) : QStringLiteral("<none>");
    }

    QStringList TopLevelNames() const { return ChildNames(QModelIndex()); }
    QStringList ChildNames(const QModelIndex& parent) const
    {
        QStringList names;
        for (int row = 0; row < model().rowCount(parent); ++row)
            names << model().record(model().index(row, 0, parent))->FileName;
        return names;
    }

    QListWidget* list(const char* name) const
    {
        return m_merge->findChild<QListWidget*>(QString::fromLatin1(name));
    }

    void press(const char* name)
    {
        QWidget* w = m_merge->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(w && w->isEnabled(), name);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }

    // "click avail 0; ctrl avail 2; merge; click group 0; click member 1; take"
    void script(const QString& steps)
    {
        static const QMap<QString, const char*> kLists{
            {"avail", "availableList"}, {"group", "groupList"}, {"member", "memberList"}};
        static const QMap<QString, const char*> kPress{
            {"merge", "mergeButton"}, {"take", "takeOutButton"}, {"add", "addToGroupButton"}};
        for (const QString& raw : steps.split(';', Qt::SkipEmptyParts)) {
            const QStringList words = raw.trimmed().split(' ');
            if (words[0] == "click" || words[0] == "ctrl") {
                QListWidget* l = list(kLists.value(words[1]));
                const int row = words[2].toInt();
                QVERIFY2(l && row < l->count(), qPrintable(raw));
                QTest::mouseClick(l->viewport(), Qt::LeftButton,
                                  words[0] == "ctrl" ? Qt::ControlModifier : Qt::NoModifier,
                                  l->visualItemRect(l->item(row)).center());
            } else {
                press(kPress.value(words[0]));
            }
        }
    }

    // Presses the window's Merge button; once the dialog shows, `inDialog` works in it and
    // closes it. False when the dialog never showed.
    bool WithMergeDialog(const std::function<void()>& inDialog)
    {
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            if (shown || !m_merge->isVisible())
                return;
            shown = true;
            inDialog();
            if (m_merge->isVisible())
                m_merge->reject(); // a failed check must not leave the dialog open
        });
        poll.start();
        QPushButton* button = tasks()->findChild<QPushButton*>("mergeButton");
        tasks()->view()->setCurrentIndex(model().index(0, 0));
        tasks()->refresh(); // the enabling rules run when the list repaints
        if (!button || !QTest::qWaitFor([button] { return button->isEnabled(); }, 5000))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        poll.stop();
        return shown;
    }

    // Wraps the engine's events with observers that run after the program's own handlers.
    void Observe(std::function<void(int, int64_t, int64_t)> progress,
                 std::function<void(const media::TaskEndInfo&)> terminate = nullptr)
    {
        test::observeEngine(m_window->media().engine.get(), std::move(progress),
                            std::move(terminate));
    }

    // Runs until the dialog shows "Finish" and closes it there.
    void RunToFinish()
    {
        bool finished = false;
        const bool inTime = test::runUntil(
            m_progress, [this] { conversion()->startRun(); },
            [&] {
                if (Button("startPauseButton")->text() != "Finish")
                    return false;
                finished = m_progress->findChild<QProgressBar*>("totalGauge")->value() == 100;
                QTest::mouseClick(Button("startPauseButton"), Qt::LeftButton);
                return true;
            });
        QVERIFY2(inTime, "the run did not end in time");
        QVERIFY(finished);
        QVERIFY(!m_progress->isVisible());
    }

    TestModule m_module;
    UrlCatcher m_urls;
    QTemporaryDir m_media;
    QString m_tone, m_a, m_b, m_mono48, m_flac32, m_long;
    std::unique_ptr<QTemporaryDir> m_exe;
    QString m_output;
    QString m_mergeFolder;
    std::unique_ptr<MainWindow> m_window;
    ProgressDialog* m_progress = nullptr;
    quillon::Preferences* m_prefs = nullptr;
    MergeDialog* m_merge = nullptr;
    QList<Message> m_messages;
};

QTEST_MAIN(TestMergeRun)
#include "test_merge_run.moc"
