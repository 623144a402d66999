/*
 * Builds the environment the uninstall window works with for a real installed copy. Paths come
 * from fixed relative paths resolved against the program folder. The running check combines a
 * local-socket probe with a scan of processes started from that folder.
 */
#include "installed_copy.h"

#include "platform/running_programs.h"

#include <QDir>
#include <QLocalSocket>
#include <unistd.h>

namespace uninstall {

namespace {
constexpr int kConnectTimeoutMs = 500;
// The converter's single-instance name, as its start-up claims it for the user.
const char* const kConverterInstanceName = "Ostrel_Marrowby";
} // namespace

UninstallEnvironment installedCopyEnvironment(const QString& programFolder,
                                              const QString& executableName)
{
    UninstallEnvironment env;
    env.programFolder = programFolder;
    env.executableName = executableName;
    const QDir program(programFolder);
    env.desktopEntry =
        QDir::cleanPath(program.filePath(QStringLiteral(QUILLON_DESKTOP_ENTRY_FROM_PROGRAM)));
    // The outside files arrive as one '|'-separated string. Empty pieces are dropped, so a
    // leading, trailing or doubled '|' adds no entry. Each piece is resolved against the program
    // folder and cleaned, so its '..' parts collapse.
    for (const QString& relative :
         QStringLiteral(QUILLON_OUTSIDE_FILES_FROM_PROGRAM).split(u'|', Qt::SkipEmptyParts))
        env.outsideFiles << QDir::cleanPath(program.filePath(relative));
    env.productPage = QUrl(QStringLiteral(QUILLON_PRODUCT_PAGE));
    // The folder is captured by value, so the check stays usable after the arguments are gone. The
    // socket probe runs first; the process scan runs only when the probe gets no answer.
    env.converterRunning = [programFolder] {
        return converterAnswers() ||
               !quillon::platform::processesRunningFrom(programFolder).isEmpty();
    };
    return env;
}

bool converterAnswers()
{
    QLocalSocket socket;
    // The server name is the instance name, a dash and the numeric user id, so user 1000 probes
    // the name followed by "-1000" and only this user's instance can answer.
    socket.connectToServer(
        QStringLiteral("%1-%2").arg(QLatin1String(kConverterInstanceName)).arg(::getuid()));
    const bool answered = socket.waitForConnected(kConnectTimeoutMs);
    // abort() drops the connection at once, so the probe leaves nothing open whether or not it
    // connected.
    socket.abort();
    return answered;
}

} // namespace uninstall
