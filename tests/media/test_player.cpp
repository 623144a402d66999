// The FFmpeg/SDL player on SDL's dummy audio driver, drawing into a recording target.
#include "media/media_impl.h"
#include "media_fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace quillon::media;
using quillon::test::makeMedia;
using quillon::test::makeTone;
using quillon::test::makeVideo;
using quillon::test::writeFile;

namespace {

// Records what the player draws; called from the player's threads.
class RecordingTarget final : public VideoTarget {
public:
    // Counts each picture and keeps the last one. Every member locks, because the player calls in
    // from its own threads while the test reads.
    void present(const QImage& frame) override
    {
        QMutexLocker lock(&m_mutex);
        ++m_presented;
        m_last = frame;
    }
    // Dropping the last picture lets tests tell a cleared target by a null Last().
    void clear() override
    {
        QMutexLocker lock(&m_mutex);
        ++m_cleared;
        m_last = QImage();
    }
    // The player reads this size. The default of 160x120 is why frames are drawn at 160x120 when
    // no screen size is set.
    QSize targetSize() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_size;
    }
    // Lets a test change the size while playing, to see that the drawing follows.
    void Resize(QSize size)
    {
        QMutexLocker lock(&m_mutex);
        m_size = size;
    }

    int Presented() const
    {
        QMutexLocker lock(&m_mutex);
        return m_presented;
    }
    int Cleared() const
    {
        QMutexLocker lock(&m_mutex);
        return m_cleared;
    }
    QImage Last() const
    {
        QMutexLocker lock(&m_mutex);
        return m_last;
    }

private:
    // Mutable so the const getters can lock it.
    mutable QMutex m_mutex;
    int m_presented = 0;
    int m_cleared = 0;
    QImage m_last;
    QSize m_size{160, 120};
};

// True when no value is smaller than the one before it. Equal neighbours pass, and an empty or
// one-item list counts as ascending.
bool Ascending(const QList<qint64>& values)
{
    for (qsizetype i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1])
            return false;
    return true;
}

// Records the player's events; each must arrive on the thread that made the player.
struct EventLog {
    // Replaces the player's callbacks with ones that record into this log.
    explicit EventLog(MediaPlayer& player)
    {
        // Receives the duration in microseconds, the decoded frame size and the drawn size.
        player.OnFileOpen = [this](qint64 duration, int fw, int fh, int sw, int sh) {
            CheckThread();
            ++fileOpens;
            durationUs = duration;
            frame = QSize(fw, fh);
            screen = QSize(sw, sh);
        };
        player.OnPosition = [this](qint64 pts) {
            CheckThread();
            positions << pts;
        };
        player.OnState = [this](PlayState state) {
            CheckThread();
            states << state;
        };
    }
    // Only sets a flag, which the test body checks later on the owner thread.
    void CheckThread()
    {
        if (QThread::currentThread() != owner)
            wrongThread = true;
    }
    int count(PlayState state) const { return static_cast<int>(states.count(state)); }
    bool PositionsAscend() const { return Ascending(positions); }

    // Captured when the log is made, which is on the test's thread.
    QThread* owner = QThread::currentThread();
    bool wrongThread = false;
    int fileOpens = 0;
    // Stays at -1 until a file opens.
    qint64 durationUs = -1;
    QSize frame, screen;
    QList<qint64> positions;
    QList<PlayState> states;
};

// Positions and durations are in microseconds.
constexpr qint64 kSecond = 1000000;

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openPausedPlayPauseStop();
    void drawsAtTheAskedSize_data();
    void drawsAtTheAskedSize();
    void seekWhilePaused_data();
    void seekWhilePaused();
    void seekWhilePlaying();
    void videoFilter_data();
    void videoFilter();
    void playsToTheEnd_data();
    void playsToTheEnd();
    void damagedFilePlaysUntilItsDataEnds_data();
    void damagedFilePlaysUntilItsDataEnds();
    void badFilesFailToOpen_data();
    void badFilesFailToOpen();
    void openAnotherFileStopsTheFirst();
    void volumeAndMute();
    void playsWithoutAnAudioDevice();

private:
    QTemporaryDir m_dir;
    QString m_av;        // 2 s, 320x240, with a tone
    QString m_audio;     // 1.5 s tone
    QString m_video;     // 1.5 s, 176x144, no audio
    QString m_faststart; // 2 s with its index first, for truncating
    QString m_ts;        // 1.5 s transport stream: its clock starts well above 0
    QString m_cover;     // 1.5 s MP3 carrying a cover picture
};

// Builds every test file once. Each test then makes its own player.
void TestPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The environment must select SDL's dummy driver before the run, so audio plays without a
    // device.
    QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("dummy"));
    m_av = makeVideo(m_dir.path(), "av.mp4", 2, 320, 240);
    m_audio = makeTone(m_dir.path(), "tone.wav", 1.5);
    m_video = makeVideo(m_dir.path(), "mute.mkv", 1.5, 176, 144, false);
    // With its index first, the first half of this file still opens, so it can be damaged and
    // still played.
    m_faststart = makeMedia(m_dir.path(), "fast.mp4",
                            {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=2", "-f",
                             "lavfi", "-i", "sine=frequency=500:duration=2", "-pix_fmt", "yuv420p",
                             "-movflags", "+faststart"});
    m_ts = makeVideo(m_dir.path(), "clip.ts", 1.5, 176, 144);
    // An MP3 with an MJPEG picture marked as attached, not as a video.
    m_cover = makeMedia(m_dir.path(), "cover.mp3",
                        {"-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", "-f", "lavfi",
                         "-i", "color=c=red:s=64x64:d=0.04", "-map", "0", "-map", "1", "-c:a",
                         "libmp3lame", "-c:v", "mjpeg", "-disposition:v", "attached_pic"});
    QVERIFY(!m_av.isEmpty() && !m_audio.isEmpty() && !m_video.isEmpty() && !m_faststart.isEmpty() &&
            !m_ts.isEmpty() && !m_cover.isEmpty());
}

void TestPlayer::openPausedPlayPauseStop()
{
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);

    // Nothing open: no state changes, nothing to grab.
    player->pause();
    player->resume();
    QVERIFY(player->isPaused());
    QVERIFY(player->grabFrame().isNull());
    QCOMPARE(player->videoStreamIndex(), -1);

    // The third argument set to true opens the file paused. The player's state is checked just
    // below.
    QVERIFY2(player->open(m_av, &target, true), qPrintable(player->lastError()));
    QCOMPARE(log.fileOpens, 1); // inside Open
    // The duration must be within 0.2 s of 2 s.
    QVERIFY(qAbs(log.durationUs - 2 * kSecond) < kSecond / 5);
    QCOMPARE(log.frame, QSize(320, 240));
    // No screen size was set, so the drawing size is the target's 160x120.
    QCOMPARE(log.screen, QSize(160, 120));
    QCOMPARE(player->openedFileName(), m_av);
    QVERIFY(player->videoStreamIndex() >= 0);
    QVERIFY(player->audioStreamIndex() >= 0);
    QVERIFY(player->videoStreamIndex() != player->audioStreamIndex());
    QVERIFY(player->isPaused());

    // Paused at the start, the first picture is shown.
    QTRY_VERIFY_WITH_TIMEOUT(target.Presented() >= 1, 5000);
    QCOMPARE(target.Last().size(), QSize(160, 120));
    // The grabbed frame keeps the decoded size, whatever size it was drawn at.
    QCOMPARE(player->grabFrame().size(), QSize(320, 240));
    QCOMPARE(player->playPosition(), 0);
    player->resume(); // playing: Resume again changes nothing
    player->resume();
    QVERIFY(!player->isPaused());
    // Waits for at least three positions, the last of them past 0.5 s.
    QTRY_VERIFY_WITH_TIMEOUT(log.positions.size() >= 3 && log.positions.last() > kSecond / 2, 5000);
    QVERIFY(log.PositionsAscend());
    QVERIFY(target.Presented() > 5);

    player->pause();
    player->pause();
    QVERIFY(player->isPaused());
    // Two calls to pause give one pause event. Of the three resumes, the one made before the open
    // is ignored and the repeat is a no-op, so there is one resume event.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psPause), 1, 5000);
    QCOMPARE(log.count(PlayState::psResume), 1);
    const qint64 pausedAt = player->playPosition();
    const int presented = target.Presented();
    QTest::qWait(300); // nothing may move while paused
    QCOMPARE(player->playPosition(), pausedAt);
    QCOMPARE(target.Presented(), presented);
    QVERIFY(pausedAt > 0 && pausedAt < 2 * kSecond);

    // Stopping drops both streams and the grabbed frame, and clears the target.
    player->stop(true);
    QCOMPARE(player->videoStreamIndex(), -1);
    QCOMPARE(player->audioStreamIndex(), -1);
    QVERIFY(player->isPaused());
    QVERIFY(player->grabFrame().isNull());
    QVERIFY(target.Cleared() >= 1);
    QVERIFY(target.Last().isNull());
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psStop), 1, 5000);
    QCOMPARE(target.Presented(), presented); // nothing drawn after the stop
    // The name of the last opened file is kept after a stop.
    QCOMPARE(player->openedFileName(), m_av);
    QVERIFY(!log.wrongThread);
}

void TestPlayer::drawsAtTheAskedSize_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QSize>("drawn");
    // A zero size means use the target's size. A lone width keeps the frame's shape: 64 × 240 /
    // 320 = 48.
    QTest::newRow("fills the target") << 0 << 0 << QSize(160, 120);
    QTest::newRow("both given") << 100 << 30 << QSize(100, 30);
    QTest::newRow("width keeps the shape") << 64 << 0 << QSize(64, 48);
}

void TestPlayer::drawsAtTheAskedSize()
{
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(QSize, drawn);
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    player->setScreenWidth(screenWidth);
    player->setScreenHeight(screenHeight);
    QVERIFY(player->open(m_av, &target, true));
    QCOMPARE(log.screen, drawn);
    QTRY_VERIFY_WITH_TIMEOUT(target.Presented() >= 1, 5000);
    QCOMPARE(target.Last().size(), drawn);
    // The grabbed frame stays at 320x240 whatever the drawn size.
    QCOMPARE(player->grabFrame().size(), QSize(320, 240));
}

void TestPlayer::seekWhilePaused_data()
{
    // A first seek target of -1 means no first seek is made.
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("firstUs");
    QTest::addColumn<qint64>("targetUs");
    QTest::addColumn<qint64>("expectedUs");
    // Seeks past the end land at the 2 s end, and seeks before the start land at 0.
    const qint64 end = 2 * kSecond;
    QTest::newRow("middle") << "av" << qint64(-1) << 1300000LL << 1300000LL;
    QTest::newRow("back") << "av" << 1700000LL << 400000LL << 400000LL;
    QTest::newRow("past the end") << "av" << qint64(-1) << 30 * kSecond << end;
    QTest::newRow("before the start") << "av" << kSecond << -5 * kSecond << 0LL;
    QTest::newRow("audio only") << "audio" << qint64(-1) << 700000LL << 700000LL;
    QTest::newRow("video only") << "video" << qint64(-1) << 900000LL << 900000LL;
    // The transport stream's clock starts well above 0, yet seeking to 0.6 s must report 0.6 s, so
    // positions are counted from the file's start.
    QTest::newRow("clock not at 0") << "ts" << qint64(-1) << 600000LL << 600000LL;
    // An attached cover picture does not count as a video stream, so the file plays as audio only.
    QTest::newRow("cover picture is no video") << "cover" << qint64(-1) << 800000LL << 800000LL;
}

void TestPlayer::seekWhilePaused()
{
    QFETCH(QString, file);
    QFETCH(qint64, firstUs);
    QFETCH(qint64, targetUs);
    QFETCH(qint64, expectedUs);
    const QString path = file == "av"      ? m_av
                         : file == "audio" ? m_audio
                         : file == "ts"    ? m_ts
                         : file == "cover" ? m_cover
                                           : m_video;
    // Only files with a real video stream show pictures.
    const bool hasVideo = file != "audio" && file != "cover";
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    QVERIFY(player->open(path, &target, true));
    QCOMPARE(player->videoStreamIndex() >= 0, hasVideo);
    QVERIFY(player->audioStreamIndex() >= 0 || file == "video");
    if (hasVideo)
        QTRY_VERIFY_WITH_TIMEOUT(target.Presented() >= 1, 5000);
    // A tolerance of two pictures (25 per second) around the target.
    const qint64 tolerance = 80000;
    auto near = [&](qint64 us, qint64 expected) { return qAbs(us - expected) <= tolerance; };
    if (firstUs >= 0) {
        player->seek(0, firstUs);
        QTRY_VERIFY_WITH_TIMEOUT(!log.positions.isEmpty() && near(log.positions.last(), firstUs),
                                 5000);
    }
    const int presented = target.Presented();
    // Earlier positions are cleared, so only reports made after this seek count.
    log.positions.clear();
    player->seek(0, targetUs);
    // The position moves although the player stays paused, and the new picture is shown.
    QTRY_VERIFY_WITH_TIMEOUT(!log.positions.isEmpty() && near(log.positions.last(), expectedUs),
                             5000);
    QVERIFY(player->isPaused());
    if (hasVideo) {
        QTRY_VERIFY_WITH_TIMEOUT(target.Presented() > presented, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(near(player->playPosition(), expectedUs), 5000);
    } else {
        QVERIFY(player->grabFrame().isNull());
    }
    // Even a seek past the end, made while paused, must not report the end.
    QCOMPARE(log.count(PlayState::psEnd), 0);
    QVERIFY(!log.wrongThread);
}

void TestPlayer::seekWhilePlaying()
{
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    QVERIFY(player->open(m_av, &target, false));
    // Waits until playback has passed 0.2 s before seeking.
    QTRY_VERIFY_WITH_TIMEOUT(!log.positions.isEmpty() && log.positions.last() > 200000, 5000);
    player->seek(0, 1200000);
    // The position must reach the seek target while playing continues.
    QTRY_VERIFY_WITH_TIMEOUT(log.positions.last() >= 1200000, 5000);
    QVERIFY(!player->isPaused());
    // The picture follows a resized target.
    target.Resize(QSize(90, 60));
    QTRY_COMPARE_WITH_TIMEOUT(target.Last().size(), QSize(90, 60), 5000);
    // Playing on from the new place to the end, then once more from near the start.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 1, 5000);
    log.positions.clear();
    player->seek(0, 300000);
    // Events sent before the seek took effect may still come first.
    auto fromTarget = [&] {
        // Skips reports made before the seek, up to the first position within 80 ms of 0.3 s.
        for (qsizetype i = 0; i < log.positions.size(); ++i)
            if (qAbs(log.positions[i] - 300000) <= 80000)
                return log.positions.mid(i);
        return QList<qint64>();
    };
    QTRY_VERIFY_WITH_TIMEOUT(fromTarget().size() >= 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 2, 5000);
    // From the seek target onward, positions only move forward.
    QVERIFY(Ascending(fromTarget()));
    // Reaching the end does not pause the player.
    QCOMPARE(log.count(PlayState::psPause), 0);
}

void TestPlayer::videoFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QSize>("grabbed"); // invalid: the open fails
    // The second column is the grabbed size after the filter. Drawing still follows the target.
    QTest::newRow("none") << "" << QSize(320, 240);
    QTest::newRow("scaled") << "scale=64:48" << QSize(64, 48);
    QTest::newRow("chain") << "crop=160:120,hflip" << QSize(160, 120);
    // An unknown filter and a bad option must both make the open fail.
    QTest::newRow("unknown filter") << "nosuchfilter" << QSize();
    QTest::newRow("bad option") << "scale=w=banana" << QSize();
}

void TestPlayer::videoFilter()
{
    QFETCH(QString, filter);
    QFETCH(QSize, grabbed);
    auto player = createFfPlayer();
    RecordingTarget target;
    player->setVideoFilter(filter);
    const bool opened = player->open(m_av, &target, true);
    QCOMPARE(opened, grabbed.isValid());
    if (!opened) {
        // The error text names the filter that was given.
        QVERIFY(player->lastError().contains(filter));
        QCOMPARE(player->videoStreamIndex(), -1);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(target.Presented() >= 1, 5000);
    QCOMPARE(player->grabFrame().size(), grabbed);
    // The filtered frame is still drawn at the target's 160x120.
    QCOMPARE(target.Last().size(), QSize(160, 120));
}

void TestPlayer::playsToTheEnd_data()
{
    // Each row gives the file, its length and which streams it must have.
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("durationUs");
    QTest::addColumn<bool>("hasVideo");
    QTest::addColumn<bool>("hasAudio");
    QTest::newRow("audio and video") << "av" << 2 * kSecond << true << true;
    QTest::newRow("audio only") << "audio" << 1500000LL << false << true;
    QTest::newRow("video only") << "video" << 1500000LL << true << false;
}

void TestPlayer::playsToTheEnd()
{
    QFETCH(QString, file);
    QFETCH(qint64, durationUs);
    QFETCH(bool, hasVideo);
    QFETCH(bool, hasAudio);
    const QString path = file == "av" ? m_av : file == "audio" ? m_audio : m_video;
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    // Started before the open, so it covers the whole playback.
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(player->open(path, &target, false), qPrintable(player->lastError()));
    QCOMPARE(player->videoStreamIndex() >= 0, hasVideo);
    QCOMPARE(player->audioStreamIndex() >= 0, hasAudio);
    QVERIFY(!player->isPaused());
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 1, 10000);
    // Played in real time, not as fast as it decodes.
    QVERIFY2(clock.elapsed() * 1000 >= durationUs * 8 / 10,
             qPrintable(QString::number(clock.elapsed())));
    // One play event, from the open.
    QCOMPARE(log.count(PlayState::psPlay), 1);
    QVERIFY(log.positions.size() >= 5); // reported all along the way
    QVERIFY(log.PositionsAscend());
    // The last position must be within 0.2 s of the file's end.
    QVERIFY(log.positions.last() >= durationUs - 200000);
    // After the end a frame can be grabbed only when there is video.
    QCOMPARE(player->grabFrame().isNull(), !hasVideo);
    if (hasVideo)
        QVERIFY(target.Presented() >= 10);
    else
        QCOMPARE(target.Presented(), 0);

    // What the program does at the end: rewind and wait paused at the start.
    player->seek(0, 0);
    // The seek comes before the pause, the same order the program uses.
    player->pause();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psPause), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player->playPosition() < 100000, 5000);
    QVERIFY(player->isPaused());
    player->resume();
    // Resuming after the rewind plays through to a second end.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 2, 10000);
    QVERIFY(!log.wrongThread);
}

void TestPlayer::damagedFilePlaysUntilItsDataEnds_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("second half missing") << "cut";
    QTest::newRow("middle overwritten") << "noise";
}

void TestPlayer::damagedFilePlaysUntilItsDataEnds()
{
    QFETCH(QString, damage);
    QFile whole(m_faststart);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QByteArray bytes = whole.readAll();
    if (damage == "cut") {
        // Only the second half is cut. The index at the front survives, so the file still opens.
        bytes.truncate(bytes.size() / 2);
    } else {
        // A fixed seed gives the same damage on every run. The middle third of the file is
        // overwritten.
        QRandomGenerator noise(7);
        for (qsizetype i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i)
            bytes[i] = static_cast<char>(noise.bounded(256));
    }
    const QString path = writeFile(m_dir.path(), damage + ".mp4", bytes);
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    QVERIFY2(player->open(path, &target, false), qPrintable(player->lastError()));
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 1, 10000);
    // At least one picture was shown before the data ran out.
    QVERIFY(target.Presented() >= 1);
    player->stop(true);
    QCOMPARE(player->videoStreamIndex(), -1);
}

void TestPlayer::badFilesFailToOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray text;
    // About 7400 bytes of plain text, 37 bytes for each of 200 lines.
    for (int i = 0; i < 200; ++i)
        text += "This is a shopping list, not a film.\n";
    QTest::newRow("zero bytes") << "empty.mp4" << QByteArray();
    QTest::newRow("text named as video") << "list.avi" << text;
    // "cut" is a marker: the test writes the first third of m_av instead of these bytes.
    QTest::newRow("index missing") << "head.mp4" << QByteArray("cut");
    // An empty name stands for a path that is never created.
    QTest::newRow("missing file") << "" << QByteArray();
}

void TestPlayer::badFilesFailToOpen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QString path;
    if (name.isEmpty()) {
        path = m_dir.filePath("does-not-exist.mp3");
    } else if (bytes == "cut") {
        // The first third of a file whose index is written at its end.
        QFile whole(m_av);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        path = writeFile(m_dir.path(), name, whole.readAll().left(whole.size() / 3));
    } else {
        path = writeFile(m_dir.path(), name, bytes);
    }
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    QVERIFY(!player->open(path, &target, false));
    QVERIFY(!player->lastError().isEmpty());
    // A failed open never reports a file as opened.
    QCOMPARE(log.fileOpens, 0);
    QCOMPARE(player->videoStreamIndex(), -1);
    QCOMPARE(player->audioStreamIndex(), -1);
    QVERIFY(player->isPaused());
    // After a failed open the name is empty, unlike after a stop.
    QVERIFY(player->openedFileName().isEmpty());
    // Still usable afterwards.
    QVERIFY2(player->open(m_audio, &target, true), qPrintable(player->lastError()));
    QVERIFY(player->lastError().isEmpty());
}

void TestPlayer::openAnotherFileStopsTheFirst()
{
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    QVERIFY(player->open(m_av, &target, false));
    QTRY_VERIFY_WITH_TIMEOUT(!log.positions.isEmpty(), 5000);
    // Opening a second file while the first plays stops the first; one stop event is expected.
    QVERIFY(player->open(m_video, &target, true));
    QCOMPARE(player->openedFileName(), m_video);
    // The new file has no audio, so it reports no audio stream.
    QCOMPARE(player->audioStreamIndex(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psStop), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(player->grabFrame().size(), QSize(176, 144), 5000);
    // Both opens were reported.
    QCOMPARE(log.fileOpens, 2);
}

void TestPlayer::volumeAndMute()
{
    auto player = createFfPlayer();
    // A fresh player has volume 128 and is not muted.
    QCOMPARE(player->audioVolume(), 128);
    QVERIFY(!player->mute());
    // Each pair is a volume given and the volume kept. Values are limited to 0 through 128, so 300
    // becomes 128 and -4 becomes 0.
    const QList<QPair<int, int>> cases{{64, 64}, {0, 0}, {128, 128}, {300, 128}, {-4, 0}};
    for (const auto& [given, kept] : cases) {
        player->setAudioVolume(given);
        QCOMPARE(player->audioVolume(), kept);
    }
    RecordingTarget target;
    EventLog log(*player);
    player->setAudioVolume(90);
    QVERIFY(player->open(m_audio, &target, false));
    player->setMute(true);
    QVERIFY(player->mute());
    // Muting does not change the volume.
    QCOMPARE(player->audioVolume(), 90);
    player->setAudioVolume(10); // changes while playing
    player->setMute(false);
    // A volume set while muted is kept once the mute is lifted.
    QCOMPARE(player->audioVolume(), 10);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 1, 10000);
}

void TestPlayer::playsWithoutAnAudioDevice()
{
    // No player holds SDL's audio here, so the next one starts it with a driver that is
    // not there.
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    auto player = createFfPlayer();
    RecordingTarget target;
    EventLog log(*player);
    QElapsedTimer clock;
    clock.start();
    const bool opened = player->open(m_av, &target, false);
    // Restored right after the open, so players made later get the dummy driver again.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY2(opened, qPrintable(player->lastError()));
    // The audio stream is still found even though no device could play it.
    QVERIFY(player->audioStreamIndex() >= 0);
    QTRY_COMPARE_WITH_TIMEOUT(log.count(PlayState::psEnd), 1, 10000);
    // Playback still runs in real time: at least 1600 ms, positions up to 1.8 s, and at least 20
    // pictures drawn.
    QVERIFY(clock.elapsed() >= 1600);
    QVERIFY(log.positions.last() >= 1800000);
    QVERIFY(target.Presented() >= 20);
}

// A full application is created here, unlike the GUI-less mains of the other tests.
QTEST_MAIN(TestPlayer)
#include "test_player.moc"
