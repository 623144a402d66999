// The main window grows: it opens at its designed size, can be resized and maximised with the
// list and the preview taking the room, opens again at the size and place it was left with the
// list's column widths, and tells files of the same name apart by their folder. Runs on an
// offscreen screen of 1920x1200.
#include "main_window_fixture.h"
#include "media_fixtures.h"

#include "app/window_state.h"
#include "core/ini_file.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryFile>

using namespace quillon;
using quillon::test::MainWindowFixture;
using quillon::test::MainWindowView;

namespace {

// A control's rectangle in the client area.
QRect Placed(const MainWindow& window, const char* name)
{
    const QWidget* client = window.findChild<QWidget*>(QStringLiteral("clientArea"));
    const QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
    if (!client || !w)
        qFatal("no control named %s", name);
    return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
}

QSize ClientSize(const MainWindow& window)
{
    return window.findChild<QWidget*>(QStringLiteral("clientArea"))->size();
}

} // namespace

class TestGrowingWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowFixture> m;
    QTemporaryDir fixtures;

    // Another main window over the same program folder, as the next start of the program.
    std::unique_ptr<MainWindow> startAgain()
    {
        StartupOptions options;
        options.exeFolder = m->exe.path() + QDir::separator();
        auto window = std::make_unique<MainWindow>(options);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window of the next start was not shown");
        return window;
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1920, 1200)); }
    void init()
    {
        m = std::make_unique<MainWindowFixture>();
        QString why;
        if (!m->start(&why))
            QFAIL(qPrintable(why));
    }
    void cleanup() { m.reset(); }

    // The first start: the designed size, centred, every control where it was designed.
    void opensAtTheDesignedSize()
    {
        MainWindow& w = *m->form;
        QCOMPARE(ClientSize(w), QSize(824, 528));
        QCOMPARE(Placed(w, "taskView"), QRect(300, 23, 518, 368));
        QCOMPARE(Placed(w, "videoArea"), QRect(7, 29, 280, 209));
        QCOMPARE(Placed(w, "convertButton"), QRect(714, 445, 78, 78));
        const QRect area = w.screen()->availableGeometry();
        QTRY_VERIFY(std::abs(w.frameGeometry().center().x() - area.center().x()) <= 1);
        QVERIFY(std::abs(w.frameGeometry().center().y() - area.center().y()) <= 1);
        // No horizontal scrolling at the designed size: the columns fit.
        QVERIFY(!m->form->findChild<QTreeView*>("taskView")->horizontalScrollBar()->isVisible());
    }

    // Resized larger, the list takes the room, the preview grows keeping its picture's shape,
    // and the bottom row and Run keep to the edges; smaller than designed it does not get.
    void resizedTheListAndThePreviewTakeTheRoom_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("wider") << QSize(1400, 528);
        QTest::newRow("taller") << QSize(824, 900);
        QTest::newRow("both") << QSize(1600, 1000);
    }
    void resizedTheListAndThePreviewTakeTheRoom()
    {
        QFETCH(QSize, client);
        MainWindow& w = *m->form;
        const int menu = w.height() - ClientSize(w).height();
        w.resize(client.width(), client.height() + menu);
        QTRY_COMPARE(ClientSize(w), client);
        const int dw = client.width() - 824;
        const int dh = client.height() - 528;

        const QRect list = Placed(w, "taskView");
        const QRect video = Placed(w, "videoArea");
        QCOMPARE(list.right(), 300 + 518 - 1 + dw);
        QCOMPARE(list.bottom(), 23 + 368 - 1 + dh);
        QVERIFY(list.width() >= 518);
        QCOMPARE(list.left(), video.right() + 1 + (300 - 287));
        QVERIFY(video.width() >= 280 && video.height() >= 209);
        QVERIFY(std::abs(video.width() * 209 - video.height() * 280) <= 280);
        if (dw > 0 && dh > 0)
            QVERIFY(video.width() > 280);
        // Nothing overlaps the preview; the profile panel follows it down.
        QVERIFY(Placed(w, "profileBar").top() > Placed(w, "positionSlider").bottom());
        QVERIFY(Placed(w, "advancedButton").bottom() < Placed(w, "outputFolderEdit").top());
        // The bottom row and Run keep their distance to the lower and right edges.
        QCOMPARE(Placed(w, "convertButton"), QRect(714 + dw, 445 + dh, 78, 78));
        QCOMPARE(Placed(w, "outputFolderEdit"), QRect(60, 497 + dh, 465 + dw, 24));
        QCOMPARE(Placed(w, "clipButton").bottomRight(), QPoint(743 + 75 - 1 + dw, 398 + 24 + dh));

        w.resize(600, 400);
        QTRY_VERIFY(ClientSize(w).width() >= 824 && ClientSize(w).height() >= 528);
    }

    void maximisedTheListFillsTheScreen()
    {
        MainWindow& w = *m->form;
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        const QRect area = w.screen()->availableGeometry();
        QTRY_VERIFY(ClientSize(w).width() >= area.width() - 16);
        QCOMPARE(Placed(w, "taskView").right(), ClientSize(w).width() - 824 + 817);
        QCOMPARE(Placed(w, "convertButton").bottom(), ClientSize(w).height() - 528 + 522);
    }

    // Closed and started again, the window opens at the size and place it had, and the list's
    // columns at their widths and order.
    void opensAsItWasLeft()
    {
        MainWindow& w = *m->form;
        const int menu = w.height() - ClientSize(w).height();
        w.setGeometry(QRect(QPoint(130, 90), QSize(1300, 760 + menu)));
        QTRY_COMPARE(w.geometry(), QRect(QPoint(130, 90), QSize(1300, 760 + menu)));
        QHeaderView* header = w.findChild<QTreeView*>("taskView")->header();
        header->resizeSection(TaskModel::ColProfile, 170);
        header->moveSection(header->visualIndex(TaskModel::ColState), 1);
        w.close();

        std::unique_ptr<MainWindow> next = startAgain();
        QTRY_COMPARE(next->geometry(), QRect(QPoint(130, 90), QSize(1300, 760 + menu)));
        QHeaderView* nextHeader = next->findChild<QTreeView*>("taskView")->header();
        QCOMPARE(nextHeader->sectionSize(TaskModel::ColProfile), 170);
        QCOMPARE(nextHeader->logicalIndex(1), int(TaskModel::ColState));
        QVERIFY(!next->findChild<QTreeView*>("taskView")->horizontalScrollBar()->isVisible());
        QCOMPARE(
            Placed(*next, "convertButton").bottomRight(),
            QPoint(ClientSize(*next).width() - 824 + 791, ClientSize(*next).height() - 528 + 522));
        next->close();
    }

    // Maximised when closed: maximised at the next start, and back at the kept size when
    // restored.
    void opensMaximisedAsItWasLeft()
    {
        MainWindow& w = *m->form;
        const int menu = w.height() - ClientSize(w).height();
        const QRect normal(QPoint(200, 150), QSize(1000, 640 + menu));
        w.setGeometry(normal);
        QTRY_COMPARE(w.geometry(), normal);
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        w.close();

        std::unique_ptr<MainWindow> next = startAgain();
        QTRY_VERIFY(next->isMaximized());
        next->showNormal();
        QTRY_COMPARE(next->geometry(), normal);
        next->close();
    }

    // Two files of the same name from different folders differ in the Folder column; the file
    // name's tooltip gives the whole path.
    void sameNamesToldApartByTheirFolder()
    {
        QDir root(fixtures.path());
        QVERIFY(root.mkpath("album one") && root.mkpath("album two"));
        const QString first = test::makeTone(root.filePath("album one"), "01.wav", 1);
        const QString second = test::makeTone(root.filePath("album two"), "01.wav", 1);
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        m->addFiles({first, second});
        MainWindowView f(*m->form);
        QCOMPARE(f.model->rowCount(), 2);
        const QModelIndex a = f.model->index(0, TaskModel::ColFolder);
        const QModelIndex b = f.model->index(1, TaskModel::ColFolder);
        QCOMPARE(f.model->index(0, 0).data().toString(), f.model->index(1, 0).data().toString());
        QCOMPARE(a.data().toString(), QDir::toNativeSeparators(root.filePath("album one")));
        QCOMPARE(b.data().toString(), QDir::toNativeSeparators(root.filePath("album two")));
        QCOMPARE(f.model->headerData(TaskModel::ColFolder, Qt::Horizontal).toString(),
                 QStringLiteral("Folder"));
        // The tooltip's first line is the source's path (an "Output: ..." line may follow).
        QCOMPARE(f.model->index(1, 0).data(Qt::ToolTipRole).toString().section('\n', 0, 0),
                 QDir::toNativeSeparators(second));
        // The column is on the screen as soon as the window has room for it.
        m->form->resize(1400, 800);
        QTRY_VERIFY(f.taskView->header()->sectionSize(TaskModel::ColFolder) >
                    f.taskView->fontMetrics().horizontalAdvance(a.data().toString()));
    }

    // Where a kept place opens with the screens there are now.
    void keptPlaceOnTheScreens_data()
    {
        QTest::addColumn<QRect>("kept");
        QTest::addColumn<QRect>("expected");
        const QSize least(824, 553);
        QTest::newRow("never kept") << QRect() << QRect();
        QTest::newRow("as kept") << QRect(100, 80, 1000, 700) << QRect(100, 80, 1000, 700);
        QTest::newRow("on the second screen")
            << QRect(2000, 100, 900, 600) << QRect(2000, 100, 900, 600);
        QTest::newRow("no screen shows it") << QRect(5000, 3000, 900, 600) << QRect();
        QTest::newRow("partly off the right edge")
            << QRect(1300, 100, 900, 600) << QRect(1920 - 4 - 900, 100, 900, 600);
        QTest::newRow("larger than its screen")
            << QRect(0, 0, 2500, 1500) << QRect(4, 30, 1920 - 8, 1170 - 34);
        QTest::newRow("smaller than the least")
            << QRect(100, 100, 300, 200) << QRect(100, 100, least.width(), least.height());
    }
    void keptPlaceOnTheScreens()
    {
        QFETCH(QRect, kept);
        QFETCH(QRect, expected);
        const QList<QRect> screens{QRect(0, 0, 1920, 1170), QRect(1920, 0, 1280, 1024)};
        const QMargins frame(4, 30, 4, 4);
        QCOMPARE(placeOnScreens(kept, screens, frame, QSize(824, 553)), expected);
    }

    // What a damaged or foreign "Window" section gives: nothing kept, no failure.
    void damagedKeysAreIgnored()
    {
        const QString file = m->exe.filePath("Setup.ini");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Window]\r\nLeft=x\r\nTop=10\r\nWidth=-5\r\nHeight=300\r\nColumns=1,2,a\r\n"
                "ColumnOrder=0,0,1,2,3,4,5\r\n");
        f.close();
        const WindowState state = readWindowState(IniFile(file));
        QVERIFY(state.normal.isNull());
        QVERIFY(state.columnWidths.isEmpty());
        std::unique_ptr<MainWindow> next = startAgain();
        QHeaderView* header = next->findChild<QTreeView*>("taskView")->header();
        for (int place = 0; place < TaskModel::ColumnCount; ++place)
            QCOMPARE(header->logicalIndex(place), place);
        QCOMPARE(ClientSize(*next), QSize(824, 528));
        next.reset();
    }
};

// The offscreen platform with one screen of 1920x1200, so that the window has room to grow.
int main(int argc, char** argv)
{
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/quillon-screens-XXXXXX.json"));
    if (!config.open())
        return 1;
    config.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920,
                                   "height": 1200, "logicalDpi": 96, "dpr": 1}]})");
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestGrowingWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_growing_window.moc"
