/*
 * Drives a download run as a chain of event-loop steps. Showing the dialog resets the counter and
 * gauge and arms the single-shot timer, whose timeout calls downloadNow(); that recreates the
 * staging folder and calls startFile(). startFile() checks the pair at m_fileIndex, asks for its
 * size, opens the target and attaches a DownloadStream whose progressed() drives writeChunk().
 * endFile() checks each finished file and queues startFile() for the next index. Every failure
 * goes through failRun(); done() stops the timer and releases stream and file on each way out, and
 * after the last file finishUpdate() hands over to the upgrade program.
 */
#include "update_dialog.h"

#include "platform/app_paths.h"
#include "platform/no_follow_files.h"
#include "preferences/update_download.h"
#include "preferences/update_manifest.h"
#include "preferences/update_schedule.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QTimer>
#include <cmath>
#include <unistd.h>

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 180;
// The bar counts in ten-thousandths of the file; setGauge() scales the byte count into
// 0..kGaugeSteps.
constexpr int kGaugeSteps = 10000;

// Only marked for translation here; tr() in the dialog's context translates each text when it is
// shown, so they are kept as raw char pointers for failRun().
const char* const kNetworkError =
    QT_TRANSLATE_NOOP("UpdateDialog", "Can not updating, please check your network connection!");
const char* const kDownloadError =
    QT_TRANSLATE_NOOP("UpdateDialog", "Downloading error! Please try again later.");
const char* const kFinished = QT_TRANSLATE_NOOP(
    "UpdateDialog", "Downloading finished, the software will restart to complete update.");
const char* const kServerUnavailable =
    QT_TRANSLATE_NOOP("UpdateDialog", "Server is unavailable, please try again later!");
const char* const kCancelQuestion =
    QT_TRANSLATE_NOOP("UpdateDialog", "In updating process, are you sure to exit?");

// The default program starter; a detached process is not tied to this one, so it keeps running
// after the program ends.
bool StartDetached(const QString& program)
{
    return QProcess::startDetached(program, {});
}

// The default application ender. It only asks the main event loop to return 0, so the program ends
// once control gets back to that loop, not inside this call.
void EndApplication()
{
    QCoreApplication::exit(0);
}

} // namespace

// CustomizeWindowHint with the title and close hints leaves the title bar with just the caption
// and a close button, and closing ends in reject(). The program file name defaults to the running
// executable's name without its folder.
UpdateDialog::UpdateDialog(const quillon::Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_settings(settings), m_programStarter(StartDetached), m_applicationEnder(EndApplication),
      m_programFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
{
    setObjectName(QStringLiteral("Form_Update"));
    setWindowTitle(tr("Updating"));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    m_title = new QLabel(tr("Updating ..."), this);
    m_title->setObjectName(QStringLiteral("updatingLabel"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    m_title->setGeometry(24, 28, 240, 28);

    m_counter = new QLabel(QStringLiteral("[1/1]"), this);
    m_counter->setObjectName(QStringLiteral("counterLabel"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned in a 100-pixel box that ends 24 pixels from the right edge: x = 380 − 24 − 100
    // = 256.
    m_counter->setGeometry(kWidth - 24 - 100, 28, 100, 28);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("progressGauge"));
    m_gauge->setRange(0, kGaugeSteps);
    m_gauge->setValue(0);
    m_gauge->setFormat(QStringLiteral("0 %"));
    m_gauge->setAlignment(Qt::AlignCenter);
    m_gauge->setGeometry(24, 72, kWidth - 48, 26);

    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(kWidth - 24 - 96, kHeight - 24 - 30, 96, 30);
    connect(m_cancelButton, &QPushButton::clicked, this, &UpdateDialog::cancelClicked);

    m_downloadButton = new QPushButton(tr("Download Now"), this);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    m_downloadButton->setGeometry(24, kHeight - 24 - 30, 110, 30);
    m_downloadButton->hide();
    connect(m_downloadButton, &QPushButton::clicked, this, &UpdateDialog::downloadNow);

    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("startTimer"));
    // Single shot, so each show that restarts it gives one call of downloadNow(), kStartDelayMs
    // later.
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(kStartDelayMs);
    connect(m_startTimer, &QTimer::timeout, this, &UpdateDialog::downloadNow);
}

UpdateDialog::UpdateDialog(QWidget* parent)
    : UpdateDialog(quillon::Settings(quillon::platform::exeFolder()), parent)
{
}

UpdateDialog::~UpdateDialog() = default;

// The lists pair up by index. When targets is the shorter one, startFile() uses an empty target
// line for the remaining addresses.
void UpdateDialog::setDownloads(const QStringList& addresses, const QStringList& targets)
{
    m_addresses = addresses;
    m_targets = targets;
}

void UpdateDialog::setProgramStarter(ProgramStarter starter)
{
    // An empty function brings back the default, so finishUpdate() never calls an empty starter.
    m_programStarter = starter ? std::move(starter) : ProgramStarter(StartDetached);
}

void UpdateDialog::setApplicationEnder(ApplicationEnder ender)
{
    m_applicationEnder = ender ? std::move(ender) : ApplicationEnder(EndApplication);
}

void UpdateDialog::setProgramFileName(const QString& name)
{
    m_programFileName = name;
}

QString UpdateDialog::stagingFolder() const
{
    // The folder name is appended to exeFolder() with no separator added between them.
    return m_settings.exeFolder() + QString::fromLatin1(quillon::kUpdateStagingFolder);
}

QString UpdateDialog::upgradeProgram() const
{
#ifdef Q_OS_WIN
    return m_settings.exeFolder() + QStringLiteral("Upgrade.exe");
#else
    return m_settings.exeFolder() + QStringLiteral("Upgrade");
#endif
}

QString UpdateDialog::counterText() const
{
    return m_counter->text();
}

QString UpdateDialog::gaugeText() const
{
    return m_gauge->format();
}

qint64 UpdateDialog::gaugeValue() const
{
    return m_gaugeValue;
}

void UpdateDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as the window system restoring the dialog, returns here, so only a
    // show by the program resets the gauge and starts a run.
    if (event->spontaneous())
        return;
    // The total is shown before the first file starts; three addresses give "[1/3]".
    m_counter->setText(QStringLiteral("[1/%1]").arg(m_addresses.size()));
    // With m_gaugeMax at 0, setGauge() only resets the bar value and leaves the text alone, which
    // is why the text is set on the next line.
    m_gaugeMax = 0;
    setGauge(0);
    m_gauge->setFormat(QStringLiteral("0 %"));
    m_startTimer->start();
}

void UpdateDialog::paintEvent(QPaintEvent* event)
{
    // The gradient is drawn over the whole dialog after the base class; child widgets paint
    // afterwards on top of it. It runs white to light blue from top to bottom, with an 8-pixel
    // band across the top.
    QDialog::paintEvent(event);
    QPainter painter(this);
    QLinearGradient page(0, 0, 0, height());
    page.setColorAt(0, QColor(0xff, 0xff, 0xff));
    page.setColorAt(1, QColor(0xe4, 0xec, 0xf6));
    painter.fillRect(rect(), page);
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x3c, 0x8f, 0xf0));
    band.setColorAt(1, QColor(0x1b, 0x4f, 0x9c));
    painter.fillRect(QRect(0, 0, width(), 8), band);
}

void UpdateDialog::setGauge(qint64 value)
{
    // The raw byte count is kept even without a maximum, because cancelClicked() reads it to tell
    // whether a file has started.
    m_gaugeValue = value;
    if (m_gaugeMax <= 0) {
        m_gauge->setValue(0);
        return;
    }
    // For example, 3000 of 12000 bytes gives fraction 0.25, a bar value of 2500 and the text "25
    // %". The bar value is clamped to 0..kGaugeSteps.
    const double fraction = static_cast<double>(value) / static_cast<double>(m_gaugeMax);
    m_gauge->setValue(static_cast<int>(std::lround(qBound(0.0, fraction, 1.0) * kGaugeSteps)));
    m_gauge->setFormat(QStringLiteral("%1 %").arg(std::lround(fraction * 100)));
}

void UpdateDialog::downloadNow()
{
    // Stopping the timer keeps a pending timeout from starting a second run when downloadNow() is
    // called directly.
    m_startTimer->stop();
    m_downloadButton->setEnabled(false);
    m_cancelled = false;
    m_running = true;
    m_updateList = QStringList{m_programFileName};
    m_fileIndex = 0;
    // What an earlier run left in the staging folder is not part of this update.
    if (!quillon::platform::removeTree(stagingFolder()) || !QDir().mkdir(stagingFolder())) {
        // Nothing has been downloaded yet; failRun() still tries once more to remove the staging
        // tree.
        failRun(quillon::MessageKind::Error, kDownloadError);
        return;
    }
    startFile();
}

void UpdateDialog::startFile()
{
    if (!m_running || m_cancelled)
        return;
    // Past the last index every file has arrived. With no addresses at all, the run goes straight
    // to finishUpdate() with only the program name in the list.
    if (m_fileIndex >= m_addresses.size()) {
        m_running = false;
        finishUpdate(m_updateList);
        return;
    }
    const QString& address = m_addresses.at(m_fileIndex);
    const QUrl url(address, QUrl::StrictMode);
    // The address and target line are checked before any request is made. A rejected pair ends the
    // whole run, not just this file.
    const std::optional<QString> relative = quillon::safeDownloadPath(
        m_settings.exeFolder(), m_programFileName, address,
        m_fileIndex < m_targets.size() ? m_targets.at(m_fileIndex) : QString());
    if (!relative) {
        failRun(quillon::MessageKind::Warning, kServerUnavailable);
        return;
    }
    // Waits in a nested event loop, so the run may have ended before it returns. -1 covers a
    // failed request, a status outside 2xx and a missing Content-Length.
    const qint64 size = quillon::updatehttp::remoteSize(url);
    if (!m_running || m_cancelled)
        return; // the dialog was closed meanwhile
    if (size < 0) {
        failRun(quillon::MessageKind::Error, kNetworkError);
        return;
    }
    // endFile() compares the written file's size with this value.
    m_fileSize = size;
    m_gaugeMax = size;
    m_gauge->setFormat(QStringLiteral("0 %"));
    setGauge(0);
    // For example, the second of three files shows "[2/3]".
    m_counter->setText(QStringLiteral("[%1/%2]").arg(m_fileIndex + 1).arg(m_addresses.size()));

    // The file waits in the staging folder; nothing the program uses is touched.
    m_target = stagingFolder() + QLatin1Char('/') + *relative;
    // Gives a raw descriptor, or a negative value on failure. QFile takes the descriptor over only
    // once open() succeeds, so on failure it is closed here by hand.
    const int fd = quillon::platform::openForWritingBelow(stagingFolder(), *relative);
    m_file = std::make_unique<QFile>();
    if (fd < 0 || !m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        m_file.reset();
        failRun(quillon::MessageKind::Error, kDownloadError);
        return;
    }
    // m_written starts true for each file; a short write or a close error clears it.
    m_received = 0;
    m_written = true;
    // The stream is a child of the dialog. Its progressed() is queued, so writeChunk() always runs
    // from the event loop.
    m_stream = new quillon::DownloadStream(url, this);
    connect(m_stream, &quillon::DownloadStream::progressed, this, &UpdateDialog::writeChunk);
}

void UpdateDialog::writeChunk()
{
    // These guards make stale queued calls harmless. abandonFile() nulls m_stream, and while the
    // Cancel question is open the bytes wait in the reply until cancelClicked() queues another
    // call.
    if (!m_stream || m_cancelled || m_asking)
        return;
    // At most kChunkBytes per call; the method queues itself again while data remains, so each
    // event-loop turn writes one chunk.
    const QByteArray chunk = m_stream->readAvailable(kChunkBytes);
    if (!chunk.isEmpty()) {
        // After a short write, endFile() fails the run because m_written is false.
        if (m_file->write(chunk) != chunk.size()) {
            m_written = false;
            endFile();
            return;
        }
        m_received += chunk.size();
        setGauge(m_received);
        // The next chunk after the events that have come meanwhile (Cancel among them).
        QMetaObject::invokeMethod(this, &UpdateDialog::writeChunk, Qt::QueuedConnection);
        return;
    }
    // atEnd() also holds for a non-2xx response whose body is never read; endFile() then sees
    // failed().
    if (m_stream->atEnd())
        endFile();
    // Otherwise the stream's next progressed() brings more.
}

void UpdateDialog::endFile()
{
    // failed() must be read here, because abandonFile() schedules the stream's deletion and nulls
    // m_stream.
    const bool failed = m_stream->failed();
    abandonFile();
    // The file is closed before its size is taken, so buffered bytes count. For example,
    // Content-Length 5000 with only 4096 bytes on disk fails the run.
    const bool complete = m_written && !failed && QFileInfo(m_target).size() == m_fileSize;
    if (!complete) {
        failRun(quillon::MessageKind::Error, kDownloadError);
        return;
    }
    m_updateList.append(QDir::toNativeSeparators(m_target));
    ++m_fileIndex;
    // The next file starts in a later event-loop turn, not inside the current writeChunk() call.
    QMetaObject::invokeMethod(this, &UpdateDialog::startFile, Qt::QueuedConnection);
}

void UpdateDialog::abandonFile()
{
    // Does nothing when no file is on its way, so failRun(), cancelClicked() and done() can each
    // call it in turn. Disconnecting first keeps any queued progressed() away from writeChunk(),
    // and interrupt() ends a wait inside read().
    if (m_stream) {
        m_stream->disconnect(this);
        m_stream->interrupt();
        m_stream->deleteLater();
        m_stream = nullptr;
    }
    if (m_file) {
        m_file->close();
        // A failed close, such as a failed flush of the last bytes, also marks the file as not
        // written.
        if (m_file->error() != QFileDevice::NoError)
            m_written = false;
        m_file.reset();
    }
}

void UpdateDialog::failRun(quillon::MessageKind kind, const char* message)
{
    // The flag falls first so that a queued startFile() returns at once. The file is closed before
    // its folder is removed, and the modal message comes before done().
    m_running = false;
    abandonFile();
    discardStaged();
    quillon::showMessage(this, kind, tr(message));
    done(QDialog::Rejected);
}

void UpdateDialog::discardStaged()
{
    quillon::platform::removeTree(stagingFolder());
}

void UpdateDialog::finishUpdate(const QStringList& updateList)
{
    m_gauge->setValue(kGaugeSteps);
    m_gauge->setFormat(QStringLiteral("100 %"));
    quillon::showMessage(this, quillon::MessageKind::Information, tr(kFinished));

    const QString listFile = m_settings.exeFolder() + QStringLiteral("Update.dat");
    // QSaveFile replaces "Update.dat" only on a successful commit(), so a failed write leaves no
    // partial list. Each entry is written in UTF-8 followed by a line feed.
    QSaveFile list(listFile);
    bool saved = list.open(QIODevice::WriteOnly | QIODevice::Text);
    if (saved) {
        for (const QString& line : updateList)
            list.write(line.toUtf8() + '\n');
        saved = list.commit();
    }
    if (!saved) {
        discardStaged();
        quillon::showMessage(this, quillon::MessageKind::Error, tr(kDownloadError));
        done(QDialog::Rejected);
        return;
    }
    // Reached only after the list was saved.
    quillon::restartUpdateSchedule(m_settings, QDate::currentDate());
    // done() closes the dialog either way, because the default ender takes effect only when
    // control returns to the main loop.
    if (m_programStarter(upgradeProgram())) {
        m_applicationEnder();
        done(QDialog::Accepted);
        return;
    }
    // Without the upgrade program the update cannot be put in place: it is dropped whole.
    QFile::remove(listFile);
    discardStaged();
    quillon::showMessage(
        this, quillon::MessageKind::Error,
        tr("Can not start \"%1\".").arg(QDir::toNativeSeparators(upgradeProgram())));
    done(QDialog::Rejected);
}

void UpdateDialog::cancelClicked()
{
    // m_gaugeValue is 0 before a file's first byte and between runs, and Cancel then closes at
    // once. While the question's own event loop runs, m_asking makes each queued writeChunk()
    // return.
    if (m_gaugeValue != 0) {
        m_asking = true;
        const quillon::MessageResult answer =
            quillon::showMessage(this, quillon::MessageKind::Warning, tr(kCancelQuestion),
                                 quillon::MessageButtons::OkCancel);
        m_asking = false;
        if (answer == quillon::MessageResult::Cancel) {
            // The download goes on with what arrived while the question was open.
            QMetaObject::invokeMethod(this, &UpdateDialog::writeChunk, Qt::QueuedConnection);
            return;
        }
    }
    // This flag stops any startFile() or writeChunk() that is still queued.
    m_cancelled = true;
    abandonFile();
    discardStaged();
    done(QDialog::Rejected);
}

void UpdateDialog::reject()
{
    cancelClicked();
}

// failRun(), finishUpdate() and cancelClicked() all end here. The run's state is reset even for a
// dialog that is not visible, but QDialog::done() is called only for a shown one.
void UpdateDialog::done(int result)
{
    m_running = false;
    abandonFile();
    m_startTimer->stop();
    m_downloadButton->setEnabled(true);
    if (isVisible())
        QDialog::done(result);
}
