/*
 * Builds the whole program's windows with createAllWindows over a temporary installation folder
 * and checks the resulting main window from outside: its layout, dialog window flags, menu
 * captions, start states and mnemonics, shortcuts, Tab chain and accessible names, and what
 * closing does before any run. A message hook records every message box text and answers Ok, so no
 * modal box blocks a test and startup can be required to stay silent. All TestMainWindow cases
 * share one set of windows built in initTestCase, so a case that changes enabled states, focus
 * handlers or the after-done choice puts them back before it ends. TestMissingModule runs first,
 * on an empty folder, and expects startup to stop after one message.
 */
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "conversion/conversion_controller.h"
#include "conversion/progress_dialog.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_dialog.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/media_info_dialog.h"
#include "tasks/task_list_panel.h"
#include "tools/clip_dialog.h"
#include "tools/merge_dialog.h"
#include "widgets/fading_image_button.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// The main window as the program creates it, over the real media module in a temporary
// installation folder (LibAV and format.dat taken from the build's layout folder).
class TestMainWindow : public QObject {
    Q_OBJECT
public slots:
    // Installed as the URL handler for the file scheme during shortcuts; QDesktopServices invokes
    // it by name, so it has to be a slot, and it records the URL instead of opening anything.
    void catchUrl(const QUrl& url) { m_opened << url; }

private:
    QList<QUrl> m_opened;
    // Serves as the installation folder; exeFolder ends in a slash, so names can be appended
    // directly, as in exeFolder() + "Output".
    QTemporaryDir m_dir;
    // Owns every window made by createAllWindows; released in cleanupTestCase.
    std::unique_ptr<WindowSet> m_windows;
    // Filled by the message hook; initTestCase requires it to be empty after a good startup.
    QStringList m_messages;

    QString exeFolder() const { return m_dir.path() + "/"; }
    MainWindow* window() const { return m_windows->mainWindow.get(); }

    // Looks an action up by object name anywhere under the main window, giving null when none has
    // that name.
    QAction* item(const QString& name) const { return window()->findChild<QAction*>(name); }

    // A menu caption as shown, without the "&" that marks its mnemonic.
    static QString Caption(QString text) { return text.remove(QLatin1Char('&')); }

    // The picture controls of the main window in their Tab order.
    static QStringList PictureControlOrder()
    {
        // Serves both to find the controls and as the expected Tab order when the chain starts at
        // the first of them.
        return {"playButton",
                "pauseButton",
                "stopButton",
                "snapshotButton",
                "openSnapshotFolderButton",
                "soundOnImage",
                "profileBar",
                "addFilesBigButton",
                "addFilesButton",
                "removeButton",
                "browseOutputFolderButton",
                "convertButton"};
    }

    void activate()
    {
        window()->show();
        window()->activateWindow();
        // Shortcuts and Tab only reach the window once it is active, so the wait is part of each
        // keyboard test.
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        // LibAV is linked rather than copied, while format.dat is copied, both from the layout
        // folder named by QUILLON_LAYOUT_DIR.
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
        // A good startup both reports success and shows no message at all.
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
        // Both timers have their intervals set when the window is created but stay stopped until a
        // run.
        QCOMPARE(run->closeTimer().interval(), 1000);
        QVERIFY(!run->closeTimer().isActive());
        QCOMPARE(run->run()->joinTimer().interval(), 500);
        QVERIFY(!run->run()->joinTimer().isActive());
        // every window exists once the main window has been created
        const MainWindowDialogs& d = m_windows->dialogs;
        QVERIFY(d.progress && d.profileSettings && d.merge && d.saveProfile && d.clip &&
                d.preferences && d.mediaInfo && m_windows->splash && d.about && m_windows->update);
    }

    // Dialogs have a title bar with a close button and nothing to minimise or maximise.
    void dialogsHaveNoMinimiseOrMaximise()
    {
        const MainWindowDialogs& d = m_windows->dialogs;
        // The progress window and the splash are not in this list, so the flags are checked only
        // for the dialogs named here.
        QWidget* const dialogList[] = {
            d.profileSettings, d.merge,     d.saveProfile, d.clip,
            d.preferences,     d.mediaInfo, d.about,       m_windows->update};
        for (QWidget* dialog : dialogList) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            // The class name goes into the failure message, to tell which dialog lacks the hint.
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
        // Each row is an action's object name, its caption without the mnemonic marker, and
        // whether it starts enabled while the task list is empty.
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
        // The object name doubles as the row tag, so a failure names the action.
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
        QCOMPARE(Caption(a->text()), caption);
        QCOMPARE(a->isEnabled(), enabled);
    }

    void menuBarOrder()
    {
        QStringList titles;
        for (QAction* a : window()->menuBar()->actions())
            titles << Caption(a->text());
        // Captions are compared without their markers, so moving a mnemonic letter does not affect
        // the order check.
        QCOMPARE(titles, (QStringList{"File", "Edit", "Tools", "Actions", "Help"}));
    }

    void afterDoneMenuAndComboAgree()
    {
        PreferencesDialog* prefs = m_windows->dialogs.preferences;
        const quillon::Preferences& model = m_windows->mainWindow->preferences();
        QCOMPARE(model.afterDoneIndex(), 0);
        QVERIFY(item("afterDoneNothingAction")->isChecked());

        // menu → model and combo
        const QStringList radio = {"afterDoneNothingAction",    "afterDoneExitAction",
                                   "afterDoneOpenFolderAction", "afterDoneExitAndOpenFolderAction",
                                   "afterDoneRestartAction",    "afterDoneShutDownAction"};
        // Goes from the last choice down to the first, so every trigger changes the selection;
        // starting at index 0 would first trigger the item already checked and prove nothing.
        for (int i = radio.size() - 1; i >= 0; --i) {
            item(radio[i])->trigger();
            QCOMPARE(model.afterDoneIndex(), i);
            QCOMPARE(prefs->findChild<QComboBox*>("afterDoneBox")->currentIndex(), i);
            QVERIFY(item(radio[i])->isChecked());
        }
        // combo → menu
        auto* combo = prefs->findChild<QComboBox*>("afterDoneBox");
        QVERIFY(combo);
        // Ending on index 0 puts the choice back as later cases found it, since all cases share
        // the window.
        combo->setCurrentIndex(5);
        QVERIFY(item("afterDoneShutDownAction")->isChecked());
        combo->setCurrentIndex(3);
        QVERIFY(item("afterDoneExitAndOpenFolderAction")->isChecked());
        combo->setCurrentIndex(0);
        QVERIFY(item("afterDoneNothingAction")->isChecked());
        QCOMPARE(model.afterDoneIndex(), 0);
    }

    // Every menu has mnemonics, none used twice within one menu, and the captions stay the same
    // (checked above without the markers).
    void menusHaveDistinctMnemonics()
    {
        QList<QMenu*> menus;
        for (QAction* a : window()->menuBar()->actions())
            menus << a->menu();
        // The after-done submenu is found by name and checked with the top-level menus.
        menus << window()->findChild<QMenu*>("afterDoneMenu");
        QSet<int> bar;
        for (QAction* a : window()->menuBar()->actions())
            bar << QKeySequence::mnemonic(a->text())[0].toCombined();
        for (QMenu* menu : menus) {
            QVERIFY(menu);
            QSet<int> keys;
            for (QAction* a : menu->actions()) {
                // Separators have no text and so no mnemonic.
                if (a->isSeparator())
                    continue;
                const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
                QVERIFY2(!mnemonic.isEmpty(), qPrintable(a->text()));
                const int key = mnemonic[0].toCombined();
                // The key set is rebuilt for each menu, so a letter may repeat across menus but
                // not within one.
                QVERIFY2(!keys.contains(key), qPrintable(a->text()));
                keys.insert(key);
            }
        }
        QCOMPARE(bar.size(), 5);
    }

    // The usual keys trigger their items while the window is active.
    void shortcuts_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("name");
        QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "addFilesAction";
        QTest::newRow("Ctrl+Shift+O")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O) << "addFolderAction";
        QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << "removeAction";
        QTest::newRow("Ctrl+A") << QKeySequence(Qt::CTRL | Qt::Key_A) << "selectAllAction";
        QTest::newRow("Ctrl+Return")
            << QKeySequence(Qt::CTRL | Qt::Key_Return) << "startConversionAction";
        // Ctrl with the keypad Enter key, which has to carry KeypadModifier to differ from Return.
        QTest::newRow("Ctrl+Enter") << QKeySequence(QKeyCombination(
                                           Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))
                                    << "startConversionAction";
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << "helpAction";
    }
    void shortcuts()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, name);
        TaskListPanel* tasks = window()->taskList();
        int openDialogs = 0;
        int folderBrowsers = 0;
        // Both handlers replace the real file and folder dialogs with counters, so no modal dialog
        // opens and blocks the key press.
        tasks->setOpenDialogRunner([&](QFileDialog&) {
            ++openDialogs;
            return QStringList();
        });
        tasks->setFolderBrowser([&](QWidget*, const QString&) {
            ++folderBrowsers;
            return QString();
        });
        QDesktopServices::setUrlHandler("file", this, "catchUrl");
        activate();
        QAction* action = item(name);
        QVERIFY(action);
        const bool wasEnabled = action->isEnabled();
        // The enabled state, URL handler and dialog handlers are all restored before the
        // comparisons, because a failing QCOMPARE returns at once and would otherwise leave them
        // changed for later rows.
        action->setEnabled(true); // items of an empty list start disabled
        QSignalSpy triggered(action, &QAction::triggered);
        QWidget* list = window()->findChild<QWidget*>("taskView");
        list->setFocus();
        QTest::keySequence(list, keys);
        action->setEnabled(wasEnabled);
        QDesktopServices::unsetUrlHandler("file");
        // Handlers that capture nothing replace the counting ones, whose references to openDialogs
        // and folderBrowsers would dangle once this function returns.
        tasks->setOpenDialogRunner([](QFileDialog&) { return QStringList(); });
        tasks->setFolderBrowser([](QWidget*, const QString&) { return QString(); });
        QCOMPARE(triggered.count(), 1);
        if (name == "addFilesAction")
            QCOMPARE(openDialogs, 1);
        if (name == "addFolderAction")
            QCOMPARE(folderBrowsers, 1);
        if (name == "helpAction")
            QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(exeFolder() + "Help.CHM")});
        m_opened.clear();
    }

    // Tab walks the window in reading order through every picture control; each has a name for
    // assistive tools and a tooltip, and Space or Enter presses the focused one.
    void picturesAreKeyboardControls()
    {
        activate();
        QWidget* client = window()->centralWidget();
        QList<QWidget*> pictures;
        for (const QString& name : PictureControlOrder()) {
            auto* w = client->findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(w->isVisible(), qPrintable(name));
            pictures << w;
        }
        // The buttons of a loaded file and a runnable list, enabled as they would be then.
        QList<QWidget*> disabled;
        // Disabled widgets take no Tab focus, so those disabled in the start state are enabled for
        // the walk and remembered for disabling again at the end.
        for (QWidget* w : pictures) {
            if (!w->isEnabled()) {
                disabled << w;
                w->setEnabled(true);
            }
        }

        QStringList reached;
        QWidget* start = client->findChild<QWidget*>("taskView");
        start->setFocus();
        QVERIFY(start->hasFocus());
        // Stops after 60 presses if the chain never comes back to the list.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == start)
                break;
            reached << now->objectName();
        }
        // The chain from the list round the window back to it, pictures in reading order.
        QStringList picturesReached;
        for (const QString& name : reached)
            if (PictureControlOrder().contains(name))
                picturesReached << name;
        const QStringList order = PictureControlOrder();
        const qsizetype list = order.indexOf("addFilesButton");
        // Starting from the list, the pictures come round from addFilesButton: addFilesButton,
        // removeButton, browseOutputFolderButton, convertButton, then playButton through
        // addFilesBigButton.
        QCOMPARE(picturesReached, order.mid(list) + order.mid(0, list));
        QVERIFY(reached.contains("outputFolderEdit"));
        QVERIFY(reached.contains("openOutputFolderButton"));

        for (QWidget* w : pictures) {
            const QString name = w->objectName();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            // Each picture control needs a non-empty accessible name, the Button role and a
            // tooltip.
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(name));
            QCOMPARE(accessible->role(), QAccessible::Button);
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(name));
        }

        auto* stop = client->findChild<FadingImageButton*>("stopButton");
        QSignalSpy stopClicks(stop, &FadingImageButton::clicked);
        // Focus is given with the Tab reason, as the keyboard would give it; Space and Return each
        // click once, so two clicks are expected.
        stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(stop, Qt::Key_Space);
        QTest::keyClick(stop, Qt::Key_Return);
        QCOMPARE(stopClicks.count(), 2);

        for (QWidget* w : disabled)
            w->setEnabled(false);
    }

    // Every window of the program is told apart by assistive tools.
    void windowsHaveDistinctAccessibleNames()
    {
        // Names are read from each window's accessible interface; no empty name is allowed, and a
        // set the same size as the list means no two windows share one.
        QList<QWidget*> windows{window()};
        const MainWindowDialogs& d = m_windows->dialogs;
        windows << d.progress << d.profileSettings << d.merge << d.saveProfile << d.clip
                << d.preferences << d.mediaInfo << d.about << m_windows->update;
        QStringList names;
        for (QWidget* w : windows)
            names << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        QVERIFY(!names.contains(QString()));
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

    void closingBeforeAnyRunLeavesTheEngineAlone()
    {
        // The run stays Idle through prepareClose, and the probe is still held because no run took
        // place.
        QCOMPARE(window()->conversion()->run()->phase(), quillon::RunPhase::Idle);
        window()->prepareClose();
        QCOMPARE(window()->conversion()->run()->phase(), quillon::RunPhase::Idle);
        QVERIFY(window()->media().probe); // the probe is only freed after a run
    }
};

// A missing media module ends the program with one message and no window.
class TestMissingModule : public QObject {
    Q_OBJECT
private slots:
    void endsWithTheMessage()
    {
        // An empty temporary folder has neither LibAV nor format.dat, so startup must fail.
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
        // Exactly one message is shown, and the windows created after the main window do not
        // exist.
        QCOMPARE(messages, QStringList{"Can not find required files, please reinstall!"});
        QVERIFY(!windows->dialogs.progress); // nothing after the main window was created
        QVERIFY(!windows->splash);
        // The hook captures the local list by reference, so it is cleared before that list goes
        // out of scope.
        quillon::setMessageHook(nullptr);
    }
};

// Runs two test classes under one QApplication, missing module first, before TestMainWindow builds
// its windows; OR-ing the results makes any failure give a non-zero status.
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
