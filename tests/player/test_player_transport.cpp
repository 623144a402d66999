// The player transport on its own host widget: its states through open, play, pause and stop
// with the real player on a generated clip, slider and time labels, seeking with the slider
// (playing on only once the player reports where the seek landed, or after the timeout), the
// player's events going to the attached transport only, and exceptions reported to the user.
#include "../tools/fake_player.h"
#include "core/clock_text.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "player/player_transport.h"
#include "player/preview_logic.h"
#include "player/video_surface.h"
#include "widgets/fading_image_button.h"
#include "widgets/message_box.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

using quillon::ClockFraction;
using quillon::media::MediaPlayer;
using quillon::test::FakePlayer;

namespace {

// Expected label text for a position in microseconds, in the same millisecond format the transport
// uses; 2000000 gives "00:00:02.000".
QString timeText(int64_t micros)
{
    return quillon::clockText(micros, ClockFraction::Milliseconds);
}

// A player whose open() throws: a standard exception, or one that carries no reason (the
// player's last error tells it then).
class ThrowingPlayer : public FakePlayer {
public:
    // Chooses the throw for each data row: a std::runtime_error with its own message, or an int
    // that carries no message.
    bool standard = true;
    bool open(const QString&, quillon::media::VideoTarget*, bool) override
    {
        if (standard)
            throw std::runtime_error("decoder exploded");
        throw 42;
    }
    // Reported as the reason when the thrown value has no message of its own.
    QString lastError() const override { return QStringLiteral("no decoder for the stream"); }
};

// A host window with a display and a transport laid out as the main window's preview.
struct Host {
    QWidget window;
    // Display and surface belong to the window through their parents and are deleted with it.
    QFrame* display = new QFrame(&window);
    VideoSurface* surface = new VideoSurface(display);
    PlayerTransport* transport = nullptr;

    // The layout places every control inside the 300 by 320 window. sliderMaximum 270 is the same
    // maximum that seekWithTheSlider passes to seekPositionFor. The add calls create the named
    // children that child() looks up. show() gives the slider its real size, which sliderPoint and
    // the mouse events depend on.
    Host()
    {
        window.resize(300, 320);
        display->setGeometry(0, 0, 280, 209);
        surface->setGeometry(display->rect());
        PlayerTransport::Layout layout;
        layout.playAt = QPoint(2, 237);
        layout.pauseAt = QPoint(32, 237);
        layout.stopAt = QPoint(62, 237);
        layout.soundAt = QRect(170, 239, 20, 18);
        layout.volumeAt = QRect(193, 239, 84, 18);
        layout.sliderAt = QRect(5, 256, 270, 21);
        layout.sliderMaximum = 270;
        layout.barWidth = &quillon::playBarWidth;
        layout.positionLabelAt = QRect(63, 280, 80, 16);
        layout.separatorAt = QRect(146, 280, 8, 16);
        layout.durationLabelAt = QRect(157, 280, 80, 16);
        layout.playName = QStringLiteral("Play");
        layout.pauseName = QStringLiteral("Pause");
        layout.stopName = QStringLiteral("Stop");
        layout.muteName = QStringLiteral("Mute");
        layout.soundOnName = QStringLiteral("Sound on");
        layout.volumeName = QStringLiteral("Volume");
        layout.positionName = QStringLiteral("Position");
        transport = new PlayerTransport(&window, layout, surface, display);
        transport->addButtons();
        transport->addSoundControls();
        transport->addSeekBar();
        transport->addTimeLabels();
        window.show();
    }
    // qFatal stops the whole run when a control is missing, so no test goes on with a null widget.
    template <typename T> T* child(const char* name)
    {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QSlider* slider() { return child<QSlider>("positionSlider"); }
    QLabel* bar() { return child<QLabel>("positionBar"); }
    QLabel* position() { return child<QLabel>("positionLabel"); }
    QLabel* duration() { return child<QLabel>("durationLabel"); }
    // Play, Pause, Stop as "+" / "-".
    QString buttons()
    {
        // One character per button in Play, Pause, Stop order. For example, "-++" means Play is
        // disabled and Pause and Stop are enabled, as while playing.
        QString s;
        for (const char* name : {"playButton", "pauseButton", "stopButton"})
            s += child<FadingImageButton>(name)->isEnabled() ? u'+' : u'-';
        return s;
    }
    QPoint sliderPoint(double fraction)
    {
        // x is the given fraction of the slider width and y is its vertical middle. On a 270-pixel
        // slider, 0.5 gives x 135.
        return QPoint(int(slider()->width() * fraction), slider()->height() / 2);
    }
};

} // namespace

class TestPlayerTransport : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // A generated 4-second, 160 by 120 clip, made once in initTestCase and shared by the tests
    // that use the real player.
    QString m_movie;
    // Texts that the message hook captures in place of shown message boxes; init clears them
    // before each test.
    QStringList m_messages;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_movie =
            quillon::test::makeVideo(m_dir.path(), QStringLiteral("movie.avi"), 4.0, 160, 120);
        QVERIFY(!m_movie.isEmpty());
        // The hook answers Ok at once, so no modal box blocks the test.
        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                m_messages << text;
                return quillon::MessageResult::Ok;
            });
    }
    void init() { m_messages.clear(); }

    void statesThroughPlayback()
    {
        Host h;
        std::unique_ptr<MediaPlayer> player = quillon::media::createFfPlayer();
        h.transport->attach(player.get());
        // Attached but with no file: Idle, every button disabled and the slider off.
        QCOMPARE(h.transport->state(), TransportState::Idle);
        QCOMPARE(h.buttons(), QStringLiteral("---"));
        QVERIFY(!h.slider()->isEnabled());

        h.transport->setFile(m_movie);
        QCOMPARE(h.transport->state(), TransportState::Ready);
        QCOMPARE(h.buttons(), QStringLiteral("+--"));

        QSignalSpy opened(h.transport, &PlayerTransport::fileOpened);
        QSignalSpy stopRequests(h.transport, &PlayerTransport::stopRequested);
        // play opens the file on demand and emits fileOpened once, carrying the duration in
        // microseconds that durationUs reports.
        h.transport->play();
        QCOMPARE(h.transport->state(), TransportState::Playing);
        QCOMPARE(h.buttons(), QStringLiteral("-++"));
        QCOMPARE(opened.count(), 1);
        QVERIFY(h.transport->durationUs() > 3500000);
        QCOMPARE(opened.first().first().toLongLong(), h.transport->durationUs());
        QCOMPARE(h.duration()->text(), timeText(h.transport->durationUs()));
        QVERIFY(h.slider()->isEnabled());

        // The slider, its filled bar and the label follow the position.
        QTRY_VERIFY(h.slider()->value() > 0);
        // The filled bar's width is derived from the slider value through playBarWidth, the same
        // function given in the layout.
        QCOMPARE(h.bar()->width(), quillon::playBarWidth(h.slider()->value()));
        QVERIFY(h.position()->text() != timeText(0));

        h.transport->pause();
        // The player reaches its paused state asynchronously, hence the retrying compare.
        QTRY_COMPARE(h.transport->state(), TransportState::Paused);
        QCOMPARE(h.buttons(), QStringLiteral("+-+"));
        QTRY_COMPARE(h.position()->text(), timeText(player->playPosition()));

        h.transport->stop();
        // stopRequested is emitted at once. The return to Ready comes later, and then the slider
        // is back at 0, the bar is 1 pixel wide and the surface is cleared.
        QCOMPARE(stopRequests.count(), 1);
        QTRY_COMPARE(h.transport->state(), TransportState::Ready);
        QCOMPARE(h.buttons(), QStringLiteral("+--"));
        QCOMPARE(h.position()->text(), timeText(0));
        QVERIFY(!h.slider()->isEnabled());
        QCOMPARE(h.slider()->value(), 0);
        QCOMPARE(h.bar()->width(), 1);
        QVERIFY(h.surface->picture().isNull());

        // Nothing to play any more.
        h.transport->unload();
        // unload forgets the file, so nothing is playable and the state drops back to Idle.
        QCOMPARE(h.transport->state(), TransportState::Idle);
        QCOMPARE(h.buttons(), QStringLiteral("---"));
        QVERIFY(h.transport->file().isEmpty());
        // Detaching clears the player's callbacks (eventsGoToTheAttachedTransport checks this), so
        // they cannot reach a deleted transport.
        h.transport->detach();
    }

    void seekWithTheSlider_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("while playing: plays on") << true;
        QTest::newRow("while paused: stays paused") << false;
    }
    void seekWithTheSlider()
    {
        QFETCH(bool, playing);
        Host h;
        std::unique_ptr<MediaPlayer> player = quillon::media::createFfPlayer();
        h.transport->attach(player.get());
        h.transport->setFile(m_movie);
        h.transport->play();
        QTRY_VERIFY(h.position()->text() != timeText(0));
        if (!playing) {
            h.transport->pause();
            QTRY_COMPARE(h.transport->state(), TransportState::Paused);
        }

        QSignalSpy resumed(h.transport, &PlayerTransport::resumedAfterSeek);
        const QPoint at = h.sliderPoint(0.5);
        // Pressing the slider pauses the player and starts a seek. resumesAfterSeek records
        // whether playback should continue once the seek lands.
        QTest::mousePress(h.slider(), Qt::LeftButton, {}, at);
        QVERIFY(h.transport->seeking());
        QCOMPARE(h.transport->resumesAfterSeek(), playing);
        QVERIFY(player->isPaused());
        QCOMPARE(h.bar()->width(), quillon::playBarWidth(h.slider()->value()));
        // The seek target maps the slider value onto the duration, with 270 as the maximum; at the
        // middle of the 4-second clip it is past one second.
        const int64_t target =
            quillon::seekPositionFor(h.transport->durationUs(), h.slider()->value(), 270);
        QVERIFY(target > 1000000);
        QTest::mouseRelease(h.slider(), Qt::LeftButton, {}, at);

        // Seeking ends only after the player's landing. Playback resumes, and resumedAfterSeek is
        // emitted, only in the playing row.
        QTRY_VERIFY(!h.transport->seeking());
        QVERIFY(!h.transport->resumesAfterSeek());
        QCOMPARE(resumed.count(), playing ? 1 : 0);
        QCOMPARE(player->isPaused(), !playing);
        QCOMPARE(h.transport->state(), playing ? TransportState::Playing : TransportState::Paused);
        QCOMPARE(h.buttons(), playing ? QStringLiteral("-++") : QStringLiteral("+-+"));
        // The seek landed where the slider points (and playback, if any, goes on from there).
        QVERIFY2(player->playPosition() >= target - 500000,
                 qPrintable(QString::number(player->playPosition())));
        if (!playing) {
            QVERIFY(player->playPosition() < target + 500000);
            QTRY_COMPARE(h.position()->text(), timeText(player->playPosition()));
        }
        h.transport->detach();
    }

    // Playing on waits for the player's report of the landing, not for a time.
    void playsOnWhenTheLandingIsReported()
    {
        Host h;
        FakePlayer player;
        h.transport->attach(&player);
        h.transport->setFile(QStringLiteral("/media/movie.mp4"));
        h.transport->play();
        QCOMPARE(h.transport->state(), TransportState::Playing);
        QSignalSpy resumed(h.transport, &PlayerTransport::resumedAfterSeek);

        const QPoint at = h.sliderPoint(0.5);
        QTest::mousePress(h.slider(), Qt::LeftButton, {}, at);
        const QString seek = QStringLiteral("Seek %1").arg(
            quillon::seekPositionFor(player.duration, h.slider()->value(), h.slider()->maximum()));
        QCOMPARE(player.calls.mid(player.calls.size() - 2), (QStringList{"Pause", seek}));
        QTest::mouseRelease(h.slider(), Qt::LeftButton, {}, at);
        // The release seeks to the same target again, so that call appears twice.
        QTRY_COMPARE(player.calls.count(seek), 2); // the release seeks once more
        QVERIFY(h.transport->seeking());
        QVERIFY(!player.calls.contains(QStringLiteral("Resume")));

        // reach reports the landing, and the transport resumes right away in the same call stack.
        player.reach(player.position);
        QCOMPARE(player.calls.last(), QStringLiteral("Resume"));
        QVERIFY(!h.transport->seeking());
        QCOMPARE(resumed.count(), 1);
        QCOMPARE(h.transport->state(), TransportState::Playing);
        QCOMPARE(h.position()->text(), timeText(player.position));
    }

    // A player that never reports the landing (a file it cannot seek in) plays on after the
    // timeout.
    void playsOnAfterTheTimeoutWithoutAReport()
    {
        Host h;
        FakePlayer player;
        h.transport->attach(&player);
        h.transport->setFile(QStringLiteral("/media/movie.mp4"));
        h.transport->play();
        const QPoint at = h.sliderPoint(0.25);
        QTest::mousePress(h.slider(), Qt::LeftButton, {}, at);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseRelease(h.slider(), Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(!h.transport->seeking(), 5000);
        // The resume happened no earlier than about the settle timeout, so it came from the timer
        // and not from a report.
        QVERIFY(clock.elapsed() >= PlayerTransport::kSeekSettleTimeoutMs - 50);
        QCOMPARE(player.calls.last(), QStringLiteral("Resume"));
        QCOMPARE(h.transport->state(), TransportState::Playing);
    }

    // A stop, or Pause, while the seek is still landing: nothing plays on.
    void aCommandWhileLandingKeepsItsWord()
    {
        Host h;
        FakePlayer player;
        h.transport->attach(&player);
        h.transport->setFile(QStringLiteral("/media/movie.mp4"));
        h.transport->play();
        const QPoint at = h.sliderPoint(0.5);
        QTest::mousePress(h.slider(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(h.slider(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(player.calls.count(QStringLiteral("Pause")) == 1 &&
                    player.calls.filter(QStringLiteral("Seek")).size() == 2);
        // A pause during the landing ends seeking at once, so the later landing report does not
        // resume playback.
        h.transport->pause();
        QVERIFY(!h.transport->seeking());
        player.reach(player.position);
        QVERIFY(!player.calls.contains(QStringLiteral("Resume")));
    }

    // Only the attached transport follows the player: a second one takes over after the first
    // detached, as the clip dialog does while it borrows the preview's player.
    void eventsGoToTheAttachedTransport()
    {
        Host first;
        Host second;
        FakePlayer player;
        first.transport->attach(&player);
        first.transport->setFile(QStringLiteral("/media/a.mp4"));
        first.transport->play();
        // The fake player's position event updates the labels of the attached first transport
        // only.
        player.reach(2000000);
        QCOMPARE(first.position()->text(), QStringLiteral("00:00:02.000"));

        first.transport->detach();
        // Detaching leaves the player with no position, state or file-open callbacks.
        QVERIFY(!player.OnPosition && !player.OnState && !player.OnFileOpen);
        second.transport->attach(&player);
        // openPaused stops the player, waiting for it, then opens the new file paused, and returns
        // true on success.
        QVERIFY(second.transport->openPaused(QStringLiteral("/media/b.mp4")));
        QCOMPARE(player.calls.mid(player.calls.size() - 2),
                 (QStringList{"Stop wait", "Open /media/b.mp4 paused"}));
        QCOMPARE(second.duration()->text(), timeText(player.duration));
        player.reach(5000000);
        QCOMPARE(second.position()->text(), QStringLiteral("00:00:05.000"));
        // The detached first transport still shows the 2-second position and ignores the later
        // 5-second event.
        QCOMPARE(first.position()->text(), QStringLiteral("00:00:02.000"));
        second.transport->detach();
    }

    void anExceptionIsReported_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("reason");
        QTest::newRow("standard exception") << true << "decoder exploded";
        QTest::newRow("other exception: the player's last error")
            << false << "no decoder for the stream";
    }
    void anExceptionIsReported()
    {
        QFETCH(bool, standard);
        QFETCH(QString, reason);
        Host h;
        ThrowingPlayer player;
        player.standard = standard;
        h.transport->attach(&player);
        h.transport->setFile(QStringLiteral("/media/movie.mp4"));
        h.transport->play();
        // The message joins a fixed first line and the reason: the exception's own text, or the
        // player's lastError for the int. The transport falls back to Ready with only Play
        // enabled.
        QCOMPARE(m_messages, QStringList{QStringLiteral("The file can not be played.\n") + reason});
        QCOMPARE(h.transport->state(), TransportState::Ready);
        QCOMPARE(h.buttons(), QStringLiteral("+--"));
        QVERIFY(!h.slider()->isEnabled());

        m_messages.clear();
        // A failing openPaused returns false and reports the same reason in exactly one message.
        QVERIFY(!h.transport->openPaused(QStringLiteral("/media/movie.mp4")));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().endsWith(reason));
    }
};

QTEST_MAIN(TestPlayerTransport)
#include "test_player_transport.moc"
