#pragma once
// PreviewPanel: the preview player of the main window. It owns the video area, Play, Pause,
// Stop, the snapshot buttons, the position slider with its filled bar, the position and
// duration labels and the volume. The shared player delivers its events on the UI thread;
// everything here runs there.
#include "media/media_set.h"

#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;
class QSlider;
class FadingImageButton;
class HoverImage;
class PreferencesDialog;
class VideoSurface;

// Receives the shared player's events while the preview has lent the player out.
class PlayerEventSink {
public:
    virtual ~PlayerEventSink() = default;
    virtual void playerFileOpened(int64_t durationUs, int frameWidth, int frameHeight,
                                  int screenWidth, int screenHeight) = 0;
    virtual void playerPositionChanged(int64_t ptsUs) = 0;
    virtual void playerStateChanged(quillon::media::PlayState state) = 0;
};

class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    // Where the panel sits in the main window's client area.
    static QRect placement();

    // Takes over the media set's player events; the player draws into this panel's surface.
    explicit PreviewPanel(quillon::media::MediaSet& media, QWidget* parent = nullptr);
    ~PreviewPanel() override;

    // The snapshot folder, picture format and counter (not owned; may be set later).
    void setPreferences(PreferencesDialog* preferences) { m_preferences = preferences; }

    // The file loaded for preview, empty when none.
    QString currentFile() const { return m_currentFile; }
    // Duration of the file the player opened last, in microseconds.
    int64_t durationUs() const { return m_durationUs; }
    // A drag of the position slider is seeking; the player resumes when it ends.
    bool seeking() const { return m_seekDragging; }
    bool resumesAfterSeek() const { return m_resumeAfterSeek; }
    VideoSurface* surface() const { return m_surface; }

    // Lending the shared player (the clip dialog plays into a surface of its own):
    // lendPlayer() routes every player event to `borrower` instead of this panel until
    // takePlayerBack(); the borrower opens files into its own VideoTarget through the returned
    // player and stops it before giving it back. The preview's controls stay as they were.
    // Returns null when the module made no player.
    quillon::media::MediaPlayer* lendPlayer(PlayerEventSink* borrower);
    void takePlayerBack();
    bool playerLent() const { return m_borrower != nullptr; }

public slots:
    // Loads `file` for playing (probing its duration); the same file again changes nothing.
    void showFile(const QString& file);
    // Shows a duration text in the duration label.
    void setDurationText(const QString& text);
    // Nothing is selected: the player stops and the controls go back to their idle state.
    void unloadFile();
    // The list is about to lose entries: the player stops and closes its file.
    void stopPlayback();
    // Both time labels back to zero.
    void resetTimes();
    // The list was cleared: the player stops and the controls are disabled.
    void resetControls();

    void play();
    void pause();
    void stop();
    void takeSnapshot();
    void openSnapshotFolder();
    void mute();
    void unmute();

private:
    void createControls();
    void connectControls();
    void onVolumeChanged();
    void onSliderMoved(int value);
    void onSliderReleased();
    void onPlayerFileOpened(int64_t durationUs, int frameWidth, int frameHeight, int screenWidth,
                            int screenHeight);
    void onPlayerPosition(int64_t ptsUs);
    void onPlayerState(quillon::media::PlayState state);
    // Sets the width of the filled bar over the position slider.
    void setPositionBarWidth(int width);
    void setTransport(bool play, bool pause, bool stop, bool snapshot);

    quillon::media::MediaSet& m_media;
    PreferencesDialog* m_preferences = nullptr;
    PlayerEventSink* m_borrower = nullptr;

    QFrame* m_videoArea = nullptr;
    VideoSurface* m_surface = nullptr;
    FadingImageButton* m_playButton = nullptr;
    FadingImageButton* m_pauseButton = nullptr;
    FadingImageButton* m_stopButton = nullptr;
    FadingImageButton* m_snapshotButton = nullptr;
    FadingImageButton* m_openSnapshotFolderButton = nullptr;
    QSlider* m_positionSlider = nullptr;
    QLabel* m_positionBar = nullptr;
    QLabel* m_positionLabel = nullptr;
    QLabel* m_durationLabel = nullptr;
    QSlider* m_volumeSlider = nullptr;
    HoverImage* m_soundOnImage = nullptr;
    HoverImage* m_soundOffImage = nullptr;

    QString m_currentFile;
    int64_t m_durationUs = 0;
    bool m_seekDragging = false;
    bool m_resumeAfterSeek = false;
    bool m_sliderMouseDown = false; // left button down on the position slider
};
