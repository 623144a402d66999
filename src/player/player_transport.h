#pragma once
// PlayerTransport: the controls and state handling of every place that plays a file with the
// shared player. It makes Play, Pause, Stop, the position slider with its filled bar, the
// position and duration labels, the two sound pictures and the volume slider as children of a
// host widget, takes the player's events while it is attached, and seeks with the slider: a
// drag pauses a playing file, and it plays on once the player has reported where the last seek
// landed (or after kSeekSettleTimeoutMs when no report comes, as on a file that cannot seek).
//
// The host places the controls through a Layout, creates them in its own keyboard order with
// the add...() calls (each once), and follows the signals for controls of its own (snapshots,
// the clip range). Everything runs on the UI thread, where the player delivers its events.
#include "media/media_api.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <cstdint>

class FadingImageButton;
class HoverImage;
class QLabel;
class QSlider;
class QWidget;
class VideoSurface;

// What the transport's buttons offer.
enum class TransportState {
    Idle,    // nothing to play: Play, Pause and Stop off
    Ready,   // a file to play, stopped or just opened: Play
    Playing, // Pause and Stop
    Paused,  // Play and Stop
};

class PlayerTransport : public QObject {
    Q_OBJECT
public:
    // Wait for the player's report of a seek's landing before playing on, at most this long.
    static constexpr int kSeekSettleTimeoutMs = 1000;

    // Where the controls sit, in the host's coordinates, and the names and tool tips they carry
    // (translated by the host). An empty tool tip shows the name.
    struct Layout {
        QPoint playAt;
        QPoint pauseAt;
        QPoint stopAt;
        QRect soundAt; // the "sound on" and "sound off" pictures, one over the other
        QRect volumeAt;
        QRect sliderAt;
        int sliderMaximum = 0;
        // Width of the filled bar for a slider value.
        int (*barWidth)(int sliderValue) = nullptr;
        QRect positionLabelAt;
        QRect separatorAt;
        QRect durationLabelAt;

        QString playName;
        QString playToolTip;
        QString pauseName;
        QString stopName;
        QString muteName;
        QString soundOnName;
        QString volumeName;
        QString positionName;
    };

    // `surface` is where the player draws (inside `display`, which Play shows); neither is owned
    // and both live as long as the transport. The transport lives as long as `host`.
    PlayerTransport(QWidget* host, const Layout& layout, VideoSurface* surface, QWidget* display);
    ~PlayerTransport() override;

    void addButtons();       // Play, Pause, Stop
    void addSoundControls(); // the sound pictures and the volume slider
    void addSeekBar();       // the position slider with its filled bar
    void addTimeLabels();    // position, separator and duration

    // Takes the player's events (it sets the player's OnFileOpen, OnPosition and OnState) until
    // detach() or attach(nullptr); the player is not owned and outlives the attachment.
    // Another transport may attach to the same player after this one has detached.
    void attach(quillon::media::MediaPlayer* player);
    void detach();
    quillon::media::MediaPlayer* player() const { return m_player; }

    // The file Play opens; empty when there is none.
    QString file() const { return m_file; }
    // Duration reported when the player opened a file last, in microseconds.
    int64_t durationUs() const { return m_durationUs; }
    TransportState state() const { return m_state; }
    // A drag of the position slider is seeking (also while waiting for the seek to land) and
    // the player plays on when it ends.
    bool seeking() const { return m_seekDragging; }
    bool resumesAfterSeek() const { return m_resumeAfterSeek; }

    // A file to play: the player stops without waiting and the transport is Ready.
    void setFile(const QString& file);
    // Makes `file` the one to play and opens it paused, its first picture shown (the player
    // stops and waits first). False when it cannot be opened; an exception is reported.
    bool openPaused(const QString& file);
    // Nothing to play: the player stops without waiting, the file is forgotten, the controls
    // (sliders too) are idle.
    void unload();
    // The player stops and the controls are idle, as after unload(); the file stays.
    void disable();
    void setDurationText(const QString& text);
    // Both time labels back to zero.
    void resetTimes();
    // The sound pictures show the player's mute state (the player is shared).
    void showPlayerSound();

public slots:
    // Opens the file playing (when the player has another or none open) or resumes it.
    void play();
    // Opens the file playing when nothing is open, seeks to `positionUs` and plays.
    void playFrom(int64_t positionUs);
    void pause();
    void stop();
    void mute();
    void unmute();

signals:
    // Every state the transport applies, also one equal to the state before.
    void stateChanged(TransportState state);
    // The player opened a file of `durationUs`; the transport is Ready.
    void fileOpened(qint64 durationUs);
    // The player reached `ptsUs` of a file with a known duration; slider and label show it.
    void positionChanged(qint64 ptsUs);
    // Play or Stop was asked for (before the player acts on it).
    void playRequested();
    void stopRequested();
    // A seek of the slider has landed and the player plays on.
    void resumedAfterSeek();

private:
    void onPlayerFileOpened(int64_t durationUs);
    void onPlayerPosition(int64_t ptsUs);
    void onPlayerState(quillon::media::PlayState state);
    void onSliderValueChanged(int value);
    void onSliderReleased();
    void onVolumeChanged(int value);
    // The seek of the slider has landed (or waiting for it timed out).
    void finishSeek();
    // A command of the user ends a seek the transport waits for, without playing on.
    void abandonSeek();
    // Opens the file playing; false (stopped, any failure reported) when it cannot.
    bool openPlaying();
    void reportFailure(const QString& reason);
    void applyState(TransportState state);
    void setBarWidth(int width);
    // Every control idle; a seek waiting to land is given up.
    void idleControls();

    QWidget* m_host;
    Layout m_layout;
    VideoSurface* m_surface;
    QWidget* m_display;
    quillon::media::MediaPlayer* m_player = nullptr;

    FadingImageButton* m_playButton = nullptr;
    FadingImageButton* m_pauseButton = nullptr;
    FadingImageButton* m_stopButton = nullptr;
    HoverImage* m_soundOnImage = nullptr;
    HoverImage* m_soundOffImage = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QSlider* m_positionSlider = nullptr;
    QLabel* m_positionBar = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QTimer m_seekSettleTimer;

    QString m_file;
    int64_t m_durationUs = 0;
    TransportState m_state = TransportState::Idle;
    bool m_sliderMouseDown = false; // left button down on the position slider
    bool m_seekDragging = false;
    bool m_resumeAfterSeek = false;
    bool m_awaitingSeek = false; // released; waiting for the player to report the landing
};
