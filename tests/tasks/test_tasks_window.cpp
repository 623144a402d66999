// The file list in the real main window over the real media module, where it works with the
// preview, the profiles and the preferences: adding files (profiles, preview), the sub-folders
// preference, selection, check boxes, Remove, Clear, the enabling of the list's controls and Run,
// the popup menu and the information dialog. The list's adding on its own is tested on the panel
// (test_task_list_panel).
#include "main_window_fixture.h"
#include "media_fixtures.h"
#include "scan_tree.h"

#include "profiles/profile_text.h"
#include "tasks/media_filters.h"
#include "tasks/media_info_dialog.h"
#include "widgets/fading_image_button.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

using namespace quillon;
using quillon::test::MainWindowFixture;
using quillon::test::MainWindowView;

namespace {

// A PCM wave file of exactly `bytes` bytes (8-bit mono, 8 kHz).
QByteArray WaveOfSize(int bytes)
{
    // The wave header is 44 bytes, so bytes must be at least 44. The rest is sample data: 8 kHz
    // 8-bit mono plays 8000 bytes a second.
    const quint32 data = quint32(bytes - 44);
    QByteArray w;
    // The RIFF format stores numbers little-endian, so each value is written lowest byte first.
    auto u32 = [&w](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&w](quint16 v) {
        w.append(char(v & 0xff));
        w.append(char(v >> 8));
    };
    w.append("RIFF");
    // The RIFF size counts every byte after the "RIFF" tag and this field itself, hence bytes - 8.
    u32(quint32(bytes - 8));
    w.append("WAVEfmt ");
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // Hz
    u32(8000); // bytes per second
    // Block align is 1 byte, and each sample has 8 bits.
    u16(1);
    u16(8);
    w.append("data");
    u32(data);
    // 0x80 is the middle level of unsigned 8-bit PCM, so the data is silence.
    w.append(QByteArray(int(data), char(0x80)));
    return w;
}

QModelIndexList Selected(MainWindowView& f)
{
    return f.tasks.selectedNodes();
}

void Select(MainWindowView& f, const QModelIndex& node,
            QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect)
{
    // Rows is added so that a whole row is selected, not just one cell. ClearAndSelect replaces
    // the selection, and Select adds to it.
    f.taskView->selectionModel()->select(node, how | QItemSelectionModel::Rows);
}

} // namespace

// The media fixtures are made once for the whole run. Each test gets a new main window over them
// from init() and drops it in cleanup(), so the task list, the selection and the preview never
// carry over from one test to the next.
class TestTasksWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m;
    // tone is a 2-second mp3 with audio only. movie is a 1-second 160×120 avi with audio and
    // video. silent is a 1-second 96×64 mp4 with no audio track.
    QString tone, movie, silent;
    // The fixtures live in a directory that lasts for the whole test case, so the per-test windows
    // can keep using them.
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
        // If the window fails to start, the test fails with the reason it reports instead of
        // running against a half-built form.
        if (!m->start(&why))
            QFAIL(qPrintable(why));
    }
    void cleanup() { m.reset(); }

    void addFilesFillsTheTasks()
    {
        MainWindowView f(*m->form);
        QVERIFY(f.emptyListPicture->isVisible());
        QStringList filters;
        QString chosenFilter;
        bool multi = false;
        // The runner replaces the modal dialog. It records the filters and the file mode the
        // dialog was set up with, and returns tone twice, so a repeated file can be checked.
        f.tasks.setOpenDialogRunner([&](QFileDialog& d) {
            filters = d.nameFilters();
            chosenFilter = d.selectedNameFilter();
            multi = d.fileMode() == QFileDialog::ExistingFiles;
            return QStringList{tone, movie, tone};
        });
        f.tasks.onAddFiles();
        // Files are added in the background, so the checks below have to wait until the batch has
        // landed in the model.
        QVERIFY(m->waitAdded());

        // The dialog shows each filter with its blanks collapsed.
        QStringList expected = openDialogNameFilters();
        // simplified() collapses runs of blanks, which matches how the dialog shows each filter.
        for (QString& e : expected)
            e = e.simplified();
        QCOMPARE(filters, expected);
        QCOMPARE(chosenFilter, QStringLiteral("All Media")); // shown without its patterns
        QVERIFY(multi);
        QCOMPARE(f.model->rowCount(), 3);
        QVERIFY(!f.emptyListPicture->isVisible());
        const TaskRecord* a = f.model->record(f.model->index(0, 0));
        const TaskRecord* v = f.model->record(f.model->index(1, 0));
        const TaskRecord* b = f.model->record(f.model->index(2, 0));
        QCOMPARE(a->FileName, QStringLiteral("tone.mp3"));
        QCOMPARE(a->SourceFile, tone);
        QCOMPARE(a->OutputName, tone);
        QCOMPARE(a->DurationText, QStringLiteral("00:00:02"));
        QVERIFY(a->SizeText.endsWith(QLatin1String(" KB")));
        // The 2-second tone should give a Duration near 2,000,000, within 100,000 on either side.
        QVERIFY(qAbs(a->Duration - 2000000) < 100000);
        QVERIFY(a->HasAudio && !a->HasVideo);
        // A file with no video has -1 as its width and height.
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
            QCOMPARE(t->State, TaskState::Ready);
            QVERIFY(t->ProfileIndex >= 0);
            QCOMPARE(f.model->checkState(f.model->findTaskNodeByID(t->TaskID)), Qt::Checked);
        }
        // Only the last one is selected and loaded for the preview.
        QCOMPARE(Selected(f), QModelIndexList{f.model->index(2, 0)});
        QCOMPARE(f.preview.currentFile(), tone);
        QVERIFY(f.playButton->isEnabled());
        QVERIFY(f.addFilesBigButton->isEnabled() && f.addFilesButton->isEnabled());
        QVERIFY(!f.tasks.programUpdating());
        // QTRY is used because the Run button is enabled after the adding has finished, not
        // straight away.
        QTRY_VERIFY(f.convertButton->isEnabled());
    }

    // However a batch is added, every file takes the current profile and only the last one is
    // selected, shown in the boxes and loaded for the preview.
    void addedBatchTakesTheProfile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Add Files") << "files";
        QTest::newRow("Add Folder") << "folder";
        QTest::newRow("drop") << "drop";
    }
    void addedBatchTakesTheProfile()
    {
        QFETCH(QString, how);
        MainWindowView f(*m->form);
        const QString folder = m->media.filePath(QStringLiteral("batch"));
        QVERIFY(QDir().mkpath(folder));
        QStringList files;
        // With 25 files, the batch is large enough to bring up the adding progress window.
        for (int i = 0; i < 25; ++i) { // enough for the adding progress window
            // The two-digit numbers (t00 … t24) make the names sort in the same order they are
            // created. The per-row check against files[row] relies on this when the files come
            // from a folder.
            files << QDir(folder).filePath(QStringLiteral("t%1.mp3").arg(i, 2, 10, QChar(u'0')));
            QVERIFY(QFile::copy(tone, files.last()));
        }
        if (how == QLatin1String("files")) {
            f.tasks.setOpenDialogRunner([&](QFileDialog&) { return files; });
            f.tasks.onAddFiles();
        } else if (how == QLatin1String("folder")) {
            f.tasks.setFolderBrowser([&](QWidget*, const QString&) { return folder; });
            f.tasks.onAddFolder();
        } else {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(folder)});
            // A drag enter is sent first, as in a real drag, and then the drop carries the
            // folder's URL to the list's viewport.
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(f.tasks.view()->viewport(), &enter);
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.tasks.view()->viewport(), &drop);
        }
        QVERIFY(m->waitAdded());
        QCOMPARE(f.model->rowCount(), files.size());
        const int current = f.profiles.currentProfile();
        QVERIFY(current >= 0);
        // The profile list is indexed with size_t; current was checked to be non-negative just
        // above.
        const Profile& profile = f.profiles.profiles()[size_t(current)];
        for (int row = 0; row < f.model->rowCount(); ++row) {
            const TaskRecord* t = f.model->record(f.model->index(row, 0));
            QCOMPARE(t->SourceFile, files[row]);
            QCOMPARE(t->ProfileIndex, current);
            QCOMPARE(t->ProfileName, profile.Name);
            QCOMPARE(t->FileExt, profile.FileExt);
            QCOMPARE(t->Audio_Bitrate, profile.Audio_Bitrate);
            // An empty encoder name in the profile shows as "Default" on the task.
            QCOMPARE(t->AudioEncoder, profile.AudioEncoder.isEmpty() ? QStringLiteral("Default")
                                                                     : profile.AudioEncoder);
            QCOMPARE(t->State, TaskState::Ready);
        }
        const QModelIndex last = f.model->index(f.model->rowCount() - 1, 0);
        QCOMPARE(Selected(f), QModelIndexList{last});
        QCOMPARE(f.taskView->currentIndex().siblingAtColumn(0), last);
        QCOMPARE(f.preview.currentFile(), files.last());
        // The bit rate box shows the bit rate of the last task, because that task was selected and
        // loaded.
        QCOMPARE(f.audioBitRateBox->currentText(),
                 audioBitrateText(f.model->record(last)->Audio_Bitrate));
        QVERIFY(f.advancedButton->isEnabled());
        QVERIFY(!f.tasks.programUpdating());
        // While a batch is being added, the list's repainting and the program-update flag are
        // held. Both must be back to normal once it is done.
        QVERIFY(f.taskView->viewport()->updatesEnabled());
    }

    void sizeAndDurationTexts_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("sizeText");
        // The size text counts in units of 1024 and switches unit only above a whole unit. For
        // example, 1024 shows as bytes, 1025 shows as 1.00 KB, and 1048576 shows as 1024.00 KB,
        // not 1.00 MB.
        QTest::newRow("1024") << 1024 << "1024 BYTE";
        QTest::newRow("1025") << 1025 << "1.00 KB";
        QTest::newRow("1048576") << 1048576 << "1024.00 KB";
        QTest::newRow("1048577") << 1048577 << "1.00 MB";
    }
    void sizeAndDurationTexts()
    {
        QFETCH(int, bytes);
        QFETCH(QString, sizeText);
        // The wave file has exactly the given number of bytes, so the size shown comes only from
        // that count.
        const QString wav =
            test::writeFile(m->media.path(), QStringLiteral("s.wav"), WaveOfSize(bytes));
        m->addFiles({wav});
        QCOMPARE(m->view().model->rowCount(), 1);
        QCOMPARE(m->view().model->record(m->view().model->index(0, 0))->SizeText, sizeText);
    }

    void unknownDuration()
    {
        // The test expects a raw H.264 stream with no container to have no known duration. It
        // shows as "N/A" in the list and in the duration label, and as -1 in the record.
        const QString raw =
            test::makeMedia(m->media.path(), QStringLiteral("clip.264"),
                            {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=1", "-c:v",
                             "libx264", "-f", "h264"});
        // makeMedia returns an empty path when ffmpeg could not make the file, and the test is
        // then skipped.
        if (raw.isEmpty())
            QSKIP("this ffmpeg has no H.264 encoder");
        m->addFiles({raw});
        const TaskRecord* t = m->view().model->record(m->view().model->index(0, 0));
        QVERIFY(t);
        QCOMPARE(t->DurationText, QStringLiteral("N/A"));
        QCOMPARE(t->Duration, qint64(-1));
        QCOMPARE(m->view().durationLabel->text(), QStringLiteral("N/A"));
    }

    void videoProfileSkipsFilesWithoutVideo()
    {
        const int video = MainWindowFixture::firstVideoProfile();
        QVERIFY(video >= 0);
        // With a video profile current, the audio-only tone gets no profile and a note, while the
        // movie takes the profile.
        m->view().profiles.setCurrentProfile(video);
        m->addFiles({tone, movie});
        const TaskRecord* a = m->view().model->record(m->view().model->index(0, 0));
        const TaskRecord* v = m->view().model->record(m->view().model->index(1, 0));
        QCOMPARE(a->ProfileName, QStringLiteral("---"));
        QCOMPARE(a->EstimatedSize, QStringLiteral("---"));
        QCOMPARE(a->State, TaskState::NoProfile);
        QCOMPARE(a->ProfileIndex, -1);
        QCOMPARE(a->StatusNote, QStringLiteral("audio only: choose an audio profile"));
        QCOMPARE(v->ProfileIndex, video);
        QCOMPARE(v->State, TaskState::Ready);
        QVERIFY(v->StatusNote.isEmpty());
        // The note is the row's tooltip, and goes once an audio profile is applied.
        const QModelIndex first = m->view().model->index(0, 0);
        // The row shows its status note as its tooltip.
        QCOMPARE(first.data(Qt::ToolTipRole).toString(), a->StatusNote);
        MainWindowView f(*m->form);
        Select(f, first);
        f.profiles.applyProfile(0); // the catalogue lists sound profiles first
        QCOMPARE(a->ProfileIndex, 0);
        QVERIFY(a->StatusNote.isEmpty());
    }

    // Collects the file names of the top-level rows in row order.
    static QStringList FileNames(MainWindowView& f)
    {
        QStringList names;
        for (int r = 0; r < f.model->rowCount(); ++r)
            names << f.model->record(f.model->index(r, 0))->FileName;
        return names;
    }
    void subFoldersPreference_data()
    {
        QTest::addColumn<bool>("byDrop");
        QTest::newRow("Add Folder") << false;
        QTest::newRow("drop") << true;
    }
    void subFoldersPreference()
    {
        QFETCH(bool, byDrop);
        MainWindowView f(*m->form);
        const QString scan = test::makeScanTree(m->media.path(), tone);
        QVERIFY(!scan.isEmpty());
        // The browser stub stands in for the folder dialog and always returns the scan tree.
        f.tasks.setFolderBrowser([&](QWidget*, const QString&) { return scan; });
        const auto addFolder = [&] {
            if (!byDrop) {
                f.tasks.onAddFolder();
                return;
            }
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(scan)});
            QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(f.tasks.view()->viewport(), &enter);
            QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.tasks.view()->viewport(), &drop);
        };
        const auto addFolderAndWait = [&] {
            addFolder();
            return m->waitAdded();
        };
        auto* check = m->prefs->findChild<QCheckBox*>(QStringLiteral("subFoldersCheck"));
        // The sub-folders preference starts checked. Unchecking it saves the setting at once,
        // before any folder is added.
        QVERIFY(check && check->isChecked());
        check->setChecked(false);
        QVERIFY(!m->form->settings().subFolders()); // stored at once
        QVERIFY(addFolderAndWait());
        QStringList topLevel = test::scanTreeNames();
        // Only inner.mp3 is missing without sub-folders, so it is the only file below the top
        // folder of the scan tree.
        topLevel.removeAll(QStringLiteral("inner.mp3"));
        QCOMPARE(FileNames(f), topLevel);

        check->setChecked(true);
        QVERIFY(m->form->settings().subFolders());
        // The list is cleared first, so the second scan is compared on its own.
        f.tasks.onClear();
        QVERIFY(addFolderAndWait());
        QCOMPARE(FileNames(f), test::scanTreeNames());
    }

    void selectionLoadsThePreviewOnce()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone, movie});
        const QModelIndex first = f.model->index(0, 0);
        const QModelIndex second = f.model->index(1, 0);
        Select(f, first);
        QCOMPARE(f.preview.currentFile(), tone);
        QVERIFY2(f.durationLabel->text().startsWith(QLatin1String("00:00:02.")),
                 qPrintable(f.durationLabel->text()));
        QVERIFY(f.audioBitRateBox->count() > 0);

        // Selecting the loaded task again does not load it again.
        f.durationLabel->setText(QStringLiteral("sentinel"));
        // The selection is cleared so that the next Select really changes it.
        f.taskView->selectionModel()->clearSelection();
        Select(f, first);
        QCOMPARE(f.durationLabel->text(), QStringLiteral("sentinel"));

        // Two selected rows leave the preview and the boxes as they were.
        TaskRecord bare =
            newTaskRecord(silent, QStringLiteral("silent.mp4"), f.tasks.taskIds().next());
        const QModelIndex third = f.model->appendNode({}, bare, true);
        const int items = f.audioBitRateBox->count();
        // Select adds this row, so two rows are selected.
        Select(f, third, QItemSelectionModel::Select);
        QCOMPARE(Selected(f).size(), 2);
        QCOMPARE(f.preview.currentFile(), tone);
        QCOMPARE(f.audioBitRateBox->count(), items);

        // A task without a profile, alone, empties the boxes and disables "Advanced".
        Select(f, third);
        QCOMPARE(f.preview.currentFile(), silent);
        QCOMPARE(f.audioBitRateBox->count(), 0);
        QVERIFY(!f.advancedButton->isEnabled());
        Select(f, second);
        QCOMPARE(f.preview.currentFile(), movie);
        QVERIFY(f.advancedButton->isEnabled());
    }

    void detailLineShowsItsTask()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone, movie});
        const QModelIndex task = f.model->index(0, 0);
        f.model->record(task)->ClipOn = true;
        TaskRecord clipRecord;
        clipRecord.FileName = QStringLiteral("Clip");
        const QModelIndex clip = f.model->appendNode(task, clipRecord, true);
        TaskRecord line;
        line.FileName = QStringLiteral("StartTime = 00:00:00.500");
        const QModelIndex start = f.model->appendNode(clip, line, false);
        // The movie was added last, so it is the one loaded, even though the new Clip nodes were
        // appended under the tone task.
        QCOMPARE(f.preview.currentFile(), movie);
        // A detail line never takes the focus: it goes back to the node that had it.
        const QModelIndex focused = f.taskView->currentIndex().siblingAtColumn(0);
        // The list puts the focus back on the node that had it, and it does this later, which is
        // why QTRY is needed.
        f.taskView->setCurrentIndex(start);
        QTRY_COMPARE(f.taskView->currentIndex().siblingAtColumn(0), focused);
        // Selecting a detail line acts for the task that owns it: the tone is loaded and its boxes
        // are filled.
        Select(f, start);
        QCOMPARE(f.preview.currentFile(), tone);
        QVERIFY(f.audioBitRateBox->count() > 0);
        QVERIFY(f.advancedButton->isEnabled());

        // The Clip node's check box drives the task's clip; removing the node clears it.
        f.model->setData(clip, Qt::Unchecked, Qt::CheckStateRole);
        QVERIFY(!f.model->record(task)->ClipOn);
        f.model->setData(clip, Qt::Checked, Qt::CheckStateRole);
        QVERIFY(f.model->record(task)->ClipOn);
        Select(f, clip);
        // Removing the Clip node also turns the task's clip off, and the task itself stays.
        f.tasks.onRemove();
        QCOMPARE(f.model->rowCount(task), 0);
        QCOMPARE(f.model->rowCount(), 2);
        QVERIFY(!f.model->record(task)->ClipOn);
    }

    void removeTheOnlyTask()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone});
        // The Remove button is enabled later, after the adding, so the test waits for it.
        QTRY_VERIFY(f.removeButton->isEnabled());
        f.tasks.onRemove();
        QCOMPARE(f.model->rowCount(), 0);
        QVERIFY(!f.removeButton->isEnabled());
        QVERIFY(!f.removeAction->isEnabled());
        QVERIFY(!f.clipButton->isEnabled());
        QVERIFY(!f.mergeButton->isEnabled());
        QVERIFY(!f.mergeAction->isEnabled());
        QVERIFY(!f.advancedButton->isEnabled());
        QVERIFY(!f.profileSettingsAction->isEnabled());
        QCOMPARE(f.audioBitRateBox->count(), 0);
        QVERIFY(f.audioBitRateBox->currentText().isEmpty());
        // The duration label is reset to zero. After Remove the empty-list picture stays hidden,
        // unlike after Clear.
        QCOMPARE(f.durationLabel->text(), QStringLiteral("00:00:00.000"));
        QVERIFY(!f.emptyListPicture->isVisible());
        QTRY_VERIFY(f.preview.currentFile().isEmpty());
        QVERIFY(!f.playButton->isEnabled());
        QVERIFY(!f.convertButton->isEnabled());
    }

    void removeSelectsTheLastNode()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone, movie, silent});
        Select(f, f.model->index(0, 0));
        // The first two rows are selected together. Once they are removed, the remaining silent
        // task is selected and loaded.
        Select(f, f.model->index(1, 0), QItemSelectionModel::Select);
        f.tasks.onRemove();
        QCOMPARE(f.model->rowCount(), 1);
        QCOMPARE(Selected(f), QModelIndexList{f.model->index(0, 0)});
        QCOMPARE(f.preview.currentFile(), silent);
        QTRY_VERIFY(f.mergeButton->isEnabled()); // the enabling rules run with the repaint
    }

    void mergeMemberGuard()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone});
        // The merge task has no source file of its own; its members are appended under it.
        TaskRecord merge =
            newTaskRecord(QString(), QStringLiteral("Merge"), f.tasks.taskIds().next());
        merge.IsMerge = true;
        const QModelIndex mt = f.model->appendNode({}, merge, true);
        const QModelIndex m1 = f.model->appendNode(
            mt, newTaskRecord(tone, QStringLiteral("tone.mp3"), f.tasks.taskIds().next()), false);
        f.model->appendNode(
            mt, newTaskRecord(movie, QStringLiteral("movie.avi"), f.tasks.taskIds().next()), false);
        Select(f, m1);
        Select(f, f.model->index(0, 0), QItemSelectionModel::Select);
        // One of the selected nodes is a merge member, so nothing at all is removed, not even the
        // top-level tone task. Both counts stay as they were.
        f.tasks.onRemove();
        QCOMPARE(f.model->rowCount(), 2);
        QCOMPARE(f.model->rowCount(mt), 2);

        // The merge task gives the preview its first member; it offers no clip.
        Select(f, mt);
        QCOMPARE(f.preview.currentFile(), tone);
        QTRY_VERIFY(f.mergeButton->isEnabled() && !f.clipButton->isEnabled());
        QVERIFY(!f.clipAction->isEnabled());
        // The popup is the window's single shared task menu, with its actions enabled for the node
        // it is shown over.
        QMenu* popup = f.tasks.popupMenuFor(mt);
        QVERIFY(popup == f.taskPopupMenu);
        QVERIFY(f.removePopupAction->isEnabled() && f.changeProfilePopupAction->isEnabled());
        QVERIFY(!f.addClipPopupAction->isEnabled() && !f.informationPopupAction->isEnabled());
    }

    void runEnablingAndChecks()
    {
        MainWindowView f(*m->form);
        // A task appended straight into the model has no profile, and the panel only updates after
        // refresh().
        f.model->appendNode({}, newTaskRecord(tone, QStringLiteral("a"), f.tasks.taskIds().next()),
                            true);
        f.tasks.refresh();
        QTRY_VERIFY(f.clearAction->isEnabled());
        QVERIFY(!f.convertButton->isEnabled()); // "---" never enables it
        // A second task that does have a profile enables Run.
        m->addFiles({tone});
        QTRY_VERIFY(f.convertButton->isEnabled());
        QVERIFY(f.startConversionAction->isEnabled());
        f.tasks.onUncheckAll();
        QTRY_VERIFY(!f.convertButton->isEnabled());
        QVERIFY(!f.startConversionAction->isEnabled());
        f.tasks.onCheckAll();
        QTRY_VERIFY(f.convertButton->isEnabled());
        // Check All checks every top-level task, including the one without a profile.
        QCOMPARE(f.model->checkState(f.model->index(0, 0)), Qt::Checked);
    }

    void popupOnEmptySpace()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone});
        // This point is near the bottom of the viewport, below the single row, so no index is
        // under it.
        const QPoint below(5, f.taskView->viewport()->height() - 3);
        QVERIFY(!f.taskView->indexAt(below).isValid());
        // The signal is emitted directly, in place of a right click at that point.
        emit f.taskView->customContextMenuRequested(below);
        QTRY_VERIFY(f.taskPopupMenu->isVisible());
        // With no node under the pointer, the commands for one task are disabled, while the
        // commands for the whole list stay enabled.
        for (QAction* a : {f.changeProfilePopupAction, f.addClipPopupAction, f.removePopupAction,
                           f.informationPopupAction})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        for (QAction* a : {f.clearPopupAction, f.checkAllPopupAction, f.uncheckAllPopupAction})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
        f.taskPopupMenu->close();
        // Over a selected row, its commands are offered.
        const QRect row = f.taskView->visualRect(f.model->index(0, 0));
        emit f.taskView->customContextMenuRequested(row.center());
        QTRY_VERIFY(f.taskPopupMenu->isVisible());
        QVERIFY(f.removePopupAction->isEnabled() && f.addClipPopupAction->isEnabled() &&
                f.informationPopupAction->isEnabled());
        f.taskPopupMenu->close();
    }

    void clearEmptiesTheList()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone, movie});
        // peek() reads the next id without taking it. After Clear, the next file added gets this
        // id, so Clear does not start the counter over.
        const int next = f.tasks.taskIds().peek();
        f.tasks.onClear();
        QCOMPARE(f.model->rowCount(), 0);
        QVERIFY(f.emptyListPicture->isVisible());
        for (QWidget* w :
             {static_cast<QWidget*>(f.playButton), static_cast<QWidget*>(f.pauseButton),
              static_cast<QWidget*>(f.stopButton), static_cast<QWidget*>(f.snapshotButton),
              static_cast<QWidget*>(f.positionSlider), static_cast<QWidget*>(f.volumeSlider)})
            QVERIFY(!w->isEnabled());
        // The position bar shrinks to a width of 1 when the list is emptied.
        QCOMPARE(f.positionBar->width(), 1);
        QCOMPARE(f.audioBitRateBox->count(), 0);
        QTRY_VERIFY(f.preview.currentFile().isEmpty());
        QTRY_VERIFY(!f.clearAction->isEnabled());
        m->addFiles({tone});
        QCOMPARE(f.model->record(f.model->index(0, 0))->TaskID, next);
    }

    void selectAllTakesVisibleNodes()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone, movie});
        TaskRecord clipRecord;
        clipRecord.FileName = QStringLiteral("Clip");
        // The Clip node stays hidden until its task is expanded.
        const QModelIndex clip = f.model->appendNode(f.model->index(0, 0), clipRecord, true);
        // Select All takes only the visible nodes: the 2 top-level rows while the task is
        // collapsed, and 3 once the Clip node shows.
        f.tasks.onSelectAll();
        QCOMPARE(Selected(f).size(), 2);
        f.taskView->expand(f.model->index(0, 0));
        f.tasks.onSelectAll();
        QCOMPARE(Selected(f).size(), 3);
        QVERIFY(f.taskView->selectionModel()->isSelected(clip));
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
        MainWindowView f(*m->form);
        const QString file = which == QLatin1String("tone") ? tone : silent;
        m->addFiles({file});
        QCOMPARE(f.preview.currentFile(), file);
        MediaInfoDialog info(&f.window);
        // The dialog reads the file through the window's probe. It asks for the file to show
        // through a function, so it always gets the preview's current file.
        info.setSource(f.probe, [&f] { return f.preview.currentFile(); });
        QString opened;
        // The folder opener is replaced, so clicking the button records the folder instead of
        // opening a file manager.
        info.setFolderOpener([&](const QString& folder) { opened = folder; });
        info.show();
        // The texts are filled after the dialog is shown, so the test waits until the file name is
        // there.
        QTRY_VERIFY(!info.texts().fileName.isEmpty());
        const MediaInfoTexts t = info.texts();
        QCOMPARE(t.fileName, QFileInfo(file).fileName());
        // The folder is given with native separators and ends with a separator.
        QCOMPARE(t.folder, QDir::toNativeSeparators(fixtures.path()) + QDir::separator());
        QVERIFY(t.duration.startsWith(QLatin1String("00:00:0")));
        QVERIFY(!t.fileSize.isEmpty());
        // The creation time is a date and a time joined by a comma with no space.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d,\\d\\d:\\d\\d:\\d\\d$"))
                    .match(t.created)
                    .hasMatch());
        if (which == QLatin1String("tone")) {
            QVERIFY(t.bitRate.endsWith(QLatin1String(" kb/s")));
            QVERIFY(t.videoCodec.isEmpty() && t.resolution.isEmpty() && t.frameRate.isEmpty());
            QCOMPARE(t.audioCodec, QStringLiteral("mp3"));
            QVERIFY(t.audioBitRate.endsWith(QLatin1String(" kbps")));
            QCOMPARE(t.sampleRate, QStringLiteral("44100 Hz"));
            QCOMPARE(t.channels, QStringLiteral("2"));
        } else {
            QVERIFY(!t.videoCodec.isEmpty());
            QCOMPARE(t.resolution, QStringLiteral("96 X 64 pixels"));
            QCOMPARE(t.frameRate, QStringLiteral("25 fps"));
            for (const QString& text : {t.audioCodec, t.audioBitRate, t.sampleRate, t.channels})
                QVERIFY2(text.isEmpty(), qPrintable(text));
        }
        // The fields show the texts under their names.
        QCOMPARE(info.findChild<QLineEdit*>("fileNameEdit")->text(), t.fileName);
        QCOMPARE(info.findChild<QLineEdit*>("folderEdit")->text(), t.folder);
        QCOMPARE(info.findChild<QLineEdit*>("channelsEdit")->text(), t.channels);
        info.findChild<QPushButton*>("openFolderButton")->click();
        QCOMPARE(opened, t.folder);
        info.findChild<QPushButton*>("okButton")->click();
        QVERIFY(!info.isVisible());
        // Closing with OK also closes the probe.
        QVERIFY(!f.probe->isOpen());
    }

    void informationClosesWithoutAFile()
    {
        MainWindowView f(*m->form);
        QVERIFY(f.preview.currentFile().isEmpty());
        // With no current file, the dialog closes itself at once and the call returns.
        f.tasks.onInformation(); // returns: the dialog closes itself at once
        const QString doomed = m->media.filePath(QStringLiteral("doomed.mp3"));
        QVERIFY(QFile::copy(tone, doomed));
        m->addFiles({doomed});
        // The file is deleted after it has been added, so the probe cannot open it. The dialog
        // then closes itself and its texts stay empty.
        QVERIFY(QFile::remove(doomed));
        MediaInfoDialog info(&f.window);
        info.setSource(f.probe, [&f] { return f.preview.currentFile(); });
        info.show();
        QTRY_VERIFY(!info.isVisible());
        QVERIFY(info.texts() == MediaInfoTexts{});
    }
};

QTEST_MAIN(TestTasksWindow)
#include "test_tasks_window.moc"
