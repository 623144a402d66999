// The preview of the real main window over the real media module: button states through open,
// play, pause, stop and the end of a file, seeking with the slider, volume and mute, snapshots.
#include "../tasks/main_window_fixture.h"
#include "media_fixtures.h"

#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "player/preview_logic.h"
#include "player/preview_panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

using namespace quillon;
using quillon::test::MainWindowFixture;
using quillon::test::MainWindowView;

namespace {

// Play, Pause, Stop, Snapshot as "+" / "-".
QString Buttons(MainWindowView& f)
{
    QString s;
    // The four buttons in a fixed order, so "+---" means only Play is enabled.
    for (QWidget* b :
         {static_cast<QWidget*>(f.playButton), static_cast<QWidget*>(f.pauseButton),
          static_cast<QWidget*>(f.stopButton), static_cast<QWidget*>(f.snapshotButton)})
        s += b->isEnabled() ? u'+' : u'-';
    return s;
}

} // namespace

// Runs the preview checks through the full main window, where files reach the preview by being
// added to the list rather than shown directly.
class TestPreviewWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m;
    QString movie;

private slots:
    void init()
    {
        // A fresh window and fresh temporary folders for each test function.
        m = std::make_unique<MainWindowFixture>();
        QString why;
        // start reports why the window could not start, and the test fails with that text.
        if (!m->start(&why))
            QFAIL(qPrintable(why));
        // A 1.2 second, 160 by 120 clip made in the fixture's media folder.
        movie = test::makeVideo(m->media.path(), QStringLiteral("movie.avi"), 1.2, 160, 120);
        QVERIFY(!movie.isEmpty());
    }
    void cleanup() { m.reset(); }

    void buttonStatesThroughPlayback()
    {
        MainWindowView f(*m->form);
        QCOMPARE(Buttons(f), QStringLiteral("----"));
        QVERIFY(!f.positionSlider->isEnabled() && !f.volumeSlider->isEnabled());
        // After the file is added, the preview has it with only Play enabled.
        m->addFiles({movie});
        QCOMPARE(Buttons(f), QStringLiteral("+---"));

        f.preview.play();
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QVERIFY(f.positionSlider->isEnabled() && f.volumeSlider->isEnabled());
        // The duration label holds the player's duration in the play-time format.
        QCOMPARE(f.durationLabel->text(), formatPlayTime(f.preview.durationUs()));
        QVERIFY(f.preview.durationUs() > 1000000);
        QTRY_VERIFY(f.positionLabel->text() != QLatin1String("00:00:00.000"));

        f.preview.pause();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+-++"));
        f.preview.play(); // same file: resumes
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QCOMPARE(f.player->openedFileName(), movie);

        // The end rewinds and waits paused at the start.
        QTRY_VERIFY_WITH_TIMEOUT(Buttons(f) == QLatin1String("+-++") && f.player->isPaused(),
                                 10000);
        QTRY_VERIFY(f.player->playPosition() < 500000);

        f.preview.stop();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+---"));
        QCOMPARE(f.positionLabel->text(), QStringLiteral("00:00:00.000"));
        QVERIFY(!f.positionSlider->isEnabled());
        QCOMPARE(f.positionSlider->value(), 0);
        // The bar drops to one pixel wide after stop.
        QCOMPARE(f.positionBar->width(), 1);
        QVERIFY(f.preview.surface()->picture().isNull());

        // Play on a stopped file opens it again.
        f.preview.play();
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        // The stream index and the first picture arrive later, so both are polled.
        QTRY_VERIFY(f.player->videoStreamIndex() >= 0);
        QTRY_VERIFY(!f.preview.surface()->picture().isNull());
    }

    // A file that can no longer be opened leaves the preview stopped, with Play ready again.
    void failedOpenLeavesThePreviewStopped()
    {
        MainWindowView f(*m->form);
        m->addFiles({movie});
        QCOMPARE(Buttons(f), QStringLiteral("+---"));
        // Deleting the file after it was added makes the next open fail.
        QVERIFY(QFile::remove(movie));
        f.preview.play();
        // The failed play leaves the Play-only state.
        QCOMPARE(Buttons(f), QStringLiteral("+---"));
        QVERIFY(!f.positionSlider->isEnabled());
    }

    void sliderSeeksWhilePlaying()
    {
        MainWindowView f(*m->form);
        m->addFiles({movie});
        f.preview.play();
        QTRY_VERIFY(f.positionLabel->text() != QLatin1String("00:00:00.000"));
        const QPoint middle(f.positionSlider->width() / 2, f.positionSlider->height() / 2);
        // Pressing the slider starts a seek and pauses the player, noting that it should resume on
        // release.
        QTest::mousePress(f.positionSlider, Qt::LeftButton, {}, middle);
        QVERIFY(f.preview.seeking());
        QVERIFY(f.preview.resumesAfterSeek());
        QVERIFY(f.player->isPaused());
        // The bar tracks the held slider value.
        QCOMPARE(f.positionBar->width(), playBarWidth(f.positionSlider->value()));
        QTest::mouseRelease(f.positionSlider, Qt::LeftButton, {}, middle);
        // The seek ends after release, and playing resumes.
        QTRY_VERIFY(!f.preview.seeking());
        QVERIFY(!f.preview.resumesAfterSeek());
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QVERIFY(!f.player->isPaused());
    }

    void sliderSeeksWhilePausedWithoutResuming()
    {
        MainWindowView f(*m->form);
        m->addFiles({movie});
        f.preview.play();
        f.preview.pause();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+-++"));
        const QPoint at(f.positionSlider->width() / 3, f.positionSlider->height() / 2);
        QTest::mousePress(f.positionSlider, Qt::LeftButton, {}, at);
        // Paused before the press, so nothing resumes on release.
        QVERIFY(f.preview.seeking() && !f.preview.resumesAfterSeek());
        QTest::mouseRelease(f.positionSlider, Qt::LeftButton, {}, at);
        QTRY_VERIFY(!f.preview.seeking());
        QVERIFY(f.player->isPaused());
        QCOMPARE(Buttons(f), QStringLiteral("+-++"));
    }

    void volumeAndMute()
    {
        MainWindowView f(*m->form);
        m->addFiles({movie});
        f.preview.play();
        QCOMPARE(f.volumeSlider->value(), 128);
        // The slider value goes straight to the player's volume.
        f.volumeSlider->setValue(64);
        QCOMPARE(f.player->audioVolume(), 64);
        // Mute shows the sound-off picture and sets the player's mute flag, but keeps volume 64.
        f.preview.mute();
        QVERIFY(f.soundOffImage->isVisible());
        QVERIFY(f.player->mute());
        QCOMPARE(f.player->audioVolume(), 64);
        // Unmute hides that picture and clears the flag.
        f.preview.unmute();
        QVERIFY(!f.soundOffImage->isVisible());
        QVERIFY(!f.player->mute());
    }

    void snapshots()
    {
        MainWindowView f(*m->form);
        // The folder is set through the preferences dialog's line edit; the next check shows the
        // preference follows its text at once.
        auto* folderEdit = m->prefs->findChild<QLineEdit*>(QStringLiteral("snapshotFolderEdit"));
        QVERIFY(folderEdit);
        const QString shots = m->media.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(shots));
        folderEdit->setText(shots);
        QCOMPARE(m->prefs->snapshotFolder(), shots);
        QCOMPARE(m->prefs->snapshotFormatIndex(), 0);
        // Counter at 0, so the first name is movie_1.
        m->prefs->setSnapshotCount(0);

        // Nothing open: nothing happens.
        f.preview.takeSnapshot();
        QCOMPARE(m->prefs->snapshotCount(), 0);

        m->addFiles({movie});
        f.preview.play();
        f.preview.pause();
        // Waits for a grabbable frame of the paused clip.
        QTRY_VERIFY(!f.player->grabFrame().isNull());
        // Each snapshot raises the counter and uses its new value in the name.
        f.preview.takeSnapshot();
        const QString first = shots + QStringLiteral("/movie_1.JPG");
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(m->prefs->snapshotCount(), 1);
        f.preview.takeSnapshot();
        QVERIFY(QFileInfo::exists(shots + QStringLiteral("/movie_2.JPG")));
        QCOMPARE(m->prefs->snapshotCount(), 2);
        // Saved at the clip's 160 by 120 size.
        QCOMPARE(QImage(first).size(), QSize(160, 120));

        // Counter back at 0: movie_1.JPG is written again.
        QVERIFY(QFile::remove(first));
        m->prefs->setSnapshotCount(0);
        // With the counter reset, the next number is 1 again.
        f.preview.takeSnapshot();
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(m->prefs->snapshotCount(), 1);
        QVERIFY(m->warnings.isEmpty());

        // A missing folder: a warning, no file, no folder made, the counter unchanged.
        const QString missing = m->media.filePath(QStringLiteral("gone"));
        folderEdit->setText(missing);
        f.preview.takeSnapshot();
        // The missing-folder warning is the only one raised over the whole test.
        QCOMPARE(m->warnings,
                 QStringList{"Can not found specified folder, picture has not been saved."});
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(m->prefs->snapshotCount(), 1);
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
