// Every control of every window has a name for assistive technology (screen readers reach them
// through the accessibility bus, which reads Qt's accessibility interface): a walk through each
// window's accessibility tree finds no interactive object without a name, and the names are the
// captions the user sees beside the controls.
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "conversion/progress_dialog.h"
#include "preferences/preferences_dialog.h"
#include "preferences/update_dialog.h"
#include "profiles/profile_settings_dialog.h"
#include "profiles/save_profile_dialog.h"
#include "tasks/media_info_dialog.h"
#include "tools/clip_dialog.h"
#include "tools/merge_dialog.h"
#include "widgets/message_box.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Roles a user acts on.
bool IsInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

QString Describe(QAccessibleInterface* node)
{
    QStringList path;
    for (QAccessibleInterface* n = node; n; n = n->parent()) {
        QObject* object = n->object();
        QString name = object ? object->objectName() : QString();
        if (name.isEmpty())
            name = object ? QString::fromLatin1(object->metaObject()->className())
                          : QStringLiteral("?");
        path.prepend(name);
        if (object && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            break;
    }
    return path.join(u'/') + QStringLiteral(" (role %1)").arg(int(node->role()));
}

// The interactive objects below `node` (shown ones only) that have no name.
void CollectNameless(QAccessibleInterface* node, QStringList* nameless, int depth = 0)
{
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    if (IsInteractive(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        *nameless << Describe(node);
    for (int i = 0; i < node->childCount(); ++i)
        CollectNameless(node->child(i), nameless, depth + 1);
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WindowSet> m_windows;

    QString exeFolder() const { return m_dir.path() + "/"; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        QVERIFY(QFile::link(layout + "/LibAV", m_dir.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", m_dir.filePath("format.dat")));
        quillon::setMessageHook([](quillon::MessageKind, const QString&, quillon::MessageButtons) {
            return quillon::MessageResult::Ok;
        });
        StartupOptions options;
        options.exeFolder = exeFolder();
        m_windows = createAllWindows(options);
        QVERIFY(m_windows && m_windows->mainWindow->startupOk());
        QAccessible::setActive(true);
    }
    void cleanupTestCase()
    {
        m_windows.reset();
        quillon::setMessageHook(nullptr);
    }

    void everyControlHasAName_data()
    {
        QTest::addColumn<QWidget*>("window");
        const MainWindowDialogs& d = m_windows->dialogs;
        QTest::newRow("main window") << static_cast<QWidget*>(m_windows->mainWindow.get());
        QTest::newRow("preferences") << static_cast<QWidget*>(d.preferences);
        QTest::newRow("profile settings") << static_cast<QWidget*>(d.profileSettings);
        QTest::newRow("save profile") << static_cast<QWidget*>(d.saveProfile);
        QTest::newRow("clip") << static_cast<QWidget*>(d.clip);
        QTest::newRow("merge") << static_cast<QWidget*>(d.merge);
        QTest::newRow("progress") << static_cast<QWidget*>(d.progress);
        QTest::newRow("media info") << static_cast<QWidget*>(d.mediaInfo);
        QTest::newRow("update") << static_cast<QWidget*>(m_windows->update);
        QTest::newRow("about") << static_cast<QWidget*>(d.about);
    }
    void everyControlHasAName()
    {
        QFETCH(QWidget*, window);
        QVERIFY(window);
        // Shown without a modal loop and walked before any event is handled (the clip and
        // information dialogs close again when they find no file).
        window->show();
        QStringList nameless;
        CollectNameless(QAccessible::queryAccessibleInterface(window), &nameless);
        if (window != m_windows->mainWindow.get())
            window->hide();
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral("\n  "))));
    }

    // The names are the captions beside the controls, as the user reads them.
    void namesAreTheCaptions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("frame size") << "frameSizeBox"
                                    << "Resolution:";
        QTest::newRow("video bit rate") << "videoBitRateBox"
                                        << "Video Bit Rate:";
        QTest::newRow("audio bit rate") << "audioBitRateBox"
                                        << "Audio Bit Rate:";
        QTest::newRow("output folder") << "outputFolderEdit"
                                       << "Output:";
    }
    void namesAreTheCaptions()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* w = m_windows->mainWindow->findChild<QWidget*>(control);
        QVERIFY(w);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(node->text(QAccessible::Name).remove(u'&'), name);
        // The text field inside a box that takes typing carries the same name.
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
            QCOMPARE(
                QAccessible::queryAccessibleInterface(box->lineEdit())->text(QAccessible::Name),
                name);
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
