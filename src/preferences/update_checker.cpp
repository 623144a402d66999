/*
 * Runs one update check from start to finish on the calling thread. It builds the manifest address
 * from the settings' update host, fetches it, parses it and compares its version with the
 * program's. A newer version leads, after the user confirms in a message box, either to a web page
 * opened through m_linkOpener or to downloads handed to the update dialog. BusyScope shows the
 * wait cursor and reports busyChanged for the length of the check, and it is released before any
 * message box or the dialog appears. Without an update host, neither entry point does anything.
 */
#include "update_checker.h"

#include "preferences/update_dialog.h"
#include "preferences/update_download.h"
#include "preferences/update_manifest.h"
#include "preferences/update_schedule.h"
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// The texts are marked for translation in the UpdateChecker context and translated where they are
// used, by tr.
const char* const kNetworkError =
    QT_TRANSLATE_NOOP("UpdateChecker", "Can not updating, please check your network connection!");
const char* const kNoUpdates = QT_TRANSLATE_NOOP("UpdateChecker", "No updates available now!");
const char* const kServerUnavailable =
    QT_TRANSLATE_NOOP("UpdateChecker", "Server is unavailable, please try again later!");
const char* const kReadOnlyCopy = QT_TRANSLATE_NOOP(
    "UpdateChecker", "This copy of Quillon cannot update itself: you may not write to its folder "
                     "\"%1\". Updates come from whoever installed it.");

void OpenInBrowser(const QUrl& page)
{
    // The default link opener, used until setLinkOpener installs another.
    QDesktopServices::openUrl(page);
}

// The hourglass and the disabled "Update Now" last exactly as long as the check.
class BusyScope {
public:
    // Each setOverrideCursor pushes onto Qt's cursor stack, so the constructor and release must
    // pair exactly once.
    explicit BusyScope(UpdateChecker* checker) : m_checker(checker)
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        emit m_checker->busyChanged(true);
    }
    ~BusyScope() { release(); }
    void release()
    {
        // m_busy makes release idempotent: the cursor is restored and busyChanged(false) is sent
        // once, whether release runs from tell, from before exec, or from the destructor.
        if (!m_busy)
            return;
        m_busy = false;
        QGuiApplication::restoreOverrideCursor();
        emit m_checker->busyChanged(false);
    }

private:
    UpdateChecker* m_checker;
    bool m_busy = true;
};

} // namespace

UpdateChecker::UpdateChecker(const quillon::Settings& settings, UpdateDialog* dialog,
                             QWidget* messageParent, QObject* parent)
    : QObject(parent), m_settings(settings), m_dialog(dialog), m_messageParent(messageParent),
      m_linkOpener(OpenInBrowser)
{
}

void UpdateChecker::setLinkOpener(LinkOpener opener)
{
    m_linkOpener = opener ? std::move(opener) : LinkOpener(OpenInBrowser);
}

bool UpdateChecker::hasUpdateServer() const
{
    // A host made only of whitespace counts as no server.
    return !m_settings.updateHost().trimmed().isEmpty();
}

// Returns true only when a check actually ran. advanceUpdateSchedule decides from today, the check
// flag and the interval index whether one is due.
bool UpdateChecker::checkOnSchedule(const QDate& today, bool checkOn, int intervalIndex,
                                    bool toldAlways)
{
    if (!hasUpdateServer())
        return false;
    if (!quillon::advanceUpdateSchedule(m_settings, today, checkOn, intervalIndex))
        return false;
    check(toldAlways);
    return true;
}

void UpdateChecker::check(bool toldAlways)
{
    using quillon::MessageKind;
    if (!hasUpdateServer())
        return;
    // busy lives until check returns, so every early return restores the cursor.
    BusyScope busy(this);
    const auto tell = [this, &busy](MessageKind kind, const QString& text,
                                    quillon::MessageButtons buttons) {
        busy.release(); // a message box is answered with the normal cursor
        return quillon::showMessage(m_messageParent, kind, text, buttons);
    };

    const QUrl manifestUrl = quillon::updateManifestUrl(m_settings.updateHost());
    // A refused manifest address is reported even when toldAlways is false.
    if (!quillon::isAllowedDownloadAddress(manifestUrl)) {
        tell(MessageKind::Warning, tr(kServerUnavailable), quillon::MessageButtons::Ok);
        return;
    }
    const std::optional<QByteArray> text = quillon::updatehttp::fetchText(manifestUrl);
    // Network failures are shown only when toldAlways is set; otherwise the check ends silently.
    if (!text) {
        if (toldAlways)
            tell(MessageKind::Error, tr(kNetworkError), quillon::MessageButtons::Ok);
        return;
    }

    const quillon::UpdateManifest manifest = quillon::parseUpdateManifest(QString::fromUtf8(*text));
    // An equal version counts as up to date.
    if (quillon::kProgramVersion >= manifest.version) {
        if (toldAlways)
            tell(MessageKind::Information, tr(kNoUpdates), quillon::MessageButtons::Ok);
        return;
    }
    // Without the download marker, a newer manifest ends the check without any message.
    if (!manifest.hasDownloadMarker)
        return;

    // Only web pages are opened; see downloadsAreSafe() for the downloads.
    const QUrl page(manifest.link, QUrl::StrictMode);
    // For a link, only the page address is checked; otherwise every download path must pass.
    const bool safe = manifest.hasLink ? quillon::isWebAddress(page) : downloadsAreSafe(manifest);
    if (!safe) {
        tell(MessageKind::Warning, tr(kServerUnavailable), quillon::MessageButtons::Ok);
        return;
    }

    // A copy in a folder the user cannot write tells about the new version but downloads
    // nothing.
    if (!manifest.hasLink && !m_settings.programFolderWritable()) {
        tell(MessageKind::Information,
             manifest.message + QStringLiteral("\n") +
                 tr(kReadOnlyCopy).arg(QDir::toNativeSeparators(m_settings.exeFolder())),
             quillon::MessageButtons::Ok);
        return;
    }
    // Cancelling the message ends the check.
    if (tell(MessageKind::Information, manifest.message, quillon::MessageButtons::OkCancel) ==
        quillon::MessageResult::Cancel)
        return;
    if (manifest.hasLink) {
        m_linkOpener(page);
        return;
    }
    if (!m_dialog)
        return;
    m_dialog->setDownloads(manifest.addresses, manifest.targets);
    busy.release();
    m_dialog->exec();
}

// addresses and targets are paired by position. Every pair must pass safeDownloadPath for the
// program's folder and executable name, and an empty list passes.
bool UpdateChecker::downloadsAreSafe(const quillon::UpdateManifest& manifest) const
{
    const QString executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    for (qsizetype i = 0; i < manifest.addresses.size(); ++i)
        if (!quillon::safeDownloadPath(m_settings.exeFolder(), executableName,
                                       manifest.addresses.at(i), manifest.targets.at(i)))
            return false;
    return true;
}
