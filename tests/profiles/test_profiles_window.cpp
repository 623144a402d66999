// The main window's profile start-up and what survives a restart, over the real media module
// in a temporary program folder.
#include "app/app_windows.h"
#include "app/hover_image.h"
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "media_fixtures.h"
#include "profiles/profile_menu.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"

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

struct Program {
    QTemporaryDir dir;
    QStringList messages;
    std::unique_ptr<WindowSet> windows;

    explicit Program(bool withCatalogue = true)
    {
        QFile::link(QStringLiteral(QUILLON_LAYOUT_DIR "/LibAV"), dir.filePath("LibAV"));
        if (withCatalogue)
            QFile::copy(QStringLiteral(QUILLON_LAYOUT_DIR "/format.dat"),
                        dir.filePath("format.dat"));
        quillon::setMessageHook(
            [this](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                messages << text;
                return quillon::MessageResult::Ok;
            });
    }
    ~Program()
    {
        windows.reset();
        quillon::setMessageHook(nullptr);
    }
    MainWindow* start()
    {
        windows.reset();
        StartupOptions options;
        options.exeFolder = dir.path() + "/";
        windows = createAllWindows(options);
        return windows->Form1.get();
    }
    QAction* Item(MainWindow* form, int group, const QString& name)
    {
        for (QAction* a : form->PROMenu->actions().at(group)->menu()->actions())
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
        QVERIFY(!form->startupOk());
        QCOMPARE(program.messages, QStringList{"Can not find required files, please reinstall!"});
    }

    void brokenCatalogueIsReportedAndEnds()
    {
        Program program(false);
        QFile f(program.dir.filePath("format.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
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
        QVERIFY(qobject_cast<quillon::ProfileMenu*>(form->PROMenu));
        QVERIFY(form->ProfileList.size() >= 20);
        QCOMPARE(form->CatalogueLast, int(form->ProfileList.size()) - 1);
        QCOMPARE(form->CurrentProfile, 3);
        QCOMPARE(form->CurrentProfileName, form->ProfileList[3].Name);
        QVERIFY(!form->profile_bar->pixmap().isNull());
        QCOMPARE(form->PROMenu->actions().at(1)->menu()->actions().size(),
                 qsizetype(form->ProfileList.size()));

        const QString tone = quillon::test::makeTone(program.dir.path(), "tone.wav", 1.0);
        QVERIFY(!tone.isEmpty());
        form->addProbedFile(tone);
        form->ProfileUpdating = false;
        QCOMPARE(form->TaskList->rowCount(), 1);
        const QModelIndex row = form->TaskList->index(0, 0);
        QCOMPARE(form->TaskList->record(row)->ProfileIndex, 3);
        form->Tree1->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);

        QAction* flac = nullptr;
        int flacIndex = -1;
        for (int i = 0; i <= form->CatalogueLast; ++i)
            if (form->ProfileList[i].FileExt == ".flac")
                flacIndex = i;
        flac = program.Item(form, 1, QStringLiteral("C%1").arg(flacIndex));
        QVERIFY(flac);
        flac->trigger();
        QCOMPARE(form->TaskList->record(row)->FileExt, QString(".flac"));
        QCOMPARE(form->CurrentProfile, flacIndex);
        QVERIFY(form->Button_set->isEnabled());

        ProfileSettingsDialog* seting = windows().Form_seting;
        SaveProfileDialog* save = windows().Form_SavePro;
        QVERIFY(seting && save);
        seting->show();
        seting->Audio_SampleRate->setCurrentText("96000 Hz");
        QTimer::singleShot(0, save, [save] {
            save->Edit1->setText("FLAC 96k");
            save->bsSkinButton1->click();
        });
        seting->bsSkinButton3->click();
        seting->close();
        const int saved = int(form->ProfileList.size()) - 1;
        QCOMPARE(form->ProfileList[saved].Name, QString("FLAC 96k"));
        QVERIFY(program.Item(form, 2, QStringLiteral("U%1").arg(saved)));

        form = program.start();
        QVERIFY(form->startupOk());
        QCOMPARE(form->CurrentProfile, flacIndex);
        QCOMPARE(form->CurrentProfileName, form->ProfileList[flacIndex].Name);
        QVERIFY(program.Item(form, 0, QStringLiteral("H%1").arg(flacIndex)));
        const int user = form->CatalogueLast + 1;
        QCOMPARE(int(form->ProfileList.size()), user + 1);
        QCOMPARE(form->ProfileList[user].Name, QString("FLAC 96k"));
        QCOMPARE(form->ProfileList[user].Sample_Rate, int64_t(96000));
        QCOMPARE(form->ProfileList[user].FileExt, QString(".flac"));
        QAction* item = program.Item(form, 2, QStringLiteral("C%1").arg(user));
        QVERIFY(item);
        QCOMPARE(item->text(), QString("FLAC 96k"));
    }
};

QTEST_MAIN(TestProfilesWindow)
#include "test_profiles_window.moc"
