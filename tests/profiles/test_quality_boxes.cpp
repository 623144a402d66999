// The quality boxes as one unit: what setValues() puts in comes back from values(), a user's
// edit is reported once, a program's never.
#include "profiles/quality_boxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace quillon;
using F = QualityValues;
using Layout = QualityBoxes::Layout;

// These registrations let the test data columns and QSignalSpy's QVariant arguments carry these
// types.
Q_DECLARE_METATYPE(quillon::QualityValues)
Q_DECLARE_METATYPE(quillon::QualityBoxes::Layout)

namespace {

const QStringList kAspectChoices{"Auto", "4:3", "16:9", "37:20", "47:20"};
const QStringList kVolumeChoices{
    "Keep original volume", "255", "225", "200", "180", "150", "100", "50", "0"};

// Fills every field except Norm with choices and a current text taken from those choices, so every
// box has something to show.
QualityValues VideoValues()
{
    QualityValues v;
    v[F::FrameSize] = {{"320*240", "640*480"}, "640*480"};
    v[F::VideoBitRate] = {{"768 kbps", "1000 kbps"}, "768 kbps"};
    v[F::VideoEncoder] = {{"libx264", "mpeg4"}, "mpeg4"};
    v[F::FrameRate] = {{"25 fps", "29.97 fps"}, "29.97 fps"};
    v[F::AspectRatio] = {kAspectChoices, "16:9"};
    v[F::Norm] = {};
    v[F::Channels] = {{"1 Channel Mono", "2 Channels Stereo"}, "1 Channel Mono"};
    v[F::AudioBitRate] = {{"96 kbps", "128 kbps"}, "128 kbps"};
    v[F::AudioEncoder] = {{"aac"}, "aac"};
    v[F::SampleRate] = {{"44100 Hz", "48000 Hz"}, "48000 Hz"};
    v[F::Volume] = {kVolumeChoices, "150"};
    v[F::BitDepth] = {{"Original", "16 bit", "24 bit"}, "Original"};
    return v;
}

// What a widget of `layout` shows for `values`: its own fields only.
QualityValues Shown(Layout layout, QualityValues values)
{
    // This widget exists only so the code can ask which fields the layout has.
    QualityBoxes boxes(layout);
    // A field the layout lacks is reset to empty values; for the panel, that leaves only its three
    // fields filled.
    for (int f = 0; f < F::kFieldCount; ++f)
        if (!boxes.hasField(F::Field(f)))
            values.fields[f] = {};
    return values;
}

} // namespace

class TestQualityBoxes : public QObject {
    Q_OBJECT
private slots:
    void valuesRoundTrip_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QualityValues>("given");
        QTest::addColumn<QualityValues>("expected");

        const QualityValues video = VideoValues();
        // The dialog has every field, so what it gives back must equal what it was given.
        QTest::newRow("dialog, every field") << Layout::Dialog << video << video;
        QTest::newRow("panel, its three fields")
            << Layout::Panel << video << Shown(Layout::Panel, video);

        // A text that is not among the choices shows as an empty box.
        QualityValues unknown = video;
        // "160 kbps" is not among {"96 kbps", "128 kbps"}, and "77" is not in kVolumeChoices, so
        // both texts come back cleared while their choices stay.
        unknown[F::AudioBitRate].text = "160 kbps";
        unknown[F::Volume].text = "77";
        QualityValues unknownShown = unknown;
        unknownShown[F::AudioBitRate].text.clear();
        unknownShown[F::Volume].text.clear();
        QTest::newRow("dialog, unknown texts") << Layout::Dialog << unknown << unknownShown;
        QTest::newRow("panel, unknown text")
            << Layout::Panel << unknown << Shown(Layout::Panel, unknownShown);

        // Emptied boxes; aspect ratio and volume keep their fixed choices.
        QualityValues empty;
        QualityValues emptyShown;
        emptyShown[F::AspectRatio].choices = kAspectChoices;
        emptyShown[F::Volume].choices = kVolumeChoices;
        QTest::newRow("dialog, empty") << Layout::Dialog << empty << emptyShown;
        // The panel's fields have no fixed lists, so empty values come back exactly empty.
        QTest::newRow("panel, empty") << Layout::Panel << empty << empty;
    }
    void valuesRoundTrip()
    {
        QFETCH(Layout, layout);
        QFETCH(QualityValues, given);
        QFETCH(QualityValues, expected);
        QualityBoxes boxes(layout);
        boxes.setValues(VideoValues()); // something else shown before
        boxes.setValues(given);
        const QualityValues got = boxes.values();
        // Fields are compared one at a time, so a failure points to the field and to whether its
        // choices or its text differ.
        for (int f = 0; f < F::kFieldCount; ++f) {
            QCOMPARE(got.fields[f].choices, expected.fields[f].choices);
            QCOMPARE(got.fields[f].text, expected.fields[f].text);
        }
        // What values() gives, setValues() shows again unchanged.
        boxes.setValues(got);
        QVERIFY(boxes.values() == got);
    }

    void programChangesAreSilent()
    {
        // Both layouts are checked, since they build different sets of boxes.
        for (Layout layout : {Layout::Panel, Layout::Dialog}) {
            QualityBoxes boxes(layout);
            QSignalSpy edited(&boxes, &QualityBoxes::edited);
            boxes.setValues(VideoValues());
            boxes.setValues(QualityValues{});
            boxes.setValues(VideoValues());
            // Marking a video problem also counts as a change made by the program.
            boxes.setVideoProblem("too big");
            QCOMPARE(edited.count(), 0);
        }
    }

    // One signal for each choice the user makes, naming the box.
    void userEditSignalsOnce_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("field");
        QTest::newRow("panel size") << Layout::Panel << "frameSizeBox" << int(F::FrameSize);
        QTest::newRow("panel audio") << Layout::Panel << "audioBitRateBox" << int(F::AudioBitRate);
        QTest::newRow("dialog size")
            << Layout::Dialog << "advancedFrameSizeBox" << int(F::FrameSize);
        QTest::newRow("dialog channels") << Layout::Dialog << "channelsBox" << int(F::Channels);
        QTest::newRow("dialog volume") << Layout::Dialog << "volumeBox" << int(F::Volume);
        QTest::newRow("dialog aspect") << Layout::Dialog << "aspectRatioBox" << int(F::AspectRatio);
        QTest::newRow("dialog bit depth") << Layout::Dialog << "bitDepthBox" << int(F::BitDepth);
    }
    void userEditSignalsOnce()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, box);
        QFETCH(int, field);
        QualityBoxes boxes(layout);
        boxes.setValues(VideoValues());
        boxes.show();
        // The widget must be shown and exposed before focus and key clicks reach the combo box.
        QVERIFY(QTest::qWaitForWindowExposed(&boxes));
        auto* combo = boxes.findChild<QComboBox*>(box);
        QVERIFY(combo);
        QSignalSpy edited(&boxes, &QualityBoxes::edited);
        const int before = combo->currentIndex();
        combo->setFocus();
        // Every box listed has at least two choices, so stepping down from index 0 or up from any
        // other index always moves; for example, volume at "150" (index 5) moves up to "180".
        QTest::keyClick(combo, before == 0 ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(combo->currentIndex() != before);
        QCOMPARE(edited.count(), 1);
        // The signal's first argument names the field whose box changed.
        QCOMPARE(edited.at(0).at(0).value<F::Field>(), F::Field(field));
        QCOMPARE(boxes.values()[F::Field(field)].text, combo->currentText());
    }

    // The panel's boxes take typed values that are not among the choices.
    void panelTakesTypedValues()
    {
        QualityBoxes boxes(Layout::Panel);
        boxes.setValues(VideoValues());
        auto* combo = boxes.findChild<QComboBox*>("audioBitRateBox");
        QVERIFY(combo->isEditable());
        QSignalSpy edited(&boxes, &QualityBoxes::edited);
        // Selecting all first makes the typed text replace "128 kbps" instead of being added to
        // it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), "160 kbps");
        QCOMPARE(boxes.values()[F::AudioBitRate].text, QString("160 kbps"));
        // Typing can report an edit for each key, so this only requires at least one, and every
        // report must name the audio bit rate.
        QVERIFY(edited.count() > 0);
        for (const QList<QVariant>& signal : edited)
            QCOMPARE(signal.at(0).value<F::Field>(), F::AudioBitRate);
    }

    void videoProblemMarksSizeAndRate()
    {
        QualityBoxes boxes(Layout::Dialog);
        boxes.setVideoProblem("frame size 100000x100000 is too large");
        for (const char* name : {"advancedFrameSizeBox", "frameRateBox"}) {
            auto* combo = boxes.findChild<QComboBox*>(name);
            // A problem is shown through the dynamic "problem" property and a tooltip carrying the
            // message, on both the frame size box and the frame rate box.
            QVERIFY(combo->property("problem").toBool());
            QCOMPARE(combo->toolTip(), QString("frame size 100000x100000 is too large"));
        }
        // Boxes that are not video fields stay unmarked.
        QVERIFY(!boxes.findChild<QComboBox*>("sampleRateBox")->property("problem").toBool());
        // An empty message clears both the mark and the tooltip.
        boxes.setVideoProblem(QString());
        for (const char* name : {"advancedFrameSizeBox", "frameRateBox"}) {
            auto* combo = boxes.findChild<QComboBox*>(name);
            QVERIFY(!combo->property("problem").toBool());
            QVERIFY(combo->toolTip().isEmpty());
        }
    }
};

QTEST_MAIN(TestQualityBoxes)
#include "test_quality_boxes.moc"
