// The preview of the real main window over the real media module: button states through open,
// play, pause, stop and the end of a file, seeking with the slider, volume and mute, snapshots.
#include "../tasks/main_window_fixture.h"
#include "media_fixtures.h"

#include "app/fading_image_button.h"
#include "app/hover_image.h"
#include "player/preview_logic.h"
#include "player/preview_panel.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

using namespace quillon;
using quillon::test::MainWindowFixture;

namespace {

// Play, Pause, Stop, Snapshot as "+" / "-".
QString Buttons(MainWindow& f)
{
    QString s;
    for (QWidget* b :
         {static_cast<QWidget*>(f.KorvelButton_play), static_cast<QWidget*>(f.KorvelButton_pause),
          static_cast<QWidget*>(f.KorvelButton_stop), static_cast<QWidget*>(f.KorvelButton_shot)})
        s += b->isEnabled() ? u'+' : u'-';
    return s;
}

} // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m;
    QString movie;

private slots:
    void init()
    {
        m = std::make_unique<MainWindowFixture>();
        QString why;
        if (!m->start(&why))
            QFAIL(qPrintable(why));
        movie = test::makeVideo(m->media.path(), QStringLiteral("movie.avi"), 1.2, 160, 120);
        QVERIFY(!movie.isEmpty());
    }
    void cleanup() { m.reset(); }

    void buttonStatesThroughPlayback()
    {
        MainWindow& f = *m->form;
        QCOMPARE(Buttons(f), QStringLiteral("----"));
        QVERIFY(!f.bsSkinSlider2->isEnabled() && !f.SOUND_VOL->isEnabled());
        m->addFiles({movie});
        QCOMPARE(Buttons(f), QStringLiteral("+---"));

        f.korvelButton_playClick();
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QVERIFY(f.bsSkinSlider2->isEnabled() && f.SOUND_VOL->isEnabled());
        QCOMPARE(f.Label7->text(), formatPlayTime(f.PreviewDuration));
        QVERIFY(f.PreviewDuration > 1000000);
        QTRY_VERIFY(f.Label8->text() != QLatin1String("00:00:00.000"));

        f.korvelButton_pauseClick();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+-++"));
        f.korvelButton_playClick(); // same file: resumes
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QCOMPARE(f.player()->openedFileName(), movie);

        // The end rewinds and waits paused at the start.
        QTRY_VERIFY_WITH_TIMEOUT(Buttons(f) == QLatin1String("+-++") && f.player()->isPaused(),
                                 10000);
        QTRY_VERIFY(f.player()->playPosition() < 500000);

        f.korvelButton_stopClick();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+---"));
        QCOMPARE(f.Label8->text(), QStringLiteral("00:00:00.000"));
        QVERIFY(!f.bsSkinSlider2->isEnabled());
        QCOMPARE(f.bsSkinSlider2->value(), 0);
        QCOMPARE(f.PLAY_BAR->width(), 1);
        QVERIFY(f.PreviewDisplay->picture().isNull());

        // Play on a stopped file opens it again.
        f.korvelButton_playClick();
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QTRY_VERIFY(f.player()->videoStreamIndex() >= 0);
        QTRY_VERIFY(!f.PreviewDisplay->picture().isNull());
    }

    void sliderSeeksWhilePlaying()
    {
        MainWindow& f = *m->form;
        m->addFiles({movie});
        f.korvelButton_playClick();
        QTRY_VERIFY(f.Label8->text() != QLatin1String("00:00:00.000"));
        const QPoint middle(f.bsSkinSlider2->width() / 2, f.bsSkinSlider2->height() / 2);
        QTest::mousePress(f.bsSkinSlider2, Qt::LeftButton, {}, middle);
        QVERIFY(f.SeekDragging);
        QVERIFY(f.ResumeAfterSeek);
        QVERIFY(f.player()->isPaused());
        QCOMPARE(f.PLAY_BAR->width(), playBarWidth(f.bsSkinSlider2->value()));
        QTest::mouseRelease(f.bsSkinSlider2, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!f.SeekDragging);
        QVERIFY(!f.ResumeAfterSeek);
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QVERIFY(!f.player()->isPaused());
    }

    void sliderSeeksWhilePausedWithoutResuming()
    {
        MainWindow& f = *m->form;
        m->addFiles({movie});
        f.korvelButton_playClick();
        f.korvelButton_pauseClick();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+-++"));
        const QPoint at(f.bsSkinSlider2->width() / 3, f.bsSkinSlider2->height() / 2);
        QTest::mousePress(f.bsSkinSlider2, Qt::LeftButton, {}, at);
        QVERIFY(f.SeekDragging && !f.ResumeAfterSeek);
        QTest::mouseRelease(f.bsSkinSlider2, Qt::LeftButton, {}, at);
        QTRY_VERIFY(!f.SeekDragging);
        QVERIFY(f.player()->isPaused());
        QCOMPARE(Buttons(f), QStringLiteral("+-++"));
    }

    void volumeAndMute()
    {
        MainWindow& f = *m->form;
        m->addFiles({movie});
        f.korvelButton_playClick();
        QCOMPARE(f.SOUND_VOL->value(), 128);
        f.SOUND_VOL->setValue(64);
        QCOMPARE(f.player()->audioVolume(), 64);
        f.sound_ONClick();
        QVERIFY(f.SOUND_OFF->isVisible());
        QVERIFY(f.player()->mute());
        QCOMPARE(f.player()->audioVolume(), 64);
        f.sound_OFFClick();
        QVERIFY(!f.SOUND_OFF->isVisible());
        QVERIFY(!f.player()->mute());
    }

    void snapshots()
    {
        MainWindow& f = *m->form;
        auto* folderEdit = m->prefs->findChild<QLineEdit*>(QStringLiteral("Edit2"));
        QVERIFY(folderEdit);
        const QString shots = m->media.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(shots));
        folderEdit->setText(shots);
        QCOMPARE(m->prefs->snapshotFolder(), shots);
        QCOMPARE(m->prefs->snapshotFormatIndex(), 0);
        m->prefs->setSnapshotCount(0);

        // Nothing open: nothing happens.
        f.korvelButton_shotClick();
        QCOMPARE(m->prefs->snapshotCount(), 0);

        m->addFiles({movie});
        f.korvelButton_playClick();
        f.korvelButton_pauseClick();
        QTRY_VERIFY(!f.player()->grabFrame().isNull());
        f.korvelButton_shotClick();
        const QString first = shots + QStringLiteral("/movie_1.JPG");
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(m->prefs->snapshotCount(), 1);
        f.korvelButton_shotClick();
        QVERIFY(QFileInfo::exists(shots + QStringLiteral("/movie_2.JPG")));
        QCOMPARE(m->prefs->snapshotCount(), 2);
        QCOMPARE(QImage(first).size(), QSize(160, 120));

        // Counter back at 0: movie_1.JPG is written again.
        QVERIFY(QFile::remove(first));
        m->prefs->setSnapshotCount(0);
        f.korvelButton_shotClick();
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(m->prefs->snapshotCount(), 1);
        QVERIFY(m->warnings.isEmpty());

        // A missing folder: a warning, no file, no folder made, the counter unchanged.
        const QString missing = m->media.filePath(QStringLiteral("gone"));
        folderEdit->setText(missing);
        f.korvelButton_shotClick();
        QCOMPARE(m->warnings,
                 QStringList{"Can not found specified folder, picture has not been saved."});
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(m->prefs->snapshotCount(), 1);
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
