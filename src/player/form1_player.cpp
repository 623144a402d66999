// TForm1's preview area: the player's drawing panel, Play/Pause/Stop, the position slider with
// seeking, volume and mute, and snapshots. The player delivers its events on the UI thread.
#include "app/app_windows.h"
#include "app/korvel_button.h"
#include "app/korvel_image.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/window_util.h"
#include "platform/shell.h"
#include "player/preview_logic.h"
#include "player/preview_panel.h"
#include "preferences/preferences_dialog.h"
#include "tools/form_clip.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QThread>

using quillon::media::TPlayState;

namespace {

const char* const kSnapshotFailed = "Can not found specified folder, picture has not been saved.";
const char* const kZeroTime = "00:00:00.000";
constexpr int kSeekWaitPasses = 100;
constexpr int kSeekWaitStepMs = 10;

// A press on the position slider's track moves the handle right there, as on a seek bar.
class SeekBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool ClipDialogShowing()
{
    return Windows().Form_clip && Windows().Form_clip->isVisible();
}

} // namespace

void TForm1::SetupPlayer()
{
    PreviewDisplay = new PreviewPanel(Panel1);
    PreviewDisplay->setGeometry(Panel1->rect());
    PreviewDisplay->show();

    PLAY_BAR->setAutoFillBackground(true);
    QPalette bar = PLAY_BAR->palette();
    bar.setColor(QPalette::Window, QColor(52, 120, 198));
    PLAY_BAR->setPalette(bar);

    auto* style = new SeekBarStyle(bsSkinSlider2->style()->name());
    style->setParent(bsSkinSlider2);
    bsSkinSlider2->setStyle(style);
    bsSkinSlider2->setTracking(true);

    connect(KorvelButton_play, &TKorvelButton::clicked, this, &TForm1::KorvelButton_playClick);
    connect(KorvelButton_pause, &TKorvelButton::clicked, this, &TForm1::KorvelButton_pauseClick);
    connect(KorvelButton_stop, &TKorvelButton::clicked, this, &TForm1::KorvelButton_stopClick);
    connect(KorvelButton_shot, &TKorvelButton::clicked, this, &TForm1::KorvelButton_shotClick);
    connect(KorvelButton_open, &TKorvelButton::clicked, this, &TForm1::KorvelButton_openClick);
    connect(SOUND_VOL, &QSlider::valueChanged, this, &TForm1::SOUND_VOLChange);
    connect(SOUND_ON, &TKorvelImage::clicked, this, &TForm1::SOUND_ONClick);
    connect(SOUND_OFF, &TKorvelImage::clicked, this, &TForm1::SOUND_OFFClick);
    connect(bsSkinSlider2, &QSlider::valueChanged, this, &TForm1::bsSkinSlider2Change);
    // The press is seen before the slider moves its handle; the release after it has.
    new quillon::EventHook(bsSkinSlider2, [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            bsSkinSlider2->isEnabled())
            SliderMouseDown = true;
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && SliderMouseDown) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    SliderMouseDown = false;
                    bsSkinSlider2MouseUp();
                },
                Qt::QueuedConnection);
        }
    });

    if (quillon::media::TFFPlayer* player = Player()) {
        player->OnFileOpen = [this](int64_t d, int fw, int fh, int sw, int sh) {
            FFPlayerFileOpen(d, fw, fh, sw, sh);
        };
        player->OnPosition = [this](int64_t pts) { FFPlayerPosition(pts); };
        player->OnState = [this](TPlayState state) { FFPlayerState(state); };
    }
}

void TForm1::SetPlayBar(int width)
{
    PLAY_BAR->resize(width, PLAY_BAR->height());
}

// ---- buttons

void TForm1::KorvelButton_playClick()
{
    quillon::media::TFFPlayer* player = Player();
    if (CurrentFile.isEmpty() || !player)
        return;
    if (player->OpenedFileName() != CurrentFile ||
        (player->VideoStreamIndex() == -1 && player->AudioStreamIndex() == -1)) {
        try {
            player->Stop(true);
            player->SetScreenWidth(0);
            player->SetScreenHeight(0);
            player->SetVideoFilter(QString());
            (void)player->Open(CurrentFile, PreviewDisplay, false);
        } catch (...) {
            QApplication::beep();
        }
    } else {
        player->Resume();
    }
    bsSkinSlider2->setEnabled(true);
    Panel1->show();
    KorvelButton_play->setEnabled(false);
    KorvelButton_pause->setEnabled(true);
    KorvelButton_stop->setEnabled(true);
    KorvelButton_shot->setEnabled(true);
}

void TForm1::KorvelButton_pauseClick()
{
    if (Player())
        Player()->Pause();
}

void TForm1::KorvelButton_stopClick()
{
    if (Player())
        Player()->Stop(true);
}

void TForm1::KorvelButton_shotClick()
{
    quillon::media::TFFPlayer* player = Player();
    if (!player)
        return;
    const QImage frame = player->GrabFrame();
    if (frame.isNull() || frame.width() == 0)
        return;

    TForm_Preferences* prefs = Windows().Form_Preferences;
    const QString extension = quillon::SnapshotExtension(prefs ? prefs->SnapshotFormatIndex() : -1);
    const int count = prefs ? prefs->SnapshotCount() : 0;
    const QString folder = prefs ? prefs->SnapshotFolder() : QString();
    const QString file =
        quillon::SnapshotFileName(folder, player->OpenedFileName(), count + 1, extension);

    // The folder is never created here: a missing one is the user's to fix.
    quillon::media::TSnapshotWriter* writer = SnapshotWriter();
    const bool saved =
        !folder.isEmpty() && !extension.isEmpty() && writer && writer->Save(frame, file);
    if (saved) {
        prefs->SetSnapshotCount(count + 1);
    } else {
        quillon::ShowMessage(this, quillon::MessageKind::Warning,
                             QString::fromLatin1(kSnapshotFailed));
    }
}

void TForm1::KorvelButton_openClick()
{
    if (TForm_Preferences* prefs = Windows().Form_Preferences)
        quillon::platform::ShellOpen(prefs->SnapshotFolder());
}

void TForm1::SOUND_VOLChange()
{
    if (Player())
        Player()->SetAudioVolume(SOUND_VOL->value());
}

void TForm1::SOUND_ONClick()
{
    SOUND_OFF->show();
    SOUND_OFF->raise();
    if (Player())
        Player()->SetMute(true);
}

void TForm1::SOUND_OFFClick()
{
    SOUND_OFF->hide();
    if (Player())
        Player()->SetMute(false);
}

// ---- player events

void TForm1::FFPlayerFileOpen(int64_t durationUs, int frameWidth, int frameHeight, int screenWidth,
                              int screenHeight)
{
    if (ClipDialogShowing()) {
        if (ClipFileOpen)
            ClipFileOpen(durationUs, frameWidth, frameHeight, screenWidth, screenHeight);
        return;
    }
    setEnabled(false);
    Label7->setText(quillon::FormatPlayTime(durationUs));
    PreviewDuration = durationUs;
    if (Player())
        SOUND_VOL->setValue(Player()->AudioVolume());
    SOUND_VOL->setEnabled(true);
    bsSkinSlider2->setValue(0);
    SetPlayBar(0);
    bsSkinSlider2->setEnabled(true);
    KorvelButton_play->setEnabled(true);
    KorvelButton_pause->setEnabled(false);
    KorvelButton_stop->setEnabled(false);
    KorvelButton_shot->setEnabled(false);
    setEnabled(true);
}

void TForm1::FFPlayerPosition(int64_t ptsUs)
{
    if (ClipDialogShowing()) {
        if (ClipPosition)
            ClipPosition(ptsUs);
        return;
    }
    if (PreviewDuration <= 0)
        return;
    if (!SliderMouseDown && !SeekDragging)
        bsSkinSlider2->setValue(
            quillon::SliderValueFor(ptsUs, PreviewDuration, bsSkinSlider2->maximum()));
    Label8->setText(quillon::FormatPlayTime(ptsUs));
}

void TForm1::FFPlayerState(TPlayState state)
{
    if (ClipDialogShowing()) {
        if (ClipState)
            ClipState(state);
        return;
    }
    quillon::media::TFFPlayer* player = Player();
    switch (state) {
    case TPlayState::psPause:
    case TPlayState::psStep:
        KorvelButton_play->setEnabled(true);
        KorvelButton_pause->setEnabled(false);
        KorvelButton_stop->setEnabled(true);
        KorvelButton_shot->setEnabled(true);
        break;
    case TPlayState::psStop:
        // A stop reported while a file is open belongs to a file closed before it: the stop
        // event arrives queued, after the next Open may already have run.
        if (player && (player->VideoStreamIndex() != -1 || player->AudioStreamIndex() != -1))
            break;
        KorvelButton_play->setEnabled(!CurrentFile.isEmpty());
        KorvelButton_pause->setEnabled(false);
        KorvelButton_stop->setEnabled(false);
        KorvelButton_shot->setEnabled(false);
        Label8->setText(QString::fromLatin1(kZeroTime));
        bsSkinSlider2->setEnabled(false);
        bsSkinSlider2->setValue(0);
        SetPlayBar(1);
        PreviewDisplay->ClearNow();
        break;
    case TPlayState::psEnd:
        if (player) {
            player->Seek(0, 0);
            player->Pause();
        }
        break;
    case TPlayState::psPlay:
    case TPlayState::psResume:
        break;
    }
}

// ---- seeking

void TForm1::bsSkinSlider2Change(int value)
{
    SetPlayBar(quillon::PlayBarWidth(value));
    if (!SliderMouseDown)
        return;
    quillon::media::TFFPlayer* player = Player();
    if (!player)
        return;
    if (!player->IsPaused()) {
        player->Pause();
        ResumeAfterSeek = true;
    }
    SeekDragging = true;
    player->Seek(0, quillon::SeekPositionFor(PreviewDuration, value, bsSkinSlider2->maximum()));
    bsSkinSlider2->update();
}

void TForm1::bsSkinSlider2MouseUp()
{
    if (!SeekDragging)
        return;
    quillon::media::TFFPlayer* player = Player();
    const QString before = Label8->text();
    if (player)
        player->Seek(0, quillon::SeekPositionFor(PreviewDuration, bsSkinSlider2->value(),
                                                 bsSkinSlider2->maximum()));
    // Wait for the new position to show, at most about one second; events keep flowing.
    for (int pass = 0; pass < kSeekWaitPasses && Label8->text() == before; ++pass) {
        QCoreApplication::processEvents();
        QThread::msleep(kSeekWaitStepMs);
    }
    if (ResumeAfterSeek) {
        if (player)
            player->Resume();
        KorvelButton_play->setEnabled(false);
        KorvelButton_pause->setEnabled(true);
        KorvelButton_stop->setEnabled(true);
        KorvelButton_shot->setEnabled(true);
        ResumeAfterSeek = false;
    }
    SeekDragging = false;
}
