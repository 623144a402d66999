/*
 * Lays out the profile settings dialog with fixed geometry. The quality boxes set its width, and
 * four buttons share one row at y 290. The buttons and boxes only emit signals or close the
 * dialog. Showing it disables "Save as" and then emits shown, and every reject path emits
 * cancelled first.
 */
#include "profile_settings_dialog.h"

#include <QPushButton>

namespace {

QPushButton* Button(QWidget* parent, const QString& text, const QString& name, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Each button is 82x28.
    b->setGeometry(x, 290, 82, 28);
    return b;
}

} // namespace

ProfileSettingsDialog::ProfileSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("profileSettingsDialog"));
    setWindowTitle(tr("Profile settings"));
    // The window hints are cut down to a title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_boxes = new quillon::QualityBoxes(quillon::QualityBoxes::Layout::Dialog, this);
    const int width = m_boxes->width();
    // The width comes from the boxes' own width, and the height is fixed at 332.
    setFixedSize(width, 332);

    // Buttons, left to right.
    m_saveAsButton = Button(this, tr("Save as"), QStringLiteral("saveAsButton"), 10);
    QPushButton* defaultButton = Button(this, tr("Default"), QStringLiteral("defaultButton"), 100);
    // Example: width 400 puts OK at 218 and Cancel at 308, ending at 390. That leaves a 10-pixel
    // right margin to match "Save as" at x 10.
    QPushButton* okButton = Button(this, tr("OK"), QStringLiteral("okButton"), width - 182);
    QPushButton* cancelButton =
        Button(this, tr("Cancel"), QStringLiteral("cancelButton"), width - 92);
    // Enter in the dialog triggers OK.
    okButton->setDefault(true);
    connect(m_saveAsButton, &QPushButton::clicked, this, &ProfileSettingsDialog::saveAsRequested);
    connect(defaultButton, &QPushButton::clicked, this, &ProfileSettingsDialog::defaultRequested);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Cancel goes through the overridden reject, so it also emits cancelled.
    connect(cancelButton, &QPushButton::clicked, this, &ProfileSettingsDialog::reject);
    connect(m_boxes, &quillon::QualityBoxes::edited, this, &ProfileSettingsDialog::valuesEdited);
}

ProfileSettingsDialog::~ProfileSettingsDialog() = default;

quillon::QualityValues ProfileSettingsDialog::values() const
{
    return m_boxes->values();
}

void ProfileSettingsDialog::setValues(const quillon::QualityValues& values)
{
    m_boxes->setValues(values);
}

void ProfileSettingsDialog::setVideoProblem(const QString& problem)
{
    m_boxes->setVideoProblem(problem);
}

void ProfileSettingsDialog::setSaveAsEnabled(bool enabled)
{
    m_saveAsButton->setEnabled(enabled);
}

void ProfileSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Disabled after the base showEvent and before shown(), so a handler of shown() can enable it
    // again.
    m_saveAsButton->setEnabled(false);
    emit shown();
}

void ProfileSettingsDialog::reject()
{
    // Emitted before the dialog hides, while it is still open.
    emit cancelled();
    QDialog::reject();
}
