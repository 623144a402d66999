/*
 * Tests the preferences model and its dialog against a "Setup.ini" in a temporary program folder.
 * Each test builds an Editor, in which a Settings over the folder feeds a Preferences model that
 * the dialog is bound to. The test then drives the dialog's named controls as a user would and
 * compares three views of the same values: the controls (ShownBy), the model (HeldBy) and a fresh
 * Settings reading the file back (StoredIn, Raw). Changes reach the file as soon as they are made.
 * Cancel and Default are measured against the values the dialog held when show() was called.
 * Control ends the whole run when a named widget is missing, so every object name used here must
 * exist in the dialog.
 */
#include "core/ini_file.h"
#include "core/preferences.h"
#include "core/settings.h"
#include "preferences/preferences_dialog.h"
#include "widgets/fading_image_button.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using quillon::IniFile;
using quillon::Preferences;
using quillon::Settings;

namespace {

// The preferences over the "Setup.ini" of the program folder `exe`, and the dialog that edits
// them.
struct Editor {
    // Members are built in declaration order, so the model is constructed before the dialog
    // receives it. They are destroyed in reverse order, so the dialog goes first; swapping the two
    // declarations would hand the dialog an unbuilt model.
    explicit Editor(const QString& exe) : model(Settings(exe)), dialog(model) {}
    Preferences model;
    PreferencesDialog dialog;
};

// Finds a child widget by object name and type. qFatal stops the test binary at once instead of
// failing one test, so a renamed control never leads to a null dereference further on.
template <typename T> T* Control(const PreferencesDialog& dialog, const char* name)
{
    T* control = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Clicks a picture button by sending a press and then a release at local point (3, 3) straight to
// the widget, so the click's effect has happened before the call returns. The release reports no
// buttons held, as after a real click.
void ClickPicture(FadingImageButton* button)
{
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

// Reads one key of the [Setup] section directly from the file. "<missing>" marks an absent key, so
// Raw(exe, "Loudness") before any change returns "<missing>" rather than a default value.
QString Raw(const QString& exe, const char* key)
{
    return IniFile(exe + "Setup.ini").readString("Setup", QString::fromLatin1(key), "<missing>");
}

// The nine values Cancel and Default deal with, as the dialog shows them.
struct Shown {
    // The field order is shared by the brace lists in ShownBy, HeldBy, StoredIn, kChanged and the
    // defaults in the tests, so a field inserted here must be inserted at the same place in all of
    // them; priority is the index of the checked priority radio.
    int afterDone, priority;
    QString snapshotFolder;
    int format;
    QString soundFile;
    bool soundOn, accuracy, update;
    int interval;
    // The defaulted comparison checks all nine fields. QVERIFY only reports false, so a failure
    // does not say which field differed.
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(const PreferencesDialog& d)
{
    // Stays -1 when none of priorityRadio0 to priorityRadio5 is checked, so a dialog without a
    // checked radio fails every comparison with a real index.
    int priority = -1;
    // Any radio that is checked overwrites the result, so if several were checked the highest
    // index would win.
    for (int i = 0; i < 6; ++i) {
        if (Control<QRadioButton>(d, qPrintable(QStringLiteral("priorityRadio%1").arg(i)))
                ->isChecked())
            priority = i;
    }
    return {Control<QComboBox>(d, "afterDoneBox")->currentIndex(),
            priority,
            Control<QLineEdit>(d, "snapshotFolderEdit")->text(),
            Control<QComboBox>(d, "snapshotFormatBox")->currentIndex(),
            Control<QLineEdit>(d, "soundFileEdit")->text(),
            Control<QCheckBox>(d, "playSoundCheck")->isChecked(),
            Control<QRadioButton>(d, "clipAccuracyRadio")->isChecked(),
            Control<QCheckBox>(d, "updateCheck")->isChecked(),
            Control<QComboBox>(d, "updateIntervalBox")->currentIndex()};
}

// The same values as the model holds them.
Shown HeldBy(const Preferences& p)
{
    return {p.afterDoneIndex(),      p.threadPriorityIndex(), p.snapshotFolder(),
            p.snapshotFormatIndex(), p.soundFile(),           p.soundOn(),
            p.clipAccuracy(),        p.updateCheck(),         p.updateIntervalIndex()};
}

// The snapshot count as the dialog shows it.
int CountShownBy(const PreferencesDialog& d)
{
    // toInt gives 0 for text that is not a number, so an empty edit reads the same as a zero
    // count.
    return Control<QLineEdit>(d, "snapshotCountEdit")->text().toInt();
}

// The after-done choice at each of its changes that the model signals.
struct AfterDoneRecorder {
    // The connection's receiver is the recorder's own context object, so it is dropped when the
    // recorder is destroyed. It records only AfterDone changes, reading the index at signal time:
    // picking 5 in the dialog and then setting 1 on the model records {5, 1}.
    explicit AfterDoneRecorder(const Preferences& p)
    {
        QObject::connect(&p, &Preferences::changed, &context, [this, &p](Preferences::Key key) {
            if (key == Preferences::Key::AfterDone)
                choices << p.afterDoneIndex();
        });
    }
    QObject context;
    QList<int> choices;
};

// The same values as "Setup.ini" holds them (the after-done choice is never stored).
Shown StoredIn(const QString& exe, int afterDone)
{
    // A new Settings reads the file again instead of the model's memory. afterDone is passed in
    // because the file has no key for it.
    const Settings s(exe);
    return {afterDone, s.threadMode(),       s.snapshotDir(), s.snapshotFormat(), s.soundFile(),
            s.sound(), s.clipModeAccuracy(), s.update(),      s.autoupdate()};
}

// Changes every value through its control, as a user would; the snapshot count changes as a
// snapshot elsewhere changes it.
void ChangeEverything(Editor& e, const QString& folder, const QString& sound)
{
    // The two chooser hooks stand in for the browse dialogs, so the browse clicks below take the
    // given paths at once.
    PreferencesDialog& d = e.dialog;
    d.setFolderBrowser([folder](QWidget*, const QString&) { return folder; });
    d.setSoundFileChooser([sound](QWidget*, const QString&) { return sound; });
    Control<QComboBox>(d, "afterDoneBox")->setCurrentIndex(5);
    Control<QRadioButton>(d, "priorityRadio0")->click();
    ClickPicture(Control<FadingImageButton>(d, "browseSnapshotFolderButton"));
    Control<QComboBox>(d, "snapshotFormatBox")->setCurrentIndex(5);
    ClickPicture(Control<FadingImageButton>(d, "browseSoundFileButton"));
    Control<QRadioButton>(d, "clipSpeedRadio")->click();
    Control<QComboBox>(d, "updateIntervalBox")->setCurrentIndex(2);
    // This click and the next one toggle their boxes, so they only end at "off" (as kChanged
    // expects) when both boxes start checked, which holds for the defaults and after a Cancel back
    // to them.
    Control<QCheckBox>(d, "playSoundCheck")->click();
    Control<QCheckBox>(d, "updateCheck")->click();
    // Set on the model directly, not through a control, since the snapshot count is changed by
    // taking snapshots.
    e.model.setSnapshotCount(12);
}

// In the order of Shown: "Shut Down", the first priority radio, the two chosen paths, format 5,
// sound off, the speed radio (so accuracy is false), no update check and interval 2.
const Shown kChanged{5, 0, "/media/shots", 5, "/media/ding.wav", false, false, false, 2};

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsTheDefaults()
    {
        // The folder is empty, so nothing is read from an existing "Setup.ini".
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        const PreferencesDialog& d = e.dialog;
        QCOMPARE(d.windowTitle(), QStringLiteral("Preferences"));
        // The path defaults are derived from the program folder: with exe "/tmp/x/", the snapshot
        // folder is "/tmp/x/Snapshot" and the sound is "/tmp/x/Complete.wav". Priority 3 is the
        // "Normal" radio and interval 1 is "Every Week".
        const Shown defaults{0, 3, exe + "Snapshot", 0, exe + "Complete.wav", true, true, true, 1};
        QVERIFY(ShownBy(d) == defaults);
        QVERIFY(HeldBy(e.model) == defaults);
        QCOMPARE(CountShownBy(d), 0);
        QCOMPARE(Control<QComboBox>(d, "afterDoneBox")->currentText(), QStringLiteral("No Action"));
        QCOMPARE(Control<QComboBox>(d, "snapshotFormatBox")->currentText(),
                 QStringLiteral("JPEG (High Quality)"));
        QCOMPARE(Control<QComboBox>(d, "updateIntervalBox")->currentText(),
                 QStringLiteral("Every Week"));
        QCOMPARE(Control<QRadioButton>(d, "priorityRadio3")->text(), QStringLiteral("Normal"));
        QVERIFY(Control<QRadioButton>(d, "priorityRadio3")->isChecked());
        QVERIFY(Control<QLineEdit>(d, "soundFileEdit")->isEnabled());
        QVERIFY(Control<QComboBox>(d, "updateIntervalBox")->isEnabled());

        QStringList items;
        // The texts are collected by index because afterDoneIndex stores positions, so reordering
        // the items would change what each stored index means.
        for (int i = 0; i < Control<QComboBox>(d, "afterDoneBox")->count(); ++i)
            items << Control<QComboBox>(d, "afterDoneBox")->itemText(i);
        QCOMPARE(items, QStringList({"No Action", "Exit", "Open Destination Folder",
                                     "Exit and Open Destinaltion Folder", "Restart Computer",
                                     "Shut Down"}));
        // The text is compared exactly, trailing space included.
        QCOMPARE(Control<QComboBox>(d, "snapshotFormatBox")->itemText(4),
                 QStringLiteral("Graphics Interchange Format GIF "));
    }

    void everyKeyRoundTripsThroughSetupIni()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        {
            Editor e(exe);
            PreferencesDialog& d = e.dialog;
            ChangeEverything(e, "/media/shots", "/media/ding.wav");
            QVERIFY(ShownBy(d) == kChanged);
            QVERIFY(HeldBy(e.model) == kChanged);
            // 5 is passed for afterDone because the file cannot hold it; the other eight fields
            // must have reached the file while the dialog is still open.
            QVERIFY(StoredIn(exe, 5) == kChanged);
            QCOMPARE(Settings(exe).snapshotCount(), 12);
            QCOMPARE(CountShownBy(d), 12);
            // Booleans are written as "1"/"0".
            QCOMPARE(Raw(exe, "Sound"), QStringLiteral("0"));
            // "0" because the speed radio was chosen, which makes clipAccuracy false.
            QCOMPARE(Raw(exe, "ClipMode"), QStringLiteral("0"));
            QCOMPARE(Raw(exe, "Update"), QStringLiteral("0"));

            // A browse the user cancels changes nothing.
            d.setFolderBrowser([](QWidget*, const QString&) { return QString(); });
            // An empty string from the browser counts as a cancelled browse, so the folder set by
            // ChangeEverything stays in both the model and the edit.
            ClickPicture(Control<FadingImageButton>(d, "browseSnapshotFolderButton"));
            QCOMPARE(e.model.snapshotFolder(), QStringLiteral("/media/shots"));
            QCOMPARE(Control<QLineEdit>(d, "snapshotFolderEdit")->text(),
                     QStringLiteral("/media/shots"));
        }
        // A new start shows what was stored, except the after-done choice.
        Editor again(exe);
        Shown expected = kChanged;
        // A new start shows index 0 ("No Action") because the choice is never written.
        expected.afterDone = 0;
        QVERIFY(ShownBy(again.dialog) == expected);
        QVERIFY(HeldBy(again.model) == expected);
        QCOMPARE(CountShownBy(again.dialog), 12);
        // Shown only records the accuracy radio, so this makes sure the speed radio is the one
        // checked and not merely that accuracy is unchecked.
        QVERIFY(Control<QRadioButton>(again.dialog, "clipSpeedRadio")->isChecked());
    }

    void checkBoxesEnableTheirControls_data()
    {
        // Each row gives a check box, the widgets it enables, and the [Setup] key it writes.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("dependents");
        QTest::addColumn<QString>("key");
        QTest::newRow("sound") << "playSoundCheck"
                               << QStringList{"soundFileEdit", "browseSoundFileButton"} << "Sound";
        QTest::newRow("update") << "updateCheck" << QStringList{"updateIntervalBox"} << "Update";
    }
    void checkBoxesEnableTheirControls()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, dependents);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // Collects the enabled state of each dependent, in the order the row lists them.
        const auto enabledStates = [&](const PreferencesDialog& d) {
            QList<bool> states;
            for (const QString& name : dependents)
                states << d.findChild<QWidget*>(name)->isEnabled();
            return states;
        };
        {
            Editor e(exe);
            PreferencesDialog& d = e.dialog;
            // Both boxes are checked by default, so every dependent starts enabled.
            QCOMPARE(enabledStates(d), QList<bool>(dependents.size(), true));
            d.findChild<QCheckBox*>(box)->click();
            QCOMPARE(enabledStates(d), QList<bool>(dependents.size(), false));
            // The temporary QByteArray from toLatin1 lives until the end of the full expression,
            // which covers the call to Raw.
            QCOMPARE(Raw(exe, key.toLatin1().constData()), QStringLiteral("0"));
        }
        {
            // The state survives a restart, dependents included.
            Editor e(exe);
            PreferencesDialog& d = e.dialog;
            // A new Editor on the same folder, so the unchecked state and the disabled dependents
            // come from the file alone.
            QVERIFY(!d.findChild<QCheckBox*>(box)->isChecked());
            QCOMPARE(enabledStates(d), QList<bool>(dependents.size(), false));
            d.findChild<QCheckBox*>(box)->click();
            QCOMPARE(enabledStates(d), QList<bool>(dependents.size(), true));
            QCOMPARE(Raw(exe, key.toLatin1().constData()), QStringLiteral("1"));
        }
    }

    void defaultResetsAllButTheCountZeroResetsTheCount()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        ChangeEverything(e, "/media/shots", "/media/ding.wav");
        // Attached after the changes, so only the change made by Default is recorded.
        AfterDoneRecorder afterDone(e.model);

        // The dialog is never shown here, and Default still resets the controls, the model and the
        // file.
        Control<QPushButton>(d, "defaultButton")->click();
        const Shown defaults{0, 3, exe + "Snapshot", 0, exe + "Complete.wav", true, true, true, 1};
        QVERIFY(ShownBy(d) == defaults);
        QVERIFY(HeldBy(e.model) == defaults);
        QVERIFY(StoredIn(exe, 0) == defaults);
        // Both dependents are enabled again because Default turns sound and update back on.
        QVERIFY(Control<QLineEdit>(d, "soundFileEdit")->isEnabled());
        QVERIFY(Control<QComboBox>(d, "updateIntervalBox")->isEnabled());
        // Exactly one AfterDone change, to 0, is signalled by Default.
        QCOMPARE(afterDone.choices, QList<int>{0});
        // Default leaves the snapshot count alone, in the model, the dialog and the file.
        QCOMPARE(e.model.snapshotCount(), 12);
        QCOMPARE(CountShownBy(d), 12);
        QCOMPARE(Settings(exe).snapshotCount(), 12);

        Control<QPushButton>(d, "zeroSnapshotCountButton")->click(); // "Zero"
        QCOMPARE(e.model.snapshotCount(), 0);
        QCOMPARE(CountShownBy(d), 0);
        // "Snapshot_count" is the key the count is written under.
        QCOMPARE(Raw(exe, "Snapshot_count"), QStringLiteral("0"));
    }

    void cancelRestoresTheValuesShownAtOpening()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        // These changes come before show(), so they belong to the values Cancel returns to.
        Control<QComboBox>(d, "afterDoneBox")->setCurrentIndex(2);
        Control<QRadioButton>(d, "priorityRadio4")->click();
        d.show(); // the values now are what Cancel returns to
        const Shown atOpening = ShownBy(d);
        QCOMPARE(atOpening.afterDone, 2);
        QCOMPARE(atOpening.priority, 4);

        ChangeEverything(e, "/media/shots", "/media/ding.wav");
        // The changes are already in the file before Cancel is pressed.
        QVERIFY(StoredIn(exe, 5) == kChanged);
        AfterDoneRecorder afterDone(e.model);

        // Cancel hides the dialog as Rejected and writes the opening values back into the
        // controls, the model and the file.
        Control<QPushButton>(d, "cancelButton")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(ShownBy(d) == atOpening);
        QVERIFY(HeldBy(e.model) == atOpening);
        // 2 is passed for afterDone because it is never stored; the opening value itself comes
        // from ShownBy.
        QVERIFY(StoredIn(exe, 2) == atOpening);
        QVERIFY(Control<QLineEdit>(d, "soundFileEdit")->isEnabled());
        QVERIFY(Control<FadingImageButton>(d, "browseSoundFileButton")->isEnabled());
        QCOMPARE(afterDone.choices, QList<int>{2}); // the main menu follows the restored choice
        // The snapshot count is not part of what Cancel restores.
        QCOMPARE(e.model.snapshotCount(), 12);
        QCOMPARE(CountShownBy(d), 12);
        QCOMPARE(Settings(exe).snapshotCount(), 12);

        // OK keeps what was changed.
        d.show();
        // Cancel restored sound and update to on, so the clicks in ChangeEverything turn them off
        // again and kChanged matches.
        ChangeEverything(e, "/media/shots", "/media/ding.wav");
        Control<QPushButton>(d, "okButton")->click();
        // OK closes as Accepted and keeps every change.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(ShownBy(d) == kChanged);
        QVERIFY(HeldBy(e.model) == kChanged);
        QVERIFY(StoredIn(exe, 5) == kChanged);
    }

    // Values changed elsewhere while the dialog is hidden are what it shows, and what Cancel
    // returns to, at its next opening.
    void showingTheDialogShowsTheModel()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        // These changes are made while the dialog is hidden, so only show() can bring them into
        // the controls.
        e.model.setThreadPriorityIndex(1);
        e.model.setLoudnessIndex(2);
        e.model.setSnapshotCount(5);
        d.show();
        QVERIFY(Control<QRadioButton>(d, "priorityRadio1")->isChecked());
        QCOMPARE(Control<QComboBox>(d, "loudnessCombo")->currentIndex(), 2);
        QCOMPARE(CountShownBy(d), 5);
        Control<QRadioButton>(d, "priorityRadio5")->click();
        QCOMPARE(e.model.threadPriorityIndex(), 5);
        // Cancel goes back to 1, the value at this show, not to the default 3, and the file holds
        // "1" again.
        Control<QPushButton>(d, "cancelButton")->click();
        QCOMPARE(e.model.threadPriorityIndex(), 1);
        QCOMPARE(Raw(exe, "ThreadMode"), QStringLiteral("1"));
    }

    void afterDoneChoiceIsSignalledAndNeverStored()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        AfterDoneRecorder afterDone(e.model);
        auto* combo = Control<QComboBox>(e.dialog, "afterDoneBox");
        // The dialog passes the user's pick through the model, which signals it.
        combo->setCurrentIndex(5); // the user picks "Shut Down"
        QCOMPARE(afterDone.choices, QList<int>{5});
        QCOMPARE(e.model.afterDoneIndex(), 5);
        // The other direction: a change on the model moves the combo box.
        e.model.setAfterDoneIndex(1); // the main menu picks "Exit"
        QCOMPARE(combo->currentText(), QStringLiteral("Exit"));
        QCOMPARE(afterDone.choices, (QList<int>{5, 1}));
        const QString text = [&] {
            // If the file does not exist, text stays empty and both checks below pass.
            QFile file(exe + "Setup.ini");
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }();
        // Neither the value 5 nor a key containing "After" may appear, in any letter case.
        QVERIFY(!text.contains(QLatin1String("=5")));
        QVERIFY(!text.contains(QLatin1String("After"), Qt::CaseInsensitive));
    }

    // "Normalize loudness": off at first, stored on a change only, put back by Cancel.
    void loudnessChoiceIsStoredOnChange()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        {
            Editor e(exe);
            auto* combo = Control<QComboBox>(e.dialog, "loudnessCombo");
            QCOMPARE(combo->count(), 4);
            QCOMPARE(combo->itemText(1), QStringLiteral("EBU R128 (-23 LUFS)"));
            QCOMPARE(combo->currentIndex(), 0);
            QCOMPARE(e.model.loudnessIndex(), 0);
            // Creating the dialog does not write the default, so the key is absent until the user
            // changes it.
            QCOMPARE(Raw(exe, "Loudness"), QStringLiteral("<missing>"));
            combo->setCurrentIndex(3);
            QCOMPARE(e.model.loudnessIndex(), 3);
            // The choice is written at once, before any OK.
            QCOMPARE(Raw(exe, "Loudness"), QStringLiteral("3"));
        }
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        auto* combo = Control<QComboBox>(d, "loudnessCombo");
        // A new Editor reads 3 back from the file.
        QCOMPARE(combo->currentIndex(), 3);
        d.show();
        combo->setCurrentIndex(2);
        QCOMPARE(Raw(exe, "Loudness"), QStringLiteral("2"));
        Control<QPushButton>(d, "cancelButton")->click();
        // Cancel puts 3 back in the combo box, the model and the file, undoing the "2" written a
        // moment before.
        QCOMPARE(combo->currentIndex(), 3);
        QCOMPARE(e.model.loudnessIndex(), 3);
        QCOMPARE(Raw(exe, "Loudness"), QStringLiteral("3"));
    }

    // "Include sub-folders": on at first, stored as "SubFolders" on a change, put back by
    // Cancel, on again after Default.
    void subFoldersChoice()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        auto* check = Control<QCheckBox>(d, "subFoldersCheck");
        QCOMPARE(check->text(), QStringLiteral("Include sub-folders"));
        QVERIFY(check->isChecked());
        QVERIFY(e.model.includeSubFolders());
        // Like Loudness, the key is only written on a change.
        QCOMPARE(Raw(exe, "SubFolders"), QStringLiteral("<missing>"));
        d.show();
        check->click();
        QVERIFY(!e.model.includeSubFolders());
        QCOMPARE(Raw(exe, "SubFolders"), QStringLiteral("0"));
        // OK closes the dialog and keeps the stored "0".
        Control<QPushButton>(d, "okButton")->click();

        Editor again(exe);
        auto* againCheck = Control<QCheckBox>(again.dialog, "subFoldersCheck");
        QVERIFY(!againCheck->isChecked());
        QVERIFY(!again.model.includeSubFolders());
        again.dialog.show();
        // Default sets the box back to on and writes "1" at once.
        Control<QPushButton>(again.dialog, "defaultButton")->click();
        QVERIFY(againCheck->isChecked());
        QVERIFY(again.model.includeSubFolders());
        QCOMPARE(Raw(exe, "SubFolders"), QStringLiteral("1"));
        // Cancel returns to the value at this show, 0, which undoes Default as well.
        Control<QPushButton>(again.dialog, "cancelButton")->click();
        QVERIFY(!againCheck->isChecked());
        QVERIFY(!again.model.includeSubFolders());
        QCOMPARE(Raw(exe, "SubFolders"), QStringLiteral("0"));
    }

    // "Simultaneous conversions": 1 up to the processor cores, by default the cores (at most
    // 4); a stored count the machine cannot run falls back to that; Cancel puts the count back.
    void simultaneousConversions()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // std::max keeps the count at 1 or more if the reported thread count is below 1.
        const int cores = std::max(1, QThread::idealThreadCount());
        // With one core the spin box range would be 1 to 1.
        if (cores < 2)
            QSKIP("one processor core: one conversion at a time, nothing to choose");
        {
            IniFile ini(exe + "Setup.ini");
            // cores + 1 is one more than the spin box allows: with 8 cores "9" is stored, and the
            // dialog must fall back to min(4, 8) = 4; with 2 cores "3" is stored, giving 2.
            ini.writeString("Setup", "Simultaneous", QString::number(cores + 1));
        }
        {
            Editor e(exe);
            auto* spin = Control<QSpinBox>(e.dialog, "simultaneousSpin");
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), cores);
            QCOMPARE(spin->value(), std::min(4, cores));
            QCOMPARE(e.model.simultaneous(), std::min(4, cores));
            // The new value is written at once as "1".
            spin->setValue(1);
            QCOMPARE(e.model.simultaneous(), 1);
            QCOMPARE(Raw(exe, "Simultaneous"), QStringLiteral("1"));
        }
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        auto* spin = Control<QSpinBox>(d, "simultaneousSpin");
        QCOMPARE(spin->value(), 1);
        d.show();
        spin->setValue(cores);
        // The highest allowed value is written at once.
        QCOMPARE(Raw(exe, "Simultaneous"), QString::number(cores));
        Control<QPushButton>(d, "cancelButton")->click();
        // Cancel returns the count to 1 in the spin box, the model and the file.
        QCOMPARE(spin->value(), 1);
        QCOMPARE(e.model.simultaneous(), 1);
        QCOMPARE(Raw(exe, "Simultaneous"), QStringLiteral("1"));
        // Encoding one long file on every core: on unless turned off.
        auto* split = Control<QCheckBox>(d, "splitAudioCheck");
        QVERIFY(split->isChecked());
        QVERIFY(e.model.splitAudio());
        // setChecked is used instead of click; the change still reaches the model and the file.
        split->setChecked(false);
        QVERIFY(!e.model.splitAudio());
        QCOMPARE(Settings(exe).splitAudio(), false);
    }

    // The saved list's choice at start and the run logs kept: shown from "Setup.ini", stored at
    // once, put back by Cancel.
    void listAndLogChoices()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // Written before the Editor exists, so the dialog's first value comes from the file.
        IniFile(exe + "Setup.ini").writeString("Setup", "LogsKept", "7");
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        auto* restore = Control<QComboBox>(d, "restoreListBox");
        auto* logs = Control<QSpinBox>(d, "logsKeptSpin");
        QCOMPARE(restore->count(), 3);
        QCOMPARE(restore->currentIndex(), 0);
        QCOMPARE(logs->value(), 7);
        // The lower bound comes from Settings, so the dialog and the stored value share one
        // minimum.
        QCOMPARE(logs->minimum(), Settings::kMinLogsKept);
        d.show();
        restore->setCurrentIndex(2);
        logs->setValue(50);
        QCOMPARE(e.model.restoreListIndex(), 2);
        QCOMPARE(Raw(exe, "RestoreList"), QStringLiteral("2"));
        // Both changes are in the file at once, before Cancel.
        QCOMPARE(Raw(exe, "LogsKept"), QStringLiteral("50"));
        Control<QPushButton>(d, "cancelButton")->click();
        QCOMPARE(restore->currentIndex(), 0);
        // Cancel restores both values in the controls and the model, and "7" in the file.
        QCOMPARE(e.model.logsKept(), 7);
        QCOMPARE(Raw(exe, "LogsKept"), QStringLiteral("7"));
    }

    void outOfRangeStoredIndexesFallBackToDefaults()
    {
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        IniFile ini(exe + "Setup.ini");
        // "9" is past the six priority radios, "-2" is negative and "abc" is not a number; each
        // must fall back to its default: priority 3, format 0 and interval 1.
        ini.writeString("Setup", "ThreadMode", "9");
        ini.writeString("Setup", "Snapshot_format", "-2");
        ini.writeString("Setup", "Autoupdate", "abc");
        Editor e(exe);
        QVERIFY(Control<QRadioButton>(e.dialog, "priorityRadio3")->isChecked());
        QCOMPARE(Control<QComboBox>(e.dialog, "snapshotFormatBox")->currentIndex(), 0);
        QCOMPARE(Control<QComboBox>(e.dialog, "updateIntervalBox")->currentIndex(), 1);
    }

    // Creating the dialog (at every start of the program) leaves "Setup.ini" as it is: no
    // "Sound" or "Update" added, no line rewritten, no file created.
    void creatingTheDialogWritesNothing_data()
    {
        // An empty row stands for "no file at all".
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::newRow("no file") << QByteArray();
        // A file without a [Setup] section: the dialog must add none of its keys.
        QTest::newRow("keys missing") << QByteArray("[ProFiles]\r\nDefault=4\r\n");
        // "ThreadMode = 5", with spaces and CRLF endings, must come back byte for byte, so reading
        // a key must never rewrite its line.
        QTest::newRow("every key set")
            << QByteArray("[Setup]\r\nSound=0\r\nUpdate=1\r\nAutoupdate=2\r\nClipMode=0\r\n"
                          "ThreadMode = 5\r\n");
    }
    void creatingTheDialogWritesNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // The file is written only for non-empty content and closed at the end of this block,
        // before the Editor reads it.
        if (!content.isEmpty()) {
            QFile file(exe + "Setup.ini");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        {
            // Show and OK happen inside a block, so the Editor is destroyed before the file is
            // checked.
            Editor e(exe);
            e.dialog.show();
            Control<QPushButton>(e.dialog, "okButton")->click();
        }
        QFile file(exe + "Setup.ini");
        if (content.isEmpty()) {
            QVERIFY(!file.exists());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            // A byte-for-byte comparison, so even changed line endings or spacing fail.
            QCOMPARE(file.readAll(), content);
        }
    }

    // A second Enter after "Update Now", or Enter wherever the focus is, never reaches a button
    // that changes something: Enter is "OK", which only closes.
    void enterNeverResetsThePreferences_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("checkRunning");
        // This row starts a check, which disables the focused "Update Now" button.
        QTest::newRow("Update Now, disabled by the check") << "updateNowButton" << true;
        QTest::newRow("Default") << "defaultButton" << false;
        QTest::newRow("Zero") << "zeroSnapshotCountButton" << false;
    }
    void enterNeverResetsThePreferences()
    {
        QFETCH(QString, focus);
        QFETCH(bool, checkRunning);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        Editor e(exe);
        PreferencesDialog& d = e.dialog;
        // Non-default values, so a reset or a Zero reached by Enter would show up in the checks
        // below.
        e.model.setSoundOn(false);
        e.model.setSnapshotCount(7);
        QSignalSpy updateNow(&d, &PreferencesDialog::updateNowRequested);
        d.show();
        // Focus only settles in an active window, so the test waits for one.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* focused = Control<QPushButton>(d, qPrintable(focus));
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        if (checkRunning) {
            d.setUpdateCheckRunning(true);
            // Disabling the focused button must not move the focus to Default.
            QVERIFY(!Control<QPushButton>(d, "defaultButton")->hasFocus());
        }
        // Enter is sent to whichever widget holds focus at this moment, not necessarily the button
        // focused above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Enter closed the dialog as OK without resetting anything or requesting an update.
        QCOMPARE(e.model.soundOn(), false);
        QCOMPARE(Raw(exe, "Sound"), QStringLiteral("0"));
        QCOMPARE(e.model.snapshotCount(), 7);
        QCOMPARE(updateNow.size(), 0);
    }

    // "Default" turns the automatic check on only where the copy can update itself.
    void defaultKeepsTheUpdateCheckOffInAReadOnlyCopy_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("writable copy") << true;
        QTest::newRow("read-only copy") << false;
    }
    void defaultKeepsTheUpdateCheckOffInAReadOnlyCopy()
    {
        QFETCH(bool, writable);
        QTemporaryDir dir;
        const QString exe = dir.path() + "/";
        // The second argument tells Settings whether the copy is writable.
        Preferences model(Settings(exe, writable));
        PreferencesDialog d(model);
        // Without a stored value, the update check defaults to on only in a writable copy.
        QCOMPARE(model.updateCheck(), writable); // the file's default
        // Set to the opposite so Default has something to change.
        model.setUpdateCheck(!writable);
        Control<QPushButton>(d, "defaultButton")->click();
        QCOMPARE(model.updateCheck(), writable);
        QCOMPARE(Control<QCheckBox>(d, "updateCheck")->isChecked(), writable);
        // The interval box follows the check box, so it is disabled in the read-only copy.
        QCOMPARE(Control<QComboBox>(d, "updateIntervalBox")->isEnabled(), writable);
    }

    void updateNowWithoutAnUpdateServer()
    {
        QTemporaryDir dir;
        Editor e(dir.path() + "/");
        auto* button = Control<QPushButton>(e.dialog, "updateNowButton");
        QVERIFY(button->isEnabled());
        // With a server, the button has no tooltip.
        QVERIFY(button->toolTip().isEmpty());
        e.dialog.setUpdateServerAvailable(false);
        QVERIFY(!button->isEnabled());
        // The tooltip explains why the button is disabled.
        QVERIFY(button->toolTip().contains("no update server"));
        // The end of a check does not enable it again.
        e.dialog.setUpdateCheckRunning(true);
        e.dialog.setUpdateCheckRunning(false);
        // Ending a check must not re-enable the button while no server is known.
        QVERIFY(!button->isEnabled());
        e.dialog.setUpdateServerAvailable(true);
        // The tooltip is cleared once a server is known again.
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
