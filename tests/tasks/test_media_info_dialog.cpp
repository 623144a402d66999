// The media information dialog on its own: the texts it is given are shown in its named fields
// and read back, "Open" opens the folder shown, and without a file it closes by itself.
#include "tasks/media_info_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quillon;

namespace {

// One set of texts with a different value in every field, so a text that lands in the wrong edit
// fails its row; each call builds a new set, and the test compares sets with operator==.
MediaInfoTexts SampleTexts()
{
    MediaInfoTexts t;
    t.fileName = "clip.mp4";
    t.duration = "00:01:02.50";
    t.bitRate = "512 kb/s";
    t.folder = "/media/videos/";
    t.fileSize = "3.9 MB";
    t.created = "2024-05-06,07:08:09";
    t.videoCodec = "h264";
    t.resolution = "640 X 480 pixels";
    t.frameRate = "29.97 fps";
    t.audioCodec = "aac";
    t.audioBitRate = "128 kbps";
    t.sampleRate = "48000 Hz";
    t.channels = "2";
    return t;
}

} // namespace

class TestMediaInfoDialog : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a line edit's object name with the text from SampleTexts that it should show,
    // one row for each of the thirteen fields.
    void textsShowInTheirFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const MediaInfoTexts t = SampleTexts();
        QTest::newRow("file name") << "fileNameEdit" << t.fileName;
        QTest::newRow("duration") << "durationEdit" << t.duration;
        QTest::newRow("bit rate") << "bitRateEdit" << t.bitRate;
        QTest::newRow("folder") << "folderEdit" << t.folder;
        QTest::newRow("file size") << "fileSizeEdit" << t.fileSize;
        QTest::newRow("created") << "createdEdit" << t.created;
        QTest::newRow("video codec") << "videoCodecEdit" << t.videoCodec;
        QTest::newRow("resolution") << "resolutionEdit" << t.resolution;
        QTest::newRow("frame rate") << "frameRateEdit" << t.frameRate;
        QTest::newRow("audio codec") << "audioCodecEdit" << t.audioCodec;
        QTest::newRow("audio bit rate") << "audioBitRateEdit" << t.audioBitRate;
        QTest::newRow("sample rate") << "sampleRateEdit" << t.sampleRate;
        QTest::newRow("channels") << "channelsEdit" << t.channels;
    }
    // The same edit pointer is read before and after setTexts({}), so the fields must be emptied
    // in place rather than rebuilt. A default MediaInfoTexts gives empty text in every field.
    void textsShowInTheirFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        MediaInfoDialog info;
        info.setTexts(SampleTexts());
        QVERIFY(info.texts() == SampleTexts());
        auto* edit = info.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->text(), text);
        info.setTexts({});
        QVERIFY(edit->text().isEmpty());
    }

    // The opener lambda records what the dialog passes to it instead of opening anything, so the
    // test checks that the folder text arrives unchanged, trailing separator included.
    void openShowsTheFolder()
    {
        MediaInfoDialog info;
        QString opened;
        info.setFolderOpener([&](const QString& folder) { opened = folder; });
        info.setTexts(SampleTexts());
        info.findChild<QPushButton*>("openFolderButton")->click();
        QCOMPARE(opened, QString("/media/videos/"));
    }

    // The source function names a path that does not exist. QTRY_VERIFY polls until the dialog has
    // hidden itself after show(), and closing this way must leave the result Rejected.
    void closesWithoutAFile()
    {
        MediaInfoDialog info;
        info.setSource(nullptr, [] { return QString("/nowhere/missing.mp3"); });
        info.setTexts(SampleTexts());
        info.show();
        QTRY_VERIFY(!info.isVisible());
        QCOMPARE(info.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestMediaInfoDialog)
#include "test_media_info_dialog.moc"
