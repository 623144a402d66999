#pragma once
#include "media/media_api.h"
#include "tools/clip_range.h"

#include <QDialog>

class VideoSurface;
class ClipMarker;
class FadingImageButton;
class PlayerTransport;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {
struct TaskRecord;
}

// The clip dialog: trims a task to a range of its source. It plays the source with the shared
// player and a player transport of its own into a display of its own, shows the range as two
// markers under the position slider, and takes typed times, the current position, Reset and
// playback of the range only.
//
// The caller hands it the player (setPlayer: the dialog's transport takes the player's events
// until setPlayer(nullptr)) and the task (setTask), and runs it modally. Every activation of the
// dialog opens the task's file again, paused, and places the markers from the task. While the
// dialog works, the task's ClipStart and ClipEnd follow the start and end edits (also when the
// dialog is then cancelled); on OK the caller turns the clip on (storeClipEntry). Closing stops the
// player. A file the player cannot open closes the dialog as Cancel does. All of it runs on the UI
// thread.
class ClipDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 440;
    static constexpr int kClientHeight = 567;
    static constexpr int kSliderMaximum = 406;

    explicit ClipDialog(QWidget* parent = nullptr);
    ~ClipDialog() override;

    // Not owned; both must outlive the dialog's showing. The player's events go to the dialog
    // from setPlayer(player) until setPlayer(nullptr).
    void setPlayer(quillon::media::MediaPlayer* player);
    void setTask(quillon::TaskRecord* task);
    quillon::TaskRecord* task() const { return m_task; }

    // Where the player draws while the dialog shows.
    quillon::media::VideoTarget* videoTarget() const;

    const quillon::ClipRange& range() const { return m_range; }
    bool playingSelection() const { return m_playSelection; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    // Stops the player, opens the task's file paused and places the range (every activation).
    void openSource();
    // The same, unless it already ran since the dialog was shown.
    void openSourceOnce();

    void onStartMarkerPressed(Qt::MouseButton button, const QPoint& globalPos);
    void onEndMarkerPressed(Qt::MouseButton button, const QPoint& globalPos);
    void onMarkerReleased();
    void onStartMarkerMoved(const QPoint& globalPos);
    void onEndMarkerMoved(const QPoint& globalPos);
    void onStartMarkerStep(int pixels);
    void onEndMarkerStep(int pixels);
    void onApplyStartClicked();
    void onApplyEndClicked();
    void onResetClicked();
    void onSetStartClicked();
    void onSetEndClicked();
    void onPlayRangeClicked();
    // The transport's events, for the range's controls.
    void onFileOpened(int64_t durationUs);
    void onPositionChanged(int64_t ptsUs);

    // Writes SelStart / SelEnd into their edits, and with them into the task.
    void showStart();
    void showEnd();
    // Markers, range bar and length label from the range.
    void showRange();
    void applyPlayRange(quillon::ClipRange::PlayRange change);

    quillon::TaskRecord* m_task = nullptr;
    quillon::ClipRange m_range;
    bool m_playSelection = false;
    bool m_opening = false;
    bool m_openedSinceShow = false;
    bool m_activatedSinceShow = false;

    QFrame* m_displayPanel = nullptr;
    VideoSurface* m_display = nullptr;
    PlayerTransport* m_transport = nullptr;
    QLabel* m_rangeBar = nullptr;
    ClipMarker* m_startMarker = nullptr;
    ClipMarker* m_endMarker = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLineEdit* m_startEdit = nullptr;
    QPushButton* m_applyStartButton = nullptr;
    QLineEdit* m_endEdit = nullptr;
    QPushButton* m_applyEndButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    FadingImageButton* m_playRangeButton = nullptr;
    FadingImageButton* m_setStartButton = nullptr;
    FadingImageButton* m_setEndButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
