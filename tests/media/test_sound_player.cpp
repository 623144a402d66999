// The completion-sound player on SDL's dummy audio driver.
#include "media/sound_player_sdl.h"
#include "media_fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon::media;
using quillon::test::makeMedia;
using quillon::test::makeTone;
using quillon::test::writeFile;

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
    m_short = makeTone(m_dir.path(), "short.wav", 0.3);
    m_long = makeTone(m_dir.path(), "long.wav", 30);
    QVERIFY(!m_short.isEmpty() && !m_long.isEmpty());
}

void TestSoundPlayer::playsToTheEnd()
{
    SdlSoundPlayer player;
    QVERIFY2(player.playAsync(m_short), qPrintable(player.lastError()));
    // Returned while the sound still plays on SDL's thread, which then drains it.
    QVERIFY(player.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
}

void TestSoundPlayer::newSoundCutsOffTheOld()
{
    SdlSoundPlayer player;
    QVERIFY(player.playAsync(m_long));
    QVERIFY(player.isPlaying());
    QVERIFY(player.playAsync(m_short));
    // Only the short sound is left to play: silence long before the first would have ended.
    QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
}

void TestSoundPlayer::stop()
{
    SdlSoundPlayer player;
    player.stopSound(); // nothing playing: no effect
    QVERIFY(player.playAsync(m_long));
    player.stopSound();
    QVERIFY(!player.isPlaying());
    QVERIFY(player.playAsync(m_short)); // usable again after a stop
    QVERIFY(player.isPlaying());
}

void TestSoundPlayer::playersShareTheAudioOutput()
{
    // The preview player starts SDL's audio too: one user ending must not end it for another.
    // (The dummy driver opens one device at a time, so the two take turns.)
    SdlSoundPlayer first;
    QVERIFY(first.playAsync(m_short));
    first.stopSound();
    {
        SdlSoundPlayer second;
        QVERIFY(second.playAsync(m_short));
    }
    QVERIFY2(first.playAsync(m_short), qPrintable(first.lastError()));
    QVERIFY(first.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(!first.isPlaying(), 10000);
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
        path = writeFile(m_dir.path(), "text.wav", QByteArray("RIFF but not really").repeated(50));
    else if (kind == "empty")
        path = writeFile(m_dir.path(), "empty.wav", QByteArray());
    else if (kind == "mp3")
        path = makeMedia(
            m_dir.path(), "song.wav",
            {"-f", "lavfi", "-i", "sine=duration=0.5", "-c:a", "libmp3lame", "-f", "mp3"});
    QVERIFY(!path.isEmpty());
    SdlSoundPlayer player;
    QVERIFY(!player.playAsync(path));
    QVERIFY(!player.lastError().isEmpty());
    QVERIFY(!player.isPlaying());
}

void TestSoundPlayer::noAudioDriver()
{
    // No player is alive here, so SDL's audio starts afresh with a driver that does not exist.
    qputenv("SDL_AUDIODRIVER", "no_such_driver");
    {
        SdlSoundPlayer player;
        QVERIFY(!player.playAsync(m_short));
        QVERIFY(!player.lastError().isEmpty());
        QVERIFY(!player.isPlaying());
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    SdlSoundPlayer player;
    QVERIFY2(player.playAsync(m_short), qPrintable(player.lastError()));
}

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
