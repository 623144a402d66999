/*
 * Builds a group of captioned combo boxes for a task's quality values, in one of two
 * fixed-geometry layouts, and moves QualityValues into and out of them. The constructor creates
 * each box through addBox, which records it in m_boxes by field and forwards its text changes as
 * edited(field). Fields that the chosen layout does not place stay null in m_boxes, and every
 * other method skips them. values() copies each box's items and current text, and setValues()
 * refills the boxes with their signals blocked. setVideoProblem() toggles a dynamic property that
 * the style reads to mark two boxes.
 */
#include "quality_boxes.h"

#include "widgets/accessible_caption.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>

namespace quillon {

namespace {

// Panel layout: rows 28 apart, captions at the left, boxes 177 wide from x 103.
constexpr int kPanelRowStep = 28;
constexpr int kPanelBoxX = 103;
constexpr int kPanelBoxWidth = 177;

// Dialog layout: wide enough for the longest choices ("Keep original volume", encoder names
// such as "libmp3lame") in the skin's font.
constexpr int kDialogBoxWidth = 190;
// The caption column, the box and a margin: 94 + 190 + 12 = 296.
constexpr int kDialogGroupWidth = 94 + kDialogBoxWidth + 12;

// The captions keep the translation contexts of the panel and the dialog that show them.
QString PanelText(const char* text)
{
    // The texts are marked with QT_TRANSLATE_NOOP in the same contexts, so the extracted strings
    // and this lookup agree.
    return QCoreApplication::translate("ProfilePanel", text);
}
QString DialogText(const char* text)
{
    return QCoreApplication::translate("ProfileSettingsDialog", text);
}

bool FixedChoices(QualityValues::Field field)
{
    // These two boxes get their items once, in the Dialog constructor. setValues replaces the
    // items of every other box.
    return field == QualityValues::AspectRatio || field == QualityValues::Volume;
}

} // namespace

QualityBoxes::QualityBoxes(Layout layout, QWidget* parent) : QWidget(parent)
{
    using F = QualityValues;
    if (layout == Layout::Panel) {
        setObjectName(QStringLiteral("qualityBoxes"));
        // Three 22-high rows at y 3, 31 and 59 end at 81, inside the 84-pixel height.
        resize(280, 84);
        struct Row {
            F::Field field;
            const char* caption;
            const char* captionName;
            const char* boxName;
        };
        const Row rows[] = {
            {F::FrameSize, QT_TRANSLATE_NOOP("ProfilePanel", "Resolution:"), "frameSizeCaption",
             "frameSizeBox"},
            {F::VideoBitRate, QT_TRANSLATE_NOOP("ProfilePanel", "Video Bit Rate:"),
             "videoBitRateCaption", "videoBitRateBox"},
            {F::AudioBitRate, QT_TRANSLATE_NOOP("ProfilePanel", "Audio Bit Rate:"),
             "audioBitRateCaption", "audioBitRateBox"},
        };
        // Each caption sits 3 below its box's top so that it lines up with the box text.
        int y = 3;
        for (const Row& row : rows) {
            auto* caption = new QLabel(PanelText(row.caption), this);
            caption->setObjectName(QString::fromLatin1(row.captionName));
            caption->setGeometry(2, y + 3, caption->sizeHint().width(), 16);
            QComboBox* box = addBox(row.field, QString::fromLatin1(row.boxName), this);
            box->setGeometry(kPanelBoxX, y, kPanelBoxWidth, 22);
            // The user may type a value that is not among the choices ("160 kbps").
            box->setEditable(true);
            // NoInsert keeps a typed text out of the item list. values() then still reports only
            // the profile's choices, while the text carries the typed value.
            box->setInsertPolicy(QComboBox::NoInsert);
            quillon::nameByCaption(caption, box);
            y += kPanelRowStep;
        }
        // The Panel layout ends here, so the Dialog-only fields stay null in m_boxes.
        return;
    }

    setObjectName(QStringLiteral("settingsBoxes"));
    // Two groups with 10-pixel margins: 10 + 296 + 10 + 296 + 10 = 622 wide.
    resize(10 + kDialogGroupWidth + 10 + kDialogGroupWidth + 10, 278);
    auto row = [this](QWidget* group, int position, const QString& caption, F::Field field,
                      const QString& name) {
        // Rows are 32 apart starting at 26, which leaves room for the group title; position 5 sits
        // at y 186.
        const int y = 26 + position * 32;
        auto* label = new QLabel(caption, group);
        label->setGeometry(12, y + 3, 82, 20);
        QComboBox* box = addBox(field, name, group);
        box->setGeometry(94, y, kDialogBoxWidth, 24);
        quillon::nameByCaption(label, box);
        // The caption is returned so that a caller can hide it, as the Norm row does.
        return label;
    };
    auto* video =
        new QGroupBox(DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Video")), this);
    video->setGeometry(10, 8, kDialogGroupWidth, 270);
    row(video, 0, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Resolution:")),
        F::FrameSize, QStringLiteral("advancedFrameSizeBox"));
    row(video, 1, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Bit Rate:")),
        F::VideoBitRate, QStringLiteral("advancedVideoBitRateBox"));
    row(video, 2, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Encoder:")),
        F::VideoEncoder, QStringLiteral("videoEncoderBox"));
    row(video, 3, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Frame Rate:")),
        F::FrameRate, QStringLiteral("frameRateBox"));
    row(video, 4, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Aspect Ratio:")),
        F::AspectRatio, QStringLiteral("aspectRatioBox"));
    // The norm is kept with the task but not offered: box and caption stay hidden.
    row(video, 5, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Norm:")), F::Norm,
        QStringLiteral("normBox"))
        ->hide();
    // The box is hidden apart from its caption. It keeps its m_boxes entry, so values() and
    // setValues() still carry the norm.
    m_boxes[F::Norm]->hide();

    auto* audio =
        new QGroupBox(DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Audio")), this);
    // The video group ends at 10 + 296, so the audio group starts 10 to its right.
    audio->setGeometry(20 + kDialogGroupWidth, 8, kDialogGroupWidth, 270);
    row(audio, 0, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Channels:")), F::Channels,
        QStringLiteral("channelsBox"));
    row(audio, 1, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Bit Rate:")),
        F::AudioBitRate, QStringLiteral("advancedAudioBitRateBox"));
    row(audio, 2, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Encoder:")),
        F::AudioEncoder, QStringLiteral("audioEncoderBox"));
    row(audio, 3, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Sample Rate:")),
        F::SampleRate, QStringLiteral("sampleRateBox"));
    row(audio, 4, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Volume:")), F::Volume,
        QStringLiteral("volumeBox"));
    row(audio, 5, DialogText(QT_TRANSLATE_NOOP("ProfileSettingsDialog", "Bit Depth:")), F::BitDepth,
        QStringLiteral("bitDepthBox"));

    // Adding the first item to an empty box changes its current text. The blocker, which lasts to
    // the end of the constructor, keeps that from emitting edited().
    const QSignalBlocker aspectBlocker(m_boxes[F::AspectRatio]);
    m_boxes[F::AspectRatio]->addItems({QStringLiteral("Auto"), QStringLiteral("4:3"),
                                       QStringLiteral("16:9"), QStringLiteral("37:20"),
                                       QStringLiteral("47:20")});
    // "Auto" starts selected. setValues later only selects among these five items.
    m_boxes[F::AspectRatio]->setCurrentIndex(0);
    const QSignalBlocker volumeBlocker(m_boxes[F::Volume]);
    m_boxes[F::Volume]->addItems(
        {QStringLiteral("Keep original volume"), QStringLiteral("255"), QStringLiteral("225"),
         QStringLiteral("200"), QStringLiteral("180"), QStringLiteral("150"), QStringLiteral("100"),
         QStringLiteral("50"), QStringLiteral("0")});
    m_boxes[F::Volume]->setCurrentIndex(0);
}

QComboBox* QualityBoxes::addBox(QualityValues::Field field, const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    m_boxes[field] = box;
    // field is captured by value, so each box reports its own field. An editable box fires for
    // typing as well as for picks.
    connect(box, &QComboBox::currentTextChanged, this, [this, field] { emit edited(field); });
    return box;
}

bool QualityBoxes::hasField(QualityValues::Field field) const
{
    // m_boxes starts out all null, so a field the layout never placed reads as absent.
    return m_boxes[field] != nullptr;
}

QualityValues QualityBoxes::values() const
{
    QualityValues values;
    for (int f = 0; f < QualityValues::kFieldCount; ++f) {
        const QComboBox* box = m_boxes[f];
        if (!box)
            continue;
        // Fields without a box keep empty choices and an empty text.
        QualityChoice& choice = values.fields[f];
        for (int i = 0; i < box->count(); ++i)
            choice.choices << box->itemText(i);
        // For an editable box currentText() is the edit line, so a typed value that is not an item
        // comes back as typed.
        choice.text = box->currentText();
    }
    return values;
}

void QualityBoxes::setValues(const QualityValues& values)
{
    for (int f = 0; f < QualityValues::kFieldCount; ++f) {
        QComboBox* box = m_boxes[f];
        if (!box)
            continue;
        // Keeps clear(), addItems() and the index changes below from emitting edited().
        const QSignalBlocker blocker(box);
        const QualityChoice& choice = values.fields[f];
        // The aspect ratio and volume boxes keep their constructor items, and choice.choices is
        // ignored for them.
        if (!FixedChoices(QualityValues::Field(f))) {
            box->clear();
            box->addItems(choice.choices);
        }
        box->setCurrentIndex(-1);
        // Exact, case-sensitive match. A text missing from the items gives index -1, which is an
        // empty selection.
        box->setCurrentIndex(box->findText(choice.text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Makes an editable box show an empty line when the text is not among the items.
        if (box->currentIndex() < 0 && box->isEditable())
            box->setEditText(QString());
    }
}

void QualityBoxes::setVideoProblem(const QString& problem)
{
    for (QComboBox* box : {m_boxes[QualityValues::FrameSize], m_boxes[QualityValues::FrameRate]}) {
        // Skips a box whose marking already matches, so the re-polish runs only on a change. A
        // Panel widget has no frame rate box and skips it.
        if (!box || box->property("problem").toBool() == !problem.isEmpty())
            continue;
        // Must be set before the re-polish, which makes the style read the property again. An
        // empty problem clears both the marking and the tooltip.
        box->setProperty("problem", !problem.isEmpty());
        box->setToolTip(problem);
        box->style()->unpolish(box); // the skin draws the frame from the property
        box->style()->polish(box);
    }
}

} // namespace quillon
