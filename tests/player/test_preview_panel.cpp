// The preview panel over the real probe, player and snapshot writer: button states through
// open, play, pause, stop and the end of a file, seeking with the slider, volume and mute,
// snapshots, what the list asks of it, and lending the player.
#include "core/clock_text.h"
#include "core/preferences.h"
#include "core/settings.h"
#include "media/media_impl.h"
#include "media/media_set.h"
#include "media_fixtures.h"
#include "player/preview_logic.h"
#include "player/preview_panel.h"
#include "player/video_surface.h"
#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// The position and duration labels' text for zero time; tests compare against it to tell whether
// playback has moved.
const QString kZero = QStringLiteral("00:00:00.000");

// The panel in a window of its own, over the real media objects, with the preferences it
// takes its snapshot folder, format and counter from.
struct PreviewFixture {
    // Settings are created over this folder's path, and each fixture makes a new one, so no test
    // sees another's preferences.
    QTemporaryDir exe;
    // Holds the generated media files and snapshot folders for one test.
    QTemporaryDir media;
    // The probe, player and snapshot writer the panel is built on; the tests reach the player
    // through it.
    media::MediaSet set;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Preferences> prefs;
    QWidget window;
    PreviewPanel* preview = nullptr;
    // Texts of every message the panel raises, gathered by the hook instead of a dialog being
    // shown.
    QStringList warnings;

    PreviewFixture()
    {
        // All three media objects are made before the panel, which takes the set at construction.
        set.probe = media::createAvProbe();
        set.player = media::createFfPlayer();
        set.snapshotWriter = media::createSnapshotWriterImpl();
        settings = std::make_unique<Settings>(exe.path() + QDir::separator(), true);
        // Preferences reads through the settings, so the settings must exist first.
        prefs = std::make_unique<Preferences>(*settings);
        window.resize(300, 320);
        preview = new PreviewPanel(set, &window);
        preview->setPreferences(prefs.get());
        // Each message is recorded and answered Ok at once, so a warning never blocks a test and
        // can be checked afterwards.
        setMessageHook([this](MessageKind, const QString& text, MessageButtons) {
            warnings << text;
            return MessageResult::Ok;
        });
        // Shown so that visibility and focus checks on the child controls mean something.
        window.show();
    }
    ~PreviewFixture()
    {
        // The hook captures this fixture, so it is removed before the fixture's members are
        // destroyed.
        setMessageHook(nullptr);
        // The panel is deleted while the player still exists, and the player is released before
        // the rest of the set.
        delete preview;
        set.player.reset();
    }

    template <typename T> T* child(const char* name)
    {
        // Controls are looked up by object name anywhere under the window; a missing name stops
        // the whole run at once instead of failing later on a null pointer.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }
    media::MediaPlayer* player() { return set.player.get(); }
    QSlider* positionSlider() { return child<QSlider>("positionSlider"); }
    QSlider* volumeSlider() { return child<QSlider>("volumeSlider"); }
    QLabel* positionBar() { return child<QLabel>("positionBar"); }
    QLabel* positionLabel() { return child<QLabel>("positionLabel"); }
    QLabel* durationLabel() { return child<QLabel>("durationLabel"); }

    // Play, Pause, Stop, Snapshot as "+" / "-".
    QString buttons()
    {
        QString s;
        // The order is fixed, so "-+++" means Play disabled and Pause, Stop and Snapshot enabled.
        for (const char* name : {"playButton", "pauseButton", "stopButton", "snapshotButton"})
            s += child<FadingImageButton>(name)->isEnabled() ? u'+' : u'-';
        return s;
    }
};

} // namespace

class TestPreviewPanel : public QObject {
    Q_OBJECT
    std::unique_ptr<PreviewFixture> m;
    QString movie;

private slots:
    void init()
    {
        // A new fixture for each test function, so no player state, preferences or files carry
        // over.
        m = std::make_unique<PreviewFixture>();
        QVERIFY(m->exe.isValid() && m->media.isValid());
        // A 1.2 second, 160 by 120 clip: long enough for durations over one second, and the size
        // snapshots are checked against.
        movie = test::makeVideo(m->media.path(), QStringLiteral("movie.avi"), 1.2, 160, 120);
        QVERIFY(!movie.isEmpty());
    }
    void cleanup() { m.reset(); }

    void buttonStatesThroughPlayback()
    {
        PreviewFixture& f = *m;
        // Before any file, all four buttons and both sliders are off.
        QCOMPARE(f.buttons(), QStringLiteral("----"));
        QVERIFY(!f.positionSlider()->isEnabled() && !f.volumeSlider()->isEnabled());
        // The list selected the file: its duration shows from the probe's report.
        f.preview->showFile(movie);
        QCOMPARE(f.buttons(), QStringLiteral("+---"));
        QCOMPARE(f.preview->currentFile(), movie);
        // 1.2 seconds shows as 00:00:01. followed by milliseconds, so only that prefix is checked.
        QVERIFY(f.durationLabel()->text().startsWith(QLatin1String("00:00:01.")));

        f.preview->play();
        QCOMPARE(f.buttons(), QStringLiteral("-+++"));
        QVERIFY(f.positionSlider()->isEnabled() && f.volumeSlider()->isEnabled());
        QCOMPARE(f.durationLabel()->text(),
                 clockText(f.preview->durationUs(), ClockFraction::Milliseconds));
        QVERIFY(f.preview->durationUs() > 1000000);
        // Polls until position updates from the player move the label off zero.
        QTRY_VERIFY(f.positionLabel()->text() != kZero);

        f.preview->pause();
        // The buttons settle only after the player reacts, so they are polled.
        QTRY_COMPARE(f.buttons(), QStringLiteral("+-++"));
        f.preview->play(); // same file: resumes
        QCOMPARE(f.buttons(), QStringLiteral("-+++"));
        // Resuming keeps the file already open in the player.
        QCOMPARE(f.player()->openedFileName(), movie);

        // The end rewinds and waits paused at the start.
        QTRY_VERIFY_WITH_TIMEOUT(f.buttons() == QLatin1String("+-++") && f.player()->isPaused(),
                                 10000);
        // Rewound: within half a second of the start.
        QTRY_VERIFY(f.player()->playPosition() < 500000);

        f.preview->stop();
        QTRY_COMPARE(f.buttons(), QStringLiteral("+---"));
        QCOMPARE(f.positionLabel()->text(), kZero);
        QVERIFY(!f.positionSlider()->isEnabled());
        QCOMPARE(f.positionSlider()->value(), 0);
        // After stop the bar is one pixel wide, not the zero width that playBarWidth(0) gives.
        QCOMPARE(f.positionBar()->width(), 1);
        // Stopping clears the picture on the surface.
        QVERIFY(f.preview->surface()->picture().isNull());

        // Play on a stopped file opens it again.
        f.preview->play();
        QCOMPARE(f.buttons(), QStringLiteral("-+++"));
        // The player opens the file again and finds its video stream before a picture shows.
        QTRY_VERIFY(f.player()->videoStreamIndex() >= 0);
        QTRY_VERIFY(!f.preview->surface()->picture().isNull());
        QVERIFY(f.warnings.isEmpty());
    }

    // A file that can no longer be opened leaves the preview stopped, with Play ready again.
    void failedOpenLeavesThePreviewStopped()
    {
        PreviewFixture& f = *m;
        f.preview->showFile(movie);
        QCOMPARE(f.buttons(), QStringLiteral("+---"));
        QVERIFY(QFile::remove(movie));
        f.preview->play();
        // Play on the removed file fails, and the buttons stay as they were before Play.
        QCOMPARE(f.buttons(), QStringLiteral("+---"));
        QVERIFY(!f.positionSlider()->isEnabled());
    }

    // An audio file with a cover picture shows the cover in the preview area, selected, playing
    // and stopped; a video file, nothing selected or a cleared list show black again. The
    // cover is no frame: a snapshot of the audio file still saves nothing.
    void audioFileShowsItsCover()
    {
        PreviewFixture& f = *m;
        // One second of sine audio in AAC plus a single 64 by 48 lime PNG frame marked as the
        // attached picture.
        const QString song =
            test::makeMedia(f.media.path(), QStringLiteral("song.m4a"),
                            {"-f", "lavfi", "-i", "sine=duration=1", "-f", "lavfi", "-i",
                             "color=lime:size=64x48:duration=0.04", "-map", "0", "-map", "1",
                             "-c:a", "aac", "-c:v", "png", "-disposition:v", "attached_pic"});
        QVERIFY(!song.isEmpty());
        VideoSurface* surface = f.preview->surface();
        // Samples the centre pixel of what the surface currently paints.
        auto middle = [surface] {
            return surface->grab().toImage().pixelColor(surface->width() / 2,
                                                        surface->height() / 2);
        };
        const QColor black(Qt::black);
        QCOMPARE(middle(), black);

        f.preview->showFile(song);
        QCOMPARE(surface->stillPicture().size(), QSize(64, 48));
        // Lime is high in green and low in red; on failure the sampled colour's name is printed.
        QVERIFY2(middle().green() > 200 && middle().red() < 60, qPrintable(middle().name()));
        f.preview->play();
        QTRY_VERIFY(f.positionLabel()->text() != kZero);
        QVERIFY(middle().green() > 200);
        f.preview->takeSnapshot();
        QVERIFY(f.warnings.isEmpty());
        // No snapshot is written and no warning is raised, so the count stays at 0.
        QCOMPARE(f.prefs->snapshotCount(), 0);
        f.preview->stop();
        QTRY_COMPARE(f.buttons(), QStringLiteral("+---"));
        // Stopping keeps the cover on screen.
        QVERIFY(middle().green() > 200);

        f.preview->showFile(movie);
        // Selecting a video drops the still picture, and the area turns black again.
        QVERIFY(surface->stillPicture().isNull());
        QCOMPARE(middle(), black);
        f.preview->showFile(song);
        QVERIFY(!surface->stillPicture().isNull());
        f.preview->unloadFile();
        // unloadFile clears the cover too.
        QCOMPARE(middle(), black);
        f.preview->showFile(song);
        f.preview->resetControls();
        // resetControls clears it as well.
        QCOMPARE(middle(), black);
    }

    // What the list asks for: nothing selected, entries removed, the list cleared.
    void theListResetsThePreview()
    {
        PreviewFixture& f = *m;
        f.preview->showFile(movie);
        f.preview->play();
        QTRY_VERIFY(f.positionLabel()->text() != kZero);

        // The list deselected: everything goes back to the state before any file.
        f.preview->unloadFile();
        QCOMPARE(f.buttons(), QStringLiteral("----"));
        QVERIFY(f.preview->currentFile().isEmpty());
        QVERIFY(!f.positionSlider()->isEnabled() && !f.volumeSlider()->isEnabled());
        QCOMPARE(f.positionBar()->width(), 1);
        // The player's stream index reaches -1 only later, so it is polled.
        QTRY_COMPARE(f.player()->videoStreamIndex(), -1);

        f.preview->showFile(movie);
        f.preview->play();
        QCOMPARE(f.buttons(), QStringLiteral("-+++"));
        // stopPlayback closes the stream at once, yet leaves Play enabled.
        f.preview->stopPlayback();
        QCOMPARE(f.player()->videoStreamIndex(), -1);
        QCOMPARE(f.buttons(), QStringLiteral("+---"));
        // resetTimes zeroes both labels, the duration included.
        f.preview->resetTimes();
        QCOMPARE(f.positionLabel()->text(), kZero);
        QCOMPARE(f.durationLabel()->text(), kZero);
        // resetControls disables everything, as with no file.
        f.preview->resetControls();
        QCOMPARE(f.buttons(), QStringLiteral("----"));
        QVERIFY(!f.positionSlider()->isEnabled() && !f.volumeSlider()->isEnabled());
    }

    void sliderSeeksWhilePlaying()
    {
        PreviewFixture& f = *m;
        f.preview->showFile(movie);
        f.preview->play();
        QTRY_VERIFY(f.positionLabel()->text() != kZero);
        QSlider* slider = f.positionSlider();
        // The press starts a seek: the panel pauses the player and notes that it was playing.
        const QPoint middle(slider->width() / 2, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, middle);
        QVERIFY(f.preview->seeking());
        QVERIFY(f.preview->resumesAfterSeek());
        QVERIFY(f.player()->isPaused());
        // While the slider is held, the bar follows its value through playBarWidth.
        QCOMPARE(f.positionBar()->width(), playBarWidth(slider->value()));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
        // Release ends the seek and, since playback was running, resumes it.
        QTRY_VERIFY(!f.preview->seeking());
        QVERIFY(!f.preview->resumesAfterSeek());
        QCOMPARE(f.buttons(), QStringLiteral("-+++"));
        QVERIFY(!f.player()->isPaused());
    }

    void sliderSeeksWhilePausedWithoutResuming()
    {
        PreviewFixture& f = *m;
        f.preview->showFile(movie);
        f.preview->play();
        f.preview->pause();
        QTRY_COMPARE(f.buttons(), QStringLiteral("+-++"));
        QSlider* slider = f.positionSlider();
        const QPoint at(slider->width() / 3, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        // Paused before the press, so the seek does not plan to resume.
        QVERIFY(f.preview->seeking() && !f.preview->resumesAfterSeek());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        QTRY_VERIFY(!f.preview->seeking());
        // After release the player stays paused and the buttons are unchanged.
        QVERIFY(f.player()->isPaused());
        QCOMPARE(f.buttons(), QStringLiteral("+-++"));
    }

    void volumeAndMute()
    {
        PreviewFixture& f = *m;
        f.preview->showFile(movie);
        f.preview->play();
        QCOMPARE(f.volumeSlider()->value(), 128);
        f.volumeSlider()->setValue(64);
        // The volume slider's value passes straight to the player.
        QCOMPARE(f.player()->audioVolume(), 64);
        auto* soundOn = f.child<HoverImage>("soundOnImage");
        auto* soundOff = f.child<HoverImage>("soundOffImage");
        // The keyboard focus follows the picture shown.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        soundOn->setFocus(Qt::TabFocusReason);
        QVERIFY(soundOn->hasFocus());
        f.preview->mute();
        QVERIFY(soundOff->isVisible());
        QVERIFY(!soundOn->isVisible());
        // Mute hides the sound-on picture, and focus moves to the sound-off one that replaced it.
        QVERIFY(soundOff->hasFocus());
        QVERIFY(f.player()->mute());
        // Muting is a separate flag: the volume of 64 is kept.
        QCOMPARE(f.player()->audioVolume(), 64);
        f.preview->unmute();
        QVERIFY(!soundOff->isVisible());
        QVERIFY(soundOn->isVisible());
        // Unmuting swaps the pictures back, focus included.
        QVERIFY(soundOn->hasFocus());
        QVERIFY(!f.player()->mute());
    }

    // While the clip dialog borrows the player, the preview does not follow its events.
    void lendingThePlayer()
    {
        PreviewFixture& f = *m;
        f.preview->showFile(movie);
        // Lending hands out the set's own player and detaches the panel's three player callbacks.
        QCOMPARE(f.preview->lendPlayer(), f.player());
        QVERIFY(f.preview->playerLent());
        QVERIFY(!f.player()->OnFileOpen && !f.player()->OnPosition && !f.player()->OnState);
        VideoSurface elsewhere;
        // The borrower opens the file on its own surface; the panel's duration and buttons are
        // untouched.
        QVERIFY(f.player()->open(movie, &elsewhere, true));
        QCOMPARE(f.preview->durationUs(), 0);
        QCOMPARE(f.buttons(), QStringLiteral("+---"));
        // Stopped before the player is given back.
        f.player()->stop(true);

        f.preview->takePlayerBack();
        QVERIFY(!f.preview->playerLent());
        // Once the player is returned, Play opens the file again and the panel reads its duration.
        f.preview->play();
        QVERIFY(f.preview->durationUs() > 1000000);
        QCOMPARE(f.buttons(), QStringLiteral("-+++"));
    }

    void snapshots()
    {
        PreviewFixture& f = *m;
        const QString shots = f.media.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(shots));
        f.prefs->setSnapshotFolder(shots);
        QCOMPARE(f.prefs->snapshotFolder(), shots);
        // Format index 0 is .JPG, so the names end in .JPG.
        QCOMPARE(f.prefs->snapshotFormatIndex(), 0);
        f.prefs->setSnapshotCount(0);

        // Nothing open: nothing happens.
        f.preview->takeSnapshot();
        QCOMPARE(f.prefs->snapshotCount(), 0);

        f.preview->showFile(movie);
        f.preview->play();
        f.preview->pause();
        // Waits until the paused player has a frame to grab.
        QTRY_VERIFY(!f.player()->grabFrame().isNull());
        f.preview->takeSnapshot();
        // The first name uses count + 1: movie_1 from a count of 0.
        const QString first = shots + QStringLiteral("/movie_1.JPG");
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(f.prefs->snapshotCount(), 1);
        f.preview->takeSnapshot();
        QVERIFY(QFileInfo::exists(shots + QStringLiteral("/movie_2.JPG")));
        QCOMPARE(f.prefs->snapshotCount(), 2);
        // Snapshots keep the source's 160 by 120 size.
        QCOMPARE(QImage(first).size(), QSize(160, 120));

        // Counter back at 0: movie_1.JPG is written again.
        QVERIFY(QFile::remove(first));
        f.prefs->setSnapshotCount(0);
        f.preview->takeSnapshot();
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(f.prefs->snapshotCount(), 1);
        QVERIFY(f.warnings.isEmpty());

        // A missing folder: a warning, no file, no folder made, the counter unchanged.
        const QString missing = f.media.filePath(QStringLiteral("gone"));
        f.prefs->setSnapshotFolder(missing);
        f.preview->takeSnapshot();
        // Exactly one warning, in the panel's wording verbatim.
        QCOMPARE(f.warnings,
                 QStringList{"Can not found specified folder, picture has not been saved."});
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(f.prefs->snapshotCount(), 1);
    }
};

QTEST_MAIN(TestPreviewPanel)
#include "test_preview_panel.moc"
