// The task list panel on its own, over the real probe: adding is asynchronous and keeps the
// order of everything given, across additions queued behind one another; a long list can be cut
// short from its progress window; skipped files are named once per addition.
#include "gated_probe.h"
#include "media_fixtures.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace quillon;
using quillon::test::Gate;
using quillon::test::GatedProbes;

class TestTaskListPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tone = test::makeTone(m_dir.path(), QStringLiteral("tone.mp3"), 1.0);
        QVERIFY(!m_tone.isEmpty());
        m_broken = test::writeFile(m_dir.path(), QStringLiteral("broken.mp3"), "no sound here");
        QVERIFY(!m_broken.isEmpty());
        for (int i = 0; i < 30; ++i) {
            const QString copy = m_dir.filePath(QStringLiteral("t%1.mp3").arg(i));
            QVERIFY(QFile::copy(m_tone, copy));
            m_copies << copy;
        }
        setMessageHook([this](MessageKind, const QString& text, MessageButtons) {
            m_messages << text;
            return MessageResult::Ok;
        });
    }
    void cleanupTestCase() { setMessageHook(nullptr); }

    void init()
    {
        m_gate = std::make_unique<Gate>();
        m_media.probe = media::createAvProbe();
        m_media.makeProbe = GatedProbes(*m_gate);
        m_panel = std::make_unique<TaskListPanel>(m_media);
        m_panel->show();
        m_messages.clear();
    }
    void cleanup()
    {
        m_gate->release();
        m_panel.reset();
    }

    // Drops and folders queue behind the addition under way; the list ends in the order given
    // and each addition names its own skipped files.
    void queuedAdditionsKeepTheirOrder()
    {
        QSignalSpy finished(m_panel.get(), &TaskListPanel::addingFinished);
        QDir(m_dir.path()).mkpath(QStringLiteral("folder"));
        const QString inFolder = m_dir.filePath(QStringLiteral("folder/in_folder.mp3"));
        QVERIFY(QFile::copy(m_tone, inFolder));

        const QStringList first{m_copies[0], m_broken, m_copies[1]};
        const QStringList second{m_dir.filePath(QStringLiteral("folder")), m_copies[2]};
        m_panel->addPaths(first);
        m_panel->addPaths(second);
        // Nothing is added before the event loop runs.
        QVERIFY(m_panel->isAdding());
        QCOMPARE(m_panel->model().rowCount(), 0);

        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!m_panel->isAdding());
        QCOMPARE(FileNames(), (QStringList{"t0.mp3", "t1.mp3", "in_folder.mp3", "t2.mp3"}));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(QLatin1String("These files could not be read")));
        QVERIFY(m_messages[0].contains(QDir::toNativeSeparators(m_broken) + ": "));
        QCOMPARE(m_panel->probeErrors().size(), 1);
        // The last new task is the selected one.
        const QModelIndexList selected = m_panel->selectedNodes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected[0].row(), 3);
    }

    // Cancelling a long list keeps what was added so far and adds nothing more.
    void cancelLongList()
    {
        m_gate->held << m_copies[12];
        m_gate->open = false;
        QSignalSpy finished(m_panel.get(), &TaskListPanel::addingFinished);
        m_panel->addPaths(m_copies);
        auto* progress = m_panel->window()->findChild<QProgressDialog*>("addingProgress");
        QVERIFY(progress);
        QTRY_COMPARE(m_panel->model().rowCount(), 12);
        QCOMPARE(progress->value(), 12);
        m_gate->release();
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        cancel->click();
        QVERIFY(!m_panel->isAdding());
        QCOMPARE(finished.count(), 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_panel->model().rowCount(), 12);
        QCOMPARE(FileNames().last(), QStringLiteral("t11.mp3"));
        QVERIFY(progress->isHidden());
        QTRY_VERIFY(!m_panel->window()->findChild<QProgressDialog*>("addingProgress"));
        QVERIFY(m_messages.isEmpty());

        // The next addition goes through as usual.
        m_panel->addPaths({m_copies[29]});
        QVERIFY(finished.wait(30000));
        QCOMPARE(FileNames().last(), QStringLiteral("t29.mp3"));
    }

private:
    QStringList FileNames()
    {
        QStringList names;
        TaskModel& model = m_panel->model();
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.record(model.index(r, 0))->FileName;
        return names;
    }

    QTemporaryDir m_dir;
    QString m_tone;
    QString m_broken;
    QStringList m_copies;
    QStringList m_messages;
    std::unique_ptr<Gate> m_gate;
    media::MediaSet m_media;
    std::unique_ptr<TaskListPanel> m_panel;
};

QTEST_MAIN(TestTaskListPanel)
#include "test_task_list_panel.moc"
