// Every profile of the shipped catalogue converts a short fixture with the real engine, and the
// output probes back with the profile's codecs, sample rate, channels and frame size.
#include "conversion/engine_tasks.h"
#include "conversion/options_builder.h"
#include "media/media_impl.h"
#include "media_fixtures.h"
#include "profiles/profile_apply.h"
#include "profiles/profile_catalogue.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// The codec name a probe reports for what an encoder writes.
QString DecodedName(const QString& encoder)
{
    static const QHash<QString, QString> kNames{
        {"libmp3lame", "mp3"}, {"libfaac", "aac"},    {"libvorbis", "vorbis"},
        {"libopus", "opus"},   {"libx264", "h264"},   {"libxvid", "mpeg4"},
        {"flv", "flv1"},       {"libtwolame", "mp2"}, {"libtheora", "theora"},
        {"libvpx", "vp8"},     {"libx265", "hevc"},   {"libopenh264", "h264"}};
    return kNames.value(encoder, encoder);
}

} // namespace

class TestCatalogueConversions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tone = test::makeTone(m_dir.path(), "tone.wav", 1);
        m_video = test::makeVideo(m_dir.path(), "clip.mkv", 1, 320, 240, true);
        QVERIFY2(!m_tone.isEmpty() && !m_video.isEmpty(), "the ffmpeg tool makes the fixtures");
        QVERIFY(QDir(m_dir.path()).mkpath("out"));
    }

    void profile_data()
    {
        QTest::addColumn<int>("index");
        const CatalogueResult catalogue =
            loadCatalogue(QStringLiteral(QUILLON_SOURCE_DIR "/resources/format.dat"));
        QVERIFY2(catalogue.ok(), qPrintable(catalogue.error));
        m_profiles = catalogue.profiles;
        QVERIFY(!m_profiles.empty());
        for (int i = 0; i < int(m_profiles.size()); ++i)
            QTest::newRow(qPrintable(m_profiles[size_t(i)].Name)) << i;
    }
    void profile()
    {
        QFETCH(int, index);
        const Profile& profile = m_profiles[size_t(index)];
        const bool video = profile.Width > 0;
        const QString source = video ? m_video : m_tone;
        TaskRecord task = newTaskRecord(source, QFileInfo(source).fileName(), index);
        task.HasAudio = true;
        task.HasVideo = video;
        task.SourceWidth = video ? 320 : 0;
        task.SourceHeight = video ? 240 : 0;
        task.Duration = 1000000;
        task.OutputName = m_dir.filePath("p%1").arg(index);
        copyProfileIntoTask(profile, index, task);

        BuildContext context;
        context.outputFolder = m_dir.filePath("out");
        context.exeFolder = m_dir.path() + '/';
        auto engine = media::createFfmpegEngine();
        const int engineIndex =
            addTaskInput(*engine, -1, buildInputOptions(task, context.clipMode), true);
        QVERIFY2(engineIndex == 0, qPrintable(engine->lastError()));
        const auto output = buildOutputOptions(task, context);
        QVERIFY(output);
        RunState run;
        QStringList mergeTemp;
        QVERIFY2(setTaskOutput(*engine, run, mergeTemp, task, engineIndex, *output),
                 qPrintable(engine->lastError()));

        media::TaskEndInfo result;
        bool ended = false;
        engine->OnTerminate = [&](const media::TaskEndInfo& info) {
            if (info.TaskIndex < 0)
                ended = true;
            else
                result = info;
        };
        QVERIFY(engine->start(1));
        QTRY_VERIFY_WITH_TIMEOUT(ended, 120000);
        QVERIFY2(result.Finished && !result.Exception, qPrintable(result.ErrorText));

        auto probe = media::createAvProbe();
        QVERIFY2(probe->open(output->FileName), qPrintable(probe->lastError()));
        QVERIFY(probe->audioStreamCount() == 1);
        if (!output->AudioCodec.isEmpty())
            QCOMPARE(probe->audioCodecName(), DecodedName(output->AudioCodec));
        if (output->SampleRate > 0)
            QCOMPARE(probe->audioSampleRate(), output->SampleRate);
        if (output->AudioChannels > 0)
            QCOMPARE(probe->audioChannels(), output->AudioChannels);
        QCOMPARE(probe->videoStreamCount(), video ? 1 : 0);
        if (video) {
            if (!output->VideoCodec.isEmpty())
                QCOMPARE(probe->videoCodecName(), DecodedName(output->VideoCodec));
            int w = 0;
            int h = 0;
            QVERIFY(std::sscanf(output->FrameSize.toLatin1().constData(), "%dx%d", &w, &h) == 2);
            QCOMPARE(probe->videoWidth(), w + output->PadLeft + output->PadRight);
            QCOMPARE(probe->videoHeight(), h + output->PadTop + output->PadBottom);
            QCOMPARE(probe->videoWidth(), profile.Width);
            QCOMPARE(probe->videoHeight(), profile.Height);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_tone;
    QString m_video;
    ProfileList m_profiles;
};

QTEST_GUILESS_MAIN(TestCatalogueConversions)
#include "test_catalogue_conversions.moc"
