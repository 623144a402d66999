/*
 * Keeps three check boxes and their preferences in step in both directions. A toggle writes its
 * preference at once, and any change to one of the three keys redraws all three boxes from the
 * preferences.
 */
#include "library_care_group.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillon {

LibraryCareGroup::LibraryCareGroup(Preferences& preferences, QWidget* parent)
    : QGroupBox(tr("Music library"), parent), m_preferences(preferences)
{
    setObjectName(QStringLiteral("libraryGroup"));
    auto* column = new QVBoxLayout(this);
    m_replayGainCheck =
        new QCheckBox(tr("Tag ReplayGain (track and album) instead of changing loudness"));
    m_replayGainCheck->setObjectName(QStringLiteral("replayGainCheck"));
    m_verifyCheck =
        new QCheckBox(tr("Verify each output after writing (lossless: sample by sample)"));
    m_verifyCheck->setObjectName(QStringLiteral("verifyCheck"));
    m_trashCheck = new QCheckBox(tr("Move each source to the trash once its output is verified"));
    m_trashCheck->setObjectName(QStringLiteral("trashSourcesCheck"));
    for (QCheckBox* box : {m_replayGainCheck, m_verifyCheck, m_trashCheck})
        column->addWidget(box);

    // Each toggle writes straight into Preferences; the changed signal then comes back through
    // showValues.
    connect(m_replayGainCheck, &QCheckBox::toggled, &m_preferences, &Preferences::setReplayGain);
    connect(m_verifyCheck, &QCheckBox::toggled, &m_preferences, &Preferences::setVerifyOutputs);
    connect(m_trashCheck, &QCheckBox::toggled, &m_preferences, &Preferences::setTrashSources);
    // Other keys are ignored. Any of these three redraws every box, because the verify box also
    // depends on the trash preference.
    connect(&m_preferences, &Preferences::changed, this, [this](Preferences::Key key) {
        if (key == Preferences::Key::ReplayGain || key == Preferences::Key::VerifyOutputs ||
            key == Preferences::Key::TrashSources)
            showValues();
    });
    showValues();
}

void LibraryCareGroup::showValues()
{
    // Signals stay blocked while the boxes are set, so showing a value never writes it back into
    // Preferences.
    const QSignalBlocker blockGain(m_replayGainCheck);
    const QSignalBlocker blockVerify(m_verifyCheck);
    const QSignalBlocker blockTrash(m_trashCheck);
    m_replayGainCheck->setChecked(m_preferences.replayGain());
    // The trash waits for the verify step: with the trash on, every output is verified.
    m_verifyCheck->setChecked(m_preferences.verifyOutputs() || m_preferences.trashSources());
    // Example: with trash on and verify off, verify shows checked and greyed out while its stored
    // preference stays off.
    m_verifyCheck->setEnabled(!m_preferences.trashSources());
    m_trashCheck->setChecked(m_preferences.trashSources());
}

} // namespace quillon
