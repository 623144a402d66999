/*
 * Shows a file's media facts in thirteen read-only fields laid over one painted background that
 * holds the group frames and captions. RowY maps a field index to its y, and kTextFields maps the
 * same index to a MediaInfoTexts member, so texts() and setTexts() copy field by field. showEvent
 * and changeEvent queue readCurrentFile, which opens the source's probe and either fills the
 * fields or rejects. done() closes the probe whichever way the dialog ends.
 */
#include "media_info_dialog.h"

#include "platform/shell.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kWidth = 400;
// The Audio frame ends at 282 + 6.5 + 16 + 4 × 24 = 400.5, and the buttons start at 446 − 34 =
// 412.
constexpr int kHeight = 446; // the groups, then the OK / Cancel row below the last one
constexpr int kCaptionX = 20;
constexpr int kEditX = 130;
constexpr int kEditW = 250;
constexpr int kRowH = 24;

struct Group {
    const char* title;
    int top;
    int rows;
};
// Each top is its title's y, and its first field lies 18 below it, one per kRowH. File's six rows
// end near 176, so Video starts at 186.
const Group kGroups[] = {{QT_TRANSLATE_NOOP("MediaInfoDialog", "File"), 10, 6},
                         {QT_TRANSLATE_NOOP("MediaInfoDialog", "Video"), 186, 3},
                         {QT_TRANSLATE_NOOP("MediaInfoDialog", "Audio"), 282, 4}};
// Indexed like the fields: 0–5 are File, 6–8 Video and 9–12 Audio, the same bounds RowY uses.
const char* const kCaptions[] = {
    QT_TRANSLATE_NOOP("MediaInfoDialog", "File Name:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Duration:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Bit Rate:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Folder:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "File Size:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Created:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Video Codec:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Resolution:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Frame Rate:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Audio Codec:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Bit Rate:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Sample Rate:"),
    QT_TRANSLATE_NOOP("MediaInfoDialog", "Channels:"),
};

int RowY(int field)
{
    // For field 7 the group is 1 and its first field is 6, so y = 186 + 18 + 24 = 228; field 0
    // gives 28.
    int group = field < 6 ? 0 : field < 9 ? 1 : 2;
    int first = group == 0 ? 0 : group == 1 ? 6 : 9;
    return kGroups[group].top + 18 + (field - first) * kRowH;
}

// The fixed background: three framed groups with the field captions.
QPixmap Background()
{
    QPixmap pm(kWidth, kHeight);
    pm.fill(QColor(236, 236, 236));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Group& g : kGroups) {
        // The box starts 6.5 below the title's top, so its frame line runs through the title's
        // middle; the half-pixel offsets keep the 1-pixel antialiased line sharp.
        const QRectF box(8.5, g.top + 6.5, kWidth - 17, 16 + g.rows * kRowH);
        p.setPen(QPen(QColor(170, 170, 170), 1));
        p.setBrush(QColor(248, 248, 248));
        p.drawRoundedRect(box, 4, 4);
        QFont bold = p.font();
        bold.setBold(true);
        p.setFont(bold);
        const QString title = MediaInfoDialog::tr(g.title);
        const QRect tr(16, g.top, p.fontMetrics().horizontalAdvance(title) + 8, 14);
        // Painting the title's rectangle in the page colour first cuts the frame line where the
        // title sits.
        p.fillRect(tr, QColor(236, 236, 236));
        p.setPen(QColor(40, 70, 130));
        p.drawText(tr, Qt::AlignCenter, title);
    }
    QFont normal = p.font();
    normal.setBold(false);
    p.setFont(normal);
    p.setPen(QColor(40, 40, 40));
    // Each caption is drawn left-aligned in the 104-pixel gap before the fields.
    for (int f = 0; f < 13; ++f)
        p.drawText(QRect(kCaptionX, RowY(f), kEditX - kCaptionX - 6, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, MediaInfoDialog::tr(kCaptions[f]));
    return pm;
}

// The fields of MediaInfoTexts in their order on the dialog.
QString quillon::MediaInfoTexts::*const kTextFields[] = {
    &quillon::MediaInfoTexts::fileName,     &quillon::MediaInfoTexts::duration,
    &quillon::MediaInfoTexts::bitRate,      &quillon::MediaInfoTexts::folder,
    &quillon::MediaInfoTexts::fileSize,     &quillon::MediaInfoTexts::created,
    &quillon::MediaInfoTexts::videoCodec,   &quillon::MediaInfoTexts::resolution,
    &quillon::MediaInfoTexts::frameRate,    &quillon::MediaInfoTexts::audioCodec,
    &quillon::MediaInfoTexts::audioBitRate, &quillon::MediaInfoTexts::sampleRate,
    &quillon::MediaInfoTexts::channels};
// Index of folder in kTextFields and m_fields; the Open button shares this row.
constexpr int kFolderField = 3;

} // namespace

MediaInfoDialog::MediaInfoDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mediaInfoDialog"));
    setWindowTitle(tr("Information"));
    // Keeping only the title hint leaves the title bar without its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kWidth, kHeight);

    // Created before the fields and buttons, so those later siblings are stacked above it.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("backgroundImage"));
    background->setGeometry(0, 0, kWidth, kHeight);
    background->setPixmap(Background());

    const char* const names[] = {
        "fileNameEdit",     "durationEdit",   "bitRateEdit",    "folderEdit",    "fileSizeEdit",
        "createdEdit",      "videoCodecEdit", "resolutionEdit", "frameRateEdit", "audioCodecEdit",
        "audioBitRateEdit", "sampleRateEdit", "channelsEdit"};
    static_assert(std::size(names) == kFieldCount && std::size(kTextFields) == kFieldCount);
    for (int f = 0; f < kFieldCount; ++f) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(names[f]));
        e->setReadOnly(true);
        e->setGeometry(kEditX, RowY(f), kEditW, 20);
        // The captions are painted into the background: the field carries its own as its name
        // and its group's title as its description (the file's and the audio's "Bit Rate:").
        e->setAccessibleName(tr(kCaptions[f]));
        e->setAccessibleDescription(tr(kGroups[f < 6 ? 0 : f < 9 ? 1 : 2].title));
        m_fields[f] = e;
    }
    auto* openFolderButton = new QPushButton(tr("Open"), this);
    openFolderButton->setObjectName(QStringLiteral("openFolderButton"));
    openFolderButton->ensurePolished(); // the skin's padding and font decide its width
    // The button is at least 54 wide and right-aligned with the fields' edge; the folder field
    // shrinks to leave a 6-pixel gap, e.g. 250 − 54 − 6 = 190.
    const int openWidth = std::max(54, openFolderButton->sizeHint().width());
    openFolderButton->setGeometry(kEditX + kEditW - openWidth, RowY(kFolderField) - 1, openWidth,
                                  22);
    m_fields[kFolderField]->resize(kEditW - openWidth - 6, 20);
    auto* okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(kWidth - 180, kHeight - 34, 80, 25);
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(kWidth - 92, kHeight - 34, 80, 25);

    connect(openFolderButton, &QPushButton::clicked, this, &MediaInfoDialog::openFolder);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MediaInfoDialog::setSource(quillon::media::MediaProbe* probe,
                                std::function<QString()> currentFile)
{
    m_probe = probe;
    m_currentFile = std::move(currentFile);
}

void MediaInfoDialog::setFolderOpener(std::function<void(const QString&)> opener)
{
    m_folderOpener = std::move(opener);
}

quillon::MediaInfoTexts MediaInfoDialog::texts() const
{
    quillon::MediaInfoTexts texts;
    for (int f = 0; f < kFieldCount; ++f)
        texts.*kTextFields[f] = m_fields[f]->text();
    return texts;
}

void MediaInfoDialog::setTexts(const quillon::MediaInfoTexts& texts)
{
    for (int f = 0; f < kFieldCount; ++f)
        m_fields[f]->setText(texts.*kTextFields[f]);
}

void MediaInfoDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A fresh show starts with no pending deactivation, so only a later loss and regain of focus
    // reads again.
    m_deactivated = false;
    // Queued: closing from inside show would leave a modal loop that never started running.
    QMetaObject::invokeMethod(this, &MediaInfoDialog::readCurrentFile, Qt::QueuedConnection);
}

void MediaInfoDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // A read happens only when activation returns after being lost, so the activation that follows
    // the show does not read twice.
    if (!isActiveWindow()) {
        m_deactivated = true;
    } else if (m_deactivated) {
        m_deactivated = false;
        QMetaObject::invokeMethod(this, &MediaInfoDialog::readCurrentFile, Qt::QueuedConnection);
    }
}

void MediaInfoDialog::readCurrentFile()
{
    // A queued call can arrive after the dialog has closed, and then it does nothing.
    if (!isVisible())
        return;
    quillon::media::MediaProbe* probe = m_probe;
    const QString file = m_currentFile ? m_currentFile() : QString();
    if (!probe || file.isEmpty() || !probe->open(file)) {
        // Closes the probe whenever one is set, even if open failed, before rejecting through
        // done().
        if (probe)
            probe->close();
        reject();
        return;
    }
    quillon::MediaFacts facts;
    facts.hasVideo = probe->videoStreamCount() > 0;
    facts.width = probe->videoWidth();
    facts.height = probe->videoHeight();
    facts.frameRateNum = probe->videoFrameRateNum();
    facts.frameRateDen = probe->videoFrameRateDen();
    facts.audioBitRate = probe->audioBitRate();
    facts.audioSampleRate = probe->audioSampleRate();
    facts.audioChannels = probe->audioChannels();
    // The report and the stream numbers are read while the file is open, and the probe stays open
    // until done().
    setTexts(quillon::readMediaInfo(probe->report(), facts, quillon::fileCreationTime(file)));
}

void MediaInfoDialog::done(int result)
{
    // Every accept and reject passes through here, so the probe is closed however the dialog ends.
    if (m_probe)
        m_probe->close();
    QDialog::done(result);
}

void MediaInfoDialog::openFolder()
{
    // Takes the folder as shown, which readMediaInfo ends with its separator; an injected opener
    // takes precedence over the platform's.
    const QString folder = m_fields[kFolderField]->text();
    if (m_folderOpener)
        m_folderOpener(folder);
    else
        quillon::platform::shellOpen(folder);
}
