/*
 * Drives the uninstall. The constructor fills in default services and builds the controls.
 * prepare() refuses early when the user declines, the converter runs, the list is unreadable or a
 * folder may not be changed. Showing the window arms a one-second single-shot timer whose tick
 * calls runRemoval. The flags m_abandoned, m_started and m_finished are shared by the show, close,
 * cancel and timer handlers, so removal starts at most once and is not interrupted once begun.
 * Removal walks the list in order, with pauses that let the window repaint, then checks which
 * listed files remain.
 */
#include "uninstall_window.h"

#include "uninstall_list.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <unistd.h>

namespace uninstall {

namespace {

constexpr int kWindowWidth = 496;
constexpr int kWindowHeight = 360;
// Counted from the first show event; closing within this second stops the timer, and nothing is
// removed.
constexpr int kStartDelayMs = 1000;
constexpr int kBeforeRemovalPauseMs = 200;
constexpr int kBeforeFolderChainPauseMs = 1000;
constexpr int kAfterFilePauseMs = 10;

const char* const kTitle = QT_TRANSLATE_NOOP("UninstallWindow", "Tip");

// lstat rather than stat, so a dangling symbolic link still counts as existing, and a link is
// judged by itself, not by its target.
bool Exists(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// access() judges by the real user id. A folder needs write and search rights for entries to be
// created or deleted in it, and root passes the check.
bool MayChangeFolder(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// A nested event loop, so painting and input keep being processed while the removal waits. The
// timer has the loop as its context, so it cannot fire into a loop that has ended.
void RunMessagesFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Renders the SVG at device pixels and then marks the pixmap with the ratio. On a 2.0 screen a
// 96-pixel picture shows as 48 logical pixels and stays sharp.
QPixmap ProductIcon(int pixels, qreal ratio)
{
    QPixmap picture(pixels, pixels);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/uninstall/app_icon.svg"));
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

} // namespace

QString UninstallWindow::installedExecutableName()
{
    return QStringLiteral("Uninstall");
}

// m_area is built from fields of m_env. This works only because m_env is declared before m_area in
// the class, so it has already been moved in.
UninstallWindow::UninstallWindow(UninstallEnvironment environment, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_env(std::move(environment)), m_area(m_env.programFolder, m_env.outsideFiles)
{
    // Each service the caller left empty gets a default, so the rest of the class can call every
    // member without checking it.
    if (!m_env.askYesNo)
        m_env.askYesNo = [](QWidget* parent, const QString& text) {
            return QMessageBox::question(
                       parent, QCoreApplication::translate("UninstallWindow", kTitle), text,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        };
    if (!m_env.showInformation)
        m_env.showInformation = [](QWidget* parent, const QString& text) {
            // The success message keeps its question icon, as the program always showed it.
            QMessageBox box(QMessageBox::Question,
                            QCoreApplication::translate("UninstallWindow", kTitle), text,
                            QMessageBox::Ok, parent);
            box.exec();
        };
    if (!m_env.showError)
        m_env.showError = [](QWidget* parent, const QString& text) {
            QMessageBox::critical(parent, QCoreApplication::translate("UninstallWindow", kTitle),
                                  text);
        };
    if (!m_env.openUrl)
        m_env.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    if (!m_env.pause)
        m_env.pause = RunMessagesFor;
    // With no check supplied, the converter is taken as not running.
    if (!m_env.converterRunning)
        m_env.converterRunning = [] { return false; };
    if (!m_env.mayChangeFolder)
        m_env.mayChangeFolder = MayChangeFolder;
    buildControls();
}

UninstallWindow::~UninstallWindow() = default;

void UninstallWindow::buildControls()
{
    setObjectName(QStringLiteral("uninstallWindow"));
    setWindowTitle(tr("Quillon Uninstall"));
    setFixedSize(kWindowWidth, kWindowHeight);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("statusPanel"));
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    header->setFixedHeight(76);

    auto* title = new QLabel(tr("Uninstall Status"), header);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* pleaseWait =
        new QLabel(tr("Please wait while Quillon is removed from your computer."), header);
    pleaseWait->setObjectName(QStringLiteral("pleaseWaitLabel"));
    auto* icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("productIcon"));
    icon->setPixmap(ProductIcon(48 * devicePixelRatio(), devicePixelRatio()));
    icon->setFixedSize(48, 48);

    auto* headerText = new QVBoxLayout;
    headerText->addWidget(title);
    headerText->addWidget(pleaseWait);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(18, 10, 14, 10);
    headerLayout->addLayout(headerText, 1);
    headerLayout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* uninstalling = new QLabel(tr("Uninstall Quillon..."), this);
    uninstalling->setObjectName(QStringLiteral("uninstallingLabel"));
    // The label starts with the program folder and is later overwritten by each file path as it is
    // deleted.
    m_statusLabel = new QLabel(QDir::toNativeSeparators(m_env.programFolder), this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setMinimumWidth(1); // a long path is cut, not the window widened
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setTextVisible(false);
    // A 0..1 range at value 0 shows an empty bar until runRemoval sets the real range.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);

    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &UninstallWindow::onCancelClicked);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 18, 24, 0);
    body->setSpacing(10);
    body->addWidget(uninstalling);
    body->addWidget(m_statusLabel);
    body->addWidget(m_progressBar);
    body->addStretch(1);

    auto* bottomRule = new QFrame(this);
    bottomRule->setFrameShape(QFrame::HLine);
    bottomRule->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 6, 12, 12);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(rule);
    layout->addLayout(body, 1);
    layout->addWidget(bottomRule);
    layout->addLayout(buttons);

    // Parented to the window, so it is destroyed with it. Being single-shot, one start gives one
    // tick.
    m_startTimer = new QTimer(this);
    m_startTimer->setObjectName(QStringLiteral("startTimer"));
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(kStartDelayMs);
    connect(m_startTimer, &QTimer::timeout, this, &UninstallWindow::runRemoval);
}

// Order matters. Confirmation comes first, so a declined run touches nothing. The lock check needs
// m_lines, so it comes after the list is read. Every refusal sets m_abandoned, so a later show or
// timer tick does nothing.
bool UninstallWindow::prepare()
{
    if (m_env.executableName == installedExecutableName() &&
        !m_env.askYesNo(this, tr("Are you sure you want to completely remove Quillon "
                                 "and all of it's components?"))) {
        m_abandoned = true;
        return false;
    }
    if (m_env.converterRunning()) {
        m_abandoned = true;
        m_env.showError(this, tr("Quillon Runing,Can't Uninstall!"));
        return false;
    }
    const QString listFile = QDir(m_env.programFolder).filePath(QStringLiteral("Uninstall.txt"));
    if (!readListFile(listFile, &m_lines) || !hasValidHeader(m_lines)) {
        m_abandoned = true;
        m_env.showError(this, tr("Uninstall error!"));
        return false;
    }
    // Only files that exist now and lie inside the installed area are checked, so a listed file
    // that is already gone or lies outside the area cannot block the run.
    const QString locked = lockedFolder(filesOfTheCopy());
    if (!locked.isEmpty()) {
        m_abandoned = true;
        m_env.showError(this, tr("You may not remove Quillon: \"%1\" belongs to another user or "
                                 "to the system. Nothing was removed. To remove Quillon, run:\n"
                                 "sudo \"%2\"")
                                  .arg(QDir::toNativeSeparators(locked),
                                       QDir::toNativeSeparators(uninstallerPath())));
        return false;
    }
    return true;
}

QString UninstallWindow::uninstallerPath() const
{
    // Joins and cleans: "/opt/q/bin/" and "Uninstall" give "/opt/q/bin/Uninstall".
    return QDir::cleanPath(QDir(m_env.programFolder).filePath(m_env.executableName));
}

QStringList UninstallWindow::filesOfTheCopy() const
{
    QStringList files;
    // The desktop entry counts only when it is set and present.
    if (!m_env.desktopEntry.isEmpty() && Exists(m_env.desktopEntry))
        files << m_env.desktopEntry;
    // Index 0 is the header, so list lines start at 1. Folder and chain lines are skipped; only
    // File lines inside the area count.
    for (qsizetype i = 1; i < m_lines.size(); ++i) {
        const ListLine line = parseListLine(m_lines[i]);
        if (line.kind == ListLine::Kind::File && m_area.holdsFile(line.path) && Exists(line.path))
            files << line.path;
    }
    return files;
}

QString UninstallWindow::lockedFolder(const QStringList& files) const
{
    // Folders are checked in the files' order, and the first refused one is returned. A folder
    // holding several files is asked about again for each file.
    for (const QString& file : files) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!m_env.mayChangeFolder(folder))
            return folder;
    }
    return {};
}

void UninstallWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A repeated show event starts nothing new: the timer starts only before the run, when the run
    // is not abandoned and the timer is not already counting.
    if (!m_started && !m_abandoned && !m_startTimer->isActive())
        m_startTimer->start();
}

void UninstallWindow::closeEvent(QCloseEvent* event)
{
    // Once the removal runs it is finished, whatever the user asks.
    if (m_started && !m_finished) {
        event->ignore();
        return;
    }
    // Marking the run abandoned and stopping the timer keeps a pending tick from starting removal
    // after the window was closed.
    m_abandoned = true;
    m_startTimer->stop();
    QWidget::closeEvent(event);
}

void UninstallWindow::onCancelClicked()
{
    // After the start the button is disabled; this check also covers a click that was queued
    // before that happened.
    if (m_started)
        return;
    close();
}

void UninstallWindow::runRemoval()
{
    m_startTimer->stop();
    // A tick after a close, or a second tick, returns here without removing anything.
    if (m_abandoned || m_started)
        return;
    m_started = true;
    m_cancelButton->setEnabled(false);

    const int lineCount = static_cast<int>(m_lines.size());
    // The bar counts list lines after the header. With 5 lines the range is 1..4 and line i sets
    // value i, so the last line fills the bar. A header-only list gives 1..1.
    m_progressBar->setRange(1, qMax(1, lineCount - 1));
    m_progressBar->reset();
    // Makes sure the window is on screen before the pause lets it paint.
    show();
    m_env.pause(kBeforeRemovalPauseMs);

    // The desktop entry goes first. The result of remove is not checked here; the final check
    // finds the entry if it stayed.
    if (!m_env.desktopEntry.isEmpty())
        QFile::remove(m_env.desktopEntry);

    for (int i = 1; i < lineCount; ++i) {
        const ListLine line = parseListLine(m_lines[i]);
        switch (line.kind) {
        case ListLine::Kind::FolderChain:
            m_env.pause(kBeforeFolderChainPauseMs);
            m_area.removeEmptyFolderChain(line.path);
            m_progressBar->setValue(i);
            break;
        case ListLine::Kind::Folder:
            m_area.removeEmptyFolder(line.path);
            m_progressBar->setValue(i);
            break;
        case ListLine::Kind::File:
            // The label shows the path exactly as the list gives it, without native separators.
            m_statusLabel->setText(line.path);
            m_area.deleteFile(line.path);
            m_progressBar->setValue(i);
            // The short pause after each file lets the label and bar repaint. Folder lines set the
            // bar but do not pause.
            m_env.pause(kAfterFilePauseMs);
            break;
        }
    }

    // Set before the messages, so the close at the end is no longer refused by closeEvent.
    m_finished = true;
    // Success is judged by which listed files still exist, not by the results of the remove calls.
    const QStringList left = filesOfTheCopy();
    if (left.isEmpty()) {
        m_env.showInformation(this, tr("Quillon was successfully removed from your computer."));
        if (m_env.productPage.isValid())
            m_env.openUrl(m_env.productPage);
    } else {
        // Three files left, the first being "/usr/share/x", gives "Files left: 3, among them
        // "/usr/share/x"".
        QString text = tr("Quillon was not removed completely. Files left: %1, among them \"%2\".")
                           .arg(left.size())
                           .arg(QDir::toNativeSeparators(left.first()));
        // The sudo hint is added only when some remaining file's folder cannot be changed by this
        // user.
        if (!lockedFolder(left).isEmpty())
            text += QLatin1Char('\n') + tr("To remove them, run:\nsudo \"%1\"")
                                            .arg(QDir::toNativeSeparators(uninstallerPath()));
        m_env.showError(this, text);
    }
    // Lets pending events run once more before the window closes.
    QCoreApplication::processEvents();
    close();
}

} // namespace uninstall
