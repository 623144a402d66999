#include "profile_settings_dialog.h"

#include "profile_controller.h"
#include "save_profile_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QComboBox* row(QWidget* group, int row, const QString& label, const QString& name,
               QLabel** labelOut = nullptr)
{
    const int y = 26 + row * 32;
    auto* l = new QLabel(label, group);
    l->setGeometry(12, y + 3, 82, 20);
    auto* box = new QComboBox(group);
    box->setObjectName(name);
    box->setGeometry(94, y, 120, 24);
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
    formCreate();
}

ProfileSettingsDialog::~ProfileSettingsDialog() = default;

void ProfileSettingsDialog::formCreate()
{
    setObjectName(QStringLiteral("Form_seting"));
    setWindowTitle(QStringLiteral("Profile settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(482, 332);

    auto* video = new QGroupBox(QStringLiteral("Video"), this);
    video->setGeometry(10, 8, 226, 270);
    Video_size1 = row(video, 0, QStringLiteral("Resolution:"), QStringLiteral("Video_size1"));
    video_quality1 = row(video, 1, QStringLiteral("Bit Rate:"), QStringLiteral("video_quality1"));
    Video_Encoder = row(video, 2, QStringLiteral("Encoder:"), QStringLiteral("Video_Encoder"));
    Video_FrameRate =
        row(video, 3, QStringLiteral("Frame Rate:"), QStringLiteral("Video_FrameRate"));
    AspectRatio = row(video, 4, QStringLiteral("Aspect Ratio:"), QStringLiteral("AspectRatio"));
    Norm = row(video, 5, QStringLiteral("Norm:"), QStringLiteral("Norm"), &Label_Norm);
    Norm->hide();
    Label_Norm->hide();

    auto* audio = new QGroupBox(QStringLiteral("Audio"), this);
    audio->setGeometry(246, 8, 226, 270);
    Channels = row(audio, 0, QStringLiteral("Channels:"), QStringLiteral("Channels"));
    audio_quality1 = row(audio, 1, QStringLiteral("Bit Rate:"), QStringLiteral("audio_quality1"));
    Audio_Encoder = row(audio, 2, QStringLiteral("Encoder:"), QStringLiteral("Audio_Encoder"));
    Audio_SampleRate =
        row(audio, 3, QStringLiteral("Sample Rate:"), QStringLiteral("Audio_SampleRate"));
    Audio_Volume = row(audio, 4, QStringLiteral("Volume:"), QStringLiteral("Audio_Volume"));

    AspectRatio->addItems({QStringLiteral("Auto"), QStringLiteral("4:3"), QStringLiteral("16:9"),
                           QStringLiteral("37:20"), QStringLiteral("47:20")});
    AspectRatio->setCurrentIndex(0);
    Audio_Volume->addItems({QStringLiteral("Keep original volume"), QStringLiteral("255"),
                            QStringLiteral("225"), QStringLiteral("200"), QStringLiteral("180"),
                            QStringLiteral("150"), QStringLiteral("100"), QStringLiteral("50"),
                            QStringLiteral("0")});
    Audio_Volume->setCurrentIndex(0);

    bsSkinButton3 = Button(this, QStringLiteral("Save as"), QStringLiteral("bsSkinButton3"), 10);
    bsSkinButton1 = Button(this, QStringLiteral("Default"), QStringLiteral("bsSkinButton1"), 100);
    Button_OK = Button(this, QStringLiteral("OK"), QStringLiteral("Button_OK"), 300);
    bsSkinButton2 = Button(this, QStringLiteral("Cancel"), QStringLiteral("bsSkinButton2"), 390);
    Button_OK->setDefault(true);
    connect(bsSkinButton3, &QPushButton::clicked, this, &ProfileSettingsDialog::bsSkinButton3Click);
    connect(bsSkinButton1, &QPushButton::clicked, this, &ProfileSettingsDialog::bsSkinButton1Click);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bsSkinButton2, &QPushButton::clicked, this, &ProfileSettingsDialog::bsSkinButton2Click);

    for (QComboBox* box : changeBoxes())
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { emit valueChanged(box); });
}

QList<QComboBox*> ProfileSettingsDialog::changeBoxes() const
{
    return {Video_Encoder,    Video_size1, video_quality1, audio_quality1, Video_FrameRate,
            Audio_SampleRate, Channels,    Audio_Encoder,  Norm,           Audio_Volume,
            AspectRatio};
}

void ProfileSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    formActivate();
}

void ProfileSettingsDialog::formActivate()
{
    const quillon::TaskRecord* task = m_controller ? m_controller->firstSelectedTask() : nullptr;
    if (!task) {
        bsSkinButton3->setEnabled(false);
        return;
    }
    m_snapshot = quillon::ProfileParams::of(*task);
    // Only a task on a catalogue profile can be saved as a new user profile.
    bsSkinButton3->setEnabled(task->ProfileIndex >= 0 &&
                              task->ProfileIndex <= m_controller->catalogueLast());
}

void ProfileSettingsDialog::bsSkinButton1Click()
{
    if (m_controller)
        m_controller->settingsDefault();
}

void ProfileSettingsDialog::bsSkinButton2Click()
{
    if (m_controller)
        m_controller->settingsCancel(m_snapshot);
    reject();
}

void ProfileSettingsDialog::bsSkinButton3Click()
{
    if (!m_controller)
        return;
    const quillon::TaskRecord* task = m_controller->firstSelectedTask();
    if (!task)
        return;
    SaveProfileDialog* save =
        m_controller->host().savePro ? m_controller->host().savePro() : nullptr;
    if (!save)
        return;
    save->Edit1->setText(task->ProfileName);
    if (save->exec() != QDialog::Accepted)
        return;
    // The name is taken as typed, even empty or already in use.
    m_controller->saveUserProfile(*task, save->Edit1->text());
}
