// The preview of the real main window over the real media module: button states through open,
// play, pause, stop and the end of a file, seeking with the slider, volume and mute, snapshots.
#include "../tasks/main_window_fixture.h"
#include "media_fixtures.h"

#include "app/korvel_button.h"
#include "app/korvel_image.h"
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
QString Buttons(TForm1& f)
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
        if (!m->Start(&why))
            QFAIL(qPrintable(why));
        movie = test::MakeVideo(m->media.path(), QStringLiteral("movie.avi"), 1.2, 160, 120);
        QVERIFY(!movie.isEmpty());
    }
    void cleanup() { m.reset(); }

    void buttonStatesThroughPlayback()
    {
        TForm1& f = *m->form;
        QCOMPARE(Buttons(f), QStringLiteral("----"));
        QVERIFY(!f.bsSkinSlider2->isEnabled() && !f.SOUND_VOL->isEnabled());
        m->AddFiles({movie});
        QCOMPARE(Buttons(f), QStringLiteral("+---"));

        f.KorvelButton_playClick();
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QVERIFY(f.bsSkinSlider2->isEnabled() && f.SOUND_VOL->isEnabled());
        QCOMPARE(f.Label7->text(), FormatPlayTime(f.PreviewDuration));
        QVERIFY(f.PreviewDuration > 1000000);
        QTRY_VERIFY(f.Label8->text() != QLatin1String("00:00:00.000"));

        f.KorvelButton_pauseClick();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+-++"));
        f.KorvelButton_playClick(); // same file: resumes
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QCOMPARE(f.Player()->OpenedFileName(), movie);

        // The end rewinds and waits paused at the start.
        QTRY_VERIFY_WITH_TIMEOUT(Buttons(f) == QLatin1String("+-++") && f.Player()->IsPaused(),
                                 10000);
        QTRY_VERIFY(f.Player()->PlayPosition() < 500000);

        f.KorvelButton_stopClick();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+---"));
        QCOMPARE(f.Label8->text(), QStringLiteral("00:00:00.000"));
        QVERIFY(!f.bsSkinSlider2->isEnabled());
        QCOMPARE(f.bsSkinSlider2->value(), 0);
        QCOMPARE(f.PLAY_BAR->width(), 1);
        QVERIFY(f.PreviewDisplay->Picture().isNull());

        // Play on a stopped file opens it again.
        f.KorvelButton_playClick();
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QTRY_VERIFY(f.Player()->VideoStreamIndex() >= 0);
        QTRY_VERIFY(!f.PreviewDisplay->Picture().isNull());
    }

    void sliderSeeksWhilePlaying()
    {
        TForm1& f = *m->form;
        m->AddFiles({movie});
        f.KorvelButton_playClick();
        QTRY_VERIFY(f.Label8->text() != QLatin1String("00:00:00.000"));
        const QPoint middle(f.bsSkinSlider2->width() / 2, f.bsSkinSlider2->height() / 2);
        QTest::mousePress(f.bsSkinSlider2, Qt::LeftButton, {}, middle);
        QVERIFY(f.SeekDragging);
        QVERIFY(f.ResumeAfterSeek);
        QVERIFY(f.Player()->IsPaused());
        QCOMPARE(f.PLAY_BAR->width(), PlayBarWidth(f.bsSkinSlider2->value()));
        QTest::mouseRelease(f.bsSkinSlider2, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!f.SeekDragging);
        QVERIFY(!f.ResumeAfterSeek);
        QCOMPARE(Buttons(f), QStringLiteral("-+++"));
        QVERIFY(!f.Player()->IsPaused());
    }

    void sliderSeeksWhilePausedWithoutResuming()
    {
        TForm1& f = *m->form;
        m->AddFiles({movie});
        f.KorvelButton_playClick();
        f.KorvelButton_pauseClick();
        QTRY_COMPARE(Buttons(f), QStringLiteral("+-++"));
        const QPoint at(f.bsSkinSlider2->width() / 3, f.bsSkinSlider2->height() / 2);
        QTest::mousePress(f.bsSkinSlider2, Qt::LeftButton, {}, at);
        QVERIFY(f.SeekDragging && !f.ResumeAfterSeek);
        QTest::mouseRelease(f.bsSkinSlider2, Qt::LeftButton, {}, at);
        QTRY_VERIFY(!f.SeekDragging);
        QVERIFY(f.Player()->IsPaused());
        QCOMPARE(Buttons(f), QStringLiteral("+-++"));
    }

    void volumeAndMute()
    {
        TForm1& f = *m->form;
        m->AddFiles({movie});
        f.KorvelButton_playClick();
        QCOMPARE(f.SOUND_VOL->value(), 128);
        f.SOUND_VOL->setValue(64);
        QCOMPARE(f.Player()->AudioVolume(), 64);
        f.SOUND_ONClick();
        QVERIFY(f.SOUND_OFF->isVisible());
        QVERIFY(f.Player()->Mute());
        QCOMPARE(f.Player()->AudioVolume(), 64);
        f.SOUND_OFFClick();
        QVERIFY(!f.SOUND_OFF->isVisible());
        QVERIFY(!f.Player()->Mute());
    }

    void snapshots()
    {
        TForm1& f = *m->form;
        auto* folderEdit = m->prefs->findChild<QLineEdit*>(QStringLiteral("Edit2"));
        QVERIFY(folderEdit);
        const QString shots = m->media.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(shots));
        folderEdit->setText(shots);
        QCOMPARE(m->prefs->SnapshotFolder(), shots);
        QCOMPARE(m->prefs->SnapshotFormatIndex(), 0);
        m->prefs->SetSnapshotCount(0);

        // Nothing open: nothing happens.
        f.KorvelButton_shotClick();
        QCOMPARE(m->prefs->SnapshotCount(), 0);

        m->AddFiles({movie});
        f.KorvelButton_playClick();
        f.KorvelButton_pauseClick();
        QTRY_VERIFY(!f.Player()->GrabFrame().isNull());
        f.KorvelButton_shotClick();
        const QString first = shots + QStringLiteral("/movie_1.JPG");
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(m->prefs->SnapshotCount(), 1);
        f.KorvelButton_shotClick();
        QVERIFY(QFileInfo::exists(shots + QStringLiteral("/movie_2.JPG")));
        QCOMPARE(m->prefs->SnapshotCount(), 2);
        QCOMPARE(QImage(first).size(), QSize(160, 120));

        // Counter back at 0: movie_1.JPG is written again.
        QVERIFY(QFile::remove(first));
        m->prefs->SetSnapshotCount(0);
        f.KorvelButton_shotClick();
        QVERIFY(QFileInfo::exists(first));
        QCOMPARE(m->prefs->SnapshotCount(), 1);
        QVERIFY(m->warnings.isEmpty());

        // A missing folder: a warning, no file, no folder made, the counter unchanged.
        const QString missing = m->media.filePath(QStringLiteral("gone"));
        folderEdit->setText(missing);
        f.KorvelButton_shotClick();
        QCOMPARE(m->warnings,
                 QStringList{"Can not found specified folder, picture has not been saved."});
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(m->prefs->SnapshotCount(), 1);
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
