#pragma once
#include "core/preferences.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The preferences' "Output Files" group: the name pattern with a live example of the name it
// gives, where outputs go (the output folder or beside each source), what a run does with an
// output that exists, and cover pictures from the source's folder with their largest size. An
// editor of those preferences: every change of a control is written to the model at once, and a
// change of the model (Cancel, Default) shows in the controls. UI thread; the model must outlive
// the group.
class OutputNamingGroup : public QGroupBox {
    Q_OBJECT
public:
    // The texts of the existing-output choices, in ExistingOutput's order, in the language of
    // the moment.
    static QStringList existingItems();

    explicit OutputNamingGroup(quillon::Preferences& preferences, QWidget* parent = nullptr);

    // The example the group shows for `pattern` (empty: "<name>_(new)") and a place: a made-up
    // album track converted to MP3.
    static QString exampleText(const QString& pattern, bool besideSource);

private:
    void showValue(quillon::Preferences::Key key);
    void showExample();

    quillon::Preferences& m_preferences;
    QLineEdit* m_patternEdit = nullptr;
    QLabel* m_exampleLabel = nullptr;
    QRadioButton* m_outputFolderRadio = nullptr;
    QRadioButton* m_besideSourceRadio = nullptr;
    QComboBox* m_existingBox = nullptr;
    QCheckBox* m_folderCoversCheck = nullptr;
    QSpinBox* m_coverSizeSpin = nullptr;
};
