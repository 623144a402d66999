// Texts of the windows are readable in the skin's font: nothing a window shows is cut off, long
// texts are shortened with "…" and show in full as a tooltip, check boxes on selected rows stand
// out, and a value the encoder refuses is marked where it was typed.
#include "main_window_fixture.h"
#include "media_fixtures.h"

#include "conversion/progress_dialog.h"
#include "profiles/profile_settings_dialog.h"
#include "tools/clip_dialog.h"
#include "tools/clip_entry.h"
#include "tools/merge_dialog.h"
#include "widgets/elided_label.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

using namespace quillon;
using quillon::test::MainWindowFixture;
using quillon::test::MainWindowView;

namespace {

int TextWidth(const QWidget* w, const QString& text)
{
    return w->fontMetrics().horizontalAdvance(text);
}

// Lightness distance of two colours, 0..255.
int Contrast(QColor a, QColor b)
{
    return std::abs(a.lightness() - b.lightness());
}

} // namespace

class TestReadableWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m;
    QTemporaryDir fixtures;
    QString tone, movie;

private slots:
    void initTestCase()
    {
        QFile skin(QStringLiteral(":/skin/skin.qss"));
        QVERIFY(skin.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
        tone = test::makeTone(fixtures.path(), QStringLiteral("tone.wav"), 2);
        movie = test::makeVideo(fixtures.path(), QStringLiteral("movie.mp4"), 1, 160, 120);
        QVERIFY(!tone.isEmpty() && !movie.isEmpty());
    }
    void init()
    {
        m = std::make_unique<MainWindowFixture>();
        QString why;
        if (!m->start(&why))
            QFAIL(qPrintable(why));
    }
    void cleanup() { m.reset(); }

    // The window stays within the screen's free area; where the fixed client area does not fit
    // (a small screen or a high scale factor), it scrolls, and the Convert button can be
    // brought into view.
    void windowFitsTheScreen()
    {
        MainWindow* w = m->form.get();
        const QRect area = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        const QString where = QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height());
        QVERIFY2(area.contains(frame), qPrintable(where));
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("clientScroll"));
        auto* client = w->findChild<QWidget*>(QStringLiteral("clientArea"));
        QVERIFY(client);
        QCOMPARE(client->size(), QSize(824, 528));
        const bool fits = w->menuBar()->height() + 528 <= area.height() && 824 <= area.width();
        QCOMPARE(scroll == nullptr, fits);
        if (scroll) {
            auto* convert = w->findChild<QWidget*>(QStringLiteral("convertButton"));
            QVERIFY(convert);
            scroll->ensureWidgetVisible(convert);
            QVERIFY(!convert->visibleRegion().isEmpty());
        }
    }

    void listColumnsHoldTheirTexts()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone});
        QHeaderView* header = f.taskView->header();
        int total = 0;
        // The six columns of the designed list hold their titles; Folder, after them, has what
        // is left of the list's width (test_growing_window reads it in a larger window).
        for (int c = 0; c < f.model->columnCount(); ++c) {
            const QString title = f.model->headerData(c, Qt::Horizontal).toString();
            if (c != TaskModel::ColFolder)
                QVERIFY2(TextWidth(header, title) + 8 <= header->sectionSize(c), qPrintable(title));
            total += header->sectionSize(c);
        }
        QVERIFY(total <= f.taskView->viewport()->width());
        for (const char* text : {"999.99 MB", "146.00 KB"})
            QVERIFY(TextWidth(f.taskView, QLatin1String(text)) + 6 <=
                    header->sectionSize(TaskModel::ColSize));
        QVERIFY(TextWidth(f.taskView, QStringLiteral("Converting")) + 6 <=
                header->sectionSize(TaskModel::ColState));
        // The designed widths stay the smallest ones.
        QVERIFY(header->sectionSize(TaskModel::ColProfile) >= 50);
        QVERIFY(header->sectionSize(TaskModel::ColEstimatedSize) >= 86);
    }

    // The check box of a row, selected or not, stands out from the row (a lightness distance of
    // at least 80 of 255), and its tick from the box (70; a pale tick on a light box gives 30).
    void checkBoxesStandOutOnSelectedRows()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone, tone});
        f.taskView->selectionModel()->select(
            f.model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (int row : {0, 1}) {
            for (bool checked : {true, false}) {
                const QModelIndex node = f.model->index(row, 0);
                f.model->setData(node, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                const QImage shot = f.taskView->viewport()->grab().toImage();
                const QRect cell = f.taskView->visualRect(node);
                // The row behind the box, right of the texts; the box is the first thing drawn
                // in the cell, before the file's icon.
                const QColor behind = shot.pixelColor(cell.right() - 2, cell.center().y());
                int boxLight = 0;
                int darkest = 255;
                for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                    for (int x = cell.left(); x < cell.left() + 20; ++x) {
                        const QColor c = shot.pixelColor(x, y);
                        if (Contrast(c, behind) < 40)
                            continue; // the row itself
                        boxLight = std::max(boxLight, Contrast(c, behind));
                        darkest = std::min(darkest, c.lightness());
                    }
                int lightest = 0;
                for (int y = cell.top() + 1; y < cell.bottom(); ++y)
                    for (int x = cell.left(); x < cell.left() + 20; ++x)
                        if (Contrast(shot.pixelColor(x, y), behind) >= 40)
                            lightest = std::max(lightest, shot.pixelColor(x, y).lightness());
                const QString what = QStringLiteral("row %1 %2: box %3, tick %4")
                                         .arg(row)
                                         .arg(checked ? "checked" : "unchecked")
                                         .arg(boxLight)
                                         .arg(lightest - darkest);
                QVERIFY2(boxLight >= 80, qPrintable(what));
                if (checked)
                    QVERIFY2(lightest - darkest >= 70, qPrintable(what));
            }
        }
    }

    void progressTextsFit()
    {
        ProgressDialog dialog;
        auto* currentFile = dialog.findChild<ElidedLabel*>(QStringLiteral("currentFileLabel"));
        QVERIFY(currentFile);
        const QString caption =
            QStringLiteral("Current Clip [1/3]: /home/someone/Music/Collections/Live Recordings/"
                           "2009/concert_part_one_(new).mp3");
        currentFile->setText(caption);
        const QString shown = currentFile->shownText();
        QCOMPARE(currentFile->text(), caption);
        QVERIFY2(shown.startsWith(QLatin1String("Current Clip [1/3]: ")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QLatin1String("_(new).mp3")), qPrintable(shown));
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(TextWidth(currentFile, shown) <= currentFile->width());

        int right = 0;
        for (const char* name : {"elapsedCaption", "elapsedLabel", "timeSeparatorLabel",
                                 "remainingCaption", "remainingLabel"}) {
            auto* l = dialog.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(l, name);
            QVERIFY2(TextWidth(l, l->text()) <= l->width(), qPrintable(l->text()));
            QVERIFY(l->x() >= right);
            right = l->geometry().right();
        }
        QVERIFY(right < dialog.width());
    }

    void informationButtonsStayClear()
    {
        MediaInfoDialog info;
        auto* openFolder = info.findChild<QPushButton*>("openFolderButton");
        QVERIFY(TextWidth(openFolder, QStringLiteral("Open")) + 8 <= openFolder->width());
        QVERIFY(!info.findChild<QLineEdit*>("folderEdit")
                     ->geometry()
                     .intersects(openFolder->geometry()));
        for (QLineEdit* e : info.findChildren<QLineEdit*>())
            for (QPushButton* b : {info.findChild<QPushButton*>("okButton"),
                                   info.findChild<QPushButton*>("cancelButton")}) {
                QVERIFY2(!e->geometry().intersects(b->geometry()), qPrintable(e->objectName()));
                QVERIFY(info.rect().contains(b->geometry()));
            }
    }

    void settingsBoxesHoldTheirChoices()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone});
        ProfileSettingsDialog settings;
        auto* volumeBox = settings.findChild<QComboBox*>("volumeBox");
        auto* audioEncoderBox = settings.findChild<QComboBox*>("audioEncoderBox");
        auto* channelsBox = settings.findChild<QComboBox*>("channelsBox");
        volumeBox->setCurrentIndex(0);
        audioEncoderBox->addItem(QStringLiteral("libmp3lame"));
        channelsBox->addItem(QStringLiteral("2 Channels"));
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        for (QComboBox* box : {volumeBox, audioEncoderBox, channelsBox}) {
            // The skin's combo box asks for the room of its longest choice, arrow and padding.
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->objectName()));
        }
    }

    // A clip's detail lines, two levels below their task, show whole in the File Name column
    // at its starting width.
    void clipDetailLinesShowWhole()
    {
        MainWindowView f(*m->form);
        m->addFiles({tone});
        const QModelIndex task = f.model->index(0, 0);
        TaskRecord* record = f.model->record(task);
        QVERIFY(record);
        record->ClipStart = 1234567;
        record->ClipEnd = 61234567;
        const QModelIndex clip = storeClipEntry(*f.model, task);
        QVERIFY(clip.isValid());
        f.taskView->expandAll();
        QCOMPARE(f.model->rowCount(clip), 3);
        for (int row = 0; row < 3; ++row) {
            const QModelIndex line = f.model->index(row, TaskModel::ColFileName, clip);
            const QString text = line.data().toString();
            const QRect cell = f.taskView->visualRect(line);
            int needed = TextWidth(f.taskView, text) + 6;
            if (!line.data(Qt::DecorationRole).isNull())
                needed +=
                    f.taskView->iconSize().isValid() ? f.taskView->iconSize().width() + 4 : 20;
            QVERIFY2(
                needed <= cell.width(),
                qPrintable(QStringLiteral("%1: %2 in %3").arg(text).arg(needed).arg(cell.width())));
        }
    }

    // Every push button of the dialogs is as wide as its caption needs in the skin.
    void buttonsHoldTheirCaptions()
    {
        MergeDialog merge;
        MediaInfoDialog info;
        ProfileSettingsDialog settings;
        ClipDialog clip;
        for (QWidget* dialog : std::initializer_list<QWidget*>{&merge, &info, &settings, &clip})
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
    }

    // A size or rate the video encoder refuses is marked in the box and named on the task; a
    // good value takes the mark away.
    void refusedVideoValueIsMarked()
    {
        MainWindowView f(*m->form);
        const int video = MainWindowFixture::firstVideoProfile();
        QVERIFY(video >= 0);
        f.profiles.setCurrentProfile(video);
        m->addFiles({movie});
        f.tasks.setProgramUpdating(false);
        const QModelIndex row = f.model->index(0, 0);
        f.taskView->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        f.frameSizeBox->setEditText(QStringLiteral("100000*100000"));
        QVERIFY(f.frameSizeBox->property("problem").toBool());
        QVERIFY2(f.frameSizeBox->toolTip().contains(QLatin1String("100000x100000")),
                 qPrintable(f.frameSizeBox->toolTip()));
        QCOMPARE(f.model->record(row)->StatusNote, f.frameSizeBox->toolTip());
        f.frameSizeBox->setEditText(QStringLiteral("320*240"));
        QVERIFY(!f.frameSizeBox->property("problem").toBool());
        QVERIFY(f.model->record(row)->StatusNote.isEmpty());
    }
};

QTEST_MAIN(TestReadableWindows)
#include "test_readable_windows.moc"
