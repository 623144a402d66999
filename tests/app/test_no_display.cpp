/*
 * Checks hasDisplay from startup.h against a table of environments, and runs the built program
 * with the display variables removed to check its exit status and its standard-error text. The
 * table test builds each QProcessEnvironment from nothing, so only a row's own variables are
 * present. The process test starts from the system environment and removes three variables.
 * QTEST_GUILESS_MAIN keeps the test process itself off any window system.
 */
#include "app/startup.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The window program without a display: a clear line and exit status 1, decided before any
// window system is touched.
class TestNoDisplay : public QObject {
    Q_OBJECT
private slots:
    void displayIsJudgedFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("has");
        // An empty column means the variable is left unset in that row, not set to an empty value.
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << "" << false;
        QTest::newRow("X display") << ""
                                   << ":0"
                                   << "" << true;
        QTest::newRow("Wayland display") << ""
                                         << ""
                                         << "wayland-0" << true;
        // A named platform that needs a display still needs DISPLAY, so this row is false even
        // though QT_QPA_PLATFORM is set.
        QTest::newRow("xcb without a display") << "xcb"
                                               << ""
                                               << "" << false;
        // A list of platforms is judged the same way: without either display variable, the row is
        // false.
        QTest::newRow("wayland list without a display") << "wayland;xcb"
                                                        << ""
                                                        << "" << false;
        // Here, by contrast, the platform alone makes the answer true with no display variable at
        // all.
        QTest::newRow("offscreen needs none") << "offscreen"
                                              << ""
                                              << "" << true;
        QTest::newRow("vnc needs none") << "vnc"
                                        << ""
                                        << "" << true;
    }
    void displayIsJudgedFromTheEnvironment()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, has);
        // The environment starts empty, not from the system, so the machine's own DISPLAY or
        // WAYLAND_DISPLAY cannot reach hasDisplay.
        QProcessEnvironment env;
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        if (!wayland.isEmpty())
            env.insert("WAYLAND_DISPLAY", wayland);
        QCOMPARE(hasDisplay(env), has);
    }

    void theProgramSaysSoAndEndsWithOne()
    {
        // The system environment is kept so everything else the program needs stays set; only the
        // three variables that hasDisplay reads are removed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUILLON_LAYOUT_DIR "/quillon"), {});
        // waitForFinished returns false both on a 20-second timeout and when the program never
        // started.
        QVERIFY(program.waitForFinished(20000));
        // A normal exit rules out a crash, so the status of 1 is the one the program itself
        // returned.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // The whole of standard error is compared byte for byte, so any further line written there
        // fails the test.
        QCOMPARE(program.readAllStandardError(),
                 QByteArray("quillon: no display (set DISPLAY or WAYLAND_DISPLAY); for "
                            "conversions without a display use quillon-cli\n"));
    }
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "test_no_display.moc"
