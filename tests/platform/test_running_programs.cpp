#include "platform/running_programs.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Processes found by the executable they run: a copy of a small system program started from a
// folder of the test's own.
class TestRunningPrograms : public QObject {
    Q_OBJECT
private slots:
    void aProcessIsFoundByItsFolderAndExecutable()
    {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        QVERIFY(!sleep.isEmpty());
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Quillon";
        QVERIFY(QDir().mkpath(folder + "/LibAV"));
        const QString program = folder + "/LibAV/helper";
        QVERIFY(QFile::copy(sleep, program));
        using quillon::platform::processesRunning;
        using quillon::platform::processesRunningFrom;
        QVERIFY(processesRunningFrom(folder).isEmpty());

        QProcess process;
        process.start(program, {"30"});
        QVERIFY(process.waitForStarted());
        const qint64 pid = process.processId();
        QCOMPARE(processesRunningFrom(folder), QList<qint64>{pid});
        QCOMPARE(processesRunning(program), QList<qint64>{pid});
        // A folder that only starts with the same letters holds nothing.
        QVERIFY(processesRunningFrom(dir.path() + "/Quil").isEmpty());
        QVERIFY(processesRunning(folder + "/LibAV/other").isEmpty());
        // Replaced while it runs (as an update replaces a program): still found by its path.
        QVERIFY(QFile::remove(program));
        QCOMPARE(processesRunning(program), QList<qint64>{pid});
        // This process itself is never counted.
        QVERIFY(!processesRunning(QCoreApplication::applicationFilePath())
                     .contains(QCoreApplication::applicationPid()));

        process.kill();
        QVERIFY(process.waitForFinished());
        QVERIFY(processesRunningFrom(folder).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRunningPrograms)
#include "test_running_programs.moc"
