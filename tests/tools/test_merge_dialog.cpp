// The merge dialog driven by mouse and keys on the offscreen platform: which buttons each
// action enables, what the lists show, and the in-place rename.
#include "tools/merge_dialog.h"
#include "widgets/fading_image_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace quillon;

namespace {

// Returns the text of every row of list, top to bottom, for comparison with the comma lists of the
// data table.
QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

// Drives MergeDialog through real mouse and key events on files named a to e, numbered 1 to 5,
// then reads back the lists, the enabled buttons and the groups the dialog reports.
class TestMergeDialog : public QObject {
    Q_OBJECT

    QListWidget* list(MergeDialog& d, const char* name)
    {
        return d.findChild<QListWidget*>(QString::fromLatin1(name));
    }

    // Names of the enabled action buttons, in a fixed order.
    QString enabledButtons(MergeDialog& d)
    {
        // Pairs each button's object name with the short word the data table uses; the order here
        // fixes the order of words in the result, such as "take up down".
        static const std::pair<const char*, const char*> kButtons[] = {
            {"mergeButton", "merge"},  {"splitButton", "split"}, {"addToGroupButton", "add"},
            {"takeOutButton", "take"}, {"moveUpButton", "up"},   {"moveDownButton", "down"}};
        QStringList on;
        for (const auto& [object, shortName] : kButtons) {
            QWidget* w = d.findChild<QWidget*>(QString::fromLatin1(object));
            // A button that cannot be found counts as disabled, and the result is an empty string
            // when none is enabled.
            if (w && w->isEnabled())
                on << QString::fromLatin1(shortName);
        }
        return on.join(QLatin1Char(' '));
    }

    void clickLine(QListWidget* l, int row, Qt::KeyboardModifiers mods = {})
    {
        // A row past the end fails the check and returns from this helper without clicking.
        QVERIFY(row < l->count());
        const QRect r = l->visualItemRect(l->item(row));
        // Clicks the centre of the row's rectangle in the viewport, where the list takes its mouse
        // input; with Ctrl the click adds to the selection instead of replacing it.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, mods, r.center());
    }

    void press(MergeDialog& d, const char* name)
    {
        QWidget* w = d.findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(w);
        // Clicks the centre of the widget in its own coordinates, so it works for any widget found
        // by name, not only a QPushButton.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }

    // Runs "click avail 0; ctrl avail 2; merge; click group 0; click member 1; up".
    void run(MergeDialog& d, const QString& script)
    {
        // Script words map to object names: "click" and "ctrl" take a list word and a row, and any
        // other word must name a button.
        static const QMap<QString, const char*> kLists{
            {"avail", "availableList"}, {"group", "groupList"}, {"member", "memberList"}};
        static const QMap<QString, const char*> kPress{
            {"merge", "mergeButton"},  {"split", "splitButton"}, {"add", "addToGroupButton"},
            {"take", "takeOutButton"}, {"up", "moveUpButton"},   {"down", "moveDownButton"}};
        // Empty pieces between semicolons are skipped, so an empty script does nothing.
        for (const QString& raw : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList words = raw.trimmed().split(QLatin1Char(' '));
            if (words[0] == QLatin1String("click") || words[0] == QLatin1String("ctrl")) {
                clickLine(list(d, kLists.value(words[1])), words[2].toInt(),
                          words[0] == QLatin1String("ctrl") ? Qt::ControlModifier : Qt::NoModifier);
            } else {
                // An unknown word fails the test with that step as the message.
                QVERIFY2(kPress.contains(words[0]), qPrintable(raw));
                press(d, kPress.value(words[0]));
            }
        }
    }

    // File i gets the one-letter name 'a' + i and number i + 1, so the default five are a to e
    // with 1 to 5; ids is passed to the dialog for numbering merges.
    void fillAndShow(MergeDialog& d, TaskIdCounter& ids, int files = 5)
    {
        MergeGroups contents;
        for (int i = 0; i < files; ++i)
            contents.addAvailable(QString(QChar('a' + i)), i + 1);
        d.fill(contents, &ids);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The window must be active, or keyboard focus, which the rename and focus tests check,
        // would not reach the lists.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }

private slots:
    void layout()
    {
        MergeDialog d;
        // The dialog has a fixed size, and the lists and arrow buttons sit at fixed places;
        // renameInPlace relies on the group list being at 381, 45.
        QCOMPARE(d.size(), QSize(688, 436));
        QCOMPARE(d.windowTitle(), QStringLiteral("Merge"));
        QCOMPARE(list(d, "availableList")->geometry(), QRect(45, 29, 300, 305));
        QCOMPARE(list(d, "groupList")->geometry(), QRect(381, 45, 300, 133));
        QCOMPARE(list(d, "memberList")->geometry(), QRect(381, 201, 300, 133));
        QCOMPARE(d.findChild<QWidget*>("addToGroupButton")->geometry(), QRect(348, 230, 30, 30));
        QCOMPARE(d.findChild<QWidget*>("takeOutButton")->geometry(), QRect(348, 277, 30, 30));
        // Only the available list allows a multiple selection, which merge needs.
        QCOMPARE(list(d, "availableList")->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list(d, "groupList")->selectionMode(), QAbstractItemView::SingleSelection);
        // Before any selection no action button is enabled, while OK and Cancel are.
        QCOMPARE(enabledButtons(d), QString());
        QVERIFY(d.findChild<QPushButton*>("okButton")->isEnabled());
        QVERIFY(d.findChild<QPushButton*>("cancelButton")->isEnabled());
        QCOMPARE(d.findChild<QPushButton*>("okButton")->text(), QStringLiteral("OK"));
        const QStringList captions{"Merge", "Split", "Move Up", "Move Down", "Cancel"};
        for (const char* name :
             {"mergeButton", "splitButton", "moveUpButton", "moveDownButton", "cancelButton"})
            QVERIFY(captions.contains(d.findChild<QPushButton*>(name)->text()));
        // Every control lies inside the client area.
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                QVERIFY2(d.rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    // Each row gives a script, then the expected enabled buttons, available files, group names and
    // members, as comma lists.
    void actions_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("members");
        QTest::newRow("nothing yet") << ""
                                     << ""
                                     << "a,b,c,d,e"
                                     << ""
                                     << "";
        QTest::newRow("one file selected") << "click avail 1"
                                           << ""
                                           << "a,b,c,d,e"
                                           << ""
                                           << "";
        // Merge needs at least two selected files; one is not enough.
        QTest::newRow("two files selected") << "click avail 0; ctrl avail 2"
                                            << "merge"
                                            << "a,b,c,d,e"
                                            << ""
                                            << "";
        // a and c leave the available list and form Merged Item 1; the new group is the chosen
        // one, so split is enabled.
        QTest::newRow("merge") << "click avail 0; ctrl avail 2; merge"
                               << "split"
                               << "b,d,e"
                               << "Merged Item 1"
                               << "a,c";
        // Choosing a file while a group exists enables add, and merge stays off with one file.
        QTest::newRow("back to the files after a merge")
            << "click avail 0; ctrl avail 2; merge; click avail 0"
            << "add"
            << "b,d,e"
            << "Merged Item 1"
            << "a,c";
        // Adding appends e to the end of the chosen group's members.
        QTest::newRow("added to the group")
            << "click avail 0; ctrl avail 2; merge; click avail 2; add"
            << "add"
            << "b,d"
            << "Merged Item 1"
            << "a,c,e";
        // With no files left, no action is enabled.
        QTest::newRow("all files added")
            << "click avail 0; ctrl avail 1; merge; click avail 0; ctrl avail 1; ctrl avail 2; add"
            << ""
            << ""
            << "Merged Item 1"
            << "a,b,c,d,e";
        // A middle member of three can be taken out or moved either way.
        QTest::newRow("middle member")
            << "click avail 0; ctrl avail 1; ctrl avail 2; merge; click member 1"
            << "take up down"
            << "d,e"
            << "Merged Item 1"
            << "a,b,c";
        // With only two members take stays off, and the first member can only move down.
        QTest::newRow("first member of two") << "click avail 0; ctrl avail 1; merge; click member 0"
                                             << "down"
                                             << "c,d,e"
                                             << "Merged Item 1"
                                             << "a,b";
        QTest::newRow("last member of two") << "click avail 0; ctrl avail 1; merge; click member 1"
                                            << "up"
                                            << "c,d,e"
                                            << "Merged Item 1"
                                            << "a,b";
        // A member taken out goes to the end of the available list; the group drops to two, so
        // take turns off.
        QTest::newRow("taken out down to two")
            << "click avail 0; ctrl avail 1; ctrl avail 2; merge; click member 0; take"
            << "down"
            << "d,e,a"
            << "Merged Item 1"
            << "b,c";
        // c rises to the top, where up turns off while take and down stay on.
        QTest::newRow("moved up twice")
            << "click avail 0; ctrl avail 1; ctrl avail 2; merge; click member 2; up; up"
            << "take down"
            << "d,e"
            << "Merged Item 1"
            << "c,a,b";
        QTest::newRow("moved down")
            << "click avail 0; ctrl avail 1; ctrl avail 2; merge; click member 0; down"
            << "take up down"
            << "d,e"
            << "Merged Item 1"
            << "b,a,c";
        // Splitting returns the members to the end of the available list and removes the group.
        QTest::newRow("split") << "click avail 0; ctrl avail 1; merge; click group 0; split"
                               << ""
                               << "c,d,e,a,b"
                               << ""
                               << "";
        QTest::newRow("choosing the group again")
            << "click avail 0; ctrl avail 1; merge; click avail 0; click group 0"
            << "split"
            << "c,d,e"
            << "Merged Item 1"
            << "a,b";
        // Adding goes to Merged Item 2, the group the second merge chose, so its members are c, d
        // and e.
        QTest::newRow("two merges, adding goes to the second")
            << "click avail 0; ctrl avail 1; merge; click avail 0; ctrl avail 1; merge; click "
               "avail 0; add"
            << ""
            << ""
            << "Merged Item 1,Merged Item 2"
            << "c,d,e";
        // After the first group is split, a and b follow e in the available list and only Merged
        // Item 2 remains.
        QTest::newRow("split of the first of two")
            << "click avail 0; ctrl avail 1; merge; click avail 0; ctrl avail 1; merge; click "
               "group 0; split; click group 0"
            << "split"
            << "e,a,b"
            << "Merged Item 2"
            << "c,d";
    }
    void actions()
    {
        MergeDialog d;
        TaskIdCounter ids;
        fillAndShow(d, ids);
        QFETCH(QString, script);
        run(d, script);
        QFETCH(QString, enabled);
        QCOMPARE(enabledButtons(d), enabled);
        // Empty parts are skipped, so an empty expected string compares as an empty list.
        const auto split = [](const QString& s) {
            return s.split(QLatin1Char(','), Qt::SkipEmptyParts);
        };
        QFETCH(QString, available);
        QCOMPARE(Lines(list(d, "availableList")), split(available));
        QFETCH(QString, groups);
        QCOMPARE(Lines(list(d, "groupList")), split(groups));
        QFETCH(QString, members);
        QCOMPARE(Lines(list(d, "memberList")), split(members));
        // The dialog's result matches what it shows.
        QCOMPARE(d.groups().groupNames(), split(groups));
    }

    // Only one list keeps a selection at a time.
    void focusKeepsOneListActive()
    {
        MergeDialog d;
        TaskIdCounter ids;
        fillAndShow(d, ids);
        run(d, "click avail 0; ctrl avail 1; merge; click avail 0; ctrl avail 1");
        QCOMPARE(list(d, "availableList")->selectedItems().size(), 2);
        QVERIFY(list(d, "groupList")->selectedItems().isEmpty());
        // Clicking a member clears both other selections, yet the member list still shows the last
        // chosen group.
        run(d, "click member 0");
        QVERIFY(list(d, "availableList")->selectedItems().isEmpty());
        QVERIFY(list(d, "groupList")->selectedItems().isEmpty());
        // The member view still shows the group.
        QCOMPARE(Lines(list(d, "memberList")), (QStringList{"a", "b"}));
        // Choosing the group again clears the member selection and leaves split as the only
        // action.
        run(d, "click group 0");
        QVERIFY(list(d, "memberList")->selectedItems().isEmpty());
        QCOMPARE(enabledButtons(d), QStringLiteral("split"));
    }

    void numbersAndNamesGoOnCounting()
    {
        MergeDialog d;
        TaskIdCounter ids;
        // The counter has given out 10 numbers before the dialog gets it.
        for (int i = 0; i < 10; ++i)
            ids.next();
        fillAndShow(d, ids);
        run(d, "click avail 0; ctrl avail 1; merge; click group 0; split");
        // The name counter stays past Merged Item 1 even though that group was split away.
        QCOMPARE(d.nameCounter(), 2);
        // The split group's number is not used up: peek still gives 11, and the next merge gets
        // it.
        QCOMPARE(ids.peek(), 11);
        // Filled again, the dialog keeps counting names.
        fillAndShow(d, ids);
        run(d, "click avail 0; ctrl avail 1; merge");
        QCOMPARE(Lines(list(d, "groupList")), QStringList{"Merged Item 2"});
        QCOMPARE(d.groups().groups()[0].taskId, 11);
        QCOMPARE(d.groups().groups()[0].members,
                 (QList<MergeEntry>{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}}));
    }

    void renameInPlace_data()
    {
        // Each way of starting the rename is paired with one of the three keys that end it and
        // keep the new name.
        QTest::addColumn<int>("how"); // 0 Enter, 1 F2, 2 double-click
        QTest::addColumn<int>("closeKey");
        QTest::newRow("Enter, closed by Enter") << 0 << int(Qt::Key_Return);
        QTest::newRow("F2, closed by Up") << 1 << int(Qt::Key_Up);
        QTest::newRow("double-click, closed by Down") << 2 << int(Qt::Key_Down);
    }
    void renameInPlace()
    {
        QFETCH(int, how);
        MergeDialog d;
        TaskIdCounter ids;
        fillAndShow(d, ids);
        run(d, "click avail 0; ctrl avail 1; merge");
        QListWidget* groups = list(d, "groupList");
        QLineEdit* edit = d.findChild<QLineEdit*>("renameEdit");
        QVERIFY(!edit->isVisible());
        if (how == 2) {
            const QRect r = groups->visualItemRect(groups->item(0));
            // What a window system delivers for a double-click: press, release, double-click,
            // release.
            const QPointF at = r.center();
            const QPointF global = groups->viewport()->mapToGlobal(at);
            for (const QEvent::Type type :
                 {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                  QEvent::MouseButtonRelease}) {
                // Only the releases carry no pressed button in their button state.
                const bool down = type != QEvent::MouseButtonRelease;
                QMouseEvent e(type, at, global, Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(groups->viewport(), &e);
            }
        } else {
            groups->setFocus();
            QTest::keyClick(groups, how == 0 ? Qt::Key_Return : Qt::Key_F2);
        }
        QVERIFY(d.renaming());
        QVERIFY(d.isVisible()); // Enter did not close the dialog
        QCOMPARE(edit->text(), QStringLiteral("Merged Item 1"));
        const QRect line = groups->visualItemRect(groups->item(0));
        // The edit covers the first group row: the list's place 381, 45 from the layout plus the
        // row's offset, moved in 2 and 3 pixels, as wide as the viewport less 3 and 2 pixels
        // shorter than the row.
        QCOMPARE(edit->geometry(), QRect(381 + line.left() + 2, 45 + line.top() + 3,
                                         groups->viewport()->width() - 3, line.height() - 2));
        QTRY_VERIFY(edit->hasFocus());
        // Selecting all first makes the typed text replace the old name.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Merged Item 2"));
        QFETCH(int, closeKey);
        QTest::keyClick(edit, Qt::Key(closeKey));
        QTRY_VERIFY(!d.renaming());
        // Return, Up and Down each store the typed name both in the list and in the dialog's
        // groups, and focus goes back to the group list.
        QCOMPARE(Lines(groups), QStringList{"Merged Item 2"});
        QCOMPARE(d.groups().groups()[0].name, QStringLiteral("Merged Item 2"));
        QVERIFY(groups->hasFocus());
        // The user took the next generated name: the next merge skips it.
        run(d, "click avail 0; ctrl avail 1; merge");
        QCOMPARE(Lines(groups), (QStringList{"Merged Item 2", "Merged Item 3"}));
    }

    void closesOnlyThroughItsButtons()
    {
        MergeDialog d;
        TaskIdCounter ids;
        fillAndShow(d, ids);
        // Escape does not close the dialog.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        press(d, "okButton");
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The same dialog is filled and shown again before Cancel is pressed.
        fillAndShow(d, ids);
        press(d, "cancelButton");
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and their events need.
QTEST_MAIN(TestMergeDialog)
#include "test_merge_dialog.moc"
