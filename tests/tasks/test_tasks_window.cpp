// The file list of the real main window over the real media module: adding files and folders,
// selection, check boxes, Remove, Clear, the enabling of the list's controls, the popup menu
// and the information dialog.
#include "main_window_fixture.h"
#include "media_fixtures.h"

#include "app/fading_image_button.h"
#include "tasks/media_filters.h"
#include "tasks/media_info_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

using namespace quillon;
using quillon::test::MainWindowFixture;

namespace {

// A PCM wave file of exactly `bytes` bytes (8-bit mono, 8 kHz).
QByteArray WaveOfSize(int bytes)
{
    const quint32 data = quint32(bytes - 44);
    QByteArray w;
    auto u32 = [&w](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&w](quint16 v) {
        w.append(char(v & 0xff));
        w.append(char(v >> 8));
    };
    w.append("RIFF");
    u32(quint32(bytes - 8));
    w.append("WAVEfmt ");
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // Hz
    u32(8000); // bytes per second
    u16(1);
    u16(8);
    w.append("data");
    u32(data);
    w.append(QByteArray(int(data), char(0x80)));
    return w;
}

QModelIndexList Selected(MainWindow& f)
{
    return f.selectedNodes();
}

void Select(MainWindow& f, const QModelIndex& node,
            QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect)
{
    f.Tree1->selectionModel()->select(node, how | QItemSelectionModel::Rows);
}

} // namespace

class TestTasksWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m;
    QString tone, movie, silent;
    QTemporaryDir fixtures;

private slots:
    void initTestCase()
    {
        QVERIFY(fixtures.isValid());
        tone = test::makeTone(fixtures.path(), QStringLiteral("tone.mp3"), 2);
        movie = test::makeVideo(fixtures.path(), QStringLiteral("movie.avi"), 1, 160, 120);
        silent = test::makeVideo(fixtures.path(), QStringLiteral("silent.mp4"), 1, 96, 64, false);
        QVERIFY(!tone.isEmpty() && !movie.isEmpty() && !silent.isEmpty());
    }
    void init()
    {
        m = std::make_unique<MainWindowFixture>();
        QString why;
        if (!m->start(&why))
            QFAIL(qPrintable(why));
    }
    void cleanup() { m.reset(); }

    void addFilesFillsTheTasks()
    {
        MainWindow& f = *m->form;
        QVERIFY(f.MAIN_LOGO->isVisible());
        QStringList filters;
        QString chosenFilter;
        bool multi = false;
        f.RunOpenDialog = [&](QFileDialog& d) {
            filters = d.nameFilters();
            chosenFilter = d.selectedNameFilter();
            multi = d.fileMode() == QFileDialog::ExistingFiles;
            return QStringList{tone, movie, tone};
        };
        f.korvelButton_addClick();

        // The dialog shows each filter with its blanks collapsed.
        QStringList expected = openDialogNameFilters();
        for (QString& e : expected)
            e = e.simplified();
        QCOMPARE(filters, expected);
        QCOMPARE(chosenFilter, QStringLiteral("All Media")); // shown without its patterns
        QVERIFY(multi);
        QCOMPARE(f.TaskList->rowCount(), 3);
        QVERIFY(!f.MAIN_LOGO->isVisible());
        const TaskRecord* a = f.TaskList->record(f.TaskList->index(0, 0));
        const TaskRecord* v = f.TaskList->record(f.TaskList->index(1, 0));
        const TaskRecord* b = f.TaskList->record(f.TaskList->index(2, 0));
        QCOMPARE(a->FileName, QStringLiteral("tone.mp3"));
        QCOMPARE(a->SourceFile, tone);
        QCOMPARE(a->OutputName, tone);
        QCOMPARE(a->DurationText, QStringLiteral("00:00:02"));
        QVERIFY(a->SizeText.endsWith(QLatin1String(" KB")));
        QVERIFY(qAbs(a->Duration - 2000000) < 100000);
        QVERIFY(a->HasAudio && !a->HasVideo);
        QCOMPARE(a->SourceWidth, -1);
        QCOMPARE(a->SourceHeight, -1);
        QVERIFY(v->HasVideo && v->HasAudio);
        QCOMPARE(v->SourceWidth, 160);
        QCOMPARE(v->SourceHeight, 120);
        // The same file twice: two tasks with their own numbers.
        QCOMPARE(b->SourceFile, a->SourceFile);
        QCOMPARE(QSet<int>({a->TaskID, v->TaskID, b->TaskID}).size(), 3);
        // The current profile (an audio profile) went to every task.
        for (const TaskRecord* t : {a, v, b}) {
            QCOMPARE(t->State, QStringLiteral("Ready"));
            QVERIFY(t->ProfileIndex >= 0);
            QCOMPARE(f.TaskList->checkState(f.TaskList->findTaskNodeByID(t->TaskID)), Qt::Checked);
        }
        // Only the last one is selected and loaded for the preview.
        QCOMPARE(Selected(f), QModelIndexList{f.TaskList->index(2, 0)});
        QCOMPARE(f.CurrentFile, tone);
        QVERIFY(f.KorvelButton_play->isEnabled());
        QVERIFY(f.KorvelButton_add->isEnabled() && f.KorvelButton_ADD1->isEnabled());
        QVERIFY(!f.ProfileUpdating);
        QTRY_VERIFY(f.KorvelButton_RUN->isEnabled());
    }

    void sizeAndDurationTexts_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("sizeText");
        QTest::newRow("1024") << 1024 << "1024 BYTE";
        QTest::newRow("1025") << 1025 << "1.00 KB";
        QTest::newRow("1048576") << 1048576 << "1024.00 KB";
        QTest::newRow("1048577") << 1048577 << "1.00 MB";
    }
    void sizeAndDurationTexts()
    {
        QFETCH(int, bytes);
        QFETCH(QString, sizeText);
        const QString wav =
            test::writeFile(m->media.path(), QStringLiteral("s.wav"), WaveOfSize(bytes));
        m->addFiles({wav});
        QCOMPARE(m->form->TaskList->rowCount(), 1);
        QCOMPARE(m->form->TaskList->record(m->form->TaskList->index(0, 0))->SizeText, sizeText);
    }

    void unknownDuration()
    {
        const QString raw =
            test::makeMedia(m->media.path(), QStringLiteral("clip.264"),
                            {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=1", "-c:v",
                             "libx264", "-f", "h264"});
        if (raw.isEmpty())
            QSKIP("this ffmpeg has no H.264 encoder");
        m->addFiles({raw});
        const TaskRecord* t = m->form->TaskList->record(m->form->TaskList->index(0, 0));
        QVERIFY(t);
        QCOMPARE(t->DurationText, QStringLiteral("N/A"));
        QCOMPARE(t->Duration, qint64(-1));
        QCOMPARE(m->form->Label7->text(), QStringLiteral("N/A"));
    }

    void videoProfileSkipsFilesWithoutVideo()
    {
        const int video = MainWindowFixture::firstVideoProfile();
        QVERIFY(video >= 0);
        m->form->CurrentProfile = video;
        m->addFiles({tone, movie});
        const TaskRecord* a = m->form->TaskList->record(m->form->TaskList->index(0, 0));
        const TaskRecord* v = m->form->TaskList->record(m->form->TaskList->index(1, 0));
        QCOMPARE(a->ProfileName, QStringLiteral("---"));
        QCOMPARE(a->EstimatedSize, QStringLiteral("---"));
        QCOMPARE(a->State, QStringLiteral("---"));
        QCOMPARE(a->ProfileIndex, -1);
        QCOMPARE(v->ProfileIndex, video);
        QCOMPARE(v->State, QStringLiteral("Ready"));
    }

    void addFolderScansOneLevel()
    {
        MainWindow& f = *m->form;
        QDir dir(m->media.path());
        QVERIFY(dir.mkpath(QStringLiteral("scan/d.avi")));
        const QString scan = dir.filePath(QStringLiteral("scan"));
        QVERIFY(QFile::copy(tone, scan + QStringLiteral("/a.MP3")));
        test::writeFile(scan, QStringLiteral("b.mp"), "not media at all");
        QVERIFY(QFile::copy(tone, scan + QStringLiteral("/c")));
        QVERIFY(QFile::copy(tone, scan + QStringLiteral("/d.avi/inner.mp3")));
        QVERIFY(QFile::copy(tone, scan + QStringLiteral("/e.swf")));
        QVERIFY(QFile::copy(tone, scan + QStringLiteral("/.hidden.mp3")));

        QString title;
        f.BrowseForFolder = [&](QWidget*, const QString& t) {
            title = t;
            return scan;
        };
        const qsizetype logLines = f.mmoLog.size();
        f.n34531Click();
        QCOMPARE(title, QStringLiteral("Please Select Folder..."));
        QCOMPARE(f.TaskList->rowCount(), 1);
        QCOMPARE(f.TaskList->record(f.TaskList->index(0, 0))->FileName, QStringLiteral("a.MP3"));
        QCOMPARE(f.mmoLog.size(), logLines + 1); // b.mp was probed and refused
        QCOMPARE(Selected(f), QModelIndexList{f.TaskList->index(0, 0)});
        QCOMPARE(f.CurrentFile, QDir::toNativeSeparators(scan + QStringLiteral("/a.MP3")));
        QVERIFY(!f.ProfileUpdating);

        // The open dialog takes the Flash movie the scan left out.
        m->addFiles({scan + QStringLiteral("/e.swf")});
        QCOMPARE(f.TaskList->rowCount(), 2);

        // A folder without media adds nothing; a cancelled browser changes nothing.
        QVERIFY(dir.mkpath(QStringLiteral("empty")));
        f.BrowseForFolder = [&](QWidget*, const QString&) {
            return dir.filePath(QStringLiteral("empty"));
        };
        f.n34531Click();
        f.BrowseForFolder = [](QWidget*, const QString&) { return QString(); };
        f.n34531Click();
        QCOMPARE(f.TaskList->rowCount(), 2);
    }

    void selectionLoadsThePreviewOnce()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone, movie});
        const QModelIndex first = f.TaskList->index(0, 0);
        const QModelIndex second = f.TaskList->index(1, 0);
        Select(f, first);
        QCOMPARE(f.CurrentFile, tone);
        QVERIFY2(f.Label7->text().startsWith(QLatin1String("00:00:02.")),
                 qPrintable(f.Label7->text()));
        QVERIFY(f.audio_quality->count() > 0);

        // Selecting the loaded task again does not load it again.
        f.Label7->setText(QStringLiteral("sentinel"));
        f.Tree1->selectionModel()->clearSelection();
        Select(f, first);
        QCOMPARE(f.Label7->text(), QStringLiteral("sentinel"));

        // Two selected rows leave the preview and the boxes as they were.
        TaskRecord bare = newTaskRecord(silent, QStringLiteral("silent.mp4"), f.NextTaskID.next());
        const QModelIndex third = f.TaskList->appendNode({}, bare, true);
        const int items = f.audio_quality->count();
        Select(f, third, QItemSelectionModel::Select);
        QCOMPARE(Selected(f).size(), 2);
        QCOMPARE(f.CurrentFile, tone);
        QCOMPARE(f.audio_quality->count(), items);

        // A task without a profile, alone, empties the boxes and disables "Advanced".
        Select(f, third);
        QCOMPARE(f.CurrentFile, silent);
        QCOMPARE(f.audio_quality->count(), 0);
        QVERIFY(!f.Button_set->isEnabled());
        Select(f, second);
        QCOMPARE(f.CurrentFile, movie);
        QVERIFY(f.Button_set->isEnabled());
    }

    void detailLineShowsItsTask()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone, movie});
        const QModelIndex task = f.TaskList->index(0, 0);
        f.TaskList->record(task)->ClipOn = true;
        TaskRecord clipRecord;
        clipRecord.FileName = QStringLiteral("Clip");
        const QModelIndex clip = f.TaskList->appendNode(task, clipRecord, true);
        TaskRecord line;
        line.FileName = QStringLiteral("StartTime = 00:00:00.500");
        const QModelIndex start = f.TaskList->appendNode(clip, line, false);
        QCOMPARE(f.CurrentFile, movie);
        // A detail line never takes the focus: it goes back to the node that had it.
        const QModelIndex focused = f.Tree1->currentIndex().siblingAtColumn(0);
        f.Tree1->setCurrentIndex(start);
        QTRY_COMPARE(f.Tree1->currentIndex().siblingAtColumn(0), focused);
        Select(f, start);
        QCOMPARE(f.CurrentFile, tone);
        QVERIFY(f.audio_quality->count() > 0);
        QVERIFY(f.Button_set->isEnabled());

        // The Clip node's check box drives the task's clip; removing the node clears it.
        f.TaskList->setData(clip, Qt::Unchecked, Qt::CheckStateRole);
        QVERIFY(!f.TaskList->record(task)->ClipOn);
        f.TaskList->setData(clip, Qt::Checked, Qt::CheckStateRole);
        QVERIFY(f.TaskList->record(task)->ClipOn);
        Select(f, clip);
        f.korvelButton_removeClick();
        QCOMPARE(f.TaskList->rowCount(task), 0);
        QCOMPARE(f.TaskList->rowCount(), 2);
        QVERIFY(!f.TaskList->record(task)->ClipOn);
    }

    void removeTheOnlyTask()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone});
        QTRY_VERIFY(f.KorvelButton_remove->isEnabled());
        f.korvelButton_removeClick();
        QCOMPARE(f.TaskList->rowCount(), 0);
        QVERIFY(!f.KorvelButton_remove->isEnabled());
        QVERIFY(!f.Remove2->isEnabled());
        QVERIFY(!f.button_clip->isEnabled());
        QVERIFY(!f.button_merge->isEnabled());
        QVERIFY(!f.Merge1->isEnabled());
        QVERIFY(!f.Button_set->isEnabled());
        QVERIFY(!f.ProfileSettings1->isEnabled());
        QCOMPARE(f.audio_quality->count(), 0);
        QVERIFY(f.audio_quality->currentText().isEmpty());
        QCOMPARE(f.Label7->text(), QStringLiteral("00:00:00.000"));
        QVERIFY(!f.MAIN_LOGO->isVisible());
        QTRY_VERIFY(f.CurrentFile.isEmpty());
        QVERIFY(!f.KorvelButton_play->isEnabled());
        QVERIFY(!f.KorvelButton_RUN->isEnabled());
    }

    void removeSelectsTheLastNode()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone, movie, silent});
        Select(f, f.TaskList->index(0, 0));
        Select(f, f.TaskList->index(1, 0), QItemSelectionModel::Select);
        f.korvelButton_removeClick();
        QCOMPARE(f.TaskList->rowCount(), 1);
        QCOMPARE(Selected(f), QModelIndexList{f.TaskList->index(0, 0)});
        QCOMPARE(f.CurrentFile, silent);
        QVERIFY(f.button_merge->isEnabled());
    }

    void mergeMemberGuard()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone});
        TaskRecord merge = newTaskRecord(QString(), QStringLiteral("Merge"), f.NextTaskID.next());
        merge.IsMerge = true;
        const QModelIndex mt = f.TaskList->appendNode({}, merge, true);
        const QModelIndex m1 = f.TaskList->appendNode(
            mt, newTaskRecord(tone, QStringLiteral("tone.mp3"), f.NextTaskID.next()), false);
        f.TaskList->appendNode(
            mt, newTaskRecord(movie, QStringLiteral("movie.avi"), f.NextTaskID.next()), false);
        Select(f, m1);
        Select(f, f.TaskList->index(0, 0), QItemSelectionModel::Select);
        f.korvelButton_removeClick();
        QCOMPARE(f.TaskList->rowCount(), 2);
        QCOMPARE(f.TaskList->rowCount(mt), 2);

        // The merge task gives the preview its first member; it offers no clip.
        Select(f, mt);
        QCOMPARE(f.CurrentFile, tone);
        QTRY_VERIFY(f.button_merge->isEnabled() && !f.button_clip->isEnabled());
        QVERIFY(!f.Clip1->isEnabled());
        QMenu* popup = f.tree1GetPopupMenu(mt);
        QVERIFY(popup == f.TreePopupMenu);
        QVERIFY(f.Remove1->isEnabled() && f.ChangeProfile1->isEnabled());
        QVERIFY(!f.AddClip1->isEnabled() && !f.INFO1->isEnabled());
    }

    void runEnablingAndChecks()
    {
        MainWindow& f = *m->form;
        f.TaskList->appendNode({}, newTaskRecord(tone, QStringLiteral("a"), f.NextTaskID.next()),
                               true);
        f.repaintList();
        QTRY_VERIFY(f.Clear1->isEnabled());
        QVERIFY(!f.KorvelButton_RUN->isEnabled()); // "---" never enables it
        m->addFiles({tone});
        QTRY_VERIFY(f.KorvelButton_RUN->isEnabled());
        QVERIFY(f.StartConversion1->isEnabled());
        f.uncheckAll1Click();
        QTRY_VERIFY(!f.KorvelButton_RUN->isEnabled());
        QVERIFY(!f.StartConversion1->isEnabled());
        f.checkAll2Click();
        QTRY_VERIFY(f.KorvelButton_RUN->isEnabled());
        QCOMPARE(f.TaskList->checkState(f.TaskList->index(0, 0)), Qt::Checked);
    }

    void popupOnEmptySpace()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone});
        const QPoint below(5, f.Tree1->viewport()->height() - 3);
        QVERIFY(!f.Tree1->indexAt(below).isValid());
        emit f.Tree1->customContextMenuRequested(below);
        QTRY_VERIFY(f.TreePopupMenu->isVisible());
        for (QAction* a : {f.ChangeProfile1, f.AddClip1, f.Remove1, f.INFO1})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        for (QAction* a : {f.Clear2, f.CheckAll2, f.UncheckAll2})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        f.TreePopupMenu->close();
        // Over a selected row, its commands are offered.
        const QRect row = f.Tree1->visualRect(f.TaskList->index(0, 0));
        emit f.Tree1->customContextMenuRequested(row.center());
        QTRY_VERIFY(f.TreePopupMenu->isVisible());
        QVERIFY(f.Remove1->isEnabled() && f.AddClip1->isEnabled() && f.INFO1->isEnabled());
        f.TreePopupMenu->close();
    }

    void clearEmptiesTheList()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone, movie});
        const int next = f.NextTaskID.peek();
        f.clear1Click();
        QCOMPARE(f.TaskList->rowCount(), 0);
        QVERIFY(f.MAIN_LOGO->isVisible());
        for (QWidget* w :
             {static_cast<QWidget*>(f.KorvelButton_play),
              static_cast<QWidget*>(f.KorvelButton_pause),
              static_cast<QWidget*>(f.KorvelButton_stop),
              static_cast<QWidget*>(f.KorvelButton_shot), static_cast<QWidget*>(f.bsSkinSlider2),
              static_cast<QWidget*>(f.SOUND_VOL)})
            QVERIFY(!w->isEnabled());
        QCOMPARE(f.PLAY_BAR->width(), 1);
        QCOMPARE(f.audio_quality->count(), 0);
        QTRY_VERIFY(f.CurrentFile.isEmpty());
        QTRY_VERIFY(!f.Clear1->isEnabled());
        m->addFiles({tone});
        QCOMPARE(f.TaskList->record(f.TaskList->index(0, 0))->TaskID, next);
    }

    void selectAllTakesVisibleNodes()
    {
        MainWindow& f = *m->form;
        m->addFiles({tone, movie});
        TaskRecord clipRecord;
        clipRecord.FileName = QStringLiteral("Clip");
        const QModelIndex clip = f.TaskList->appendNode(f.TaskList->index(0, 0), clipRecord, true);
        f.selectAll1Click();
        QCOMPARE(Selected(f).size(), 2);
        f.Tree1->expand(f.TaskList->index(0, 0));
        f.selectAll1Click();
        QCOMPARE(Selected(f).size(), 3);
        QVERIFY(f.Tree1->selectionModel()->isSelected(clip));
    }

    void information_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("audio only") << "tone";
        QTest::newRow("video only") << "silent";
    }
    void information()
    {
        QFETCH(QString, which);
        MainWindow& f = *m->form;
        const QString file = which == QLatin1String("tone") ? tone : silent;
        m->addFiles({file});
        QCOMPARE(f.CurrentFile, file);
        MediaInfoDialog info(&f);
        QString opened;
        info.setFolderOpener([&](const QString& folder) { opened = folder; });
        info.show();
        QTRY_VERIFY(!info.Edit1->text().isEmpty());
        QCOMPARE(info.Edit1->text(), QFileInfo(file).fileName());
        QCOMPARE(info.edit4->text(), QDir::toNativeSeparators(fixtures.path()) + QDir::separator());
        QVERIFY(info.Edit2->text().startsWith(QLatin1String("00:00:0")));
        QVERIFY(!info.edit5->text().isEmpty());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d,\\d\\d:\\d\\d:\\d\\d$"))
                    .match(info.edit6->text())
                    .hasMatch());
        if (which == QLatin1String("tone")) {
            QVERIFY(info.Edit3->text().endsWith(QLatin1String(" kb/s")));
            QVERIFY(info.edit7->text().isEmpty() && info.edit8->text().isEmpty() &&
                    info.edit9->text().isEmpty());
            QCOMPARE(info.edit10->text(), QStringLiteral("mp3"));
            QVERIFY(info.edit11->text().endsWith(QLatin1String(" kbps")));
            QCOMPARE(info.edit12->text(), QStringLiteral("44100 Hz"));
            QCOMPARE(info.edit13->text(), QStringLiteral("2"));
        } else {
            QVERIFY(!info.edit7->text().isEmpty());
            QCOMPARE(info.edit8->text(), QStringLiteral("96 X 64 pixels"));
            QCOMPARE(info.edit9->text(), QStringLiteral("25 fps"));
            for (QLineEdit* e : {info.edit10, info.edit11, info.edit12, info.edit13})
                QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        }
        info.bsSkinButton1->click();
        QCOMPARE(opened, info.edit4->text());
        info.bsSkinButton2->click();
        QVERIFY(!info.isVisible());
        QVERIFY(!f.probe()->isOpen());
    }

    void informationClosesWithoutAFile()
    {
        MainWindow& f = *m->form;
        QVERIFY(f.CurrentFile.isEmpty());
        f.information1Click(); // returns: the dialog closes itself at once
        const QString doomed = m->media.filePath(QStringLiteral("doomed.mp3"));
        QVERIFY(QFile::copy(tone, doomed));
        m->addFiles({doomed});
        QVERIFY(QFile::remove(doomed));
        MediaInfoDialog info(&f);
        info.show();
        QTRY_VERIFY(!info.isVisible());
        QVERIFY(info.Edit1->text().isEmpty());
    }
};

QTEST_MAIN(TestTasksWindow)
#include "test_tasks_window.moc"
