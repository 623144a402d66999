#include "app/app_windows.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "preferences/preferences_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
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
    MainWindow* Form1() const { return m_windows->Form1.get(); }

    QAction* Item(const QString& name) const { return Form1()->findChild<QAction*>(name); }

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
        QVERIFY(Form1()->startupOk());
        QVERIFY(m_messages.isEmpty());
    }

    void cleanupTestCase() { m_windows.reset(); }

    void windowShape()
    {
        QCOMPARE(Form1()->windowTitle(), QStringLiteral("Quillon"));
        QCOMPARE(Form1()->centralWidget()->size(), QSize(824, 528));
        QCOMPARE(Form1()->Tree1->geometry(), QRect(300, 23, 518, 368));
        QCOMPARE(Form1()->Panel1->geometry(), QRect(7, 29, 280, 209));
        QCOMPARE(Form1()->video_name1->text(), exeFolder() + "Output");
        QCOMPARE(Form1()->Timer_close.interval(), 1000);
        QVERIFY(!Form1()->Timer_close.isActive());
        QCOMPARE(Form1()->Timer_merge.interval(), 500);
        QVERIFY(!Form1()->Timer_merge.isActive());
        // every window exists once the main window has been created
        const AppWindows& w = windows();
        QVERIFY(w.Form_Convert && w.Form_seting && w.Form_Merge && w.Form_SavePro && w.Form_clip &&
                w.Form_Preferences && w.Form_info && w.logo_flash && w.Form_About && w.Form_Update);
    }

    void menuStartState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        const QList<std::tuple<const char*, const char*, bool>> items = {
            {"N1231", "Add Files", true},
            {"N34531", "Add Folder", true},
            {"Information1", "Information", false},
            {"N5671", "Preferences...", true},
            {"Exit1", "Exit", true},
            {"Remove2", "Remove", false},
            {"Clear1", "Clear", false},
            {"SelectAll1", "Select All", false},
            {"ProfileSettings1", "Profile Settings", false},
            {"CheckAll1", "Check All", false},
            {"UncheckAll1", "Uncheck All", false},
            {"casdf1", "Add Profile", false},
            {"Merge1", "Merge", false},
            {"Clip1", "Clip", false},
            {"StartConversion1", "Start Conversion", true},
            {"NoActions1", "No Action", true},
            {"Exit3", "Exit", true},
            {"OpenDestinationFolder1", "Open Destination Folder", true},
            {"ExitandOpenDestinaltionFolder1", "Exit and Open Destination Folder", true},
            {"RestartComputer1", "Restart Computer", true},
            {"ShutDown1", "Shut Down", true},
            {"HomePage1", "Home Page", true},
            {"ProductPage1", "Product Page", true},
            {"Help2", "Help", true},
            {"Email1", "Email", true},
            {"About1", "About", true},
            {"OpenWindow1", "Open Window", true},
            {"Pause1", "Pause", false},
            {"Exit2", "Exit", true},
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
        QAction* a = Item(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void menuBarOrder()
    {
        QStringList titles;
        for (QAction* a : Form1()->menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"File", "Edit", "Tools", "Actions", "Help"}));
    }

    void afterDoneMenuAndComboAgree()
    {
        PreferencesDialog* prefs = windows().Form_Preferences;
        QCOMPARE(prefs->afterDoneIndex(), 0);
        QVERIFY(Item("NoActions1")->isChecked());

        // menu → combo
        const QStringList radio = {"NoActions1",
                                   "Exit3",
                                   "OpenDestinationFolder1",
                                   "ExitandOpenDestinaltionFolder1",
                                   "RestartComputer1",
                                   "ShutDown1"};
        for (int i = radio.size() - 1; i >= 0; --i) {
            Item(radio[i])->trigger();
            QCOMPARE(prefs->afterDoneIndex(), i);
            QVERIFY(Item(radio[i])->isChecked());
        }
        // combo → menu
        auto* combo = prefs->findChild<QComboBox*>("ComboBox1");
        QVERIFY(combo);
        combo->setCurrentIndex(5);
        QVERIFY(Item("ShutDown1")->isChecked());
        combo->setCurrentIndex(3);
        QVERIFY(Item("ExitandOpenDestinaltionFolder1")->isChecked());
        combo->setCurrentIndex(0);
        QVERIFY(Item("NoActions1")->isChecked());
    }

    void closingBeforeAnyRunLeavesTheEngineAlone()
    {
        QCOMPARE(Form1()->engine()->Tag, -1);
        Form1()->formClose();
        QCOMPARE(Form1()->engine()->Tag, -1);
        QVERIFY(Form1()->probe()); // the probe is only freed after a run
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
        QVERIFY(!windows->Form1->startupOk());
        QCOMPARE(messages, QStringList{"Can not find required files, please reinstall!"});
        QVERIFY(!::windows().Form_Convert); // nothing after the main window was created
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
