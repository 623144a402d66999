/*
 * Carries one upgrade run through start, poll, apply and end. start reads the list and keeps the
 * program name. poll repeats every kPollMs until no process runs that program or the wait limit
 * passes. apply reads the list again, puts the staged files in place and restarts the program.
 * Every outcome reaches end() once, which emits finished(). The starter and running check default
 * to a detached launch and a process scan, and can be replaced before start().
 */
#include "upgrade_program.h"

#include "platform/running_programs.h"
#include "update_list.h"
#include "upgrade_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace upgrade {

namespace {

bool StartDetached(const QString& program)
{
    // The program is started detached, with no arguments and with its own folder as the working
    // directory.
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

bool RunsAnywhere(const QString& executable)
{
    return !quillon::platform::processesRunning(executable).isEmpty();
}

} // namespace

UpgradeProgram::UpgradeProgram(QString programFolder, Reporter reporter, QObject* parent)
    : QObject(parent), m_programFolder(QDir::cleanPath(programFolder)),
      m_reporter(std::move(reporter)), m_starter(StartDetached), m_running(RunsAnywhere)
{
    // The timer is not started here; poll() starts it the first time the program is found still
    // running.
    m_pollTimer.setInterval(kPollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &UpgradeProgram::poll);
}

void UpgradeProgram::setStarter(Starter starter)
{
    m_starter = std::move(starter);
}

void UpgradeProgram::setRunningCheck(RunningCheck check)
{
    m_running = std::move(check);
}

void UpgradeProgram::setWaitLimitMs(int ms)
{
    m_waitLimitMs = ms;
}

void UpgradeProgram::start()
{
    QString error;
    const std::optional<UpdateList> list = readUpdateList(m_programFolder, &error);
    if (!list) {
        m_reporter(tr("There is no update to put in place (\"%1\": %2).")
                       .arg(QDir::toNativeSeparators(m_programFolder + QLatin1Char('/') +
                                                     QLatin1String(kUpdateListFile)),
                            error));
        // Called from the event loop, so the caller's connection to finished() is made.
        QMetaObject::invokeMethod(
            this, [this] { end(1); }, Qt::QueuedConnection);
        return;
    }
    m_programName = list->programName;
    // Reset so that a repeated start() waits the full limit again.
    m_waitedMs = 0;
    // The first poll runs at once, so a program that has already ended is handled without waiting
    // for a tick.
    poll();
}

void UpgradeProgram::poll()
{
    const QString program = m_programFolder + QLatin1Char('/') + m_programName;
    if (!m_running(program)) {
        m_pollTimer.stop();
        // apply is queued rather than called, so it runs after poll has returned to the event
        // loop.
        QMetaObject::invokeMethod(this, &UpgradeProgram::apply, Qt::QueuedConnection);
        return;
    }
    // The wait counts polls, not clock time. With kPollMs 100 and a 60000 limit, the 601st poll
    // that still finds the program gives up.
    if (m_waitedMs >= m_waitLimitMs) {
        m_pollTimer.stop();
        m_reporter(tr("Quillon is still running, so the update was not put in place. Close "
                      "Quillon and start \"%1\" again.")
                       .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath())));
        QMetaObject::invokeMethod(
            this, [this] { end(1); }, Qt::QueuedConnection);
        return;
    }
    m_waitedMs += kPollMs;
    // The timer is started only when it is inactive, since starting a running QTimer would restart
    // its interval.
    if (!m_pollTimer.isActive())
        m_pollTimer.start();
}

void UpgradeProgram::apply()
{
    QString error;
    // The list is read again rather than kept from start(). A failure now ends the run with status
    // 1 before any file is touched.
    const std::optional<UpdateList> list = readUpdateList(m_programFolder, &error);
    if (!list) {
        m_reporter(tr("There is no update to put in place (%1).").arg(error));
        end(1);
        return;
    }
    const UpgradeOutcome outcome = applyUpdate(m_programFolder, *list);
    int status = 0;
    // Failed files and a list that was not updated are each reported and set status 1, but the
    // program is still started.
    if (!outcome.failed.isEmpty()) {
        QStringList lines;
        for (const FailedFile& file : outcome.failed)
            lines << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.path), file.reason);
        m_reporter(tr("These files of the update could not be replaced; they keep their old "
                      "version:\n%1")
                       .arg(lines.join(QLatin1Char('\n'))));
        status = 1;
    }
    if (!outcome.listUpdated) {
        m_reporter(
            tr("\"%1\" could not be updated; the uninstaller will leave the files the "
               "update added.")
                .arg(QDir::toNativeSeparators(m_programFolder + QStringLiteral("/Uninstall.txt"))));
        status = 1;
    }
    // The program name from this second read is the one started.
    const QString program = m_programFolder + QLatin1Char('/') + list->programName;
    if (!m_starter(program)) {
        m_reporter(tr("Can not start \"%1\".").arg(QDir::toNativeSeparators(program)));
        status = 1;
    }
    end(status);
}

void UpgradeProgram::end(int status)
{
    emit finished(status);
}

} // namespace upgrade
