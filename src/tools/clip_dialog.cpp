#include "clip_dialog.h"

#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"
#include "player/preview_logic.h"
#include "player/seek_bar.h"
#include "player/video_surface.h"
#include "core/task_record.h"
#include "core/clip_time.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <functional>

using quillon::ClipRange;
using quillon::media::PlayState;

// A range marker under the position slider: dragged with the mouse, and moved one pixel by the
// left and right arrow keys while it has the focus (a dotted frame shows the focus).
class ClipMarker : public FadingImageButton {
public:
    using FadingImageButton::FadingImageButton;
    std::function<void(int pixels)> onStep;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0) {
            FadingImageButton::keyPressEvent(event);
            return;
        }
        if (onStep)
            onStep(step);
        event->accept();
    }
    void paintEvent(QPaintEvent* event) override
    {
        FadingImageButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setPen(QPen(QColor(255, 140, 0), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        FadingImageButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        FadingImageButton::focusOutEvent(event);
        update();
    }
};

namespace {

const char* const kZeroTime = "00:00:00.000";
constexpr int kSeekWaitPasses = 100;
constexpr int kSeekWaitStepMs = 10;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

FadingImageButton* makeImageButton(QWidget* parent, const char* name, const char* picture,
                                   const QString& accessibleName, QPoint at)
{
    auto* button = new FadingImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setPicture(quillon::loadPicture(QString::fromLatin1(picture)));
    button->setAni(false);
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->move(at);
    button->setEnabled(false);
    return button;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        const QString& accessibleName, const QRect& geometry)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    button->setGeometry(geometry);
    // Enter in an edit applies that edit's time; it never closes the dialog.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeTimeEdit(QWidget* parent, const char* name, const QString& accessibleName,
                        const QRect& geometry)
{
    auto* edit = new QLineEdit(QString::fromLatin1(kZeroTime), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

ClipDialog::ClipDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_clip"));
    setWindowTitle(tr("Clip"));
    // A caption but no title-bar buttons: OK and Cancel close the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
}

ClipDialog::~ClipDialog() = default;

void ClipDialog::createControls()
{
    m_displayPanel = new QFrame(this);
    m_displayPanel->setObjectName(QStringLiteral("displayPanel"));
    m_displayPanel->setAccessibleName(tr("display"));
    m_displayPanel->setGeometry(20, 6, 400, 300);
    m_displayPanel->setAutoFillBackground(true);
    QPalette black = m_displayPanel->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_displayPanel->setPalette(black);
    m_display = new VideoSurface(m_displayPanel);
    m_display->setObjectName(QStringLiteral("clipDisplay"));
    m_display->setGeometry(m_displayPanel->rect());

    // Position and duration, sound.
    m_positionLabel =
        makeLabel(this, "positionLabel", QString::fromLatin1(kZeroTime), QRect(22, 312, 80, 16));
    m_positionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    makeLabel(this, "timeSeparatorLabel", QStringLiteral("/"), QRect(106, 312, 8, 16));
    m_durationLabel =
        makeLabel(this, "durationLabel", QString::fromLatin1(kZeroTime), QRect(116, 312, 80, 16));
    m_soundOn = new HoverImage(this);
    m_soundOn->setObjectName(QStringLiteral("soundOnImage"));
    m_soundOn->setPixmap(quillon::loadPicture(QStringLiteral("sound_on"), QSize(20, 18)));
    m_soundOn->setGeometry(316, 311, 20, 18);
    m_soundOn->setAccessibleName(tr("Mute"));
    m_soundOn->setToolTip(tr("Mute"));
    m_soundOff = new HoverImage(this);
    m_soundOff->setObjectName(QStringLiteral("soundOffImage"));
    m_soundOff->setPixmap(quillon::loadPicture(QStringLiteral("sound_off"), QSize(20, 18)));
    m_soundOff->setGeometry(316, 311, 20, 18);
    m_soundOff->setAccessibleName(tr("Sound on"));
    m_soundOff->setToolTip(tr("Sound on"));
    m_soundOff->hide();
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    m_volume->setAccessibleName(tr("Volume"));
    m_volume->setGeometry(340, 311, 89, 18);
    m_volume->setRange(0, 128);
    m_volume->setValue(128);
    m_volume->setEnabled(false);

    // Position slider with its filled bar, the range bar and the two markers below it.
    m_positionSlider = new QSlider(Qt::Horizontal, this);
    m_positionSlider->setObjectName(QStringLiteral("positionSlider"));
    m_positionSlider->setAccessibleName(tr("Position"));
    m_positionSlider->setGeometry(22, 334, 407, 21);
    m_positionSlider->setRange(0, kSliderMaximum);
    m_positionSlider->setSingleStep(1);
    m_positionSlider->setTracking(true);
    m_positionSlider->setEnabled(false);
    m_positionBar = quillon::attachSeekBar(m_positionSlider);

    m_rangeBar = new QLabel(this);
    m_rangeBar->setObjectName(QStringLiteral("rangeBar"));
    m_rangeBar->setGeometry(ClipRange::kResetBarLeft, 358, ClipRange::kResetBarWidth, 5);
    m_rangeBar->setAutoFillBackground(true);
    QPalette range = m_rangeBar->palette();
    range.setColor(QPalette::Window, QColor(40, 118, 212));
    m_rangeBar->setPalette(range);

    auto makeMarker = [this](const char* name, const char* picture, const QString& accessible,
                             int left) {
        auto* marker = new ClipMarker(this);
        marker->setObjectName(QString::fromLatin1(name));
        marker->setPicture(quillon::loadPicture(QString::fromLatin1(picture)));
        marker->setAni(false);
        marker->setAccessibleName(accessible);
        marker->setToolTip(accessible);
        marker->setFocusPolicy(Qt::StrongFocus);
        marker->move(left, 364);
        return marker;
    };
    m_startMarker =
        makeMarker("startMarker", "marker_start", tr("Start marker"), ClipRange::kTrackLeft);
    m_endMarker = makeMarker("endMarker", "marker_end", tr("End marker"), ClipRange::kTrackRight);

    // Typed times, the current position as start or end, the range's length and Reset.
    makeLabel(this, "startTimeLabel", tr("Start:"), QRect(22, 391, 40, 18));
    m_startEdit = makeTimeEdit(this, "startTimeEdit", tr("Start time"), QRect(64, 388, 100, 24));
    m_applyStartButton = makeButton(this, "applyStartButton", tr("OK"), tr("Apply start time"),
                                    QRect(168, 388, 40, 24));
    m_setStartButton = makeImageButton(this, "setStartButton", "set_start",
                                       tr("Set start at current position"), QPoint(214, 390));
    makeLabel(this, "endTimeLabel", tr("End:"), QRect(22, 421, 40, 18));
    m_endEdit = makeTimeEdit(this, "endTimeEdit", tr("End time"), QRect(64, 418, 100, 24));
    m_applyEndButton =
        makeButton(this, "applyEndButton", tr("OK"), tr("Apply end time"), QRect(168, 418, 40, 24));
    m_setEndButton = makeImageButton(this, "setEndButton", "set_end",
                                     tr("Set end at current position"), QPoint(214, 420));
    makeLabel(this, "lengthCaptionLabel", tr("Length:"), QRect(272, 391, 48, 18));
    m_lengthLabel =
        makeLabel(this, "lengthLabel", QString::fromLatin1(kZeroTime), QRect(322, 391, 100, 18));
    m_lengthLabel->setAccessibleName(tr("Length of the range"));
    m_resetButton =
        makeButton(this, "resetButton", tr("Reset"), tr("Reset"), QRect(339, 418, 82, 24));

    // Playback.
    m_playButton = makeImageButton(this, "playButton", "play", tr("Play"), QPoint(22, 462));
    m_pauseButton = makeImageButton(this, "pauseButton", "pause", tr("Pause"), QPoint(54, 462));
    m_stopButton = makeImageButton(this, "stopButton", "stop", tr("Stop"), QPoint(86, 462));
    m_playRangeButton = makeImageButton(this, "playRangeButton", "play_range",
                                        tr("Play selected range"), QPoint(118, 462));

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("buttonSeparator"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(12, 508, 416, 2);
    m_okButton = makeButton(this, "okButton", tr("OK"), tr("OK"), QRect(254, 527, 80, 26));
    m_cancelButton =
        makeButton(this, "cancelButton", tr("Cancel"), tr("Cancel"), QRect(340, 527, 80, 26));

    // The task follows the edits: each change of their text copies the range into it.
    connect(m_startEdit, &QLineEdit::textChanged, this, [this] {
        if (m_task)
            m_task->ClipStart = m_range.selStart();
    });
    connect(m_endEdit, &QLineEdit::textChanged, this, [this] {
        if (m_task)
            m_task->ClipEnd = m_range.selEnd();
    });

    connect(m_startMarker, &FadingImageButton::mouseDown, this, &ClipDialog::onStartMarkerPressed);
    connect(m_endMarker, &FadingImageButton::mouseDown, this, &ClipDialog::onEndMarkerPressed);
    connect(m_startMarker, &FadingImageButton::mouseUp, this, &ClipDialog::onMarkerReleased);
    connect(m_endMarker, &FadingImageButton::mouseUp, this, &ClipDialog::onMarkerReleased);
    connect(m_startMarker, &FadingImageButton::mouseMoved, this,
            [this](Qt::MouseButtons, const QPoint& at) { onStartMarkerMoved(at); });
    connect(m_endMarker, &FadingImageButton::mouseMoved, this,
            [this](Qt::MouseButtons, const QPoint& at) { onEndMarkerMoved(at); });
    m_startMarker->onStep = [this](int pixels) { onStartMarkerStep(pixels); };
    m_endMarker->onStep = [this](int pixels) { onEndMarkerStep(pixels); };

    connect(m_applyStartButton, &QPushButton::clicked, this, &ClipDialog::onApplyStartClicked);
    connect(m_applyEndButton, &QPushButton::clicked, this, &ClipDialog::onApplyEndClicked);
    connect(m_startEdit, &QLineEdit::returnPressed, this, &ClipDialog::onApplyStartClicked);
    connect(m_endEdit, &QLineEdit::returnPressed, this, &ClipDialog::onApplyEndClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &ClipDialog::onResetClicked);
    connect(m_setStartButton, &FadingImageButton::clicked, this, &ClipDialog::onSetStartClicked);
    connect(m_setEndButton, &FadingImageButton::clicked, this, &ClipDialog::onSetEndClicked);
    connect(m_playButton, &FadingImageButton::clicked, this, &ClipDialog::onPlayClicked);
    connect(m_playRangeButton, &FadingImageButton::clicked, this, &ClipDialog::onPlayRangeClicked);
    connect(m_pauseButton, &FadingImageButton::clicked, this, &ClipDialog::onPauseClicked);
    connect(m_stopButton, &FadingImageButton::clicked, this, &ClipDialog::onStopClicked);
    connect(m_volume, &QSlider::valueChanged, this, &ClipDialog::onVolumeChanged);
    connect(m_soundOn, &HoverImage::clicked, this, &ClipDialog::onSoundOnClicked);
    connect(m_soundOff, &HoverImage::clicked, this, &ClipDialog::onSoundOffClicked);
    connect(m_positionSlider, &QSlider::valueChanged, this, &ClipDialog::onPositionSliderChanged);
    // The press is seen before the slider moves its handle; the release after it has.
    new quillon::EventHook(m_positionSlider, [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            m_positionSlider->isEnabled()) {
            m_sliderMouseDown = true;
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                   m_sliderMouseDown) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_sliderMouseDown = false;
                    onPositionSliderReleased();
                },
                Qt::QueuedConnection);
        }
    });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ClipDialog::setPlayer(quillon::media::MediaPlayer* player)
{
    m_player = player;
}

void ClipDialog::setTask(quillon::TaskRecord* task)
{
    m_task = task;
}

quillon::media::VideoTarget* ClipDialog::videoTarget() const
{
    return m_display;
}

// ---- opening, on every activation

void ClipDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_openedSinceShow = false;
    m_activatedSinceShow = false;
    // The first activation normally opens the file; this covers a platform that activates no
    // window. Queued, like every opening, so that a failed open closes the dialog from its own
    // event loop.
    QMetaObject::invokeMethod(this, &ClipDialog::openSourceOnce, Qt::QueuedConnection);
}

bool ClipDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        if (m_activatedSinceShow) {
            QMetaObject::invokeMethod(this, &ClipDialog::openSource, Qt::QueuedConnection);
        } else {
            m_activatedSinceShow = true;
            QMetaObject::invokeMethod(this, &ClipDialog::openSourceOnce, Qt::QueuedConnection);
        }
    }
    return QDialog::event(event);
}

void ClipDialog::openSourceOnce()
{
    if (!m_openedSinceShow)
        openSource();
}

void ClipDialog::openSource()
{
    if (m_opening || !isVisible())
        return;
    m_opening = true;
    m_openedSinceShow = true;
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    bool opened = false;
    if (m_player && m_task) {
        m_player->stop(true);
        m_player->setScreenWidth(0);
        m_player->setScreenHeight(0);
        // playerFileOpened() has set the duration when open() returns.
        opened = m_player->open(m_task->SourceFile, m_display, true);
    }
    QApplication::restoreOverrideCursor();
    m_opening = false;
    if (!opened) {
        reject();
        return;
    }

    m_playSelection = false;
    if (m_task->ClipOn) {
        m_range.openClip(m_task->ClipStart, m_task->ClipEnd);
    } else {
        applyPlayRange(m_range.reset());
    }
    showStart();
    showEnd();
    showRange();
    m_setStartButton->setEnabled(false);
    m_setEndButton->setEnabled(false);
    // The player is shared: show the sound state it has now.
    m_soundOff->setVisible(m_player->mute());
    if (m_player->mute())
        m_soundOff->raise();
}

// ---- player events

void ClipDialog::playerFileOpened(int64_t durationUs, int, int, int, int)
{
    m_durationLabel->setText(quillon::formatPlayTime(durationUs));
    m_range.setDuration(durationUs);
    if (m_player)
        m_volume->setValue(m_player->audioVolume());
    m_volume->setEnabled(true);
    setPlayBar(0);
    m_positionSlider->setValue(0);
    m_positionSlider->setEnabled(true);
    m_playButton->setEnabled(true);
    m_playRangeButton->setEnabled(false);
    m_pauseButton->setEnabled(false);
    m_stopButton->setEnabled(false);
    m_setEndButton->setEnabled(false);
}

void ClipDialog::playerPositionChanged(int64_t ptsUs)
{
    const int64_t duration = m_range.duration();
    if (duration <= 0)
        return;
    m_positionLabel->setText(quillon::formatPlayTime(ptsUs));
    if (!m_sliderMouseDown && !m_seekDragging)
        m_positionSlider->setValue(
            quillon::sliderValueFor(ptsUs, duration, m_positionSlider->maximum()));
    if (m_playSelection && ptsUs >= m_range.selEnd() && m_player)
        m_player->pause();
    m_setEndButton->setEnabled(ptsUs > m_range.selStart());
    m_setStartButton->setEnabled(ptsUs < m_range.selEnd());
}

void ClipDialog::playerStateChanged(PlayState state)
{
    switch (state) {
    case PlayState::psPause:
    case PlayState::psStep:
        m_playButton->setEnabled(true);
        m_playRangeButton->setEnabled(true);
        m_pauseButton->setEnabled(false);
        m_stopButton->setEnabled(true);
        break;
    case PlayState::psStop:
        // A stop reported while a file is open belongs to the file closed before it: the event
        // arrives queued, after the next open may already have run.
        if (m_player && (m_player->videoStreamIndex() != -1 || m_player->audioStreamIndex() != -1))
            break;
        m_display->clearNow();
        m_playButton->setEnabled(true);
        m_pauseButton->setEnabled(false);
        m_stopButton->setEnabled(false);
        m_positionLabel->setText(QString::fromLatin1(kZeroTime));
        m_positionSlider->setEnabled(false);
        m_positionSlider->setValue(0);
        setPlayBar(1);
        break;
    case PlayState::psEnd:
        if (m_player) {
            m_player->seek(0, 0);
            m_player->pause();
        }
        break;
    case PlayState::psPlay:
    case PlayState::psResume:
        break;
    }
}

// ---- markers

void ClipDialog::onStartMarkerPressed(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button == Qt::LeftButton)
        m_range.pressStart(globalPos.x());
}

void ClipDialog::onEndMarkerPressed(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button == Qt::LeftButton)
        m_range.pressEnd(globalPos.x());
}

void ClipDialog::onMarkerReleased()
{
    m_range.release();
}

void ClipDialog::onStartMarkerMoved(const QPoint& globalPos)
{
    if (!m_range.dragging())
        return;
    applyPlayRange(m_range.moveStart(globalPos.x()));
    showStart();
    showRange();
}

void ClipDialog::onEndMarkerMoved(const QPoint& globalPos)
{
    if (!m_range.dragging())
        return;
    applyPlayRange(m_range.moveEnd(globalPos.x()));
    showEnd();
    showRange();
}

void ClipDialog::onStartMarkerStep(int pixels)
{
    applyPlayRange(m_range.stepStart(pixels));
    showStart();
    showRange();
}

void ClipDialog::onEndMarkerStep(int pixels)
{
    applyPlayRange(m_range.stepEnd(pixels));
    showEnd();
    showRange();
}

// ---- typed times, Reset, current position

void ClipDialog::onApplyStartClicked()
{
    ClipRange::PlayRange change = ClipRange::PlayRange::Unchanged;
    m_range.typeStart(quillon::parseClipTime(m_startEdit->text()), &change);
    showStart();
    applyPlayRange(change);
    showRange();
}

void ClipDialog::onApplyEndClicked()
{
    ClipRange::PlayRange change = ClipRange::PlayRange::Unchanged;
    m_range.typeEnd(quillon::parseClipTime(m_endEdit->text()), &change);
    showEnd();
    applyPlayRange(change);
    showRange();
}

void ClipDialog::onResetClicked()
{
    applyPlayRange(m_range.reset());
    showStart();
    showEnd();
    showRange();
}

void ClipDialog::onSetStartClicked()
{
    if (!m_player || !m_range.startAtPosition(m_player->playPosition()))
        return;
    showStart();
    showRange();
    m_setEndButton->setEnabled(false);
}

void ClipDialog::onSetEndClicked()
{
    if (!m_player || !m_range.endAtPosition(m_player->playPosition()))
        return;
    showEnd();
    showRange();
    m_setStartButton->setEnabled(false);
}

// ---- playback

void ClipDialog::onPlayClicked()
{
    if (!m_player)
        return;
    m_playSelection = false;
    if (m_player->videoStreamIndex() == -1 && m_player->audioStreamIndex() == -1) {
        m_player->setScreenWidth(0);
        m_player->setScreenHeight(0);
        (void)m_player->open(m_player->openedFileName(), m_display, false);
    } else {
        m_player->resume();
    }
    m_positionSlider->setEnabled(true);
    m_displayPanel->show();
    m_playButton->setEnabled(false);
    m_pauseButton->setEnabled(true);
    m_stopButton->setEnabled(true);
}

void ClipDialog::onPlayRangeClicked()
{
    if (!m_player)
        return;
    if (m_player->videoStreamIndex() == -1 && m_player->audioStreamIndex() == -1) {
        m_player->setScreenWidth(0);
        m_player->setScreenHeight(0);
        (void)m_player->open(m_player->openedFileName(), m_display, false);
    }
    m_player->seek(0, m_range.selStart());
    onPlayClicked();
    m_playSelection = true;
}

void ClipDialog::onPauseClicked()
{
    if (m_player)
        m_player->pause();
}

void ClipDialog::onStopClicked()
{
    if (m_player)
        m_player->stop(true);
    m_setStartButton->setEnabled(false);
    m_setEndButton->setEnabled(false);
}

void ClipDialog::onVolumeChanged(int value)
{
    if (m_player)
        m_player->setAudioVolume(value);
}

void ClipDialog::onSoundOnClicked()
{
    m_soundOff->show();
    m_soundOff->raise();
    if (m_player)
        m_player->setMute(true);
}

void ClipDialog::onSoundOffClicked()
{
    m_soundOff->hide();
    if (m_player)
        m_player->setMute(false);
}

void ClipDialog::onPositionSliderChanged(int value)
{
    setPlayBar(quillon::clipPlayBarWidth(value));
    if (!m_sliderMouseDown || !m_player)
        return;
    if (!m_player->isPaused()) {
        m_player->pause();
        m_resumeAfterSeek = true;
    }
    m_seekDragging = true;
    m_player->seek(
        0, quillon::seekPositionFor(m_range.duration(), value, m_positionSlider->maximum()));
    m_positionSlider->update();
}

void ClipDialog::onPositionSliderReleased()
{
    if (!m_seekDragging)
        return;
    const QString before = m_positionLabel->text();
    if (m_player)
        m_player->seek(0, quillon::seekPositionFor(m_range.duration(), m_positionSlider->value(),
                                                   m_positionSlider->maximum()));
    // Wait for the new position to show, at most about one second; events keep flowing.
    for (int pass = 0; pass < kSeekWaitPasses && m_positionLabel->text() == before; ++pass) {
        QCoreApplication::processEvents();
        QThread::msleep(kSeekWaitStepMs);
    }
    if (m_resumeAfterSeek) {
        if (m_player)
            m_player->resume();
        m_playButton->setEnabled(false);
        m_pauseButton->setEnabled(true);
        m_stopButton->setEnabled(true);
        m_playRangeButton->setEnabled(false);
        m_resumeAfterSeek = false;
    }
    m_seekDragging = false;
}

// ---- closing

void ClipDialog::done(int result)
{
    m_range.release();
    if (m_player)
        m_player->stop(true);
    QDialog::done(result);
}

// ---- showing the range

void ClipDialog::showStart()
{
    m_startEdit->setText(quillon::formatPlayTime(m_range.selStart()));
    // Also when the text stays the same: the task must hold what the dialog shows.
    if (m_task)
        m_task->ClipStart = m_range.selStart();
}

void ClipDialog::showEnd()
{
    m_endEdit->setText(quillon::formatPlayTime(m_range.selEnd()));
    if (m_task)
        m_task->ClipEnd = m_range.selEnd();
}

void ClipDialog::showRange()
{
    m_startMarker->move(m_range.startLeft(), m_startMarker->y());
    m_endMarker->move(m_range.endLeft(), m_endMarker->y());
    m_rangeBar->setGeometry(m_range.barLeft(), m_rangeBar->y(), m_range.barWidth(),
                            m_rangeBar->height());
    m_rangeBar->setVisible(m_range.barWidth() > 0);
    m_lengthLabel->setText(quillon::formatPlayTime(m_range.selLength()));
}

void ClipDialog::applyPlayRange(ClipRange::PlayRange change)
{
    if (change != ClipRange::PlayRange::Unchanged)
        m_playRangeButton->setEnabled(change == ClipRange::PlayRange::Enable);
}

void ClipDialog::setPlayBar(int width)
{
    m_positionBar->resize(width, m_positionBar->height());
}
