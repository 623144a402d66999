#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace upgrade {

// The upgrade program's one run, on the thread of its event loop: reads "Update.dat" of the
// program folder, waits (polling, without blocking the loop) until no process runs the converter
// named there, puts the staged files in place (applyUpdate()), reports what could not be
// replaced, starts the converter again and emits finished() with the exit status: 0 when every
// file is in place, 1 otherwise. When the converter does not end within kWaitLimitMs nothing is
// put in place; the staged files and "Update.dat" stay for a later run.
class UpgradeProgram : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 100;
    static constexpr int kWaitLimitMs = 60000;

    // Tells the user something went wrong (the default: a message box or standard error).
    using Reporter = std::function<void(const QString& text)>;
    // Starts a program without parameters; false when it could not start.
    using Starter = std::function<bool(const QString& program)>;
    // Whether a process runs the given executable.
    using RunningCheck = std::function<bool(const QString& executable)>;

    UpgradeProgram(QString programFolder, Reporter reporter, QObject* parent = nullptr);

    void setStarter(Starter starter);
    void setRunningCheck(RunningCheck check);
    void setWaitLimitMs(int ms);

    // Begins the run; the result comes with finished().
    void start();

signals:
    void finished(int status);

private:
    void poll();
    void apply();
    void end(int status);

    QString m_programFolder;
    Reporter m_reporter;
    Starter m_starter;
    RunningCheck m_running;
    int m_waitLimitMs = kWaitLimitMs;
    QString m_programName;
    QTimer m_pollTimer;
    int m_waitedMs = 0;
};

} // namespace upgrade
