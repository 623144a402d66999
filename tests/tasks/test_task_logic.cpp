// Rules of the task list that need no window: report readers, the add filters and folder-scan
// rule, the information texts and the list's bookkeeping.
#include "tasks/list_rules.h"
#include "tasks/media_filters.h"
#include "tasks/media_info.h"
#include "tasks/probe_report.h"
#include "tasks/task_model.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillon;

namespace {

// A whole report in the probe's layout: one "Label: value" per line, each ending in CRLF, then a
// video and an audio stream line. Several tests read durations, sizes, bit rates and codecs from
// it, so changing a value here changes expected texts in more than one place.
const QString kVideoReport =
    QStringLiteral("File Name: /media/clips/movie.avi\r\n"
                   "File Size: 12.34 MB\r\n"
                   "Duration: 00:03:25.120\r\n"
                   "Bit Rate: 1289 kb/s\r\n"
                   "Format: avi\r\n"
                   "Start: 0.000000\r\n"
                   "Stream #0:0: Video: mpeg4, yuv420p, 640x480, 25 fps\r\n"
                   "Stream #0:1: Audio: mp3, 44100 Hz, stereo, 128 kb/s\r\n");

// A short audio-only report with "N/A" duration and bit rate, a size in "Byte" and no video stream
// line. It covers fields that are absent or unknown.
const QString kToneReport = QStringLiteral("File Name: /m/tone.mp3\r\n"
                                           "File Size: 512 Byte\r\n"
                                           "Duration: N/A\r\n"
                                           "Bit Rate: N/A\r\n"
                                           "Stream #0:0: Audio: mp3, 44100 Hz, mono\r\n");

// Builds a record with only a caption, an optional source file and number 0. It is used for nodes
// such as "Clip", "Merge" or detail lines, whose image index and removal handling the tests pick
// by caption.
TaskRecord Named(const QString& caption, const QString& source = QString())
{
    TaskRecord t = newTaskRecord(source, caption, 0);
    return t;
}

} // namespace

// Checks, with no window, the readers of probe reports, the open-dialog filters, the folder-scan
// rule, the information texts built from a report plus media facts, and TaskModel's checks,
// selection helpers and removal walk.
class TestTaskLogic : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a report, the expected list duration column, the size column and the duration
    // label. The expected durations are the first eight and the first twelve characters of the
    // "Duration: " value.
    void reportColumns_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("durationText");
        QTest::addColumn<QString>("sizeText");
        QTest::addColumn<QString>("durationLabel");
        QTest::newRow("video") << kVideoReport << "00:03:25"
                               << "12.34 MB"
                               << "00:03:25.120";
        // "N/A" passes through both duration texts unchanged, while the size column comes back
        // upper-cased, "512 Byte" giving "512 BYTE".
        QTest::newRow("unknown duration") << kToneReport << "N/A"
                                          << "512 BYTE"
                                          << "N/A";
        // Worked example: the value "123:04:05.006" gives "123:04:0" (eight characters) and
        // "123:04:05.00" (twelve), so hours past two digits are cut rather than widened. With no
        // "File Size: " line the size column is empty.
        QTest::newRow("long hours") << QStringLiteral("Duration: 123:04:05.006\r\n") << "123:04:0"
                                    << ""
                                    << "123:04:05.00";
        // An empty report gives three empty texts rather than a failure.
        QTest::newRow("empty report") << QString() << ""
                                      << ""
                                      << "";
    }
    void reportColumns()
    {
        QFETCH(QString, report);
        QFETCH(QString, durationText);
        QFETCH(QString, sizeText);
        QFETCH(QString, durationLabel);
        QCOMPARE(reportDurationText(report), durationText);
        QCOMPARE(reportSizeText(report), sizeText);
        QCOMPARE(reportDurationLabel(report), durationLabel);
    }

    // The reader takes the text after the label up to the terminator, but never past span
    // characters counted from the start of the label. A missing label gives an empty value. A
    // missing terminator gives the rest of the text if it fits in the span.
    void reportFieldValue_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QChar>("terminator");
        QTest::addColumn<int>("span");
        QTest::addColumn<QString>("value");
        // The value stops at the CR that ends the "Bit Rate: " line.
        QTest::newRow("line end") << kVideoReport << "Bit Rate: " << QChar(u'\r') << 51
                                  << "1289 kb/s";
        // "Video: " is found inside the stream line, and the codec ends at the first comma, giving
        // "mpeg4".
        QTest::newRow("codec to comma")
            << kVideoReport << "Video: " << QChar(u',') << 51 << "mpeg4";
        // The tone report has no video stream, so the value is empty.
        QTest::newRow("absent label") << kToneReport << "Video: " << QChar(u',') << 51 << "";
        // Worked example: "Duration: " is ten characters, so a span of 15 leaves five, "01234",
        // before any terminator is reached.
        QTest::newRow("range ends first") << QStringLiteral("Duration: 0123456789")
                                          << "Duration: " << QChar(u'\r') << 15 << "01234";
        QTest::newRow("no terminator, short text")
            << QStringLiteral("Audio: pcm") << "Audio: " << QChar(u',') << 51 << "pcm";
    }
    void reportFieldValue()
    {
        QFETCH(QString, report);
        QFETCH(QString, label);
        QFETCH(QChar, terminator);
        QFETCH(int, span);
        QFETCH(QString, value);
        // Qualified because this slot's own name hides the library function inside the class.
        QCOMPARE(quillon::reportFieldValue(report, label, terminator, span), value);
    }

    // The file name on the first line is a value: labels inside it are never read as fields.
    void reportNameHoldsLabels_data()
    {
        // Each path holds labels, colons and commas where a plain search for "Duration: ", "Video:
        // " or "File Name: " would land before the real fields.
        QTest::addColumn<QString>("path");
        QTest::newRow("duration label") << "/m/Duration: 99.wav";
        QTest::newRow("size and bit rate") << "/m/File Size: 1 GB, Bit Rate: 5 kb/s.mp3";
        QTest::newRow("codec labels in folders") << "/m/Audio: flac, x/Video: h264, y/clip.mkv";
        QTest::newRow("name label again") << "/m/File Name: other.mp3";
    }
    void reportNameHoldsLabels()
    {
        QFETCH(QString, path);
        // An audio-only report whose first line holds the path. The expected values below come
        // only from the real fields on the lines after it.
        const QString audioOnly = QStringLiteral("File Name: ") + path +
                                  QStringLiteral("\r\n"
                                                 "File Size: 2.00 KB\r\n"
                                                 "Duration: 00:00:01.500\r\n"
                                                 "Bit Rate: 64 kb/s\r\n"
                                                 "Stream #0:0: Audio: pcm_s16le, 8000 Hz\r\n");
        QCOMPARE(reportDurationText(audioOnly), QStringLiteral("00:00:01"));
        QCOMPARE(reportDurationLabel(audioOnly), QStringLiteral("00:00:01.500"));
        QCOMPARE(reportSizeText(audioOnly), QStringLiteral("2.00 KB"));
        MediaFacts facts;
        facts.hasVideo = true; // a video field asked for where the report has none
        facts.width = 2;
        facts.height = 2;
        // Joined, folder and file name give back the whole path, labels and commas included.
        // videoCodec stays empty because the report has no "Video: " field after the name,
        // whatever the facts claim.
        const MediaInfoTexts t = readMediaInfo(audioOnly, facts, QDateTime());
        QCOMPARE(t.folder + t.fileName, path);
        QCOMPARE(t.duration, QStringLiteral("00:00:01.500"));
        QCOMPARE(t.bitRate, QStringLiteral("64 kb/s"));
        QCOMPARE(t.fileSize, QStringLiteral("2.00 KB"));
        QCOMPARE(t.audioCodec, QStringLiteral("pcm_s16le"));
        QVERIFY(t.videoCodec.isEmpty());

        // Without fields after the name, nothing is read from it.
        const QString nameOnly = QStringLiteral("File Name: ") + path + QStringLiteral("\r\n");
        QVERIFY(reportDurationText(nameOnly).isEmpty());
        QVERIFY(reportSizeText(nameOnly).isEmpty());
        // Even with facts present, the texts taken from the report stay empty when only the name
        // line exists.
        const MediaInfoTexts empty = readMediaInfo(nameOnly, facts, QDateTime());
        QVERIFY(empty.duration.isEmpty() && empty.bitRate.isEmpty() && empty.fileSize.isEmpty());
        QVERIFY(empty.audioCodec.isEmpty() && empty.videoCodec.isEmpty());
    }

    // Twelve entries: single formats, then all audio at index 9 (20 patterns), all video at 10
    // (22), and "All Media" at 11, whose 42 patterns are video first, then audio. The group
    // descriptions put two spaces before their patterns.
    void openDialogFilters()
    {
        const auto& entries = openDialogFilterEntries();
        QCOMPARE(int(entries.size()), 12);
        QCOMPARE(entries[0].description, QStringLiteral("AVI *.avi;*.avm;*.avs"));
        QCOMPARE(entries[6].description, QStringLiteral("Flash Video *.flv;*.swf"));
        QVERIFY(entries[9].description.startsWith(QStringLiteral("All Audio Media  *.MP3;")));
        QVERIFY(entries[10].description.startsWith(QStringLiteral("All Video Media  *.AVI;")));
        QCOMPARE(entries[9].patterns.size(), 20);
        QCOMPARE(entries[10].patterns.size(), 22);
        QCOMPARE(entries[11].description, QStringLiteral("All Media"));
        QCOMPARE(entries[11].patterns, entries[10].patterns + entries[9].patterns);
        // Every description after its fixed words lists exactly its patterns.
        for (const OpenFilterEntry& e : entries)
            if (e.description != QLatin1String("All Media"))
                QVERIFY2(e.description.endsWith(e.patterns.join(u';')), qPrintable(e.description));
        // The Qt form is "description (patterns separated by spaces)". A thirteenth filter is
        // added for CUE sheets, and "All Media" gains " *.cue" at its end.
        const QStringList qt = openDialogNameFilters();
        QCOMPARE(qt[11].left(11), QStringLiteral("All Media ("));
        QVERIFY(qt[6].endsWith(QStringLiteral("(*.flv *.swf)")));
        // CUE sheets are offered by the dialog with every medium and on their own, never by
        // the folder scan's extensions.
        QCOMPARE(qt.size(), 13);
        QVERIFY(qt[11].endsWith(QStringLiteral(" *.cue)")));
        QCOMPARE(qt[12], QStringLiteral("CUE Sheets *.cue (*.cue)"));
        // None of the first eleven filters mention cue in any letter case.
        for (int i = 0; i < 11; ++i)
            QVERIFY2(!qt[i].contains(QStringLiteral("cue"), Qt::CaseInsensitive),
                     qPrintable(qt[i]));
        QVERIFY(!folderScanAccepts(QStringLiteral("live.cue"), false));
    }

    // Rows show that the extension match ignores case ("a.MP3", "y.WebM", "show.DVR-MS") and only
    // the last extension counts. Partial or one-letter extensions, names without an extension,
    // hidden names starting with a dot and folders are refused, even when a folder's name looks
    // like media.
    void folderScan_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("upper-case mp3") << "a.MP3" << false << true;
        QTest::newRow("partial extension") << "b.mp" << false << false;
        QTest::newRow("single letter") << "x.a" << false << false;
        QTest::newRow("objective-c source") << "x.m" << false << false;
        QTest::newRow("single t") << "x.t" << false << false;
        QTest::newRow("opus") << "y.opus" << false << true;
        QTest::newRow("webm") << "y.WebM" << false << true;
        QTest::newRow("aiff") << "y.aiff" << false << true;
        QTest::newRow("audio book") << "y.m4b" << false << true;
        QTest::newRow("no extension") << "c" << false << false;
        QTest::newRow("folder with media name") << "d.avi" << true << false;
        QTest::newRow("hidden file") << ".e.avi" << false << false;
        QTest::newRow("flash movie, in the open dialog's list") << "f.swf" << false << true;
        QTest::newRow("flash video") << "f.flv" << false << true;
        QTest::newRow("text file") << "notes.txt" << false << false;
        QTest::newRow("last extension counts") << "movie.avi.txt" << false << false;
        QTest::newRow("dvr-ms") << "show.DVR-MS" << false << true;
    }
    void folderScan()
    {
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(bool, accepted);
        QCOMPARE(folderScanAccepts(name, isFolder), accepted);
    }

    // Both report and facts are given: the names, duration, bit rate, size and codecs come from
    // the report text, while resolution, frame rate and audio numbers come from the facts.
    void mediaInfoVideo()
    {
        MediaFacts f;
        f.hasVideo = true;
        f.width = 640;
        f.height = 480;
        // 30000/1001 is about 29.97, expected as "29.97 fps".
        f.frameRateNum = 30000;
        f.frameRateDen = 1001;
        // 128000 bit/s is expected as "128 kbps". Below, 22500 gives "22.5 kbps", so a fraction
        // appears only when there is one.
        f.audioBitRate = 128000;
        f.audioSampleRate = 44100;
        f.audioChannels = 2;
        // The creation time is expected as date and time joined by a comma, "2010-02-03,14:05:07".
        const QDateTime created(QDate(2010, 2, 3), QTime(14, 5, 7));
        const MediaInfoTexts t = readMediaInfo(kVideoReport, f, created);
        QCOMPARE(t.fileName, QStringLiteral("movie.avi"));
        // The folder keeps its trailing slash, so folder plus file name is the full path.
        QCOMPARE(t.folder, QStringLiteral("/media/clips/"));
        QCOMPARE(t.duration, QStringLiteral("00:03:25.120"));
        QCOMPARE(t.bitRate, QStringLiteral("1289 kb/s"));
        QCOMPARE(t.fileSize, QStringLiteral("12.34 MB"));
        QCOMPARE(t.created, QStringLiteral("2010-02-03,14:05:07"));
        QCOMPARE(t.videoCodec, QStringLiteral("mpeg4"));
        QCOMPARE(t.resolution, QStringLiteral("640 X 480 pixels"));
        QCOMPARE(t.frameRate, QStringLiteral("29.97 fps"));
        QCOMPARE(t.audioCodec, QStringLiteral("mp3"));
        QCOMPARE(t.audioBitRate, QStringLiteral("128 kbps"));
        QCOMPARE(t.sampleRate, QStringLiteral("44100 Hz"));
        QCOMPARE(t.channels, QStringLiteral("2"));
    }

    void mediaInfoMissingStreams()
    {
        MediaFacts audioOnly; // video -1, but a tone at 22.5 kbit/s
        audioOnly.audioBitRate = 22500;
        audioOnly.audioSampleRate = 8000;
        audioOnly.audioChannels = 1;
        MediaInfoTexts t = readMediaInfo(kToneReport, audioOnly, QDateTime());
        QCOMPARE(t.duration, QStringLiteral("N/A"));
        // Unlike the upper-cased size column, the information text keeps the report's "512 Byte"
        // as written.
        QCOMPARE(t.fileSize, QStringLiteral("512 Byte"));
        // With hasVideo left unset and no video stream line, all three video texts stay empty.
        QVERIFY(t.videoCodec.isEmpty() && t.resolution.isEmpty() && t.frameRate.isEmpty());
        QCOMPARE(t.audioBitRate, QStringLiteral("22.5 kbps"));
        QCOMPARE(t.channels, QStringLiteral("1"));

        MediaFacts silent; // video without sound: every audio value -1
        silent.hasVideo = true;
        silent.width = 320;
        silent.height = 240;
        silent.frameRateNum = 25;
        // A zero denominator must leave frameRate empty, as checked below, rather than divide by
        // zero.
        silent.frameRateDen = 0;
        const QString report = QStringLiteral("File Name: /v/s.mp4\r\n"
                                              "Stream #0:0: Video: h264, yuv420p\r\n");
        // No "Audio: " field and default audio facts leave every audio text empty.
        t = readMediaInfo(report, silent, QDateTime());
        QCOMPARE(t.videoCodec, QStringLiteral("h264"));
        QVERIFY(t.frameRate.isEmpty());
        QVERIFY(t.audioCodec.isEmpty());
        QVERIFY(t.audioBitRate.isEmpty() && t.sampleRate.isEmpty() && t.channels.isEmpty());
    }

    // Builds a plain task with a Clip child and a detail line under it, plus a merge task with two
    // member files, then checks preview files, image indexes, the last node and the visible walk
    // over that tree.
    void previewFileAndImages()
    {
        TaskModel model;
        const QModelIndex task =
            model.appendNode({}, newTaskRecord("/a/task.avi", "task.avi", 0), true);
        const QModelIndex clip = model.appendNode(task, Named("Clip"), true);
        const QModelIndex line = model.appendNode(clip, Named("StartTime = 00:00:01"), false);
        TaskRecord merge = newTaskRecord("/a/first.avi", "Merge", 1);
        merge.IsMerge = true;
        const QModelIndex m = model.appendNode({}, merge, true);
        const QModelIndex m1 = model.appendNode(m, newTaskRecord("/a/m1.mp3", "m1.mp3", 2), false);
        const QModelIndex m2 = model.appendNode(m, newTaskRecord("/a/m2.mp3", "m2.mp3", 3), false);

        QCOMPARE(previewFileFor(model, task), QStringLiteral("/a/task.avi"));
        QCOMPARE(previewFileFor(model, clip), QStringLiteral("/a/task.avi"));
        QCOMPARE(previewFileFor(model, line.siblingAtColumn(3)), QStringLiteral("/a/task.avi"));
        // For a merge, the preview is its first member's file "/a/m1.mp3", not the merge record's
        // own "/a/first.avi". A selected member previews its own file, any column of a node works,
        // and an invalid index gives an empty string.
        QCOMPARE(previewFileFor(model, m), QStringLiteral("/a/m1.mp3"));
        QCOMPARE(previewFileFor(model, m2), QStringLiteral("/a/m2.mp3"));
        QCOMPARE(previewFileFor(model, QModelIndex()), QString());

        // At column 0 a top-level task gets image 0, a merge gets 1 and a child gets -1. Detail
        // images depend on caption and column: "Effect" 1, "Merge" 2, "Clip" 3, "Crop" 4, a detail
        // line at column 2 gets 5, and a merge member gets 0.
        QCOMPARE(taskImageIndex(*model.record(task), 0), 0);
        QCOMPARE(taskImageIndex(*model.record(m), 0), 1);
        QCOMPARE(taskImageIndex(*model.record(clip), 1), -1);
        QCOMPARE(detailImageIndex(*model.record(task), 0), -1);
        QCOMPARE(detailImageIndex(*model.record(clip), 1), 3);
        QCOMPARE(detailImageIndex(*model.record(m1), 1), 0);
        QCOMPARE(detailImageIndex(*model.record(line), 2), 5);
        QCOMPARE(detailImageIndex(Named("Effect"), 1), 1);
        QCOMPARE(detailImageIndex(Named("Merge"), 1), 2);
        QCOMPARE(detailImageIndex(Named("Crop"), 1), 4);

        // The last node is the deepest last row, the second merge member, returned at column 0.
        QCOMPARE(lastNode(model), m2.siblingAtColumn(0));
        // A predicate that always refuses counts only the two top-level nodes, and one that always
        // accepts counts all six. The predicate therefore decides whether a node's children are
        // walked.
        QCOMPARE(visibleNodes(model, [](const QModelIndex&) { return false; }).size(), 2);
        QCOMPARE(visibleNodes(model, [](const QModelIndex&) { return true; }).size(), 6);
    }

    // Running needs at least one checked top-level task in the Ready state. A new task is not
    // ready, and Done does not count.
    void runEnabledNeedsCheckedReadyTask()
    {
        TaskModel model;
        QVERIFY(!runEnabled(model));
        const QModelIndex a = model.appendNode({}, newTaskRecord("/a", "a", 0), true);
        QVERIFY(!runEnabled(model)); // "---"
        model.record(a)->State = TaskState::Ready;
        QVERIFY(runEnabled(model));
        model.setTopLevelChecks(Qt::Unchecked);
        QVERIFY(!runEnabled(model));
        model.setTopLevelChecks(Qt::Checked);
        model.record(a)->State = TaskState::Done;
        QVERIFY(!runEnabled(model));
    }

    // setTopLevelChecks changes only top-level check states and emits no checked signal, so the
    // unchecked clip stays unchecked.
    void checkAllRaisesNoCheckEvents()
    {
        TaskModel model;
        const QModelIndex a =
            model.appendNode({}, newTaskRecord("/a", "a", 0), true, Qt::Unchecked);
        const QModelIndex clip = model.appendNode(a, Named("Clip"), true, Qt::Unchecked);
        QSignalSpy checked(&model, &TaskModel::checked);
        model.setTopLevelChecks(Qt::Checked);
        QCOMPARE(checked.count(), 0);
        QCOMPARE(model.checkState(a), Qt::Checked);
        QCOMPARE(model.checkState(clip), Qt::Unchecked);
    }

    // The removal walk returns false to abandon the whole removal when a merge would drop below
    // two members. It clears a task's ClipOn when its Clip node goes, and puts detail lines on the
    // deselect list instead of deleting them.
    void removeWalk()
    {
        TaskModel model;
        TaskRecord task = newTaskRecord("/a/t.avi", "t.avi", 0);
        task.ClipOn = true;
        const QModelIndex t = model.appendNode({}, task, true);
        const QModelIndex clip = model.appendNode(t, Named("Clip"), true);
        const QModelIndex start = model.appendNode(clip, Named("StartTime = "), false);
        TaskRecord merge = newTaskRecord("", "Merge", 1);
        merge.IsMerge = true;
        const QModelIndex m = model.appendNode({}, merge, true);
        const QModelIndex m1 = model.appendNode(m, newTaskRecord("/a/1.mp3", "1.mp3", 2), false);
        model.appendNode(m, newTaskRecord("/a/2.mp3", "2.mp3", 3), false);

        // A member of a two-member merge abandons the whole remove.
        QModelIndexList deselect;
        // Qualified because this slot's own name hides the library function inside the class.
        QVERIFY(!quillon::removeWalk(model, {m1}, &deselect));

        // The Clip node clears its task's clip; a detail line is only deselected.
        deselect.clear();
        // Detail line and Clip node are given together. Only the detail line comes back for
        // deselection, and the parent task's clip flag is cleared.
        QVERIFY(quillon::removeWalk(model, {start, clip}, &deselect));
        QCOMPARE(deselect, QModelIndexList{start});
        QVERIFY(!model.record(t)->ClipOn);

        // A third member lifts the guard.
        model.appendNode(m, newTaskRecord("/a/3.mp3", "3.mp3", 4), false);
        // With three members, one may go. A null deselect list is accepted.
        QVERIFY(quillon::removeWalk(model, {m1}, nullptr));

        // Only nodes without a selected ancestor are deleted themselves.
        QCOMPARE(removalRoots(model, {clip, t, m1}), (QModelIndexList{t, m1}));
    }
};

// Runs on a non-GUI application object, since none of these tests create a widget.
QTEST_GUILESS_MAIN(TestTaskLogic)
#include "test_task_logic.moc"
