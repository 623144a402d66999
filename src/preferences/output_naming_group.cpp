/*
 * Builds the Output Files group of the preferences dialog: a name pattern with a live example,
 * where outputs are written, what to do when an output exists, and folder covers with a size
 * limit. Each control writes its preference as soon as the user changes it. showValue redraws the
 * control for a changed key with its signals blocked, so showing a value does not write it back.
 * The example line is recomputed after a change to the pattern or the place.
 */
#include "output_naming_group.h"

#include "core/name_pattern.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// The position of each item is the index passed to setExistingOutputIndex and read back from
// existingOutputIndex, so the order must match what Preferences means by each index.
QStringList OutputNamingGroup::existingItems()
{
    return {tr("Add a number to the new name"), tr("Skip the file"),
            tr("Skip it unless the source is newer"),
            tr("Replace it once the new one is complete")};
}

OutputNamingGroup::OutputNamingGroup(quillon::Preferences& preferences, QWidget* parent)
    : QGroupBox(tr("Output Files"), parent), m_preferences(preferences)
{
    setObjectName(QStringLiteral("outputNamingGroup"));
    auto* grid = new QGridLayout(this);
    auto* patternLabel = new QLabel(tr("Name pattern:"), this);
    grid->addWidget(patternLabel, 0, 0);
    m_patternEdit = Named(new QLineEdit(this), "namePatternEdit");
    // The placeholder is what an empty pattern produces, the same default exampleText falls back
    // to.
    m_patternEdit->setPlaceholderText(QStringLiteral("<name>_(new)"));
    m_patternEdit->setToolTip(
        tr("Placeholders: %1. \"/\" makes folders; the extension is added.")
            .arg(quillon::namePatternPlaceholders().join(QStringLiteral(", "))));
    patternLabel->setBuddy(m_patternEdit);
    grid->addWidget(m_patternEdit, 0, 1, 1, 2);
    m_exampleLabel = Named(new QLabel(this), "namePatternExample");
    m_exampleLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(m_exampleLabel, 1, 1, 1, 2);

    grid->addWidget(new QLabel(tr("Write to:"), this), 2, 0);
    auto* placeRow = new QHBoxLayout;
    m_outputFolderRadio =
        Named(new QRadioButton(tr("The output folder"), this), "outputFolderRadio");
    m_besideSourceRadio =
        Named(new QRadioButton(tr("Beside each source"), this), "besideSourceRadio");
    placeRow->addWidget(m_outputFolderRadio);
    placeRow->addWidget(m_besideSourceRadio);
    placeRow->addStretch(1);
    grid->addLayout(placeRow, 2, 1, 1, 2);

    auto* existingLabel = new QLabel(tr("When the output exists:"), this);
    grid->addWidget(existingLabel, 3, 0);
    m_existingBox = Named(new QComboBox(this), "existingOutputBox");
    m_existingBox->addItems(existingItems());
    existingLabel->setBuddy(m_existingBox);
    grid->addWidget(m_existingBox, 3, 1);
    m_folderCoversCheck =
        Named(new QCheckBox(tr("Cover picture from the source's folder, at most"), this),
              "folderCoversCheck");
    m_folderCoversCheck->setToolTip(tr("An audio file without a picture of its own gets the "
                                       "folder's cover.jpg, folder.jpg or front.jpg (or .png)."));
    grid->addWidget(m_folderCoversCheck, 4, 0, 1, 2);
    m_coverSizeSpin = Named(new QSpinBox(this), "coverSizeSpin");
    // The minimum, 0, is displayed as "any size" by the special value text below.
    m_coverSizeSpin->setRange(0, quillon::Preferences::kMaxCoverSize);
    m_coverSizeSpin->setSingleStep(100);
    m_coverSizeSpin->setSuffix(tr(" px"));
    m_coverSizeSpin->setSpecialValueText(tr("any size"));
    grid->addWidget(m_coverSizeSpin, 4, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    using Key = quillon::Preferences::Key;
    // Every control is filled before the connections below exist, and this also draws the first
    // example through the pattern and place keys.
    for (const Key key : {Key::NamePattern, Key::BesideSource, Key::ExistingOutput,
                          Key::FolderCovers, Key::CoverMaxSize})
        showValue(key);
    connect(&m_preferences, &quillon::Preferences::changed, this, &OutputNamingGroup::showValue);
    // textEdited fires only on user edits, not on setText, and the pattern is stored trimmed.
    connect(m_patternEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_preferences.setNamePattern(text.trimmed());
        showExample();
    });
    // Only the beside-source radio is connected. The two radios are auto-exclusive siblings, so
    // choosing the output folder unchecks this one and stores false.
    connect(m_besideSourceRadio, &QRadioButton::toggled, this,
            [this](bool on) { m_preferences.setBesideSource(on); });
    connect(m_existingBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_preferences.setExistingOutputIndex(index); });
    // The size spin box follows the check box and is editable only while folder covers are on.
    connect(m_folderCoversCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_preferences.setFolderCovers(on);
        m_coverSizeSpin->setEnabled(on);
    });
    connect(m_coverSizeSpin, &QSpinBox::valueChanged, this,
            [this](int pixels) { m_preferences.setCoverMaxSize(pixels); });
}

// A fixed sample track fills the fields, so the example never depends on a real file.
QString OutputNamingGroup::exampleText(const QString& pattern, bool besideSource)
{
    quillon::NameFields fields;
    fields.name = QStringLiteral("03 Rain");
    fields.folder = QStringLiteral("Ann/Songs");
    fields.profile = QStringLiteral("MP3 - MPEG Layer-3 Audio");
    fields.tags = {{QStringLiteral("artist"), QStringLiteral("Ann")},
                   {QStringLiteral("album"), QStringLiteral("Songs")},
                   {QStringLiteral("track"), QStringLiteral("3")},
                   {QStringLiteral("title"), QStringLiteral("Rain")},
                   {QStringLiteral("date"), QStringLiteral("2019")},
                   {QStringLiteral("genre"), QStringLiteral("Folk")}};
    // A blank pattern gives the name plus "_(new)", matching the edit's placeholder, for example
    // "03 Rain_(new)".
    const QString name = pattern.trimmed().isEmpty()
                             ? fields.name + QStringLiteral("_(new)")
                             : quillon::expandNamePattern(pattern.trimmed(), fields);
    const QString place = besideSource ? tr("(source folder)") : tr("(output folder)");
    // Example: a blank pattern written to the output folder gives "Example: (output folder)/03
    // Rain_(new).mp3".
    return tr("Example: %1/%2.mp3").arg(place, name);
}

void OutputNamingGroup::showExample()
{
    // Reads the edit and the radio rather than Preferences, so the example matches what is on
    // screen.
    m_exampleLabel->setText(exampleText(m_patternEdit->text(), m_besideSourceRadio->isChecked()));
}

void OutputNamingGroup::showValue(quillon::Preferences::Key key)
{
    using Key = quillon::Preferences::Key;
    const quillon::Preferences& p = m_preferences;
    if (key == Key::NamePattern) {
        // Typing is not disturbed by its own echo.
        if (m_patternEdit->text().trimmed() != p.namePattern()) {
            const QSignalBlocker block(m_patternEdit);
            m_patternEdit->setText(p.namePattern());
        }
    } else if (key == Key::BesideSource) {
        // Both radios are blocked, so setting them triggers neither toggled slot.
        const QSignalBlocker blockOutput(m_outputFolderRadio);
        const QSignalBlocker blockBeside(m_besideSourceRadio);
        m_besideSourceRadio->setChecked(p.besideSource());
        m_outputFolderRadio->setChecked(!p.besideSource());
    } else if (key == Key::ExistingOutput) {
        const QSignalBlocker block(m_existingBox);
        m_existingBox->setCurrentIndex(p.existingOutputIndex());
        // Keys that do not affect the example return early; only the pattern and the place fall
        // through to showExample.
        return;
    } else if (key == Key::FolderCovers) {
        const QSignalBlocker block(m_folderCoversCheck);
        m_folderCoversCheck->setChecked(p.folderCovers());
        m_coverSizeSpin->setEnabled(p.folderCovers());
        return;
    } else if (key == Key::CoverMaxSize) {
        const QSignalBlocker block(m_coverSizeSpin);
        m_coverSizeSpin->setValue(p.coverMaxSize());
        return;
    } else {
        // Keys handled by other groups are ignored here.
        return;
    }
    showExample();
}
