/*
 * Builds the preview panel from a video area, a player transport and two snapshot buttons placed
 * at fixed client coordinates, then registers them with growing layouts so the picture scales with
 * the panel. The constructor attaches the transport to the media set's shared player. lendPlayer
 * and takePlayerBack detach and reattach it, and m_playerLent tells the destructor whether a
 * detach is still due. showFile probes a newly chosen file under a busy cursor for its duration,
 * and for a file without video streams a cover, before handing the file to the transport.
 * Snapshots grab the player's current frame and name it from the preferences' folder, format index
 * and counter.
 */
#include "preview_panel.h"

#include "media/cover_picture.h"
#include "platform/shell.h"
#include "player/player_transport.h"
#include "player/preview_logic.h"
#include "player/video_surface.h"
#include "tasks/probe_report.h"
#include "widgets/fading_image_button.h"
#include "widgets/growing_layout.h"
#include "widgets/message_box.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"

#include <QApplication>
#include <QLabel>
#include <exception>

namespace {

const char* const kSnapshotFailed = QT_TRANSLATE_NOOP(
    "PreviewPanel", "Can not found specified folder, picture has not been saved.");
const char* const kPreviewFailed =
    QT_TRANSLATE_NOOP("PreviewPanel", "The file can not be previewed.");

// The panel's top-left corner in the client area; the controls below are placed in client
// coordinates and moved by it.
const QPoint kOrigin(7, 6);

// Example: a control at client point (9, 243) sits at (2, 237) inside the panel.
QRect InClient(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).translated(-kOrigin);
}

// Only the top-left corner of InClient is used, so the button keeps its own size; `fading` goes to
// setAni.
FadingImageButton* MakeButton(QWidget* parent, const QString& name, const QString& picture, int x,
                              int y, bool fading = false)
{
    auto* b = new FadingImageButton(parent);
    b->setObjectName(name);
    b->setPicture(quillon::loadPicture(picture));
    b->setAni(fading);
    b->move(InClient(x, y, 0, 0).topLeft());
    return b;
}

// A negative w takes the label's size-hint width, so the label fits its translated text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                  int w = -1, int h = 16)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (w < 0)
        w = l->sizeHint().width();
    l->setGeometry(InClient(x, y, w, h));
    return l;
}

// Restores the normal cursor when a busy stretch ends, however it ends.
class BusyCursor {
public:
    // Each instance pushes one wait cursor onto the application's override stack, and its
    // destructor pops one, so nested uses pair up.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The same 280x296 size is the reference size handed to the panel's GrowingLayout in
// createControls.
QRect PreviewPanel::placement()
{
    return QRect(kOrigin, QSize(280, 296));
}

// createControls must run before the attach and the connections, because it creates m_transport
// and both buttons.
PreviewPanel::PreviewPanel(quillon::media::MediaSet& media, QWidget* parent)
    : QWidget(parent), m_media(media)
{
    setObjectName(QStringLiteral("previewPanel"));
    setGeometry(placement());
    createControls();
    m_transport->attach(m_media.player.get());
    // Snapshot is enabled only while the player is playing or paused, the states in which
    // takeSnapshot has a frame to grab.
    connect(m_transport, &PlayerTransport::stateChanged, this, [this](TransportState state) {
        m_snapshotButton->setEnabled(state == TransportState::Playing ||
                                     state == TransportState::Paused);
    });
    connect(m_snapshotButton, &FadingImageButton::clicked, this, &PreviewPanel::takeSnapshot);
    connect(m_openSnapshotFolderButton, &FadingImageButton::clicked, this,
            &PreviewPanel::openSnapshotFolder);
}

PreviewPanel::~PreviewPanel()
{
    // While the player is lent, lendPlayer has already detached the transport, so it is not
    // detached a second time.
    if (!m_playerLent)
        m_transport->detach();
}

void PreviewPanel::createControls()
{
    MakeLabel(this, QStringLiteral("previewCaption"), tr("Preview"), 9, 6);
    m_videoArea = new QFrame(this);
    m_videoArea->setObjectName(QStringLiteral("videoArea"));
    m_videoArea->setGeometry(InClient(7, 29, 280, 209));
    m_videoArea->setAutoFillBackground(true);
    QPalette black = m_videoArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_videoArea->setPalette(black);
    m_videoArea->setAccessibleName(tr("display"));
    m_surface = new VideoSurface(m_videoArea);
    m_surface->setGeometry(m_videoArea->rect());
    m_surface->show();
    // The surface is registered with the same fractions that the video area gets in the panel's
    // layout below.
    auto* inVideoArea = new quillon::GrowingLayout(m_videoArea, m_videoArea->size());
    inVideoArea->add(m_surface, {0, 0, 1, 1});

    PlayerTransport::Layout layout;
    layout.playAt = InClient(9, 243, 0, 0).topLeft();
    layout.pauseAt = InClient(39, 243, 0, 0).topLeft();
    layout.stopAt = InClient(69, 243, 0, 0).topLeft();
    layout.soundAt = InClient(177, 245, 20, 18);
    layout.volumeAt = InClient(200, 245, 84, 18);
    layout.sliderAt = InClient(12, 262, 270, 21);
    layout.sliderMaximum = 270;
    // The transport's bar-width rule; with the maximum of 270, a full slider gives a 240 px bar.
    layout.barWidth = &quillon::playBarWidth;
    layout.positionLabelAt = InClient(70, 286, 80, 16);
    layout.separatorAt = InClient(153, 286, 8, 16);
    layout.durationLabelAt = InClient(164, 286, 80, 16);
    layout.playName = tr("Play");
    layout.playToolTip = tr("Play the selected file");
    layout.pauseName = tr("Pause");
    layout.stopName = tr("Stop");
    layout.muteName = tr("Mute");
    layout.soundOnName = tr("Sound on");
    layout.volumeName = tr("Volume");
    layout.positionName = tr("Position");
    m_transport = new PlayerTransport(this, layout, m_surface, m_videoArea);

    // Keyboard order as created: the transport's buttons, the snapshot buttons, sound and
    // volume, the position slider.
    m_transport->addButtons();
    m_snapshotButton =
        MakeButton(this, QStringLiteral("snapshotButton"), QStringLiteral("shot"), 99, 243);
    m_openSnapshotFolderButton = MakeButton(this, QStringLiteral("openSnapshotFolderButton"),
                                            QStringLiteral("open_folder"), 129, 243, true);
    m_snapshotButton->setActionText(tr("Snapshot"), tr("Save the picture shown as a snapshot"));
    m_openSnapshotFolderButton->setActionText(tr("Open Snapshot Folder"));
    m_snapshotButton->setEnabled(false);
    m_transport->addSoundControls();
    m_transport->addSeekBar();
    m_transport->addTimeLabels();

    // A larger panel is a larger picture: the controls below it keep their size and stay
    // centred under it.
    auto* growing = new quillon::GrowingLayout(this, placement().size());
    // Only direct children are placed. The video area gets the growing fractions, every other
    // control except the caption is kept centred at the bottom, and the caption gets no entry at
    // all.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_videoArea)
            growing->add(child, {0, 0, 1, 1});
        else if (child->objectName() != QLatin1String("previewCaption"))
            growing->add(child, {0.5, 1, 0, 0});
    }
}

QString PreviewPanel::currentFile() const
{
    return m_transport->file();
}

int64_t PreviewPanel::durationUs() const
{
    return m_transport->durationUs();
}

bool PreviewPanel::seeking() const
{
    return m_transport->seeking();
}

bool PreviewPanel::resumesAfterSeek() const
{
    return m_transport->resumesAfterSeek();
}

quillon::media::MediaPlayer* PreviewPanel::lendPlayer()
{
    quillon::media::MediaPlayer* player = m_transport->player();
    m_transport->detach();
    // With no player, the flag stays false, and takePlayerBack then does nothing.
    m_playerLent = player != nullptr;
    return player;
}

void PreviewPanel::takePlayerBack()
{
    if (!m_playerLent)
        return;
    m_playerLent = false;
    // The flag is cleared first, then the media set's current player is reattached.
    m_transport->attach(m_media.player.get());
}

void PreviewPanel::reportFailure(const QString& reason)
{
    // The fixed message comes first, and a non-empty reason follows on its own line.
    QString text = tr(kPreviewFailed);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    quillon::showMessage(this, quillon::MessageKind::Error, text);
}

// ---- what the list asks for

void PreviewPanel::showFile(const QString& file)
{
    // Choosing the current file again skips probing and only shows the video area.
    if (file != currentFile()) {
        bool failed = false;
        QString reason;
        {
            BusyCursor busy;
            // With no probe, the duration stays empty and no cover is read, but the file is still
            // handed to the transport.
            quillon::media::MediaProbe* probe = m_media.probe.get();
            try {
                QString duration;
                QImage cover;
                if (probe && probe->open(file)) {
                    duration = quillon::reportDurationLabel(probe->report());
                    // A file without pictures to play shows its cover, if it has one.
                    if (probe->videoStreamCount() == 0)
                        cover = quillon::media::coverPictureOf(probe);
                } else if (probe) {
                    // A file the probe cannot open closes the probe and still loads, with an empty
                    // duration and no cover.
                    probe->close();
                }
                // A null cover clears any still picture left from an earlier file.
                m_surface->setStillPicture(cover);
                m_transport->setDurationText(duration);
                m_transport->setFile(file);
            } catch (const std::exception& e) {
                failed = true;
                reason = QString::fromLocal8Bit(e.what());
            } catch (...) {
                failed = true;
                // An exception of unknown type has no message, so the probe's last error becomes
                // the reason; it is empty when there is no probe.
                reason = probe ? probe->lastError() : QString();
            }
        }
        // Shown with the normal cursor; the file stays unloaded.
        if (failed) {
            reportFailure(reason);
            return;
        }
    }
    // Also reached for the same file, so reselecting it shows the video area again.
    m_videoArea->show();
}

void PreviewPanel::setDurationText(const QString& text)
{
    m_transport->setDurationText(text);
}

void PreviewPanel::unloadFile()
{
    // The cover is dropped here because unload() is only told about the transport.
    m_surface->setStillPicture(QImage());
    m_transport->unload();
}

void PreviewPanel::stopPlayback()
{
    // Does nothing when the media set made no player; the transport is not called here.
    if (m_media.player)
        m_media.player->stop(true);
}

void PreviewPanel::resetTimes()
{
    m_transport->resetTimes();
}

void PreviewPanel::resetControls()
{
    m_surface->setStillPicture(QImage());
    // Clears the still picture as unloadFile does, but disables the transport instead of unloading
    // it.
    m_transport->disable();
}

// ---- buttons

void PreviewPanel::play()
{
    m_transport->play();
}

void PreviewPanel::pause()
{
    m_transport->pause();
}

void PreviewPanel::stop()
{
    m_transport->stop();
}

void PreviewPanel::takeSnapshot()
{
    quillon::media::MediaPlayer* player = m_media.player.get();
    if (!player)
        return;
    const QImage frame = player->grabFrame();
    // A null or zero-width frame saves nothing and shows no message.
    if (frame.isNull() || frame.width() == 0)
        return;

    quillon::Preferences* prefs = m_preferences;
    // Without preferences the index is -1, which gives an empty extension, and the folder is
    // empty, so the save below is refused with a warning.
    const QString extension = quillon::snapshotExtension(prefs ? prefs->snapshotFormatIndex() : -1);
    const int count = prefs ? prefs->snapshotCount() : 0;
    const QString folder = prefs ? prefs->snapshotFolder() : QString();
    // The number is the stored count plus one. Example: count 4 and an opened holiday.avi give
    // holiday_5 with the format's extension.
    const QString file =
        quillon::snapshotFileName(folder, player->openedFileName(), count + 1, extension);

    // The folder is never created here: a missing one is the user's to fix.
    quillon::media::SnapshotWriter* writer = m_media.snapshotWriter.get();
    // Short-circuit order: an empty folder or extension, or a missing writer, skips save().
    // Whenever saved is true prefs is non-null, because a non-empty folder comes only from it.
    const bool saved =
        !folder.isEmpty() && !extension.isEmpty() && writer && writer->save(frame, file);
    if (saved) {
        // The counter moves only after a successful save, so a failed attempt reuses the same
        // number next time.
        prefs->setSnapshotCount(count + 1);
    } else {
        quillon::showMessage(this, quillon::MessageKind::Warning, tr(kSnapshotFailed));
    }
}

void PreviewPanel::openSnapshotFolder()
{
    // Nothing happens without preferences; an empty folder string is still passed to shellOpen.
    if (m_preferences)
        quillon::platform::shellOpen(m_preferences->snapshotFolder());
}

void PreviewPanel::mute()
{
    m_transport->mute();
}

void PreviewPanel::unmute()
{
    m_transport->unmute();
}
