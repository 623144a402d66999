// The main window's profile start-up and what survives a restart, over the real media module
// in a temporary program folder.
#include "app/main_window.h"
#include "app/startup.h"
#include "media_fixtures.h"
#include "profiles/profile_menu.h"
#include "profiles/profile_panel.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/task_list_panel.h"
#include "widgets/hover_image.h"
#include "widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

// Program sets up a temporary program folder with the media module linked in and, optionally, the
// format catalogue copied in, and it collects every message the program shows so the tests can
// compare them.
struct Program {
    QTemporaryDir dir;
    QStringList messages;
    std::unique_ptr<WindowSet> windows;

    explicit Program(bool withCatalogue = true)
    {
        // The media module is linked rather than copied, so each test folder points at the one
        // built layout.
        QFile::link(QStringLiteral(QUILLON_LAYOUT_DIR "/LibAV"), dir.filePath("LibAV"));
        // Passing false leaves format.dat out, so a test can write its own catalogue or have none
        // at all.
        if (withCatalogue)
            QFile::copy(QStringLiteral(QUILLON_LAYOUT_DIR "/format.dat"),
                        dir.filePath("format.dat"));
        // The hook keeps each message's text and answers Ok, so no message box waits for a click
        // during a test.
        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                messages << text;
                return quillon::MessageResult::Ok;
            });
    }
    ~Program()
    {
        // The windows are destroyed while the hook is still set, so any message raised during
        // teardown still lands in this Program's list; the hook is removed afterwards so it never
        // calls into a destroyed Program.
        windows.reset();
        quillon::setMessageHook(nullptr);
    }
    MainWindow* start()
    {
        // The old window set is destroyed before a new one is created, so a second call to start()
        // over the same folder acts as a restart.
        windows.reset();
        StartupOptions options;
        options.exeFolder = dir.path() + "/";
        windows = createAllWindows(options);
        return windows->mainWindow.get();
    }
    // Searches the submenu at position group of the profile menu for an action with the given
    // object name, and returns null if there is none; the tests pass names such as "C5", "U21" or
    // "H5", with groups 0, 1 and 2.
    QAction* Item(MainWindow* form, int group, const QString& name)
    {
        for (QAction* a : form->profiles()->profileMenu()->actions().at(group)->menu()->actions())
            if (a->objectName() == name)
                return a;
        return nullptr;
    }
};

} // namespace

class TestProfilesWindow : public QObject {
    Q_OBJECT
private slots:
    void missingCatalogueEndsTheProgram()
    {
        Program program(false);
        MainWindow* form = program.start();
        // Without format.dat the start-up fails, and exactly one message is shown.
        QVERIFY(!form->startupOk());
        QCOMPARE(program.messages, QStringList{"Can not find required files, please reinstall!"});
    }

    void brokenCatalogueIsReportedAndEnds()
    {
        Program program(false);
        QFile f(program.dir.filePath("format.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The id attribute holds "one" where an integer is expected, and the single message must
        // name that value.
        f.write("<Product>\n<Profile id=\"one\" ext=\".mp3\" icon=\"\" tag=\"\" category=\"1\">\n"
                "</Product>\n");
        f.close();
        MainWindow* form = program.start();
        QVERIFY(!form->startupOk());
        QCOMPARE(program.messages.size(), 1);
        QVERIFY2(program.messages[0].contains("'one' is not a valid integer value"),
                 qPrintable(program.messages[0]));
    }

    void choicesAndSavedProfilesSurviveARestart()
    {
        Program program;
        quillon::IniFile setup(program.dir.filePath("Setup.ini"));
        setup.writeInteger("ProFiles", "Default", 3);
        MainWindow* form = program.start();
        QVERIFY(form->startupOk());
        QVERIFY(program.messages.isEmpty());
        QVERIFY(qobject_cast<quillon::ProfileMenu*>(form->profiles()->profileMenu()));
        QVERIFY(form->profiles()->profiles().size() >= 20);
        // With no saved profiles yet, the catalogue's last index is the last entry in the list.
        QCOMPARE(form->profiles()->catalogueLast(), int(form->profiles()->profiles().size()) - 1);
        QCOMPARE(form->profiles()->currentProfile(), 3);
        QCOMPARE(form->profiles()->currentProfileName(), form->profiles()->profiles()[3].Name);
        QVERIFY(!form->findChild<HoverImage*>("profileBar")->pixmap().isNull());
        // Group 1 holds one action for each profile.
        QCOMPARE(form->profiles()->profileMenu()->actions().at(1)->menu()->actions().size(),
                 qsizetype(form->profiles()->profiles().size()));

        const QString tone = quillon::test::makeTone(program.dir.path(), "tone.wav", 1.0);
        QVERIFY(!tone.isEmpty());
        form->taskList()->addFile(tone);
        form->taskList()->setProgramUpdating(false);
        QCOMPARE(form->taskList()->model().rowCount(), 1);
        const QModelIndex row = form->taskList()->model().index(0, 0);
        // A newly added file takes the current profile, 3.
        QCOMPARE(form->taskList()->model().record(row)->ProfileIndex, 3);
        // The row is selected so that choosing a profile below applies to this file.
        form->taskList()->view()->selectionModel()->select(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

        QAction* flac = nullptr;
        int flacIndex = -1;
        for (int i = 0; i <= form->profiles()->catalogueLast(); ++i)
            if (form->profiles()->profiles()[i].FileExt == ".flac")
                flacIndex = i;
        flac = program.Item(form, 1, QStringLiteral("C%1").arg(flacIndex));
        QVERIFY(flac);
        flac->trigger();
        QCOMPARE(form->taskList()->model().record(row)->FileExt, QString(".flac"));
        QCOMPARE(form->profiles()->currentProfile(), flacIndex);
        QVERIFY(form->findChild<QPushButton*>("advancedButton")->isEnabled());

        ProfileSettingsDialog* seting = program.windows->dialogs.profileSettings;
        SaveProfileDialog* save = program.windows->dialogs.saveProfile;
        QVERIFY(seting && save);
        seting->show();
        seting->findChild<QComboBox*>("sampleRateBox")->setCurrentText("96000 Hz");
        // This call is queued with zero delay, so it runs only once the event loop turns after the
        // saveAsButton click below; it then names the profile and confirms.
        QTimer::singleShot(0, save, [save] {
            save->setName("FLAC 96k");
            save->findChild<QPushButton*>("okButton")->click();
        });
        seting->findChild<QPushButton*>("saveAsButton")->click();
        seting->close();
        // The saved profile is appended at the end of the list.
        const int saved = int(form->profiles()->profiles().size()) - 1;
        QCOMPARE(form->profiles()->profiles()[saved].Name, QString("FLAC 96k"));
        QVERIFY(program.Item(form, 2, QStringLiteral("U%1").arg(saved)));

        // This start runs over the same folder, so what follows checks what was kept on disk.
        form = program.start();
        QVERIFY(form->startupOk());
        QCOMPARE(form->profiles()->currentProfile(), flacIndex);
        QCOMPARE(form->profiles()->currentProfileName(),
                 form->profiles()->profiles()[flacIndex].Name);
        QVERIFY(program.Item(form, 0, QStringLiteral("H%1").arg(flacIndex)));
        // User profiles follow the catalogue, so one saved profile makes the size catalogueLast +
        // 2.
        const int user = form->profiles()->catalogueLast() + 1;
        QCOMPARE(int(form->profiles()->profiles().size()), user + 1);
        QCOMPARE(form->profiles()->profiles()[user].Name, QString("FLAC 96k"));
        QCOMPARE(form->profiles()->profiles()[user].Sample_Rate, int64_t(96000));
        QCOMPARE(form->profiles()->profiles()[user].FileExt, QString(".flac"));
        // After the restart, the saved profile is found in group 2 under a "C" name.
        QAction* item = program.Item(form, 2, QStringLiteral("C%1").arg(user));
        QVERIFY(item);
        QCOMPARE(item->text(), QString("FLAC 96k"));
    }
};

QTEST_MAIN(TestProfilesWindow)
#include "test_profiles_window.moc"
