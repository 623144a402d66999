// The profile panel with its picker and quality boxes, and the settings dialogs, driven through
// real widgets on the offscreen platform with a profile list of the test's own.
#include "profiles/profile_controller.h"
#include "profiles/profile_menu.h"
#include "profiles/profile_panel.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/task_list_panel.h"
#include "widgets/hover_image.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using namespace quillon;

namespace {

// Three catalogue profiles with indices 0 (MP3, sound), 1 (MP4, video, two-line description) and 2
// (AC3, no icon, no audio encoder list). The tests below refer to them by these indices.
ProfileList TestProfiles()
{
    Profile mp3;
    // The "&" in the name is kept in the menu item text, as menuStructure checks.
    mp3.Name = "MP3 & More";
    mp3.FileExt = ".mp3";
    mp3.IconName = "ICONMP3";
    mp3.Category = 1;
    // Holds a decimal rate and no 1000 kbps entry, so boxChanges has to add that choice itself.
    mp3.AudioBitrateList = "64 kbps, 96.5 kbps, 128 kbps, 160 kbps";
    mp3.SampleRateList = "22050 Hz, 44100 Hz";
    mp3.ChannelsList = "1 Channel Mono, 2 Channels Stereo";
    mp3.AudioEnclist = "libmp3lame";
    // These values are the ones a task takes with the profile; 128000 matches the "128 kbps" list
    // entry, so the box can show it as an item.
    mp3.Sample_Rate = 44100;
    mp3.Audio_Bitrate = 128000;
    mp3.Channels = 2;
    mp3.AudioEncoder = "libmp3lame";

    Profile mp4;
    mp4.Name = "MP4";
    mp4.FileExt = ".mp4";
    mp4.IconName = "ICONMP4";
    mp4.Category = 1;
    mp4.Description = QString(64, QLatin1Char('d')); // two lines
    mp4.SizeList = "320*240, 640*480";
    mp4.FrameRateList = "25 fps, 29.97 fps";
    mp4.VideoBitrateList = "768 kbps, 1000 kbps";
    mp4.AudioBitrateList = "96 kbps, 128 kbps";
    mp4.SampleRateList = "44100 Hz, 48000 Hz";
    mp4.ChannelsList = "1 Channel Mono, 2 Channels Stereo";
    mp4.AudioEnclist = "aac";
    mp4.VideoEnclist = "libx264, mpeg4";
    // Width 640 marks MP4 as a video profile, and the apply tests rely on that to refuse it for
    // tasks without video.
    mp4.Width = 640;
    mp4.Height = 480;
    mp4.Video_Bitrate = 768000;
    mp4.Frame_Rate = 25;
    mp4.Sample_Rate = 44100;
    mp4.Audio_Bitrate = 128000;
    mp4.Channels = 2;
    mp4.AudioEncoder = "aac";
    mp4.VideoEncoder = "libx264";

    Profile ac3;
    ac3.Name = "AC3 surround";
    ac3.FileExt = ".ac3";
    ac3.Category = 1;
    ac3.Description = QString(63, QLatin1Char('e')); // one line
    ac3.AudioBitrateList = "384 kbps, 448 kbps";
    ac3.SampleRateList = "48000 Hz";
    ac3.ChannelsList = "2 Channels Stereo, 6 Channels";
    ac3.Sample_Rate = 48000;
    ac3.Audio_Bitrate = 448000;
    ac3.Channels = 6; // AudioEnclist left empty: shown as "Default"
    return {mp3, mp4, ac3};
}

// The profile panel over a task list of its own, with the two dialogs and a profile list of
// the test's own.
struct Picker {
    // Declared first so that it exists before settings uses its path and is removed only after
    // every other member is gone.
    QTemporaryDir dir;
    Settings settings{dir.path() + "/"};
    media::MediaSet media; // nothing is probed: the tasks are made by the test
    // Owns tasks and panel as their parent, so both are deleted with it and not by hand.
    QWidget window;
    TaskListPanel* tasks = new TaskListPanel(media, &window);
    ProfilePanel* panel = new ProfilePanel(settings, *tasks, &window);
    // Declared after window, so the members built from panel below can already use panel.
    ProfileSettingsDialog settingsDialog;
    SaveProfileDialog saveProfileDialog;
    // Members are built in declaration order, so each pointer below is read from a panel and task
    // list that already exist.
    ProfileController* ctl = panel->controller();
    TaskModel& model = tasks->model();
    QTreeView* tree = tasks->view();
    // Found by object name; the tests dereference these pointers without checking them for null.
    HoverImage* bar = panel->findChild<HoverImage*>("profileBar");
    QComboBox* frameSizeBox = panel->findChild<QComboBox*>("frameSizeBox");
    QComboBox* videoBitRateBox = panel->findChild<QComboBox*>("videoBitRateBox");
    QComboBox* audioBitRateBox = panel->findChild<QComboBox*>("audioBitRateBox");
    QPushButton* advancedButton = panel->findChild<QPushButton*>("advancedButton");
    QAction* profileSettingsAction = panel->profileSettingsAction();

    Picker()
    {
        // Gives the window and the bar a fixed size and place, so popup positions relative to the
        // bar can be compared.
        window.resize(830, 530);
        window.move(100, 300);
        // Puts the three test profiles in place of the program's own catalogue.
        panel->library().setCatalogue(TestProfiles(), 2);
        // Points at a file in the empty temporary directory, so no user profiles exist at the
        // start; the list holds exactly the three profiles until saveAs adds one.
        panel->library().loadUserProfiles(dir.filePath("User.ini"));
        // The dialogs are handed over before the menu is built and the current profile is chosen.
        panel->setDialogs(&settingsDialog, &saveProfileDialog);
        ctl->buildProfileMenu();
        // With no default profile stored, profile 0 becomes current.
        ctl->initCurrentProfile();
    }

    const ProfileList& list() const { return panel->profiles(); }
    QComboBox* DialogBox(const char* name)
    {
        return settingsDialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    QPushButton* DialogButton(QDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QModelIndex addTask(const QString& file, bool hasVideo, int64_t seconds = 180)
    {
        // The third argument is the model's row count before the append, so it differs for each
        // task.
        TaskRecord t = newTaskRecord("/media/" + file, file, model.rowCount());
        t.HasAudio = true;
        t.HasVideo = hasVideo;
        // Seconds become microseconds: 180 s becomes 180000000.
        t.Duration = seconds * 1000000;
        // An empty parent index appends the task at the top level.
        return model.appendNode({}, t, true);
    }
    void Select(const QModelIndexList& rows)
    {
        // Cleared first so that only the given rows end up selected.
        tree->selectionModel()->clearSelection();
        for (const QModelIndex& r : rows)
            tree->selectionModel()->select(r,
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    TaskRecord& Task(const QModelIndex& i) { return *model.record(i); }
    // Submenu of the top-level item at position: 0 is "Recent", 1 "Common Audio", 2 "User
    // Defined".
    QMenu* Group(int position) { return ctl->menu()->actions().at(position)->menu(); }
    QAction* Item(int position, const QString& itemName)
    {
        for (QAction* a : Group(position)->actions())
            if (a->objectName() == itemName)
                return a;
        return nullptr;
    }
    // A profile chosen in the menu with the task selected, as the user does it.
    void Choose(const QModelIndex& task, int position, const QString& itemName)
    {
        Select({task});
        QAction* item = Item(position, itemName);
        // A missing item fails the test and leaves Choose before it triggers anything.
        QVERIFY2(item, qPrintable(itemName));
        item->trigger();
    }
};

// The choice a box shows: its text when that is one of its items, else nothing.
QString ShownChoice(const QComboBox* box)
{
    // Free text typed into an editable box counts as no choice, so two boxes holding different
    // typed text still compare equal.
    return box->findText(box->currentText()) >= 0 ? box->currentText() : QString();
}

QStringList ItemNames(QMenu* menu)
{
    QStringList names;
    // Collects object names such as "C0", not captions.
    for (QAction* a : menu->actions())
        names << a->objectName();
    return names;
}

} // namespace

class TestProfilePicker : public QObject {
    Q_OBJECT
private slots:
    void menuStructure()
    {
        Picker p;
        // Recent slots 1 to 3 name profiles 2, 99 and 0. The Recent group below shows H2 then H0:
        // slot order is kept and 99 is dropped.
        p.settings.setRecent(1, 2);
        p.settings.setRecent(2, 99); // names no profile: left out
        p.settings.setRecent(3, 0);
        // Moves profile 2 into category 2 before the rebuild. It then shows under "User Defined"
        // but keeps its "C2" name, so the letter does not come from the category.
        p.panel->library().profile(2).Category = 2;
        p.ctl->buildProfileMenu();
        QCOMPARE(ItemNames(p.ctl->menu()), QStringList({"R0", "R1", "R2"}));
        QStringList captions;
        for (QAction* a : p.ctl->menu()->actions())
            captions << a->text();
        QCOMPARE(captions, QStringList({"Recent", "Common Audio", "User Defined"}));
        QCOMPARE(ItemNames(p.Group(0)), QStringList({"H2", "H0"}));
        // MP3 comes before MP4, sound before video, as pickerOrder sorts them.
        QCOMPARE(ItemNames(p.Group(1)), QStringList({"C0", "C1"}));
        QCOMPARE(ItemNames(p.Group(2)), QStringList({"C2"}));
        QCOMPARE(p.Item(1, "C0")->text(), QString("MP3 & More"));
    }

    // Item sizes hold whatever style sheet the application uses.
    void itemSizes_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("no style sheet") << QString();
        QTest::newRow("skinned menus") << "QMenu { padding: 4px 0; border: 1px solid #c3cedc; }"
                                          "QMenu::item { padding: 5px 26px 5px 26px; }";
    }
    void itemSizes()
    {
        QFETCH(QString, styleSheet);
        // The style sheet applies to the whole application, so the end of the slot clears it
        // again. The inner block destroys the Picker before that reset.
        qApp->setStyleSheet(styleSheet);
        {
            Picker p;
            p.window.show();
            // false opens only the top-level menu, without the last used group.
            p.ctl->openMenu(false);
            QTRY_VERIFY(p.ctl->menu()->isVisible());
            for (QAction* a : p.ctl->menu()->actions())
                QCOMPARE(p.ctl->menu()->actionGeometry(a).size(), QSize(130, 25));
            QMenu* group = p.Group(1);
            group->popup(QPoint(100, 100));
            QTRY_VERIFY(group->isVisible());
            // Heights follow the description lengths: none gives 27, 64 characters 61, 63
            // characters 44.
            QCOMPARE(group->actionGeometry(p.Item(1, "C0")).size(), QSize(380, 27));
            QCOMPARE(group->actionGeometry(p.Item(1, "C1")).size(), QSize(380, 61));
            QCOMPARE(group->actionGeometry(p.Item(1, "C2")).size(), QSize(380, 44));
            group->close();
            p.ctl->menu()->close();
        }
        qApp->setStyleSheet(QString());
    }

    void autoOpenFromBarOnly()
    {
        Picker p;
        // LastClick names root R1 and subitem 1, so a bar press has group 1 to open.
        p.settings.setLastClickRoot("R1");
        p.settings.setLastClickSubitem(1);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        QMenu* menu = p.ctl->menu();

        // "Add Profile" / "Change Profile": the groups stay closed.
        p.ctl->openMenu(false);
        QTRY_VERIFY(menu->isVisible());
        // Painting and running the event queue gives a delayed group popup the chance to appear
        // before the check that it stayed closed.
        menu->repaint();
        QCoreApplication::processEvents();
        QVERIFY(!p.Group(1)->isVisible());
        menu->close();
        QTRY_VERIFY(!menu->isVisible());

        // A right press on the bar does nothing.
        QTest::mousePress(p.bar, Qt::RightButton, {}, QPoint(20, 10));
        QCoreApplication::processEvents();
        QVERIFY(!menu->isVisible());

        // A left press opens the menu beside the bar and the last used group with it, once.
        QTest::mousePress(p.bar, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(menu->isVisible());
        // The menu opens at bar point (200, -55) mapped to screen coordinates.
        QCOMPARE(menu->pos(), p.bar->mapToGlobal(QPoint(200, -55)));
        QTRY_VERIFY(p.Group(1)->isVisible());
        // Only the last used group opens, and "Recent" stays closed.
        QVERIFY(!p.Group(0)->isVisible());
        p.Group(1)->close();
        menu->close();
    }

    // The items are real menu items for the mouse: hover marks, a click chooses.
    void chooseWithTheMouse()
    {
        Picker p;
        const QModelIndex a = p.addTask("a.wav", false);
        p.Select({a});
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        QMenu* menu = p.ctl->menu();
        p.ctl->openMenu(false);
        QTRY_VERIFY(menu->isVisible());
        QAction* common = menu->actions().at(1);
        // Hovering over the item marks it and opens its group, as a real menu does.
        QTest::mouseMove(menu, menu->actionGeometry(common).center());
        QTRY_COMPARE(menu->activeAction(), common);
        QTRY_VERIFY(p.Group(1)->isVisible());
        QMenu* group = p.Group(1);
        QAction* ac3 = p.Item(1, "C2");
        QTest::mouseMove(group, group->actionGeometry(ac3).center());
        QTRY_COMPARE(group->activeAction(), ac3);
        QTest::mouseClick(group, Qt::LeftButton, {}, group->actionGeometry(ac3).center());
        // An audio-only profile is taken by a task without video, so the task's index becomes 2.
        QTRY_COMPARE(p.Task(a).ProfileIndex, 2);
        // Choosing an item closes the whole menu.
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(p.panel->currentProfileName(), QString("AC3 surround"));
    }

    // The bar shows the current profile, lit while the mouse is over it and darker while pressed.
    void barLooks()
    {
        Picker p;
        p.window.show();
        QCOMPARE(p.panel->currentProfileName(), QString("MP3 & More")); // "Default" absent: 0
        const QImage normal = p.bar->pixmap().toImage();
        // A synthetic enter event, since the offscreen platform has no real pointer to move.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(p.bar, &enter);
        const QImage hover = p.bar->pixmap().toImage();
        QVERIFY(hover != normal);
        // The lit image is drawn at the bar's full size.
        QCOMPARE(hover.size(), p.bar->size());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(p.bar, &leave);
        // Leaving brings back exactly the same image as before the hover.
        QCOMPARE(p.bar->pixmap().toImage(), normal);

        QTest::mousePress(p.bar, Qt::LeftButton, {}, QPoint(20, 10));
        const QImage pressed = p.bar->pixmap().toImage();
        // The pressed look differs from both the normal and the lit image.
        QVERIFY(pressed != normal && pressed != hover);
        QTRY_VERIFY(p.ctl->menu()->isVisible());
        p.ctl->menu()->close();
        // The release comes after the menu has closed, and the bar returns to the normal image.
        QTest::mouseRelease(p.bar, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(p.bar->pixmap().toImage(), normal);
    }

    void defaultNamingNoProfileFallsBack()
    {
        Picker p;
        p.settings.setDefaultProfile(1);
        p.ctl->initCurrentProfile();
        QCOMPARE(p.panel->currentProfile(), 1);
        QCOMPARE(p.panel->currentProfileName(), QString("MP4"));
        // 57 is beyond the three profiles, so the current profile falls back to 0.
        p.settings.setDefaultProfile(57);
        p.ctl->initCurrentProfile();
        QCOMPARE(p.panel->currentProfile(), 0);
        QCOMPARE(p.panel->currentProfileName(), QString("MP3 & More"));
    }

    void applyProfileToMixedTasks()
    {
        Picker p;
        const QModelIndex a = p.addTask("a.wav", false);
        const QModelIndex v = p.addTask("v.avi", true);
        // A duration of 0 gives an estimate of "0.00 MB" below.
        const QModelIndex b = p.addTask("b.flac", false, 0);
        // A child row under v that is not selected itself.
        p.model.appendNode(v, newTaskRecord("", "Clip", -1), true);
        // Set before applying, so the checks show that a profile leaves them alone.
        p.Task(v).Volume = 200;
        p.Task(v).AspectRatio = "16:9";
        p.Select({a, v, b});

        // A video profile: only the task with video takes it.
        QCOMPARE(p.ctl->applyProfile(1), 1);
        QCOMPARE(p.Task(a).ProfileIndex, -1);
        QCOMPARE(p.Task(a).State, TaskState::NoProfile);
        QCOMPARE(p.Task(v).ProfileIndex, 1);
        QCOMPARE(p.Task(v).ProfileName, QString("MP4"));
        QCOMPARE(p.Task(v).FileExt, QString(".mp4"));
        QCOMPARE(p.Task(v).Width, 640);
        QCOMPARE(p.Task(v).Frame_Rate, 25.0);
        QCOMPARE(p.Task(v).State, TaskState::Ready);
        // 180 x 896 kbit = 161280 kbit = 20160000 bytes, shown as 20.16 MB with 1 MB = 1000000
        // bytes.
        QCOMPARE(p.Task(v).EstimatedSize, QString("20.16 MB")); // 180 s x (128 + 768) kbit/s
        QCOMPARE(p.Task(v).Volume, 200);
        QCOMPARE(p.Task(v).AspectRatio, QString("16:9"));
        QCOMPARE(p.frameSizeBox->currentText(), QString("640*480"));
        QCOMPARE(p.DialogBox("advancedFrameSizeBox")->currentText(), QString("640*480"));
        QCOMPARE(p.DialogBox("frameRateBox")->currentText(), QString("25 fps"));
        QCOMPARE(p.DialogBox("videoEncoderBox")->currentText(), QString("libx264"));
        // The panel now shows a task with a profile, so the advanced settings can be opened.
        QVERIFY(p.advancedButton->isEnabled());

        // An audio-only profile: every selected top-level task.
        QCOMPARE(p.ctl->applyProfile(0), 3);
        for (const QModelIndex& i : {a, v, b}) {
            QCOMPARE(p.Task(i).ProfileIndex, 0);
            QCOMPARE(p.Task(i).Width, 0);
            QCOMPARE(p.Task(i).Audio_Bitrate, int64_t(128000));
        }
        // 180 x 128 kbit = 23040 kbit = 2880000 bytes = 2.88 MB.
        QCOMPARE(p.Task(a).EstimatedSize, QString("2.88 MB"));
        QCOMPARE(p.Task(b).EstimatedSize, QString("0.00 MB"));
        QCOMPARE(p.Task(v).Volume, 200);
        // With no video in the profile, the video boxes are left with no items.
        QCOMPARE(p.frameSizeBox->count(), 0);
        QCOMPARE(p.DialogBox("frameRateBox")->count(), 0);
        QCOMPARE(p.audioBitRateBox->currentText(), QString("128 kbps"));
        QCOMPARE(p.DialogBox("advancedAudioBitRateBox")->currentText(), QString("128 kbps"));
        QCOMPARE(p.DialogBox("channelsBox")->currentText(), QString("2 Channels Stereo"));

        // A profile without encoder list shows "Default"; six channels show "6 Channels".
        p.ctl->applyProfile(2);
        // Applying writes "Default" into the profile list entry itself, not only into the task and
        // the box.
        QCOMPARE(p.list()[2].AudioEnclist, QString("Default"));
        QCOMPARE(p.DialogBox("audioEncoderBox")->currentText(), QString("Default"));
        QCOMPARE(p.Task(b).AudioEncoder, QString("Default"));
        QCOMPARE(p.DialogBox("channelsBox")->currentText(), QString("6 Channels"));
    }

    // An added task takes the current profile without the boxes showing it: the values a
    // shown profile would give it, encoders included, and the same refusal of a video profile
    // for a task without video.
    void addedTaskTakesTheProfileUnshown_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("hasVideo");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("audioEncoder");
        QTest::addColumn<QString>("videoEncoder");
        // taken is the index the added task ends with, -1 when it cannot take the profile; a
        // refused task gets no encoders.
        QTest::newRow("sound") << 0 << false << 0 << "libmp3lame"
                               << "";
        QTest::newRow("no encoder list") << 2 << false << 2 << "Default"
                                         << "";
        QTest::newRow("video") << 1 << true << 1 << "aac"
                               << "libx264";
        QTest::newRow("video for sound only") << 1 << false << -1 << ""
                                              << "";
    }
    void addedTaskTakesTheProfileUnshown()
    {
        QFETCH(int, profile);
        QFETCH(bool, hasVideo);
        QFETCH(int, taken);
        QFETCH(QString, audioEncoder);
        QFETCH(QString, videoEncoder);
        Picker p;
        // Makes the profile current without applying it to any task.
        p.panel->setCurrentProfile(profile);
        // The selected task, which must stay untouched.
        const QModelIndex shown = p.addTask("shown.wav", false);
        const QModelIndex added = p.addTask("added.avi", hasVideo);
        p.Select({shown});
        // Gives the current profile to a task that is not selected.
        p.panel->giveCurrentProfile(added);
        const TaskRecord& task = p.Task(added);
        QCOMPARE(task.ProfileIndex, taken);
        QCOMPARE(task.AudioEncoder, audioEncoder);
        QCOMPARE(task.VideoEncoder, videoEncoder);
        QCOMPARE(task.State, taken < 0 ? TaskState::NoProfile : TaskState::Ready);
        // A refused task carries a status note and a task that took the profile carries none.
        QCOMPARE(task.StatusNote.isEmpty(), taken >= 0);
        if (taken >= 0)
            QCOMPARE(p.list()[size_t(profile)].AudioEnclist.isEmpty(), false);
        // Neither the selected task nor the boxes changed.
        QCOMPARE(p.Task(shown).ProfileIndex, -1);
        // The boxes stay empty because nothing was ever shown in them.
        QCOMPARE(p.audioBitRateBox->count(), 0);
        QVERIFY(!p.advancedButton->isEnabled());
    }

    void visitRuleStartsAtTheTopOfTheFirstSelectedRow()
    {
        Picker p;
        const QModelIndex t0 = p.addTask("t0.wav", false);
        const QModelIndex t1 = p.addTask("t1.wav", false);
        const QModelIndex clip = p.model.appendNode(t1, newTaskRecord("", "Clip", -1), true);
        const QModelIndex t2 = p.addTask("t2.wav", false);
        // Two rows selected: the visit is t1 (top of the clip), then the clip itself, passed
        // over; t2 is not reached.
        p.Select({clip, t2});
        // Only t1 takes the profile, so the count is 1 even though two rows are selected.
        QCOMPARE(p.ctl->applyProfile(0), 1);
        QCOMPARE(p.Task(t0).ProfileIndex, -1);
        QCOMPARE(p.Task(t1).ProfileIndex, 0);
        QCOMPARE(p.Task(t2).ProfileIndex, -1);
    }

    void choosingProfiles()
    {
        Picker p;
        const QModelIndex a = p.addTask("a.wav", false);
        // Slot 1 names profile 2, ahead of the choice below.
        p.settings.setRecent(1, 2);

        // No row selected: nothing happens.
        p.tree->selectionModel()->clearSelection();
        // With nothing selected, triggering an item records no LastClick.
        p.Item(1, "C1")->trigger();
        QCOMPARE(p.settings.lastClickRoot(), QString());

        // A video profile the selection cannot take: bar and current profile stay.
        p.Choose(a, 1, "C1");
        QCOMPARE(p.panel->currentProfileName(), QString("MP3 & More"));
        QCOMPARE(p.settings.lastClickRoot(), QString());
        QVERIFY(p.advancedButton->isEnabled());

        // Choosing a profile the task can take makes it current, records LastClick, makes it the
        // default and puts it in Recent slot 1.
        p.Choose(a, 1, "C2");
        QCOMPARE(p.panel->currentProfileName(), QString("AC3 surround"));
        QCOMPARE(p.panel->currentProfileCategory(), 1);
        QCOMPARE(p.panel->currentProfile(), 2);
        QCOMPARE(p.settings.lastClickRoot(), QString("R1"));
        // Sound profiles are listed before video ones: profile 2 is the group's second item.
        QCOMPARE(p.settings.lastClickSubitem(), 1);
        QCOMPARE(p.settings.defaultProfile(), 2);
        QCOMPARE(p.settings.recent(1), 2);
        QCOMPARE(p.settings.recent(2), -1); // 2 was already first: its old place emptied
        QCOMPARE(ItemNames(p.Group(0)), QStringList({"H2"}));

        // The current profile again (here from "Recent"): only "LastClick" changes.
        p.settings.setRecent(2, 0);
        p.ctl->rebuildRecentMenu();
        // 7 names no profile, so any write to the default would show here.
        p.settings.setDefaultProfile(7); // sentinel: must stay
        p.Choose(a, 0, "H0");
        QCOMPARE(p.panel->currentProfile(), 0);
        // Choosing H0 had moved 0 to the front of the group, so H2 is clicked at position 1;
        // afterwards the slots hold 2 then 0 again.
        p.Choose(a, 0, "H2");
        QCOMPARE(p.settings.lastClickRoot(), QString("R0"));
        QCOMPARE(p.settings.lastClickSubitem(), 1);
        QCOMPARE(p.panel->currentProfile(), 2);
        QCOMPARE(p.settings.recent(1), 2);
        QCOMPARE(p.settings.recent(2), 0);
        QCOMPARE(p.Task(a).ProfileIndex, 2);
    }

    void boxChanges_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // field names the task value to read back, and value is its expected text.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("typed 160 kbps") << "audioBitRateBox"
                                        << "160 kbps"
                                        << "Audio_Bitrate"
                                        << "160000";
        QTest::newRow("typed 96.5 kbps") << "audioBitRateBox"
                                         << "96.5 kbps"
                                         << "Audio_Bitrate"
                                         << "96500";
        // The audio reader keeps old exactly, so the 768999 that was set on the task survives an
        // unreadable word.
        QTest::newRow("typed a word keeps the rate") << "audioBitRateBox"
                                                     << "loud"
                                                     << "Audio_Bitrate"
                                                     << "768999";
        // The dialog's audio box holds the same items as the main box, and 1000 kbps is not among
        // MP4's rates, so the test adds it to both.
        QTest::newRow("dialog bit rate") << "advancedAudioBitRateBox"
                                         << "1000 kbps"
                                         << "Audio_Bitrate"
                                         << "1000000";
        QTest::newRow("video size") << "frameSizeBox"
                                    << "320*240"
                                    << "Size"
                                    << "320*240";
        QTest::newRow("dialog size") << "advancedFrameSizeBox"
                                     << "320*240"
                                     << "Size"
                                     << "320*240";
        // 2500 kbps is not in the list either, so it has to be typed into the editable box.
        QTest::newRow("typed video rate") << "videoBitRateBox"
                                          << "2500 kbps"
                                          << "Video_Bitrate"
                                          << "2500000";
        QTest::newRow("stereo") << "channelsBox"
                                << "2 Channels Stereo"
                                << "Channels"
                                << "2";
        QTest::newRow("mono") << "channelsBox"
                              << "1 Channel Mono"
                              << "Channels"
                              << "1";
        QTest::newRow("keep volume") << "volumeBox"
                                     << "Keep original volume"
                                     << "Volume"
                                     << "-1";
        QTest::newRow("volume 150") << "volumeBox"
                                    << "150"
                                    << "Volume"
                                    << "150";
        QTest::newRow("frame rate") << "frameRateBox"
                                    << "29.97 fps"
                                    << "Frame_Rate"
                                    << "29.97";
        QTest::newRow("sample rate") << "sampleRateBox"
                                     << "48000 Hz"
                                     << "Sample_Rate"
                                     << "48000";
        QTest::newRow("encoder") << "videoEncoderBox"
                                 << "mpeg4"
                                 << "VideoEncoder"
                                 << "mpeg4";
        QTest::newRow("aspect") << "aspectRatioBox"
                                << "16:9"
                                << "AspectRatio"
                                << "16:9";
    }
    void boxChanges()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(QString, value);
        Picker p;
        p.window.show();
        const QModelIndex first = p.addTask("first.avi", true);
        const QModelIndex second = p.addTask("second.avi", true);
        p.Select({first, second});
        p.ctl->applyProfile(1);
        // Values that no profile gives, plus the Done state, so the edit's write and the return to
        // Ready both show.
        p.Task(first).Audio_Bitrate = 768999;
        p.Task(first).Volume = 50;
        p.Task(first).State = TaskState::Done;
        // A copy taken before the edit, to compare the second task against.
        const TaskRecord before = p.Task(second);

        // Panel boxes are looked up first and dialog boxes second.
        QComboBox* combo = p.window.findChild<QComboBox*>(box);
        if (!combo)
            combo = p.settingsDialog.findChild<QComboBox*>(box);
        QVERIFY(combo);
        if (box == "advancedAudioBitRateBox") {
            // The dialog's box mirrors the main one; give both a choice the profile lacks.
            p.audioBitRateBox->addItem(text);
            combo->addItem(text);
        }
        const int item = combo->findText(text);
        if (item >= 0 && combo->currentIndex() == item) {
            // Already shown: the user comes to it from another choice.
            const QSignalBlocker blocker(combo);
            // The blocker lets the box be reset without writing, so that the next setCurrentIndex
            // is a real change that emits its signal.
            combo->setCurrentIndex(-1);
        }
        if (item >= 0) {
            combo->setCurrentIndex(item);
        } else {
            QVERIFY(combo->isEditable());
            // Selecting all first makes the typed text replace the old text.
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo->lineEdit(), text);
        }
        // The checks below read the first selected task, the one the edit is expected to change.
        const TaskRecord& t = p.Task(first);
        QString got;
        if (field == "Audio_Bitrate")
            got = QString::number(t.Audio_Bitrate);
        else if (field == "Video_Bitrate")
            got = QString::number(t.Video_Bitrate);
        else if (field == "Size")
            got = QStringLiteral("%1*%2").arg(t.Width).arg(t.Height);
        else if (field == "Channels")
            got = QString::number(t.Channels);
        else if (field == "Volume")
            got = QString::number(t.Volume);
        else if (field == "Frame_Rate")
            got = QString::number(t.Frame_Rate);
        else if (field == "Sample_Rate")
            got = QString::number(t.Sample_Rate);
        else if (field == "VideoEncoder")
            got = t.VideoEncoder;
        else if (field == "AspectRatio")
            got = t.AspectRatio;
        QCOMPARE(got, value);
        QCOMPARE(t.State, TaskState::Ready);
        // The estimate is recomputed from the task's new rates and its 180 s duration.
        QCOMPARE(t.EstimatedSize, estimateSizeText(180, t.Audio_Bitrate, t.Video_Bitrate));
        // Main and dialog boxes show the same choice.
        QCOMPARE(ShownChoice(p.DialogBox("advancedFrameSizeBox")), ShownChoice(p.frameSizeBox));
        QCOMPARE(ShownChoice(p.DialogBox("advancedVideoBitRateBox")),
                 ShownChoice(p.videoBitRateBox));
        QCOMPARE(ShownChoice(p.DialogBox("advancedAudioBitRateBox")),
                 ShownChoice(p.audioBitRateBox));
        // Only the first selected task changes.
        QCOMPARE(p.Task(second).Audio_Bitrate, before.Audio_Bitrate);
        QCOMPARE(p.Task(second).Width, before.Width);
        QCOMPARE(p.Task(second).Volume, before.Volume);
        QCOMPARE(p.Task(second).State, before.State);
    }

    // Boxes the program fills write nothing into the task; only the user's edits do.
    void boxesIgnoreProgramChanges()
    {
        Picker p;
        const QModelIndex t = p.addTask("t.avi", true);
        p.Select({t});
        p.ctl->applyProfile(1);
        p.Task(t).State = TaskState::Done;
        // Changes the audio box the way the program does, through setQualityValues.
        QualityValues shown = p.panel->qualityValues();
        shown[QualityValues::AudioBitRate].text = "96 kbps";
        p.panel->setQualityValues(shown);
        QCOMPARE(p.audioBitRateBox->currentText(), QString("96 kbps"));
        // showTask fills the boxes again from the task, which still holds 128000.
        p.panel->showTask(&p.Task(t));
        QCOMPARE(p.audioBitRateBox->currentText(), QString("128 kbps"));
        QCOMPARE(p.Task(t).Audio_Bitrate, int64_t(128000));
        QCOMPARE(p.Task(t).State, TaskState::Done);

        // The same box changed by the user writes.
        p.audioBitRateBox->setCurrentIndex(p.audioBitRateBox->findText("96 kbps"));
        QCOMPARE(p.Task(t).Audio_Bitrate, int64_t(96000));
        QCOMPARE(p.Task(t).State, TaskState::Ready);
    }

    void clearTaskSettings()
    {
        Picker p;
        const QModelIndex t = p.addTask("t.avi", true);
        p.Select({t});
        p.ctl->applyProfile(1);
        // Empties the boxes and disables the advanced button and the settings action.
        p.ctl->clearTaskSettings();
        QCOMPARE(p.frameSizeBox->count(), 0);
        QCOMPARE(p.audioBitRateBox->currentText(), QString());
        QCOMPARE(p.DialogBox("sampleRateBox")->count(), 0);
        QVERIFY(!p.advancedButton->isEnabled());
        QVERIFY(!p.profileSettingsAction->isEnabled());
        QCOMPARE(p.Task(t).ProfileIndex, 1); // clearing the boxes writes nothing
    }

    void settingsDefault()
    {
        Picker p;
        const QModelIndex t = p.addTask("t.ac3", false);
        p.Select({t});
        p.ctl->applyProfile(2);
        p.settingsDialog.show();
        // Edits made in the dialog write to the task, as the two checks below confirm.
        p.DialogBox("channelsBox")->setCurrentText("2 Channels Stereo");
        p.DialogBox("sampleRateBox")->setCurrentIndex(-1);
        p.DialogBox("aspectRatioBox")->setCurrentText("4:3");
        p.DialogBox("volumeBox")->setCurrentText("100");
        // Written straight into the task, bypassing the boxes, so the default button has to reset
        // them as well.
        p.Task(t).Audio_Bitrate = 384000;
        p.Task(t).Zoom = 3;
        QCOMPARE(p.Task(t).Channels, 2);
        QCOMPARE(p.Task(t).Volume, 100);

        // The default button restores the profile's values, sets zoom 0, aspect "Auto" and volume
        // -1, and keeps the dialog open.
        p.DialogButton(p.settingsDialog, "defaultButton")->click();
        QVERIFY(p.settingsDialog.isVisible());
        const TaskRecord& task = p.Task(t);
        QCOMPARE(task.Channels, 6);
        QCOMPARE(p.DialogBox("channelsBox")->currentText(), QString("6 Channels"));
        QCOMPARE(task.Audio_Bitrate, int64_t(448000));
        QCOMPARE(task.Sample_Rate, int64_t(48000));
        QCOMPARE(task.Zoom, 0);
        QCOMPARE(task.AspectRatio, QString("Auto"));
        QCOMPARE(task.Volume, -1);
        QCOMPARE(task.State, TaskState::Ready);
        // 180 x 448 kbit = 80640 kbit = 10080000 bytes = 10.08 MB.
        QCOMPARE(task.EstimatedSize, QString("10.08 MB"));
        // The video boxes show the profile's (empty) video lists even for an audio profile.
        QCOMPARE(p.DialogBox("videoEncoderBox")->currentText(), QString("Default"));
        p.settingsDialog.close();
    }

    // "Cancel", Escape and the title bar's close give the task back the values it had when the
    // dialog was shown.
    void settingsCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close") << "close";
    }
    void settingsCancel()
    {
        QFETCH(QString, how);
        Picker p;
        const QModelIndex t = p.addTask("t.avi", true);
        p.Select({t});
        p.ctl->applyProfile(1);
        // Set before the dialog is shown, so they belong to the snapshot that cancelling restores.
        p.Task(t).AspectRatio = "16:9";
        p.Task(t).Volume = 200;
        p.Task(t).Frame_Rate = 29.97;
        p.settingsDialog.show(); // snapshot
        const QString estimate = p.Task(t).EstimatedSize;
        p.DialogBox("sampleRateBox")->setCurrentText("48000 Hz");
        // A panel box edited while the dialog is open is undone by the cancel as well.
        p.audioBitRateBox->setCurrentText("96 kbps");
        QCOMPARE(p.Task(t).Sample_Rate, int64_t(48000));
        QCOMPARE(p.Task(t).Audio_Bitrate, int64_t(96000));
        QVERIFY(p.Task(t).EstimatedSize != estimate);

        if (how == "cancel")
            p.DialogButton(p.settingsDialog, "cancelButton")->click();
        else if (how == "escape")
            QTest::keyClick(&p.settingsDialog, Qt::Key_Escape);
        else
            p.settingsDialog.close();
        QVERIFY(!p.settingsDialog.isVisible());
        QCOMPARE(p.Task(t).Sample_Rate, int64_t(44100));
        QCOMPARE(p.Task(t).Audio_Bitrate, int64_t(128000));
        // 29.97 was in place when the snapshot was taken, so it comes back and not the profile's
        // 25.
        QCOMPARE(p.Task(t).Frame_Rate, 29.97);
        QCOMPARE(p.Task(t).EstimatedSize, estimate);
        QCOMPARE(p.Task(t).AspectRatio, QString("Auto"));
        QCOMPARE(p.Task(t).Volume, -1);
        QCOMPARE(p.DialogBox("sampleRateBox")->currentText(), QString("44100 Hz"));
        QCOMPARE(p.audioBitRateBox->currentText(), QString("128 kbps"));
    }

    void saveAsOnlyForCatalogueProfiles()
    {
        Picker p;
        const QModelIndex t = p.addTask("t.wav", false);
        p.Select({t});
        p.ctl->applyProfile(0);
        p.Task(t).Audio_Bitrate = 160000;
        p.settingsDialog.show();
        QPushButton* saveAs = p.DialogButton(p.settingsDialog, "saveAsButton");
        QVERIFY(saveAs->isEnabled());

        // Cancel in the name dialog saves nothing.
        QTimer::singleShot(0, &p.saveProfileDialog,
                           [&] { p.DialogButton(p.saveProfileDialog, "cancelButton")->click(); });
        saveAs->click();
        // Cancelling adds no profile.
        QCOMPARE(p.list().size(), size_t(3));

        QTimer::singleShot(0, &p.saveProfileDialog, [&] {
            // The name box starts with the task's profile name.
            QCOMPARE(p.saveProfileDialog.name(), QString("MP3 & More"));
            p.saveProfileDialog.findChild<QLineEdit*>("nameEdit")->setText("Loud MP3");
            p.DialogButton(p.saveProfileDialog, "okButton")->click();
        });
        saveAs->click();
        // The saved profile is appended as index 3, in category 2, with the task's edited rate and
        // the source profile's extension.
        QCOMPARE(p.list().size(), size_t(4));
        QCOMPARE(p.list()[3].Name, QString("Loud MP3"));
        QCOMPARE(p.list()[3].Category, 2);
        QCOMPARE(p.list()[3].Audio_Bitrate, int64_t(160000));
        QCOMPARE(p.list()[3].FileExt, QString(".mp3"));
        // It appears under "User Defined" with a "U" name.
        QCOMPARE(ItemNames(p.Group(2)), QStringList({"U3"}));
        QCOMPARE(p.Item(2, "U3")->text(), QString("Loud MP3"));
        // The task keeps its profile.
        QCOMPARE(p.Task(t).ProfileIndex, 0);
        QCOMPARE(p.Task(t).ProfileName, QString("MP3 & More"));
        p.settingsDialog.close();

        // A task on the user profile cannot be saved again.
        p.Choose(t, 2, "U3");
        QCOMPARE(p.Task(t).ProfileIndex, 3);
        QCOMPARE(p.panel->currentProfileName(), QString("Loud MP3"));
        QCOMPARE(p.panel->currentProfileCategory(), 2);
        p.settingsDialog.show();
        // "Save as" is disabled while the task's profile is in category 2.
        QVERIFY(!saveAs->isEnabled());
        p.settingsDialog.close();
    }
};

// Runs the slots under a full application, which the widgets and menus need.
QTEST_MAIN(TestProfilePicker)
#include "test_profile_picker.moc"
