// MainWindow's preview area: the player's drawing panel, Play/Pause/Stop, the position slider with
// seeking, volume and mute, and snapshots. The player delivers its events on the UI thread.
#include "app/app_windows.h"
#include "app/fading_image_button.h"
#include "app/hover_image.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/window_util.h"
#include "platform/shell.h"
#include "player/preview_logic.h"
#include "player/preview_panel.h"
#include "preferences/preferences_dialog.h"
#include "tools/clip_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QThread>

using quillon::media::PlayState;

namespace {

// Shown for every failed snapshot, whatever the cause: no folder or format, no writer, or the
// writer's save failing.
const char* const kSnapshotFailed = "Can not found specified folder, picture has not been saved.";
// Position label text put back when a real stop is reported.
const char* const kZeroTime = "00:00:00.000";
// Pass count and sleep per pass of the release wait in bsSkinSlider2MouseUp; their product bounds
// that wait.
constexpr int kSeekWaitPasses = 100;
constexpr int kSeekWaitStepMs = 10;

// A press on the position slider's track moves the handle right there, as on a seek bar.
class SeekBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // SH_Slider_AbsoluteSetButtons names the mouse buttons that set the slider to the clicked
    // point. Answering LeftButton makes a left press jump the handle instead of paging by steps.
    // Every other hint goes to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// While this holds, the three ffPlayer... handlers forward to the Clip... callbacks and leave the
// preview alone, so the clip dialog and the preview share one player's events.
bool ClipDialogShowing()
{
    return windows().Form_clip && windows().Form_clip->isVisible();
}

} // namespace

void MainWindow::setupPlayer()
{
    // The panel gets Panel1's size once, here at setup.
    PreviewDisplay = new PreviewPanel(Panel1);
    PreviewDisplay->setGeometry(Panel1->rect());
    PreviewDisplay->show();

    PLAY_BAR->setAutoFillBackground(true);
    QPalette bar = PLAY_BAR->palette();
    bar.setColor(QPalette::Window, QColor(52, 120, 198));
    PLAY_BAR->setPalette(bar);

    // The proxy is built on the slider's current style name so its look stays the same. It is
    // parented to the slider so it is deleted with it, because setStyle does not take ownership.
    auto* style = new SeekBarStyle(bsSkinSlider2->style()->name());
    style->setParent(bsSkinSlider2);
    bsSkinSlider2->setStyle(style);
    // With tracking on, valueChanged fires at each step of a drag, and bsSkinSlider2Change seeks
    // on each one.
    bsSkinSlider2->setTracking(true);

    connect(KorvelButton_play, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_playClick);
    connect(KorvelButton_pause, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_pauseClick);
    connect(KorvelButton_stop, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_stopClick);
    connect(KorvelButton_shot, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_shotClick);
    connect(KorvelButton_open, &FadingImageButton::clicked, this,
            &MainWindow::korvelButton_openClick);
    connect(SOUND_VOL, &QSlider::valueChanged, this, &MainWindow::sound_VOLChange);
    connect(SOUND_ON, &HoverImage::clicked, this, &MainWindow::sound_ONClick);
    connect(SOUND_OFF, &HoverImage::clicked, this, &MainWindow::sound_OFFClick);
    connect(bsSkinSlider2, &QSlider::valueChanged, this, &MainWindow::bsSkinSlider2Change);
    // The press is seen before the slider moves its handle; the release after it has.
    new quillon::EventHook(bsSkinSlider2, [this](QEvent* event) {
        // A press only counts while the slider is enabled, so a disabled slider never starts a
        // seek. SliderMouseDown is cleared in the queued call, not here, so value changes the
        // slider emits while handling this release still seek.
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

    // Without a player no events are hooked; every button handler checks player() again.
    if (quillon::media::MediaPlayer* player = this->player()) {
        player->OnFileOpen = [this](int64_t d, int fw, int fh, int sw, int sh) {
            ffPlayerFileOpen(d, fw, fh, sw, sh);
        };
        player->OnPosition = [this](int64_t pts) { ffPlayerPosition(pts); };
        player->OnState = [this](PlayState state) { ffPlayerState(state); };
    }
}

void MainWindow::setPlayBar(int width)
{
    PLAY_BAR->resize(width, PLAY_BAR->height());
}

// ---- buttons

void MainWindow::korvelButton_playClick()
{
    quillon::media::MediaPlayer* player = this->player();
    // Play does nothing without a current file or a player.
    if (CurrentFile.isEmpty() || !player)
        return;
    // Reopens when the player holds another file or no stream at all (both indices -1); otherwise
    // the file is already open and paused, so it resumes.
    if (player->openedFileName() != CurrentFile ||
        (player->videoStreamIndex() == -1 && player->audioStreamIndex() == -1)) {
        try {
            // stop(true) stops and waits before the reopen.
            player->stop(true);
            player->setScreenWidth(0);
            player->setScreenHeight(0);
            player->setVideoFilter(QString());
            (void)player->open(CurrentFile, PreviewDisplay, false);
        } catch (...) {
            // An exception from opening is only signalled with a beep.
            QApplication::beep();
        }
    } else {
        player->resume();
    }
    // The buttons switch to playing at once; ffPlayerState changes them again on a pause or a
    // stop.
    bsSkinSlider2->setEnabled(true);
    Panel1->show();
    KorvelButton_play->setEnabled(false);
    KorvelButton_pause->setEnabled(true);
    KorvelButton_stop->setEnabled(true);
    KorvelButton_shot->setEnabled(true);
}

void MainWindow::korvelButton_pauseClick()
{
    if (player())
        player()->pause();
}

void MainWindow::korvelButton_stopClick()
{
    if (player())
        player()->stop(true);
}

void MainWindow::korvelButton_shotClick()
{
    quillon::media::MediaPlayer* player = this->player();
    if (!player)
        return;
    const QImage frame = player->grabFrame();
    // No frame means no file, no message and no count change.
    if (frame.isNull() || frame.width() == 0)
        return;

    PreferencesDialog* prefs = windows().Form_Preferences;
    // Without a preferences dialog the index is -1, the count 0 and the folder empty, so saved
    // ends false and the warning shows.
    const QString extension = quillon::snapshotExtension(prefs ? prefs->snapshotFormatIndex() : -1);
    const int count = prefs ? prefs->snapshotCount() : 0;
    const QString folder = prefs ? prefs->snapshotFolder() : QString();
    // The number used is count + 1, and the counter only advances after a successful save. After
    // count 4, the file gets number 5; if saving fails, the next try uses 5 again.
    const QString file =
        quillon::snapshotFileName(folder, player->openedFileName(), count + 1, extension);

    // The folder is never created here: a missing one is the user's to fix.
    quillon::media::SnapshotWriter* writer = snapshotWriter();
    const bool saved =
        !folder.isEmpty() && !extension.isEmpty() && writer && writer->save(frame, file);
    if (saved) {
        // prefs is not null here: a non-empty folder only comes from prefs.
        prefs->setSnapshotCount(count + 1);
    } else {
        quillon::showMessage(this, quillon::MessageKind::Warning,
                             QString::fromLatin1(kSnapshotFailed));
    }
}

void MainWindow::korvelButton_openClick()
{
    // Nothing happens when there is no preferences dialog.
    if (PreferencesDialog* prefs = windows().Form_Preferences)
        quillon::platform::shellOpen(prefs->snapshotFolder());
}

void MainWindow::sound_VOLChange()
{
    if (player())
        player()->setAudioVolume(SOUND_VOL->value());
}

void MainWindow::sound_ONClick()
{
    // SOUND_ON mutes and puts SOUND_OFF up, raised above its siblings; SOUND_OFF unmutes and hides
    // itself again.
    SOUND_OFF->show();
    SOUND_OFF->raise();
    if (player())
        player()->setMute(true);
}

void MainWindow::sound_OFFClick()
{
    SOUND_OFF->hide();
    if (player())
        player()->setMute(false);
}

// ---- player events

void MainWindow::ffPlayerFileOpen(int64_t durationUs, int frameWidth, int frameHeight,
                                  int screenWidth, int screenHeight)
{
    // While the clip dialog shows, the event goes to ClipFileOpen if it is set, and the preview is
    // left as it is.
    if (ClipDialogShowing()) {
        if (ClipFileOpen)
            ClipFileOpen(durationUs, frameWidth, frameHeight, screenWidth, screenHeight);
        return;
    }
    setEnabled(false);
    Label7->setText(quillon::formatPlayTime(durationUs));
    // PreviewDuration maps between positions and slider values; a value of zero or less stops
    // ffPlayerPosition from showing anything.
    PreviewDuration = durationUs;
    if (player())
        SOUND_VOL->setValue(player()->audioVolume());
    SOUND_VOL->setEnabled(true);
    bsSkinSlider2->setValue(0);
    // Bar width 0 after an open; a stop sets 1.
    setPlayBar(0);
    bsSkinSlider2->setEnabled(true);
    KorvelButton_play->setEnabled(true);
    KorvelButton_pause->setEnabled(false);
    KorvelButton_stop->setEnabled(false);
    KorvelButton_shot->setEnabled(false);
    setEnabled(true);
}

void MainWindow::ffPlayerPosition(int64_t ptsUs)
{
    if (ClipDialogShowing()) {
        if (ClipPosition)
            ClipPosition(ptsUs);
        return;
    }
    if (PreviewDuration <= 0)
        return;
    // While the user holds or drags the handle, playback does not move it, so it stays under the
    // mouse; the label still follows.
    if (!SliderMouseDown && !SeekDragging)
        bsSkinSlider2->setValue(
            quillon::sliderValueFor(ptsUs, PreviewDuration, bsSkinSlider2->maximum()));
    Label8->setText(quillon::formatPlayTime(ptsUs));
}

void MainWindow::ffPlayerState(PlayState state)
{
    if (ClipDialogShowing()) {
        if (ClipState)
            ClipState(state);
        return;
    }
    quillon::media::MediaPlayer* player = this->player();
    switch (state) {
    case PlayState::psPause:
    case PlayState::psStep:
        KorvelButton_play->setEnabled(true);
        KorvelButton_pause->setEnabled(false);
        KorvelButton_stop->setEnabled(true);
        KorvelButton_shot->setEnabled(true);
        break;
    case PlayState::psStop:
        // A stop reported while a file is open belongs to a file closed before it: the stop
        // event arrives queued, after the next Open may already have run.
        if (player && (player->videoStreamIndex() != -1 || player->audioStreamIndex() != -1))
            break;
        // Play stays on only when there is a file to start again.
        KorvelButton_play->setEnabled(!CurrentFile.isEmpty());
        KorvelButton_pause->setEnabled(false);
        KorvelButton_stop->setEnabled(false);
        KorvelButton_shot->setEnabled(false);
        Label8->setText(QString::fromLatin1(kZeroTime));
        bsSkinSlider2->setEnabled(false);
        bsSkinSlider2->setValue(0);
        setPlayBar(1);
        // Clears the preview panel now.
        PreviewDisplay->clearNow();
        break;
    case PlayState::psEnd:
        // At the end the player rewinds and pauses. The file stays open, so Play resumes from the
        // start through player->resume() instead of reopening.
        if (player) {
            player->seek(0, 0);
            player->pause();
        }
        break;
    case PlayState::psPlay:
    case PlayState::psResume:
        break;
    }
}

// ---- seeking

void MainWindow::bsSkinSlider2Change(int value)
{
    // The bar follows every value change, including those ffPlayerPosition sets.
    setPlayBar(quillon::playBarWidth(value));
    // Only a user press turns changes into seeks; playback-driven changes stop here.
    if (!SliderMouseDown)
        return;
    quillon::media::MediaPlayer* player = this->player();
    if (!player)
        return;
    // A playing file is paused at the first step and ResumeAfterSeek remembers this. A file paused
    // before the drag stays paused after it.
    if (!player->isPaused()) {
        player->pause();
        ResumeAfterSeek = true;
    }
    // From here on ffPlayerPosition leaves the handle alone until the release finishes.
    SeekDragging = true;
    player->seek(0, quillon::seekPositionFor(PreviewDuration, value, bsSkinSlider2->maximum()));
    bsSkinSlider2->update();
}

void MainWindow::bsSkinSlider2MouseUp()
{
    if (!SeekDragging)
        return;
    quillon::media::MediaPlayer* player = this->player();
    // The wait below ends once Label8 changes, which means ffPlayerPosition got a position after
    // the final seek.
    const QString before = Label8->text();
    // A last seek to the released value, whatever the drag seeks before it reached.
    if (player)
        player->seek(0, quillon::seekPositionFor(PreviewDuration, bsSkinSlider2->value(),
                                                 bsSkinSlider2->maximum()));
    // Wait for the new position to show, at most about one second; events keep flowing.
    for (int pass = 0; pass < kSeekWaitPasses && Label8->text() == before; ++pass) {
        // Without processEvents the player's position events could not reach ffPlayerPosition
        // during the loop, the label would never change, and every wait would run all passes.
        QCoreApplication::processEvents();
        QThread::msleep(kSeekWaitStepMs);
    }
    // Only a drag that paused a playing file plays on.
    if (ResumeAfterSeek) {
        if (player)
            player->resume();
        KorvelButton_play->setEnabled(false);
        KorvelButton_pause->setEnabled(true);
        KorvelButton_stop->setEnabled(true);
        KorvelButton_shot->setEnabled(true);
        ResumeAfterSeek = false;
    }
    // Cleared last, so the reports during the wait do not move the handle.
    SeekDragging = false;
}
