/*
 * Builds the transport controls as children of a host widget and keeps them in step with a shared
 * media player. The add...() calls create the widgets. attach() points the player's file-open,
 * position and state callbacks at the onPlayer... handlers. applyState() is where Play, Pause and
 * Stop get enabled. Host requests and button slots act on the player, and the player's later
 * reports update the slider, the labels and the state. Seeking shares four flags: a press sets
 * m_sliderMouseDown, value changes pause and seek under m_seekDragging, and the queued release
 * seeks once more and sets m_awaitingSeek until a position report or the settle timer calls
 * finishSeek.
 */
#include "player_transport.h"

#include "core/clock_text.h"
#include "player/preview_logic.h"
#include "player/seek_bar.h"
#include "player/video_surface.h"
#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <exception>

using quillon::media::PlayState;

namespace {

// Marked for translation only; tr() translates it where it is used, under the same PlayerTransport
// context.
const char* const kPlayFailed = QT_TRANSLATE_NOOP("PlayerTransport", "The file can not be played.");

QString timeText(int64_t micros)
{
    // Times show a millisecond fraction.
    return quillon::clockText(micros, quillon::ClockFraction::Milliseconds);
}

FadingImageButton* makeButton(QWidget* host, const char* name, const char* picture, QPoint at,
                              const QString& actionName, const QString& toolTip = QString())
{
    auto* button = new FadingImageButton(host);
    button->setObjectName(QString::fromLatin1(name));
    button->setPicture(quillon::loadPicture(QString::fromLatin1(picture)));
    button->setAni(false);
    button->setActionText(actionName, toolTip);
    button->move(at);
    // Each button starts disabled; applyState enables it later.
    button->setEnabled(false);
    return button;
}

HoverImage* makeSoundImage(QWidget* host, const char* name, const char* picture, const QRect& at,
                           const QString& actionName)
{
    auto* image = new HoverImage(host);
    image->setObjectName(QString::fromLatin1(name));
    // The picture is loaded at the size of its rectangle.
    image->setPixmap(quillon::loadPicture(QString::fromLatin1(picture), at.size()));
    image->setGeometry(at);
    image->setActionText(actionName);
    return image;
}

QLabel* makeLabel(QWidget* host, const char* name, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, host);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(at);
    return label;
}

// Either stream counts: an audio-only or a video-only file is open too.
bool hasOpenFile(const quillon::media::MediaPlayer& player)
{
    return player.videoStreamIndex() != -1 || player.audioStreamIndex() != -1;
}

} // namespace

PlayerTransport::PlayerTransport(QWidget* host, const Layout& layout, VideoSurface* surface,
                                 QWidget* display)
    : QObject(host), m_host(host), m_layout(layout), m_surface(surface), m_display(display)
{
    // Single-shot: the release starts it, and a position report that comes first stops it. A
    // timeout calls finishSeek, which acts only while m_awaitingSeek is still set.
    m_seekSettleTimer.setSingleShot(true);
    m_seekSettleTimer.setInterval(kSeekSettleTimeoutMs);
    connect(&m_seekSettleTimer, &QTimer::timeout, this, &PlayerTransport::finishSeek);
}

PlayerTransport::~PlayerTransport()
{
    // Clears the player's callbacks so they no longer point into this transport.
    detach();
}

void PlayerTransport::addButtons()
{
    // The creation order here also gives the keyboard order of the three buttons.
    m_playButton = makeButton(m_host, "playButton", "play", m_layout.playAt, m_layout.playName,
                              m_layout.playToolTip);
    m_pauseButton =
        makeButton(m_host, "pauseButton", "pause", m_layout.pauseAt, m_layout.pauseName);
    m_stopButton = makeButton(m_host, "stopButton", "stop", m_layout.stopAt, m_layout.stopName);
    connect(m_playButton, &FadingImageButton::clicked, this, &PlayerTransport::play);
    connect(m_pauseButton, &FadingImageButton::clicked, this, &PlayerTransport::pause);
    connect(m_stopButton, &FadingImageButton::clicked, this, &PlayerTransport::stop);
}

void PlayerTransport::addSoundControls()
{
    // Both pictures share soundAt. The "on" picture carries muteName because clicking it mutes;
    // the "off" one carries soundOnName.
    m_soundOnImage =
        makeSoundImage(m_host, "soundOnImage", "sound_on", m_layout.soundAt, m_layout.muteName);
    m_soundOffImage = makeSoundImage(m_host, "soundOffImage", "sound_off", m_layout.soundAt,
                                     m_layout.soundOnName);
    m_soundOffImage->hide();
    // The hidden "off" picture is raised so that, once shown, it covers the "on" one.
    m_soundOffImage->raise();
    m_volumeSlider = new QSlider(Qt::Horizontal, m_host);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setGeometry(m_layout.volumeAt);
    m_volumeSlider->setAccessibleName(m_layout.volumeName);
    m_volumeSlider->setRange(0, 128);
    // Starts at the top of its range until onPlayerFileOpened reads the player's volume.
    m_volumeSlider->setValue(128);
    m_volumeSlider->setEnabled(false);
    connect(m_soundOnImage, &HoverImage::clicked, this, &PlayerTransport::mute);
    connect(m_soundOffImage, &HoverImage::clicked, this, &PlayerTransport::unmute);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &PlayerTransport::onVolumeChanged);
}

void PlayerTransport::addSeekBar()
{
    m_positionSlider = new QSlider(Qt::Horizontal, m_host);
    m_positionSlider->setObjectName(QStringLiteral("positionSlider"));
    m_positionSlider->setGeometry(m_layout.sliderAt);
    m_positionSlider->setAccessibleName(m_layout.positionName);
    m_positionSlider->setRange(0, m_layout.sliderMaximum);
    m_positionSlider->setSingleStep(1);
    m_positionSlider->setTracking(true);
    m_positionSlider->setEnabled(false);
    // The returned label is the filled bar that setBarWidth resizes.
    m_positionBar = quillon::attachSeekBar(m_positionSlider);
    connect(m_positionSlider, &QSlider::valueChanged, this, &PlayerTransport::onSliderValueChanged);
    // The press is seen before the slider moves its handle; the release after it has.
    new quillon::EventHook(m_positionSlider, [this](QEvent* event) {
        const bool left = (event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonRelease) &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (!left)
            return;
        if (event->type() == QEvent::MouseButtonPress && m_positionSlider->isEnabled()) {
            m_sliderMouseDown = true;
            // A new drag before the last one landed: the next release waits again.
            m_awaitingSeek = false;
            m_seekSettleTimer.stop();
        } else if (event->type() == QEvent::MouseButtonRelease && m_sliderMouseDown) {
            // Queued so the slider finishes the release first. m_sliderMouseDown stays set until
            // then, so value changes during the release still seek.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_sliderMouseDown = false;
                    onSliderReleased();
                },
                Qt::QueuedConnection);
        }
    });
}

void PlayerTransport::addTimeLabels()
{
    m_positionLabel = makeLabel(m_host, "positionLabel", timeText(0), m_layout.positionLabelAt);
    m_positionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeLabel(m_host, "timeSeparatorLabel", QStringLiteral("/"), m_layout.separatorAt);
    m_durationLabel = makeLabel(m_host, "durationLabel", timeText(0), m_layout.durationLabelAt);
}

// ---- the player

void PlayerTransport::attach(quillon::media::MediaPlayer* player)
{
    // Detaching first clears the previous player's callbacks and abandons a waiting seek, so
    // attach(nullptr) only detaches.
    detach();
    m_player = player;
    if (!m_player)
        return;
    // The frame and screen sizes are not used.
    m_player->OnFileOpen = [this](int64_t durationUs, int, int, int, int) {
        onPlayerFileOpened(durationUs);
    };
    m_player->OnPosition = [this](int64_t ptsUs) { onPlayerPosition(ptsUs); };
    m_player->OnState = [this](PlayState state) { onPlayerState(state); };
}

void PlayerTransport::detach()
{
    // Runs even when no player is attached.
    abandonSeek();
    if (!m_player)
        return;
    m_player->OnFileOpen = nullptr;
    m_player->OnPosition = nullptr;
    m_player->OnState = nullptr;
    m_player = nullptr;
}

// ---- what the host asks for

void PlayerTransport::setFile(const QString& file)
{
    m_file = file;
    if (m_player)
        m_player->stop(false);
    // Ready is set right away; the later psStop report sets Ready again because m_file is not
    // empty.
    applyState(TransportState::Ready);
}

bool PlayerTransport::openPaused(const QString& file)
{
    // The file is kept even without a player.
    m_file = file;
    if (!m_player)
        return false;
    QString failure;
    try {
        m_player->stop(true);
        m_player->setScreenWidth(0);
        m_player->setScreenHeight(0);
        // The player reports the file open (onPlayerFileOpened) before open() returns.
        return m_player->open(m_file, m_surface, true);
    } catch (const std::exception& e) {
        // A standard exception gives its message; anything else falls back to the player's
        // lastError().
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = m_player->lastError();
    }
    reportFailure(failure);
    return false;
}

void PlayerTransport::unload()
{
    if (m_player)
        m_player->stop(false);
    m_file.clear();
    idleControls();
}

void PlayerTransport::disable()
{
    if (m_player)
        m_player->stop(true);
    idleControls();
}

void PlayerTransport::idleControls()
{
    // Does nothing while the mouse is held on the slider.
    abandonSeek();
    m_positionSlider->setValue(0);
    // If the value changed, setValue(0) above made onSliderValueChanged set the bar from
    // barWidth(0); this sets the final width of 1.
    setBarWidth(1);
    applyState(TransportState::Idle);
    m_positionSlider->setEnabled(false);
    m_volumeSlider->setEnabled(false);
}

void PlayerTransport::setDurationText(const QString& text)
{
    m_durationLabel->setText(text);
}

void PlayerTransport::resetTimes()
{
    m_durationLabel->setText(timeText(0));
    m_positionLabel->setText(timeText(0));
}

void PlayerTransport::showPlayerSound()
{
    if (!m_player)
        return;
    m_soundOffImage->setVisible(m_player->mute());
    if (m_player->mute())
        m_soundOffImage->raise();
}

// ---- commands

bool PlayerTransport::openPlaying()
{
    // m_player is not null here: both callers check it first.
    try {
        // Stops only when something is open, unlike openPaused, which always stops and waits.
        if (hasOpenFile(*m_player))
            m_player->stop(true);
        m_player->setScreenWidth(0);
        m_player->setScreenHeight(0);
        m_player->setVideoFilter(QString());
        if (m_player->open(m_file, m_surface, false))
            return true;
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFailure(m_player->lastError());
    }
    // Nothing opened, so no stop will be reported: back to the stopped state here, with Play
    // ready for another try.
    onPlayerState(PlayState::psStop);
    return false;
}

void PlayerTransport::reportFailure(const QString& reason)
{
    QString text = tr(kPlayFailed);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    quillon::showMessage(m_host, quillon::MessageKind::Error, text);
}

void PlayerTransport::play()
{
    if (m_file.isEmpty() || !m_player)
        return;
    // Any waiting seek is given up and the host is told before the player acts.
    abandonSeek();
    emit playRequested();
    if (m_player->openedFileName() != m_file || !hasOpenFile(*m_player)) {
        if (!openPlaying())
            return;
    } else {
        m_player->resume();
    }
    m_positionSlider->setEnabled(true);
    if (m_display)
        m_display->show();
    // Playing is applied at once, without waiting for a state report.
    applyState(TransportState::Playing);
}

void PlayerTransport::playFrom(int64_t positionUs)
{
    if (m_file.isEmpty() || !m_player)
        return;
    // Opens first only when no file at all is open, so the seek has a file to act on.
    if (!hasOpenFile(*m_player) && !openPlaying())
        return;
    m_player->seek(0, positionUs);
    play();
}

void PlayerTransport::pause()
{
    abandonSeek();
    if (m_player)
        m_player->pause();
}

void PlayerTransport::stop()
{
    abandonSeek();
    emit stopRequested();
    if (m_player)
        m_player->stop(true);
}

void PlayerTransport::mute()
{
    // Only the picture shown takes part in the Tab order; the keyboard focus moves across.
    const bool focused = m_soundOnImage->hasFocus();
    m_soundOffImage->show();
    m_soundOffImage->raise();
    m_soundOnImage->hide();
    if (focused)
        m_soundOffImage->setFocus(Qt::TabFocusReason);
    if (m_player)
        m_player->setMute(true);
}

void PlayerTransport::unmute()
{
    const bool focused = m_soundOffImage->hasFocus();
    m_soundOnImage->show();
    m_soundOffImage->hide();
    if (focused)
        m_soundOnImage->setFocus(Qt::TabFocusReason);
    if (m_player)
        m_player->setMute(false);
}

void PlayerTransport::onVolumeChanged(int value)
{
    if (m_player)
        m_player->setAudioVolume(value);
}

// ---- player events

void PlayerTransport::onPlayerFileOpened(int64_t durationUs)
{
    m_durationLabel->setText(timeText(durationUs));
    m_durationUs = durationUs;
    if (m_player)
        m_volumeSlider->setValue(m_player->audioVolume());
    m_volumeSlider->setEnabled(true);
    m_positionSlider->setValue(0);
    setBarWidth(0);
    m_positionSlider->setEnabled(true);
    // open() reports the file before it returns. After openPlaying, play() replaces this Ready
    // with Playing; after openPaused it stays Ready, with Play offered.
    applyState(TransportState::Ready);
    emit fileOpened(durationUs);
}

void PlayerTransport::onPlayerPosition(int64_t ptsUs)
{
    // Without a positive duration, positions cannot map to slider values, and nothing is shown or
    // emitted.
    if (m_durationUs <= 0)
        return;
    if (!m_sliderMouseDown && !m_seekDragging)
        m_positionSlider->setValue(
            quillon::sliderValueFor(ptsUs, m_durationUs, m_positionSlider->maximum()));
    m_positionLabel->setText(timeText(ptsUs));
    emit positionChanged(ptsUs);
    // A report while waiting means the seek landed, so play goes on before the timer would fire.
    if (m_awaitingSeek)
        finishSeek();
}

void PlayerTransport::onPlayerState(PlayState state)
{
    switch (state) {
    case PlayState::psPause:
    case PlayState::psStep:
        applyState(TransportState::Paused);
        break;
    case PlayState::psStop:
        // A stop reported while a file is open belongs to a file closed before it: the stop
        // event arrives queued, after the next open may already have run.
        if (m_player && hasOpenFile(*m_player))
            break;
        // A real stop ends any seek not held by the mouse.
        abandonSeek();
        // Idle when no file is left, otherwise Ready so Play can start it again.
        applyState(m_file.isEmpty() ? TransportState::Idle : TransportState::Ready);
        m_positionLabel->setText(timeText(0));
        m_positionSlider->setEnabled(false);
        m_positionSlider->setValue(0);
        setBarWidth(1);
        m_surface->clearNow();
        break;
    case PlayState::psEnd:
        if (m_player) {
            // Rewinds and pauses. The file stays open, so play() resumes from the start.
            m_player->seek(0, 0);
            m_player->pause();
        }
        break;
    case PlayState::psPlay:
    case PlayState::psResume:
        break;
    }
}

// ---- seeking

void PlayerTransport::onSliderValueChanged(int value)
{
    // barWidth is called on every change, so the Layout must set it before the seek bar is used.
    setBarWidth(m_layout.barWidth(value));
    // Values set by onPlayerPosition arrive here with the mouse up and only move the bar.
    if (!m_sliderMouseDown || !m_player)
        return;
    // A playing file is paused once, at the first step; one paused before the drag stays paused
    // after it.
    if (!m_player->isPaused()) {
        m_player->pause();
        m_resumeAfterSeek = true;
    }
    m_seekDragging = true;
    m_player->seek(0, quillon::seekPositionFor(m_durationUs, value, m_positionSlider->maximum()));
    m_positionSlider->update();
}

void PlayerTransport::onSliderReleased()
{
    if (!m_seekDragging)
        return;
    if (!m_player) {
        abandonSeek();
        return;
    }
    // A last seek to the released value.
    m_player->seek(0, quillon::seekPositionFor(m_durationUs, m_positionSlider->value(),
                                               m_positionSlider->maximum()));
    // The player reports the position where the seek landed; play on then.
    m_awaitingSeek = true;
    // The timer bounds the wait: a file that reports no position after a seek still plays on after
    // kSeekSettleTimeoutMs.
    m_seekSettleTimer.start();
}

void PlayerTransport::finishSeek()
{
    // A new press already cleared m_awaitingSeek and stopped the timer; its own release starts the
    // wait again.
    if (!m_awaitingSeek || m_sliderMouseDown)
        return;
    m_awaitingSeek = false;
    m_seekSettleTimer.stop();
    m_seekDragging = false;
    // Only a drag that paused a playing file plays on.
    if (m_resumeAfterSeek) {
        m_resumeAfterSeek = false;
        if (m_player)
            m_player->resume();
        applyState(TransportState::Playing);
        emit resumedAfterSeek();
    }
}

void PlayerTransport::abandonSeek()
{
    if (m_sliderMouseDown)
        return; // the drag goes on; its release decides
    m_awaitingSeek = false;
    m_seekSettleTimer.stop();
    m_seekDragging = false;
    m_resumeAfterSeek = false;
}

// ---- showing

void PlayerTransport::applyState(TransportState state)
{
    // The signal goes out on every call, even when the state does not change.
    m_state = state;
    m_playButton->setEnabled(state == TransportState::Ready || state == TransportState::Paused);
    m_pauseButton->setEnabled(state == TransportState::Playing);
    m_stopButton->setEnabled(state == TransportState::Playing || state == TransportState::Paused);
    emit stateChanged(state);
}

void PlayerTransport::setBarWidth(int width)
{
    // Only the width changes; the bar keeps its height.
    m_positionBar->resize(width, m_positionBar->height());
}
