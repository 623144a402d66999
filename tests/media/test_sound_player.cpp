// The completion-sound player on SDL's dummy audio driver.
#include "media/sound_player_sdl.h"
#include "media_fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon::media;
using quillon::test::MakeMedia;
using quillon::test::MakeTone;
using quillon::test::WriteFile;

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playsToTheEnd();
    void newSoundCutsOffTheOld();
    void stop();
    void playersShareTheAudioOutput();
    void refused_data();
    void refused();
    void noAudioDriver();

private:
    QTemporaryDir m_dir;
    QString m_short, m_long;
};

void TestSoundPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("dummy"));
    m_short = MakeTone(m_dir.path(), "short.wav", 0.3);
    m_long = MakeTone(m_dir.path(), "long.wav", 30);
    QVERIFY(!m_short.isEmpty() && !m_long.isEmpty());
}

void TestSoundPlayer::playsToTheEnd()
{
    SdlSoundPlayer player;
    QVERIFY2(player.PlayAsync(m_short), qPrintable(player.LastError()));
    // Returned while the sound still plays on SDL's thread, which then drains it.
    QVERIFY(player.IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), 10000);
}

void TestSoundPlayer::newSoundCutsOffTheOld()
{
    SdlSoundPlayer player;
    QVERIFY(player.PlayAsync(m_long));
    QVERIFY(player.IsPlaying());
    QVERIFY(player.PlayAsync(m_short));
    // Only the short sound is left to play: silence long before the first would have ended.
    QTRY_VERIFY_WITH_TIMEOUT(!player.IsPlaying(), 10000);
}

void TestSoundPlayer::stop()
{
    SdlSoundPlayer player;
    player.StopSound(); // nothing playing: no effect
    QVERIFY(player.PlayAsync(m_long));
    player.StopSound();
    QVERIFY(!player.IsPlaying());
    QVERIFY(player.PlayAsync(m_short)); // usable again after a stop
    QVERIFY(player.IsPlaying());
}

void TestSoundPlayer::playersShareTheAudioOutput()
{
    // The preview player starts SDL's audio too: one user ending must not end it for another.
    // (The dummy driver opens one device at a time, so the two take turns.)
    SdlSoundPlayer first;
    QVERIFY(first.PlayAsync(m_short));
    first.StopSound();
    {
        SdlSoundPlayer second;
        QVERIFY(second.PlayAsync(m_short));
    }
    QVERIFY2(first.PlayAsync(m_short), qPrintable(first.LastError()));
    QVERIFY(first.IsPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!first.IsPlaying(), 10000);
}

void TestSoundPlayer::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("text named wav") << "text";
    QTest::newRow("mp3 named wav") << "mp3";
    QTest::newRow("zero bytes") << "empty";
}

void TestSoundPlayer::refused()
{
    QFETCH(QString, kind);
    QString path = m_dir.filePath("missing.wav");
    if (kind == "text")
        path = WriteFile(m_dir.path(), "text.wav", QByteArray("RIFF but not really").repeated(50));
    else if (kind == "empty")
        path = WriteFile(m_dir.path(), "empty.wav", QByteArray());
    else if (kind == "mp3")
        path = MakeMedia(
            m_dir.path(), "song.wav",
            {"-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "libmp3lame", "-f", "mp3"});
    QVERIFY(!path.isEmpty());
    SdlSoundPlayer player;
    QVERIFY(!player.PlayAsync(path));
    QVERIFY(!player.LastError().isEmpty());
    QVERIFY(!player.IsPlaying());
}

void TestSoundPlayer::noAudioDriver()
{
    // No player is alive here, so SDL's audio starts afresh with a driver that does not exist.
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    {
        SdlSoundPlayer player;
        QVERIFY(!player.PlayAsync(m_short));
        QVERIFY(!player.LastError().isEmpty());
        QVERIFY(!player.IsPlaying());
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    SdlSoundPlayer player;
    QVERIFY2(player.PlayAsync(m_short), qPrintable(player.LastError()));
}

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
