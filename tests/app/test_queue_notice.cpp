/*
 * Table-driven checks of two free functions. queueEndNeedsNotice decides from a window's hidden,
 * minimised and active flags whether the desktop is told when the queue ends. queueEndText builds
 * the summary line from the converted and failed counts. In these rows, only a visible,
 * unminimised, active window goes without a notice, and the failed part appears only when its
 * count is not zero.
 */
#include "app/queue_notice.h"

#include <QTest>

class TestQueueNotice : public QObject {
    Q_OBJECT
private slots:
    void whenTheDesktopIsTold_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("told");
        // This is the only row that is not told: the window is visible, not minimised and active.
        QTest::newRow("in front") << false << false << true << false;
        QTest::newRow("another program in front") << false << false << false << true;
        // Being active does not help a minimised window: it is still told.
        QTest::newRow("minimised") << false << true << true << true;
        QTest::newRow("in the notification area") << true << false << false << true;
    }
    void whenTheDesktopIsTold()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, minimised);
        QFETCH(bool, active);
        QFETCH(bool, told);
        QCOMPARE(quillon::queueEndNeedsNotice(hidden, minimised, active), told);
    }

    void text_data()
    {
        QTest::addColumn<int>("converted");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << 0 << "1 file converted.";
        QTest::newRow("several") << 12 << 0 << "12 files converted.";
        // Zero converted takes the plural "files"; only exactly 1 takes "file".
        QTest::newRow("none, one failed") << 0 << 1 << "0 files converted, 1 failed.";
        QTest::newRow("both") << 3 << 2 << "3 files converted, 2 failed.";
    }
    void text()
    {
        QFETCH(int, converted);
        QFETCH(int, failed);
        QFETCH(QString, text);
        QCOMPARE(quillon::queueEndText(converted, failed), text);
    }
};

// The functions take plain flags and counts, so no window system is needed.
QTEST_GUILESS_MAIN(TestQueueNotice)
#include "test_queue_notice.moc"
