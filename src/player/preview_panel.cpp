#include "preview_panel.h"

#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"
#include "widgets/pictures.h"
#include "widgets/window_util.h"
#include "platform/shell.h"
#include "player/preview_logic.h"
#include "player/seek_bar.h"
#include "player/video_surface.h"
#include "preferences/preferences_dialog.h"
#include "tasks/probe_report.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QThread>

using quillon::media::PlayState;

namespace {

const char* const kSnapshotFailed = QT_TRANSLATE_NOOP(
    "PreviewPanel", "Can not found specified folder, picture has not been saved.");
const char* const kZeroTime = "00:00:00.000";
constexpr int kSeekWaitPasses = 100;
constexpr int kSeekWaitStepMs = 10;

// The panel's top-left corner in the client area; the controls below are placed in client
// coordinates and moved by it.
const QPoint kOrigin(7, 6);

QRect InClient(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).translated(-kOrigin);
}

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
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QRect PreviewPanel::placement()
{
    return QRect(kOrigin, QSize(280, 296));
}

PreviewPanel::PreviewPanel(quillon::media::MediaSet& media, QWidget* parent)
    : QWidget(parent), m_media(media)
{
    setObjectName(QStringLiteral("previewPanel"));
    setGeometry(placement());
    createControls();
    connectControls();
    if (quillon::media::MediaPlayer* player = m_media.player.get()) {
        player->OnFileOpen = [this](int64_t d, int fw, int fh, int sw, int sh) {
            if (m_borrower)
                m_borrower->playerFileOpened(d, fw, fh, sw, sh);
            else
                onPlayerFileOpened(d, fw, fh, sw, sh);
        };
        player->OnPosition = [this](int64_t pts) {
            if (m_borrower)
                m_borrower->playerPositionChanged(pts);
            else
                onPlayerPosition(pts);
        };
        player->OnState = [this](PlayState state) {
            if (m_borrower)
                m_borrower->playerStateChanged(state);
            else
                onPlayerState(state);
        };
    }
}

PreviewPanel::~PreviewPanel()
{
    if (quillon::media::MediaPlayer* player = m_media.player.get()) {
        player->OnFileOpen = nullptr;
        player->OnPosition = nullptr;
        player->OnState = nullptr;
    }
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

    m_playButton = MakeButton(this, QStringLiteral("playButton"), QStringLiteral("play"), 9, 243);
    m_pauseButton =
        MakeButton(this, QStringLiteral("pauseButton"), QStringLiteral("pause"), 39, 243);
    m_stopButton = MakeButton(this, QStringLiteral("stopButton"), QStringLiteral("stop"), 69, 243);
    m_snapshotButton =
        MakeButton(this, QStringLiteral("snapshotButton"), QStringLiteral("shot"), 99, 243);
    m_openSnapshotFolderButton = MakeButton(this, QStringLiteral("openSnapshotFolderButton"),
                                            QStringLiteral("open_folder"), 129, 243, true);
    m_playButton->setActionText(tr("Play"), tr("Play the selected file"));
    m_pauseButton->setActionText(tr("Pause"));
    m_stopButton->setActionText(tr("Stop"));
    m_snapshotButton->setActionText(tr("Snapshot"), tr("Save the picture shown as a snapshot"));
    m_openSnapshotFolderButton->setActionText(tr("Open Snapshot Folder"));
    setTransport(false, false, false, false);

    m_soundOnImage = new HoverImage(this);
    m_soundOnImage->setObjectName(QStringLiteral("soundOnImage"));
    m_soundOnImage->setPixmap(quillon::loadPicture(QStringLiteral("sound_on"), QSize(20, 18)));
    m_soundOnImage->setGeometry(InClient(177, 245, 20, 18));
    m_soundOnImage->setActionText(tr("Mute"));
    m_soundOffImage = new HoverImage(this);
    m_soundOffImage->setObjectName(QStringLiteral("soundOffImage"));
    m_soundOffImage->setPixmap(quillon::loadPicture(QStringLiteral("sound_off"), QSize(20, 18)));
    m_soundOffImage->setGeometry(InClient(177, 245, 20, 18));
    m_soundOffImage->setActionText(tr("Sound on"));
    m_soundOffImage->hide();
    m_soundOffImage->raise();
    m_volumeSlider = new QSlider(Qt::Horizontal, this);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setGeometry(InClient(200, 245, 84, 18));
    m_volumeSlider->setAccessibleName(tr("Volume"));
    m_volumeSlider->setRange(0, 128);
    m_volumeSlider->setValue(128);
    m_volumeSlider->setEnabled(false);

    m_positionSlider = new QSlider(Qt::Horizontal, this);
    m_positionSlider->setObjectName(QStringLiteral("positionSlider"));
    m_positionSlider->setGeometry(InClient(12, 262, 270, 21));
    m_positionSlider->setAccessibleName(tr("Position"));
    m_positionSlider->setRange(0, 270);
    m_positionSlider->setSingleStep(1);
    m_positionSlider->setEnabled(false);
    m_positionSlider->setTracking(true);
    m_positionBar = quillon::attachSeekBar(m_positionSlider);

    m_positionLabel = MakeLabel(this, QStringLiteral("positionLabel"),
                                QString::fromLatin1(kZeroTime), 70, 286, 80);
    m_positionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(this, QStringLiteral("timeSeparatorLabel"), QStringLiteral("/"), 153, 286, 8);
    m_durationLabel = MakeLabel(this, QStringLiteral("durationLabel"),
                                QString::fromLatin1(kZeroTime), 164, 286, 80);
}

void PreviewPanel::connectControls()
{
    connect(m_playButton, &FadingImageButton::clicked, this, &PreviewPanel::play);
    connect(m_pauseButton, &FadingImageButton::clicked, this, &PreviewPanel::pause);
    connect(m_stopButton, &FadingImageButton::clicked, this, &PreviewPanel::stop);
    connect(m_snapshotButton, &FadingImageButton::clicked, this, &PreviewPanel::takeSnapshot);
    connect(m_openSnapshotFolderButton, &FadingImageButton::clicked, this,
            &PreviewPanel::openSnapshotFolder);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &PreviewPanel::onVolumeChanged);
    connect(m_soundOnImage, &HoverImage::clicked, this, &PreviewPanel::mute);
    connect(m_soundOffImage, &HoverImage::clicked, this, &PreviewPanel::unmute);
    connect(m_positionSlider, &QSlider::valueChanged, this, &PreviewPanel::onSliderMoved);
    // The press is seen before the slider moves its handle; the release after it has.
    new quillon::EventHook(m_positionSlider, [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            m_positionSlider->isEnabled())
            m_sliderMouseDown = true;
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                 m_sliderMouseDown) {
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

void PreviewPanel::setPositionBarWidth(int width)
{
    m_positionBar->resize(width, m_positionBar->height());
}

void PreviewPanel::setTransport(bool play, bool pause, bool stop, bool snapshot)
{
    m_playButton->setEnabled(play);
    m_pauseButton->setEnabled(pause);
    m_stopButton->setEnabled(stop);
    m_snapshotButton->setEnabled(snapshot);
}

quillon::media::MediaPlayer* PreviewPanel::lendPlayer(PlayerEventSink* borrower)
{
    m_borrower = borrower;
    return m_media.player.get();
}

void PreviewPanel::takePlayerBack()
{
    m_borrower = nullptr;
}

// ---- what the list asks for

void PreviewPanel::showFile(const QString& file)
{
    if (file != m_currentFile) {
        BusyCursor busy;
        try {
            QString duration;
            quillon::media::MediaProbe* probe = m_media.probe.get();
            if (probe && probe->open(file))
                duration = quillon::reportDurationLabel(probe->report());
            else if (probe)
                probe->close();
            m_durationLabel->setText(duration);
            m_currentFile = file;
            if (m_media.player)
                m_media.player->stop(false);
            setTransport(true, false, false, false);
        } catch (...) {
            return;
        }
    }
    m_videoArea->show();
}

void PreviewPanel::setDurationText(const QString& text)
{
    m_durationLabel->setText(text);
}

void PreviewPanel::unloadFile()
{
    if (m_media.player)
        m_media.player->stop(false);
    m_currentFile.clear();
    m_positionSlider->setValue(0);
    setPositionBarWidth(1);
    setTransport(false, false, false, false);
    m_positionSlider->setEnabled(false);
    m_volumeSlider->setEnabled(false);
}

void PreviewPanel::stopPlayback()
{
    if (m_media.player)
        m_media.player->stop(true);
}

void PreviewPanel::resetTimes()
{
    m_durationLabel->setText(QString::fromLatin1(kZeroTime));
    m_positionLabel->setText(QString::fromLatin1(kZeroTime));
}

void PreviewPanel::resetControls()
{
    if (m_media.player)
        m_media.player->stop(true);
    m_positionSlider->setValue(0);
    setPositionBarWidth(1);
    setTransport(false, false, false, false);
    m_positionSlider->setEnabled(false);
    m_volumeSlider->setEnabled(false);
}

// ---- buttons

void PreviewPanel::play()
{
    quillon::media::MediaPlayer* player = m_media.player.get();
    if (m_currentFile.isEmpty() || !player)
        return;
    if (player->openedFileName() != m_currentFile ||
        (player->videoStreamIndex() == -1 && player->audioStreamIndex() == -1)) {
        try {
            player->stop(true);
            player->setScreenWidth(0);
            player->setScreenHeight(0);
            player->setVideoFilter(QString());
            if (!player->open(m_currentFile, m_surface, false)) {
                // Nothing opened, so no stop will be reported: go back to the stopped state
                // here, with Play ready for another try.
                onPlayerState(PlayState::psStop);
                return;
            }
        } catch (...) {
            QApplication::beep();
            onPlayerState(PlayState::psStop);
            return;
        }
    } else {
        player->resume();
    }
    m_positionSlider->setEnabled(true);
    m_videoArea->show();
    setTransport(false, true, true, true);
}

void PreviewPanel::pause()
{
    if (m_media.player)
        m_media.player->pause();
}

void PreviewPanel::stop()
{
    if (m_media.player)
        m_media.player->stop(true);
}

void PreviewPanel::takeSnapshot()
{
    quillon::media::MediaPlayer* player = m_media.player.get();
    if (!player)
        return;
    const QImage frame = player->grabFrame();
    if (frame.isNull() || frame.width() == 0)
        return;

    PreferencesDialog* prefs = m_preferences;
    const QString extension = quillon::snapshotExtension(prefs ? prefs->snapshotFormatIndex() : -1);
    const int count = prefs ? prefs->snapshotCount() : 0;
    const QString folder = prefs ? prefs->snapshotFolder() : QString();
    const QString file =
        quillon::snapshotFileName(folder, player->openedFileName(), count + 1, extension);

    // The folder is never created here: a missing one is the user's to fix.
    quillon::media::SnapshotWriter* writer = m_media.snapshotWriter.get();
    const bool saved =
        !folder.isEmpty() && !extension.isEmpty() && writer && writer->save(frame, file);
    if (saved) {
        prefs->setSnapshotCount(count + 1);
    } else {
        quillon::showMessage(this, quillon::MessageKind::Warning, tr(kSnapshotFailed));
    }
}

void PreviewPanel::openSnapshotFolder()
{
    if (m_preferences)
        quillon::platform::shellOpen(m_preferences->snapshotFolder());
}

void PreviewPanel::onVolumeChanged()
{
    if (m_media.player)
        m_media.player->setAudioVolume(m_volumeSlider->value());
}

void PreviewPanel::mute()
{
    // Only the picture shown takes part in the Tab order; the keyboard focus moves across.
    const bool focused = m_soundOnImage->hasFocus();
    m_soundOffImage->show();
    m_soundOffImage->raise();
    m_soundOnImage->hide();
    if (focused)
        m_soundOffImage->setFocus(Qt::TabFocusReason);
    if (m_media.player)
        m_media.player->setMute(true);
}

void PreviewPanel::unmute()
{
    const bool focused = m_soundOffImage->hasFocus();
    m_soundOnImage->show();
    m_soundOffImage->hide();
    if (focused)
        m_soundOnImage->setFocus(Qt::TabFocusReason);
    if (m_media.player)
        m_media.player->setMute(false);
}

// ---- player events

void PreviewPanel::onPlayerFileOpened(int64_t durationUs, int, int, int, int)
{
    setEnabled(false);
    m_durationLabel->setText(quillon::formatPlayTime(durationUs));
    m_durationUs = durationUs;
    if (m_media.player)
        m_volumeSlider->setValue(m_media.player->audioVolume());
    m_volumeSlider->setEnabled(true);
    m_positionSlider->setValue(0);
    setPositionBarWidth(0);
    m_positionSlider->setEnabled(true);
    setTransport(true, false, false, false);
    setEnabled(true);
}

void PreviewPanel::onPlayerPosition(int64_t ptsUs)
{
    if (m_durationUs <= 0)
        return;
    if (!m_sliderMouseDown && !m_seekDragging)
        m_positionSlider->setValue(
            quillon::sliderValueFor(ptsUs, m_durationUs, m_positionSlider->maximum()));
    m_positionLabel->setText(quillon::formatPlayTime(ptsUs));
}

void PreviewPanel::onPlayerState(PlayState state)
{
    quillon::media::MediaPlayer* player = m_media.player.get();
    switch (state) {
    case PlayState::psPause:
    case PlayState::psStep:
        setTransport(true, false, true, true);
        break;
    case PlayState::psStop:
        // A stop reported while a file is open belongs to a file closed before it: the stop
        // event arrives queued, after the next open may already have run.
        if (player && (player->videoStreamIndex() != -1 || player->audioStreamIndex() != -1))
            break;
        setTransport(!m_currentFile.isEmpty(), false, false, false);
        m_positionLabel->setText(QString::fromLatin1(kZeroTime));
        m_positionSlider->setEnabled(false);
        m_positionSlider->setValue(0);
        setPositionBarWidth(1);
        m_surface->clearNow();
        break;
    case PlayState::psEnd:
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

void PreviewPanel::onSliderMoved(int value)
{
    setPositionBarWidth(quillon::playBarWidth(value));
    if (!m_sliderMouseDown)
        return;
    quillon::media::MediaPlayer* player = m_media.player.get();
    if (!player)
        return;
    if (!player->isPaused()) {
        player->pause();
        m_resumeAfterSeek = true;
    }
    m_seekDragging = true;
    player->seek(0, quillon::seekPositionFor(m_durationUs, value, m_positionSlider->maximum()));
    m_positionSlider->update();
}

void PreviewPanel::onSliderReleased()
{
    if (!m_seekDragging)
        return;
    quillon::media::MediaPlayer* player = m_media.player.get();
    const QString before = m_positionLabel->text();
    if (player)
        player->seek(0, quillon::seekPositionFor(m_durationUs, m_positionSlider->value(),
                                                 m_positionSlider->maximum()));
    // Wait for the new position to show, at most about one second; events keep flowing.
    for (int pass = 0; pass < kSeekWaitPasses && m_positionLabel->text() == before; ++pass) {
        QCoreApplication::processEvents();
        QThread::msleep(kSeekWaitStepMs);
    }
    if (m_resumeAfterSeek) {
        if (player)
            player->resume();
        setTransport(false, true, true, true);
        m_resumeAfterSeek = false;
    }
    m_seekDragging = false;
}
