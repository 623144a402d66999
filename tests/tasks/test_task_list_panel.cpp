// The task list panel on its own, over the real probe: Add Folder, drops and long lists keep the
// order given; adding is asynchronous, and additions queue behind one another; a long list can
// be cut short from its progress window; skipped files are named once per addition.
#include "gated_probe.h"
#include "media/file_names.h"
#include "media_fixtures.h"
#include "scan_tree.h"
#include "tasks/task_list_panel.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

using namespace quillon;
using quillon::test::Gate;
using quillon::test::GatedProbes;

class TestTaskListPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tone = test::makeTone(m_dir.path(), QStringLiteral("tone.mp3"), 2.0);
        m_movie = test::makeVideo(m_dir.path(), QStringLiteral("movie.avi"), 1, 160, 120);
        QVERIFY(!m_tone.isEmpty() && !m_movie.isEmpty());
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
        m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(m_work->isValid());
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
        QVERIFY(m_panel->view()->viewport()->updatesEnabled()); // the list draws as usual again
        QVERIFY(progress->isHidden());
        QTRY_VERIFY(!m_panel->window()->findChild<QProgressDialog*>("addingProgress"));
        QVERIFY(m_messages.isEmpty());

        // The next addition goes through as usual.
        m_panel->addPaths({m_copies[29]});
        QVERIFY(finished.wait(30000));
        QCOMPARE(FileNames().last(), QStringLiteral("t29.mp3"));
    }

    void addFolderScansTheTree()
    {
        const QString scan = test::makeScanTree(work(), m_tone);
        QVERIFY(!scan.isEmpty());
        QString title;
        m_panel->setFolderBrowser([&](QWidget*, const QString& t) {
            title = t;
            return scan;
        });
        m_messages.clear();
        QSignalSpy previews(m_panel.get(), &TaskListPanel::previewFileSelected);
        m_panel->onAddFolder();
        QVERIFY(waitAdded());
        QCOMPARE(title, QStringLiteral("Please Select Folder..."));
        QCOMPARE(FileNames(), test::scanTreeNames());
        // The unreadable file is named in one message after adding.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QDir::toNativeSeparators(scan + "/broken.mp3")),
                 qPrintable(m_messages[0]));
        QVERIFY(!m_messages[0].contains(QLatin1String("b.mp:")));
        // The files that are not media are counted and named in the same message.
        QVERIFY2(m_messages[0].endsWith(QLatin1String(
                     "Files passed over in the folders: 3, as neither their names nor their "
                     "contents mark them as audio or video (b.mp, notes.m, trace.t).")),
                 qPrintable(m_messages[0]));
        const QModelIndex last = model()->index(model()->rowCount() - 1, 0);
        QCOMPARE(m_panel->selectedNodes(), QModelIndexList{last});
        // The last new task goes to the preview, once.
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews.first().first().toString(),
                 QDir::toNativeSeparators(scan + QStringLiteral("/d.avi/inner.mp3")));
        QVERIFY(!m_panel->programUpdating());

        // A folder without media adds nothing and says nothing; a cancelled browser changes
        // nothing.
        QDir dir(work());
        QVERIFY(dir.mkpath(QStringLiteral("empty")));
        m_panel->setFolderBrowser(
            [&](QWidget*, const QString&) { return dir.filePath(QStringLiteral("empty")); });
        m_panel->onAddFolder();
        QVERIFY(waitAdded());
        m_panel->setFolderBrowser([](QWidget*, const QString&) { return QString(); });
        m_panel->onAddFolder();
        QVERIFY(!m_panel->isAdding());
        QCOMPARE(FileNames(), test::scanTreeNames());
        QCOMPARE(m_messages.size(), 1);
    }

    // A long list is read on several threads and still enters the list in the order given,
    // with each task's own facts; the unreadable files are left out and named in one message,
    // and the last file is the selected one.
    void manyFilesKeepTheirOrder()
    {
        const QString other = test::makeTone(work(), QStringLiteral("other.wav"), 1);
        QVERIFY(!other.isEmpty());
        QStringList files;
        QStringList expected;
        for (int i = 0; i < 40; ++i) { // every ninth from the fifth on cannot be read
            const QString name = QStringLiteral("n%1.%2").arg(i).arg(i % 2 ? "wav" : "mp3");
            if (i % 9 == 4) {
                files << test::writeFile(work(), name, "not a sound");
                continue;
            }
            const QString path = QDir(work()).filePath(name);
            QFile::remove(path);
            QVERIFY(QFile::copy(i % 2 ? other : m_tone, path));
            files << path;
            expected << name;
        }
        m_panel->setOpenDialogRunner([&](QFileDialog&) { return files; });
        m_messages.clear();
        m_panel->onAddFiles();
        QVERIFY(waitAdded());
        QCOMPARE(FileNames(), expected);
        for (int r = 0; r < model()->rowCount(); ++r) {
            const TaskRecord* t = model()->record(model()->index(r, 0));
            QCOMPARE(t->DurationText,
                     QString::fromLatin1(t->FileName.endsWith(".wav") ? "00:00:01" : "00:00:02"));
            if (r > 0) // numbers in list order
                QVERIFY(t->TaskID > model()->record(model()->index(r - 1, 0))->TaskID);
        }
        QCOMPARE(m_messages.size(), 1);
        for (const QString& file : files) {
            const bool named = m_messages[0].contains(QDir::toNativeSeparators(file) + ": ");
            QCOMPARE(named, !expected.contains(QFileInfo(file).fileName()));
        }
        QCOMPARE(m_panel->selectedNodes(),
                 QModelIndexList{model()->index(model()->rowCount() - 1, 0)});
        QVERIFY(!m_panel->programUpdating());
        QVERIFY(!m_panel->window()->findChild<QProgressDialog*>("addingProgress"));
    }

    // A name that is no UTF-8 is added from a folder like any other, and its task's file opens.
    void undecodableNameFromAFolder()
    {
        QDir dir(work());
        QVERIFY(dir.mkpath(QStringLiteral("bytes")));
        const QByteArray folder = QFile::encodeName(dir.filePath(QStringLiteral("bytes")));
        QFile source(m_tone);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        for (const char* name : {"/lat\xe9n.mp3", "/plain.mp3"}) {
            FILE* f = std::fopen((folder + name).constData(), "wb");
            QVERIFY(f);
            QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f),
                     size_t(bytes.size()));
            std::fclose(f);
        }
        m_panel->setFolderBrowser(
            [&](QWidget*, const QString&) { return QString::fromUtf8(folder); });
        m_messages.clear();
        m_panel->onAddFolder();
        QVERIFY(waitAdded());
        QCOMPARE(m_messages, QStringList{});
        QCOMPARE(model()->rowCount(), 2);
        const TaskRecord* odd = model()->record(model()->index(0, 0));
        QCOMPARE(media::encodeFileName(odd->SourceFile), folder + "/lat\xe9n.mp3");
        QCOMPARE(media::encodeFileName(odd->FileName), QByteArray("lat\xe9n.mp3"));
        QVERIFY(odd->Duration > 0);
        QCOMPARE(::unlink(folder + "/lat\xe9n.mp3"), 0); // QTemporaryDir removes by text
    }

    void brokenFilesGetOneMessage()
    {
        const QString broken1 = test::writeFile(work(), "one.mp3", "no sound here");
        const QString broken2 = test::writeFile(work(), "two.avi", "no picture here");
        m_messages.clear();
        addFiles({m_tone, broken1, m_movie, broken2});
        QCOMPARE(FileNames(), (QStringList{"tone.mp3", "movie.avi"}));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QDir::toNativeSeparators(broken1)));
        QVERIFY(m_messages[0].contains(QDir::toNativeSeparators(broken2)));
        // Good files alone say nothing.
        addFiles({m_tone});
        QCOMPARE(m_messages.size(), 1);
    }

    void dropAddsFilesAndFolders_data()
    {
        QTest::addColumn<bool>("onEmptyPicture");
        QTest::newRow("on the list") << false;
        QTest::newRow("on the empty-list picture") << true;
    }
    void dropAddsFilesAndFolders()
    {
        QFETCH(bool, onEmptyPicture);
        const QString scan = test::makeScanTree(work(), m_tone);
        QVERIFY(!scan.isEmpty());
        QWidget* target = onEmptyPicture ? static_cast<QWidget*>(emptyListPicture())
                                         : m_panel->view()->viewport();
        QVERIFY(target->isVisible() || !onEmptyPicture);

        QMimeData data;
        data.setUrls(
            {QUrl::fromLocalFile(m_movie), QUrl::fromLocalFile(scan), QUrl::fromLocalFile(m_tone)});
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        m_messages.clear();
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(waitAdded());

        QCOMPARE(FileNames(),
                 QStringList{"movie.avi"} + test::scanTreeNames() + QStringList{"tone.mp3"});
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QLatin1String("broken.mp3")));
        QVERIFY(emptyListPicture()->isHidden());

        // Something that is not a local file is refused.
        QMimeData text;
        text.setText(QStringLiteral("hello"));
        QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        refused.ignore();
        QApplication::sendEvent(m_panel->view()->viewport(), &refused);
        QVERIFY(!refused.isAccepted());
    }

private:
    TaskModel* model() { return &m_panel->model(); }
    // A folder of the test function's own.
    QString work() const { return m_work->path(); }
    QFrame* emptyListPicture() { return m_panel->findChild<QFrame*>("emptyListPicture"); }
    bool waitAdded()
    {
        return QTest::qWaitFor([this] { return !m_panel->isAdding(); }, 30000);
    }
    // Adds files as if chosen in the open dialog and waits until the list has them.
    void addFiles(const QStringList& files)
    {
        m_panel->setOpenDialogRunner([files](QFileDialog&) { return files; });
        m_panel->onAddFiles();
        QVERIFY(waitAdded());
    }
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
    QString m_movie;
    QString m_broken;
    QStringList m_copies;
    QStringList m_messages;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<Gate> m_gate;
    media::MediaSet m_media;
    std::unique_ptr<TaskListPanel> m_panel;
};

QTEST_MAIN(TestTaskListPanel)
#include "test_task_list_panel.moc"
