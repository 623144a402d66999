// The freedesktop trash: a file goes to files/ with its info/NAME.trashinfo (where it was, when),
// names already in the trash get a number, and nothing is lost when the file cannot go.
#include "platform/trash.h"
#include "test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

class TestTrash : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The home trash in the test's folder, on the same device as the files it takes.
        qputenv("XDG_DATA_HOME", m_dir->filePath("data").toUtf8());
        QVERIFY(QDir(m_dir->path()).mkpath("music/Album 1"));
        m_trash = m_dir->filePath("data/Trash");
        QCOMPARE(platform::homeTrashFolder(), m_trash);
    }

    void movesWithInfo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << "01.flac" << QByteArray("01.flac");
        QTest::newRow("blank and percent")
            << "02 50% mix.flac" << QByteArray("02%2050%25%20mix.flac");
        QTest::newRow("non-ASCII")
            << QStringLiteral("03 caf\u00e9.flac") << QByteArray("03%20caf%C3%A9.flac");
    }
    void movesWithInfo()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, encoded);
        const QString source = m_dir->filePath("music/Album 1/" + name);
        QVERIFY(test::makeFile(source, "samples"));
        QVERIFY(!source.isEmpty());
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QString error;
        QVERIFY2(platform::moveToTrash(source, &error), qPrintable(error));
        QVERIFY(!QFile::exists(source));
        QCOMPARE(test::fileBytes(m_trash + "/files/" + name), QByteArray("samples"));
        const QByteArray info = test::fileBytes(m_trash + "/info/" + name + ".trashinfo");
        const QList<QByteArray> lines = info.split('\n');
        QVERIFY2(lines.size() >= 3, info.constData());
        QCOMPARE(lines[0], QByteArray("[Trash Info]"));
        const QByteArray folder =
            QUrl::toPercentEncoding(QDir(m_dir->path()).absolutePath() + "/music/Album 1/", "/");
        QCOMPARE(lines[1], "Path=" + folder + encoded);
        QVERIFY(lines[2].startsWith("DeletionDate="));
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)),
                                                     QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        QVERIFY(when.isValid() && when >= before && when <= QDateTime::currentDateTime());
    }

    // A second file of the same name keeps the first one in the trash.
    void sameNameTwice()
    {
        QString error;
        for (const char* content : {"first", "second"}) {
            const QString source = m_dir->filePath("music/a.flac");
            QVERIFY(test::makeFile(source, content));
            QVERIFY2(platform::moveToTrash(source, &error), qPrintable(error));
        }
        QCOMPARE(test::fileBytes(m_trash + "/files/a.flac"), QByteArray("first"));
        QCOMPARE(test::fileBytes(m_trash + "/files/a.flac.2"), QByteArray("second"));
        QVERIFY(QFile::exists(m_trash + "/info/a.flac.2.trashinfo"));
    }

    // What cannot go stays: a missing file, and a trash that is a file instead of a folder.
    void refusalsKeepTheFile()
    {
        QString error;
        QVERIFY(!platform::moveToTrash(m_dir->filePath("music/missing.flac"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir().mkpath(m_dir->filePath("data")));
        QVERIFY(test::makeFile(m_trash, "not a folder"));
        const QString source = m_dir->filePath("music/b.flac");
        QVERIFY(test::makeFile(source, "keep me"));
        error.clear();
        QVERIFY(!platform::moveToTrash(source, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(test::fileBytes(source), QByteArray("keep me"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_trash;
};

QTEST_GUILESS_MAIN(TestTrash)
#include "test_trash.moc"
