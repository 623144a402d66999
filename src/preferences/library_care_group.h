#pragma once
#include "core/preferences.h"

#include <QGroupBox>

class QCheckBox;

namespace quillon {

// The preferences dialog's "Music library" group: ReplayGain tags, the verify step and the
// trash for converted sources, each a check box over its preference. It edits the Preferences
// at once and follows their changes (from "Default", "Cancel" or elsewhere). UI thread only.
class LibraryCareGroup : public QGroupBox {
    Q_OBJECT
public:
    // `preferences` outlives the group.
    explicit LibraryCareGroup(Preferences& preferences, QWidget* parent = nullptr);

private:
    void showValues();

    Preferences& m_preferences;
    QCheckBox* m_replayGainCheck = nullptr;
    QCheckBox* m_verifyCheck = nullptr;
    QCheckBox* m_trashCheck = nullptr;
};

} // namespace quillon
