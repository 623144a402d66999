#pragma once
// PreviewPanel: the preview player of the main window. It owns the video area, the player
// transport (Play, Pause, Stop, position slider, time labels, sound and volume) and the snapshot
// buttons. The shared player delivers its events on the UI thread; everything here runs there.
#include "core/preferences.h"
#include "media/media_set.h"

#include <QWidget>
#include <cstdint>

class QFrame;
class FadingImageButton;
class PlayerTransport;
class VideoSurface;

class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    // Where the panel sits in the main window's client area.
    static QRect placement();

    // Attaches the panel's transport to the media set's player; the player draws into this
    // panel's surface.
    explicit PreviewPanel(quillon::media::MediaSet& media, QWidget* parent = nullptr);
    ~PreviewPanel() override;

    // The snapshot folder, picture format and counter (not owned; may be set later).
    void setPreferences(quillon::Preferences* preferences) { m_preferences = preferences; }

    // The file loaded for preview, empty when none.
    QString currentFile() const;
    // Duration of the file the player opened last, in microseconds.
    int64_t durationUs() const;
    // A drag of the position slider is seeking; the player resumes when it ends.
    bool seeking() const;
    bool resumesAfterSeek() const;
    VideoSurface* surface() const { return m_surface; }
    PlayerTransport* transport() const { return m_transport; }

    // Lending the shared player (the clip dialog plays it with a transport of its own):
    // lendPlayer() detaches this panel's transport from the player until takePlayerBack(); the
    // borrower attaches its own, opens files into its own VideoTarget and stops the player and
    // detaches before giving it back. The preview's controls stay as they were. Returns null
    // when the module made no player.
    quillon::media::MediaPlayer* lendPlayer();
    void takePlayerBack();
    bool playerLent() const { return m_playerLent; }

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
    // An exception that escaped while the panel read or played a file, shown with its reason.
    void reportFailure(const QString& reason);

    quillon::media::MediaSet& m_media;
    quillon::Preferences* m_preferences = nullptr;
    bool m_playerLent = false;

    QFrame* m_videoArea = nullptr;
    VideoSurface* m_surface = nullptr;
    PlayerTransport* m_transport = nullptr;
    FadingImageButton* m_snapshotButton = nullptr;
    FadingImageButton* m_openSnapshotFolderButton = nullptr;
};
