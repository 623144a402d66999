#include "app/about_box.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "conversion/conversion_controller.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_dialog.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/media_info_dialog.h"
#include "tools/clip_dialog.h"
#include "tools/merge_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// The main window as the program creates it, over the real media module in a temporary
// installation folder (LibAV and format.dat taken from the build's layout folder).
class TestMainWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<WindowSet> m_windows;
    QStringList m_messages;

    QString exeFolder() const { return m_dir.path() + "/"; }
    MainWindow* window() const { return m_windows->mainWindow.get(); }

    QAction* item(const QString& name) const { return window()->findChild<QAction*>(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        QVERIFY(QFile::link(layout + "/LibAV", m_dir.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", m_dir.filePath("format.dat")));
        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                m_messages << text;
                return quillon::MessageResult::Ok;
            });
        StartupOptions options;
        options.exeFolder = exeFolder();
        m_windows = createAllWindows(options);
        QVERIFY(window()->startupOk());
        QVERIFY(m_messages.isEmpty());
    }

    void cleanupTestCase() { m_windows.reset(); }

    void windowShape()
    {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Quillon"));
        // The client area (inside a scroll area on a screen too small for it).
        QWidget* client = window()->findChild<QWidget*>(QStringLiteral("clientArea"));
        QVERIFY(client);
        QCOMPARE(client->size(), QSize(824, 528));
        // Positions in the client area, whichever panel holds the control.
        const auto placed = [client, this](const char* name) {
            const QWidget* w = window()->findChild<QWidget*>(QString::fromLatin1(name));
            return w ? QRect(w->mapTo(client, QPoint(0, 0)), w->size()) : QRect();
        };
        QCOMPARE(placed("taskView"), QRect(300, 23, 518, 368));
        QCOMPARE(placed("videoArea"), QRect(7, 29, 280, 209));
        QCOMPARE(placed("positionSlider"), QRect(12, 262, 270, 21));
        QCOMPARE(placed("profileBar"), QRect(7, 330, 280, 26));
        QCOMPARE(placed("advancedButton"), QRect(187, 449, 100, 25));
        QCOMPARE(placed("convertButton"), QRect(714, 445, 78, 78));
        auto* output = window()->findChild<QLineEdit*>("outputFolderEdit");
        QVERIFY(output);
        QCOMPARE(output->text(), exeFolder() + "Output");
        ConversionController* run = window()->conversion();
        QCOMPARE(run->closeTimer().interval(), 1000);
        QVERIFY(!run->closeTimer().isActive());
        QCOMPARE(run->mergeTimer().interval(), 500);
        QVERIFY(!run->mergeTimer().isActive());
        // every window exists once the main window has been created
        const MainWindowDialogs& d = m_windows->dialogs;
        QVERIFY(d.progress && d.profileSettings && d.merge && d.saveProfile && d.clip &&
                d.preferences && d.mediaInfo && m_windows->splash && d.about && m_windows->update);
    }

    // Dialogs have a title bar with a close button and nothing to minimise or maximise.
    void dialogsHaveNoMinimiseOrMaximise()
    {
        const MainWindowDialogs& d = m_windows->dialogs;
        QWidget* const dialogList[] = {
            d.profileSettings, d.merge,     d.saveProfile, d.clip,
            d.preferences,     d.mediaInfo, d.about,       m_windows->update};
        for (QWidget* dialog : dialogList) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint), dialog->metaObject()->className());
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        }
    }

    void menuStartState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        const QList<std::tuple<const char*, const char*, bool>> items = {
            {"addFilesAction", "Add Files", true},
            {"addFolderAction", "Add Folder", true},
            {"informationAction", "Information", false},
            {"preferencesAction", "Preferences...", true},
            {"exitAction", "Exit", true},
            {"removeAction", "Remove", false},
            {"clearAction", "Clear", false},
            {"selectAllAction", "Select All", false},
            {"profileSettingsAction", "Profile Settings", false},
            {"checkAllAction", "Check All", false},
            {"uncheckAllAction", "Uncheck All", false},
            {"addProfileAction", "Add Profile", false},
            {"mergeAction", "Merge", false},
            {"clipAction", "Clip", false},
            {"startConversionAction", "Start Conversion", true},
            {"afterDoneNothingAction", "No Action", true},
            {"afterDoneExitAction", "Exit", true},
            {"afterDoneOpenFolderAction", "Open Destination Folder", true},
            {"afterDoneExitAndOpenFolderAction", "Exit and Open Destination Folder", true},
            {"afterDoneRestartAction", "Restart Computer", true},
            {"afterDoneShutDownAction", "Shut Down", true},
            {"homePageAction", "Home Page", true},
            {"productPageAction", "Product Page", true},
            {"helpAction", "Help", true},
            {"emailAction", "Email", true},
            {"aboutAction", "About", true},
            {"openWindowAction", "Open Window", true},
            {"trayPauseAction", "Pause", false},
            {"trayExitAction", "Exit", true},
        };
        for (const auto& [name, caption, enabled] : items)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << enabled;
    }
    void menuStartState()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QAction* a = item(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void menuBarOrder()
    {
        QStringList titles;
        for (QAction* a : window()->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"File", "Edit", "Tools", "Actions", "Help"}));
    }

    void afterDoneMenuAndComboAgree()
    {
        PreferencesDialog* prefs = m_windows->dialogs.preferences;
        QCOMPARE(prefs->afterDoneIndex(), 0);
        QVERIFY(item("afterDoneNothingAction")->isChecked());

        // menu → combo
        const QStringList radio = {"afterDoneNothingAction",    "afterDoneExitAction",
                                   "afterDoneOpenFolderAction", "afterDoneExitAndOpenFolderAction",
                                   "afterDoneRestartAction",    "afterDoneShutDownAction"};
        for (int i = radio.size() - 1; i >= 0; --i) {
            item(radio[i])->trigger();
            QCOMPARE(prefs->afterDoneIndex(), i);
            QVERIFY(item(radio[i])->isChecked());
        }
        // combo → menu
        auto* combo = prefs->findChild<QComboBox*>("afterDoneBox");
        QVERIFY(combo);
        combo->setCurrentIndex(5);
        QVERIFY(item("afterDoneShutDownAction")->isChecked());
        combo->setCurrentIndex(3);
        QVERIFY(item("afterDoneExitAndOpenFolderAction")->isChecked());
        combo->setCurrentIndex(0);
        QVERIFY(item("afterDoneNothingAction")->isChecked());
    }

    void closingBeforeAnyRunLeavesTheEngineAlone()
    {
        QCOMPARE(window()->media().engine->Tag, -1);
        window()->prepareClose();
        QCOMPARE(window()->media().engine->Tag, -1);
        QVERIFY(window()->media().probe); // the probe is only freed after a run
    }
};

// A missing media module ends the program with one message and no window.
class TestMissingModule : public QObject {
    Q_OBJECT
private slots:
    void endsWithTheMessage()
    {
        QTemporaryDir dir;
        QStringList messages;
        quillon::setMessageHook(
            [&](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                messages << text;
                return quillon::MessageResult::Ok;
            });
        StartupOptions options;
        options.exeFolder = dir.path() + "/";
        auto windows = createAllWindows(options);
        QVERIFY(!windows->mainWindow->startupOk());
        QCOMPARE(messages, QStringList{"Can not find required files, please reinstall!"});
        QVERIFY(!windows->dialogs.progress); // nothing after the main window was created
        QVERIFY(!windows->splash);
        quillon::setMessageHook(nullptr);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestMissingModule missing;
    int status = QTest::qExec(&missing, argc, argv);
    TestMainWindow window;
    status |= QTest::qExec(&window, argc, argv);
    return status;
}
#include "test_main_window.moc"
