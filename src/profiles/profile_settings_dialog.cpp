#include "profile_settings_dialog.h"

#include "profile_controller.h"
#include "save_profile_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Wide enough for the longest choices ("Keep original volume", encoder names such as
// "libmp3lame") in the skin's font.
constexpr int kBoxWidth = 190;
constexpr int kGroupWidth = 94 + kBoxWidth + 12;
constexpr int kWidth = 10 + kGroupWidth + 10 + kGroupWidth + 10;

QComboBox* row(QWidget* group, int row, const QString& label, const QString& name,
               QLabel** labelOut = nullptr)
{
    const int y = 26 + row * 32;
    auto* l = new QLabel(label, group);
    l->setGeometry(12, y + 3, 82, 20);
    auto* box = new QComboBox(group);
    box->setObjectName(name);
    box->setGeometry(94, y, kBoxWidth, 24);
    if (labelOut)
        *labelOut = l;
    return box;
}

QPushButton* Button(QWidget* parent, const QString& text, const QString& name, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, 290, 82, 28);
    return b;
}

} // namespace

ProfileSettingsDialog::ProfileSettingsDialog(QWidget* parent) : QDialog(parent)
{
    createControls();
}

ProfileSettingsDialog::~ProfileSettingsDialog() = default;

void ProfileSettingsDialog::createControls()
{
    setObjectName(QStringLiteral("profileSettingsDialog"));
    setWindowTitle(tr("Profile settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, 332);

    auto* video = new QGroupBox(tr("Video"), this);
    video->setGeometry(10, 8, kGroupWidth, 270);
    frameSizeBox = row(video, 0, tr("Resolution:"), QStringLiteral("advancedFrameSizeBox"));
    videoBitRateBox = row(video, 1, tr("Bit Rate:"), QStringLiteral("advancedVideoBitRateBox"));
    videoEncoderBox = row(video, 2, tr("Encoder:"), QStringLiteral("videoEncoderBox"));
    frameRateBox = row(video, 3, tr("Frame Rate:"), QStringLiteral("frameRateBox"));
    aspectRatioBox = row(video, 4, tr("Aspect Ratio:"), QStringLiteral("aspectRatioBox"));
    normBox = row(video, 5, tr("Norm:"), QStringLiteral("normBox"), &normCaption);
    normBox->hide();
    normCaption->hide();

    auto* audio = new QGroupBox(tr("Audio"), this);
    audio->setGeometry(20 + kGroupWidth, 8, kGroupWidth, 270);
    channelsBox = row(audio, 0, tr("Channels:"), QStringLiteral("channelsBox"));
    audioBitRateBox = row(audio, 1, tr("Bit Rate:"), QStringLiteral("advancedAudioBitRateBox"));
    audioEncoderBox = row(audio, 2, tr("Encoder:"), QStringLiteral("audioEncoderBox"));
    sampleRateBox = row(audio, 3, tr("Sample Rate:"), QStringLiteral("sampleRateBox"));
    volumeBox = row(audio, 4, tr("Volume:"), QStringLiteral("volumeBox"));

    aspectRatioBox->addItems({QStringLiteral("Auto"), QStringLiteral("4:3"), QStringLiteral("16:9"),
                              QStringLiteral("37:20"), QStringLiteral("47:20")});
    aspectRatioBox->setCurrentIndex(0);
    volumeBox->addItems({QStringLiteral("Keep original volume"), QStringLiteral("255"),
                         QStringLiteral("225"), QStringLiteral("200"), QStringLiteral("180"),
                         QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("50"),
                         QStringLiteral("0")});
    volumeBox->setCurrentIndex(0);

    saveAsButton = Button(this, tr("Save as"), QStringLiteral("saveAsButton"), 10);
    defaultButton = Button(this, tr("Default"), QStringLiteral("defaultButton"), 100);
    okButton = Button(this, tr("OK"), QStringLiteral("okButton"), kWidth - 182);
    cancelButton = Button(this, tr("Cancel"), QStringLiteral("cancelButton"), kWidth - 92);
    okButton->setDefault(true);
    connect(saveAsButton, &QPushButton::clicked, this, &ProfileSettingsDialog::onSaveAsClicked);
    connect(defaultButton, &QPushButton::clicked, this, &ProfileSettingsDialog::onDefaultClicked);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &ProfileSettingsDialog::onCancelClicked);

    for (QComboBox* box : changeBoxes())
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { emit valueChanged(box); });
}

QList<QComboBox*> ProfileSettingsDialog::changeBoxes() const
{
    return {videoEncoderBox, frameSizeBox,  videoBitRateBox, audioBitRateBox,
            frameRateBox,    sampleRateBox, channelsBox,     audioEncoderBox,
            normBox,         volumeBox,     aspectRatioBox};
}

void ProfileSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    onActivate();
}

void ProfileSettingsDialog::onActivate()
{
    const quillon::TaskRecord* task = m_controller ? m_controller->firstSelectedTask() : nullptr;
    if (!task) {
        saveAsButton->setEnabled(false);
        return;
    }
    m_snapshot = static_cast<const quillon::OutputParams&>(*task);
    // Only a task on a catalogue profile can be saved as a new user profile.
    saveAsButton->setEnabled(task->ProfileIndex >= 0 &&
                             task->ProfileIndex <= m_controller->catalogueLast());
}

void ProfileSettingsDialog::onDefaultClicked()
{
    if (m_controller)
        m_controller->settingsDefault();
}

void ProfileSettingsDialog::onCancelClicked()
{
    reject();
}

// Cancel, Escape and closing from the title bar all end here: the task gets its values back.
void ProfileSettingsDialog::reject()
{
    if (m_controller)
        m_controller->settingsCancel(m_snapshot);
    QDialog::reject();
}

void ProfileSettingsDialog::onSaveAsClicked()
{
    if (!m_controller)
        return;
    const quillon::TaskRecord* task = m_controller->firstSelectedTask();
    if (!task)
        return;
    SaveProfileDialog* save =
        m_controller->host().saveProfileDialog ? m_controller->host().saveProfileDialog() : nullptr;
    if (!save)
        return;
    save->nameEdit->setText(task->ProfileName);
    if (save->exec() != QDialog::Accepted)
        return;
    // The name is taken as typed, even empty or already in use.
    m_controller->saveUserProfile(*task, save->nameEdit->text());
}
