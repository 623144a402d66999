/*
 * Edits a task's clip range against a live preview. The dialog borrows a player through setPlayer
 * and opens the task's source paused when it is shown or activated again. The user then sets the
 * start and end by dragging or stepping the markers, typing times, or taking the current position.
 * A ClipRange holds the range and its pixel geometry: each handler changes it, then showStart and
 * showEnd write the times into the edits and into the task, and showRange moves the markers, the
 * bar and the length label. PlayerTransport provides the position, the duration and the playback
 * buttons, and its signals switch the set and play-range buttons on and off. setTask and setPlayer
 * come before exec, and every close stops the player.
 */
#include "clip_dialog.h"

#include "core/clip_time.h"
#include "core/clock_text.h"
#include "core/task_record.h"
#include "player/player_transport.h"
#include "player/video_surface.h"
#include "widgets/fading_image_button.h"
#include "widgets/pictures.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <functional>

using quillon::ClipRange;

// A range marker under the position slider: dragged with the mouse, and moved one pixel by the
// left and right arrow keys while it has the focus (a dotted frame shows the focus).
class ClipMarker : public FadingImageButton {
public:
    using FadingImageButton::FadingImageButton;
    // Called with -1 or +1 for the Left or Right arrow. Unset, the arrow keys are still consumed,
    // with no effect.
    std::function<void(int pixels)> onStep;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Any other key goes to the button's own handling.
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
        // Shrunk by one pixel so that the 1-pixel pen stays inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        FadingImageButton::focusInEvent(event);
        // Repaints so the focus frame appears or disappears.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        FadingImageButton::focusOutEvent(event);
        update();
    }
};

namespace {

QString timeText(int64_t micros)
{
    // Microseconds as clock text with milliseconds, for the time edits and the length label.
    return quillon::clockText(micros, quillon::ClockFraction::Milliseconds);
}

// Restores the normal cursor when a busy stretch ends, however it ends.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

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
    // Image buttons start disabled; the transport's position and state signals turn them on.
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
    // Shows time zero until a file opens and showStart or showEnd writes the real value.
    auto* edit = new QLineEdit(timeText(0), parent);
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
    // A black 400x300 panel; the video surface fills it exactly.
    m_displayPanel->setGeometry(20, 6, 400, 300);
    m_displayPanel->setAutoFillBackground(true);
    QPalette black = m_displayPanel->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_displayPanel->setPalette(black);
    m_display = new VideoSurface(m_displayPanel);
    m_display->setObjectName(QStringLiteral("clipDisplay"));
    m_display->setGeometry(m_displayPanel->rect());

    // The transport's position and duration, sound, and position slider with its filled bar;
    // its buttons come after the range's controls in the keyboard order.
    PlayerTransport::Layout layout;
    layout.positionLabelAt = QRect(22, 312, 80, 16);
    layout.separatorAt = QRect(106, 312, 8, 16);
    layout.durationLabelAt = QRect(116, 312, 80, 16);
    layout.soundAt = QRect(316, 311, 20, 18);
    layout.volumeAt = QRect(340, 311, 89, 18);
    layout.sliderAt = QRect(22, 334, 407, 21);
    layout.sliderMaximum = kSliderMaximum;
    layout.barWidth = &quillon::clipPlayBarWidth;
    layout.playAt = QPoint(22, 462);
    layout.pauseAt = QPoint(54, 462);
    layout.stopAt = QPoint(86, 462);
    layout.playName = tr("Play");
    layout.pauseName = tr("Pause");
    layout.stopName = tr("Stop");
    layout.muteName = tr("Mute");
    layout.soundOnName = tr("Sound on");
    layout.volumeName = tr("Volume");
    layout.positionName = tr("Position");
    m_transport = new PlayerTransport(this, layout, m_display, m_displayPanel);
    // Qt's default tab order follows creation order, so the time labels, sound controls and slider
    // are added here, and the transport's buttons only after the range's controls.
    m_transport->addTimeLabels();
    m_transport->addSoundControls();
    m_transport->addSeekBar();

    // The range bar and the two markers below the position slider.
    m_rangeBar = new QLabel(this);
    m_rangeBar->setObjectName(QStringLiteral("rangeBar"));
    // Starts at the reset geometry; showRange resizes it.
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
        // StrongFocus lets a marker take the focus by Tab or click, which arrow-key stepping
        // needs.
        marker->setFocusPolicy(Qt::StrongFocus);
        // y 364 puts the markers just under the range bar, which spans y 358 to 363.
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
    m_lengthLabel = makeLabel(this, "lengthLabel", timeText(0), QRect(322, 391, 100, 18));
    m_lengthLabel->setAccessibleName(tr("Length of the range"));
    m_resetButton =
        makeButton(this, "resetButton", tr("Reset"), tr("Reset"), QRect(339, 418, 82, 24));

    // Playback.
    m_transport->addButtons();
    // Created after addButtons so that it follows the transport's buttons in tab order.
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
        // Copies the range's value, not the typed text, so typing alone leaves the task's times as
        // they were until the time is applied. The signal also fires when showStart sets the text.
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
    // The mouse buttons are dropped: the drag state in m_range decides whether a move counts.
    connect(m_startMarker, &FadingImageButton::mouseMoved, this,
            [this](Qt::MouseButtons, const QPoint& at) { onStartMarkerMoved(at); });
    connect(m_endMarker, &FadingImageButton::mouseMoved, this,
            [this](Qt::MouseButtons, const QPoint& at) { onEndMarkerMoved(at); });
    m_startMarker->onStep = [this](int pixels) { onStartMarkerStep(pixels); };
    m_endMarker->onStep = [this](int pixels) { onEndMarkerStep(pixels); };

    connect(m_applyStartButton, &QPushButton::clicked, this, &ClipDialog::onApplyStartClicked);
    connect(m_applyEndButton, &QPushButton::clicked, this, &ClipDialog::onApplyEndClicked);
    // Enter applies the typed time, like the OK button beside the edit.
    connect(m_startEdit, &QLineEdit::returnPressed, this, &ClipDialog::onApplyStartClicked);
    connect(m_endEdit, &QLineEdit::returnPressed, this, &ClipDialog::onApplyEndClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &ClipDialog::onResetClicked);
    connect(m_setStartButton, &FadingImageButton::clicked, this, &ClipDialog::onSetStartClicked);
    connect(m_setEndButton, &FadingImageButton::clicked, this, &ClipDialog::onSetEndClicked);
    connect(m_playRangeButton, &FadingImageButton::clicked, this, &ClipDialog::onPlayRangeClicked);

    // The range's controls follow the transport.
    connect(m_transport, &PlayerTransport::fileOpened, this, &ClipDialog::onFileOpened);
    connect(m_transport, &PlayerTransport::positionChanged, this, &ClipDialog::onPositionChanged);
    connect(m_transport, &PlayerTransport::stateChanged, this, [this](TransportState state) {
        // A pause, including the automatic one at the range's end, enables Play range.
        if (state == TransportState::Paused)
            m_playRangeButton->setEnabled(true);
    });
    // Resuming after a seek disables Play range again.
    connect(m_transport, &PlayerTransport::resumedAfterSeek, this,
            [this] { m_playRangeButton->setEnabled(false); });
    // Plain Play ends range playback, so onPositionChanged no longer pauses at the range's end.
    connect(m_transport, &PlayerTransport::playRequested, this,
            [this] { m_playSelection = false; });
    // After Stop, the set buttons stay off until the next position change enables them.
    connect(m_transport, &PlayerTransport::stopRequested, this, [this] {
        m_setStartButton->setEnabled(false);
        m_setEndButton->setEnabled(false);
    });
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ClipDialog::setPlayer(quillon::media::MediaPlayer* player)
{
    // The command passes null after exec to let go of the borrowed player.
    m_transport->attach(player);
}

void ClipDialog::setTask(quillon::TaskRecord* task)
{
    // The record stays owned by the task list's model; while it is set, the dialog writes
    // ClipStart and ClipEnd into it, and null stops that.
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
    // Reset for each showing, so that this showing's first activation opens the file only once.
    m_openedSinceShow = false;
    m_activatedSinceShow = false;
    // The first activation normally opens the file; this covers a platform that activates no
    // window. Queued, like every opening, so that a failed open closes the dialog from its own
    // event loop.
    QMetaObject::invokeMethod(this, &ClipDialog::openSourceOnce, Qt::QueuedConnection);
}

bool ClipDialog::event(QEvent* event)
{
    // The first activation after showing opens only if showEvent's queued call has not yet opened.
    // Each later activation, such as returning to the dialog from another window, opens the source
    // again.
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
    // Skips when this showing has already opened the file.
    if (!m_openedSinceShow)
        openSource();
}

void ClipDialog::openSource()
{
    // m_opening stops a nested call while an open is in progress; a hidden dialog never opens.
    if (m_opening || !isVisible())
        return;
    m_opening = true;
    m_openedSinceShow = true;
    bool opened = false;
    // Without a player or a task, opened stays false and the dialog rejects itself.
    if (m_transport->player() && m_task) {
        BusyCursor busy;
        // The duration is known (the transport has it) when the file is open.
        opened = m_transport->openPaused(m_task->SourceFile);
    }
    m_opening = false;
    if (!opened) {
        reject();
        return;
    }

    m_playSelection = false;
    // A task whose clip is on gets its saved times back; otherwise the range is reset to the whole
    // file, and Play range is set as reset reports.
    if (m_task->ClipOn) {
        m_range.openClip(m_task->ClipStart, m_task->ClipEnd);
    } else {
        applyPlayRange(m_range.reset());
    }
    showStart();
    showEnd();
    showRange();
    // The set buttons wait for the first position change to decide.
    m_setStartButton->setEnabled(false);
    m_setEndButton->setEnabled(false);
    // The player is shared: show the sound state it has now.
    m_transport->showPlayerSound();
}

// ---- the transport's events

void ClipDialog::onFileOpened(int64_t durationUs)
{
    // The new duration goes to the range first; Play range and Set end stay off until the state
    // and position signals decide again.
    m_range.setDuration(durationUs);
    m_playRangeButton->setEnabled(false);
    m_setEndButton->setEnabled(false);
}

void ClipDialog::onPositionChanged(int64_t ptsUs)
{
    // During range playback, reaching or passing the end pauses; the Paused state then enables
    // Play range again.
    if (m_playSelection && ptsUs >= m_range.selEnd())
        m_transport->pause();
    // Set end is enabled only after the start, and Set start only before the end. Example: start 2
    // s, end 10 s, position 1 s turns Set end off and Set start on.
    m_setEndButton->setEnabled(ptsUs > m_range.selStart());
    m_setStartButton->setEnabled(ptsUs < m_range.selEnd());
}

// ---- markers

void ClipDialog::onStartMarkerPressed(Qt::MouseButton button, const QPoint& globalPos)
{
    // Only the left button starts a drag; the global x is passed to the range for the moves that
    // follow.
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
    // Moves without a left-button press are ignored.
    if (!m_range.dragging())
        return;
    // The range reports whether Play range should change; the edit, markers and bar then follow
    // the new start.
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
    // An arrow key moves the start by one pixel on the track and updates the same controls as a
    // drag.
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
    // Unchanged stays as the answer if typeStart leaves it alone. showStart rewrites the edit from
    // the range, so afterwards the edit shows the range's value, which need not be the typed text.
    ClipRange::PlayRange change = ClipRange::PlayRange::Unchanged;
    m_range.typeStart(quillon::parseClipTime(m_startEdit->text()), &change);
    showStart();
    applyPlayRange(change);
    showRange();
}

void ClipDialog::onApplyEndClicked()
{
    ClipRange::PlayRange change = ClipRange::PlayRange::Unchanged;
    // The same order as for the start: the range first, then the edit, Play range and the bar.
    m_range.typeEnd(quillon::parseClipTime(m_endEdit->text()), &change);
    showEnd();
    applyPlayRange(change);
    showRange();
}

void ClipDialog::onResetClicked()
{
    // Puts the range back to its reset state and redraws both times and the bar.
    applyPlayRange(m_range.reset());
    showStart();
    showEnd();
    showRange();
}

void ClipDialog::onSetStartClicked()
{
    quillon::media::MediaPlayer* player = m_transport->player();
    // Without a player, or when the range refuses the position, nothing changes. After a new start
    // the position equals it, so Set end goes off, as onPositionChanged's rule would decide.
    if (!player || !m_range.startAtPosition(player->playPosition()))
        return;
    showStart();
    showRange();
    m_setEndButton->setEnabled(false);
}

void ClipDialog::onSetEndClicked()
{
    quillon::media::MediaPlayer* player = m_transport->player();
    // Mirrors onSetStartClicked: a new end equals the position, so Set start goes off.
    if (!player || !m_range.endAtPosition(player->playPosition()))
        return;
    showEnd();
    showRange();
    m_setStartButton->setEnabled(false);
}

// ---- playback

void ClipDialog::onPlayRangeClicked()
{
    // Starts at the range's start; m_playSelection makes onPositionChanged pause at its end.
    m_transport->playFrom(m_range.selStart());
    m_playSelection = true;
}

// ---- closing

void ClipDialog::done(int result)
{
    // accept and reject both end here, as does a failed open, so any marker drag ends and the
    // shared player stops before the dialog closes.
    m_range.release();
    if (quillon::media::MediaPlayer* player = m_transport->player())
        player->stop(true);
    QDialog::done(result);
}

// ---- showing the range

void ClipDialog::showStart()
{
    m_startEdit->setText(timeText(m_range.selStart()));
    // Also when the text stays the same: the task must hold what the dialog shows.
    if (m_task)
        m_task->ClipStart = m_range.selStart();
}

void ClipDialog::showEnd()
{
    // As in showStart: the task follows the edit even when the text stays the same.
    m_endEdit->setText(timeText(m_range.selEnd()));
    if (m_task)
        m_task->ClipEnd = m_range.selEnd();
}

void ClipDialog::showRange()
{
    // The markers keep their y; only x comes from the range.
    m_startMarker->move(m_range.startLeft(), m_startMarker->y());
    m_endMarker->move(m_range.endLeft(), m_endMarker->y());
    m_rangeBar->setGeometry(m_range.barLeft(), m_rangeBar->y(), m_range.barWidth(),
                            m_rangeBar->height());
    // A bar of zero width is hidden, as when the start and end fall on the same pixel.
    m_rangeBar->setVisible(m_range.barWidth() > 0);
    m_lengthLabel->setText(timeText(m_range.selLength()));
}

void ClipDialog::applyPlayRange(ClipRange::PlayRange change)
{
    // Unchanged leaves the button as it is; Enable turns it on and any other value turns it off.
    if (change != ClipRange::PlayRange::Unchanged)
        m_playRangeButton->setEnabled(change == ClipRange::PlayRange::Enable);
}
