// The program's message box on the offscreen screen: a short text is a plain box, a long list
// of files scrolls inside a box that fits the screen and can be resized; OK and Cancel answer.
#include "widgets/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace quillon;

// showMessage() blocks in a modal loop, so each test answers the box from a zero-delay timer that
// fires inside that loop.
class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void fitsTheScreen_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("asList");
        QTest::newRow("three files") << 3 << false;
        // Eleven files plus the heading make twelve lines and still give a plain box; twelve files
        // make thirteen lines and switch to a list.
        QTest::newRow("twelve lines") << 11 << false;
        QTest::newRow("thirteen lines") << 12 << true;
        QTest::newRow("five hundred files") << 500 << true;
    }
    void fitsTheScreen()
    {
        QFETCH(int, files);
        QFETCH(bool, asList);
        QStringList lines{
            QStringLiteral("%1 files could not be read and were not added:").arg(files)};
        for (int i = 0; i < files; ++i)
            lines << QStringLiteral("/home/someone/Music/damaged/file %1.wav").arg(i);
        const QRect screen = QApplication::primaryScreen()->availableGeometry();

        QSize shownSize;
        int listLines = -1;
        bool resizable = false;
        QString firstLine;
        // Results are written into locals by reference and checked only after showMessage()
        // returns.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), "MessageBox");
            shownSize = box->frameGeometry().size();
            resizable = box->isSizeGripEnabled();
            // Only a long message has the list; its heading goes into the label above it.
            if (auto* list = box->findChild<QPlainTextEdit*>("messageList")) {
                listLines = list->blockCount();
                firstLine = box->findChild<QLabel*>("messageText")->text();
                QVERIFY(list->isReadOnly());
            }
            // A short message is a QMessageBox answered through its OK button, and the list box is
            // a plain QDialog that accept() answers with Ok.
            if (auto* plain = qobject_cast<QMessageBox*>(box))
                QTest::mouseClick(plain->button(QMessageBox::Ok), Qt::LeftButton);
            else
                box->accept();
        });
        const MessageResult result = showMessage(nullptr, MessageKind::Warning, lines.join('\n'));
        QCOMPARE(result, MessageResult::Ok);
        QVERIFY(shownSize.height() <= screen.height());
        QVERIFY(shownSize.width() <= screen.width());
        // listLines stays -1 when no list was found.
        QCOMPARE(listLines >= 0, asList);
        if (asList) {
            // The list holds one block per file and none for the heading.
            QCOMPARE(listLines, files);
            QCOMPARE(firstLine, lines.first());
            QVERIFY(resizable);
        }
    }

    // A long question still answers with the button pressed.
    void longQuestionAnswers_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void longQuestionAnswers()
    {
        QFETCH(bool, ok);
        QStringList lines{QStringLiteral("Remove these files?")};
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("file %1").arg(i);
        QTimer::singleShot(0, this, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            // The lambda captures ok, so each row presses the button it expects to see returned.
            QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        });
        QCOMPARE(
            showMessage(nullptr, MessageKind::Warning, lines.join('\n'), MessageButtons::OkCancel),
            ok ? MessageResult::Ok : MessageResult::Cancel);
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
