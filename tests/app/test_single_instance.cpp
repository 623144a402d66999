#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Two real processes: the first holds the name, a second start of the same executable asks it
// to come to the front and ends; a different executable holding the name is left alone.
class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    QString m_helper = QStringLiteral(QUILLON_INSTANCE_HELPER);

    static QString RunSecond(const QString& exe, const QString& name)
    {
        QProcess p;
        p.start(exe, {name});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return QStringLiteral("failed");
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

private slots:
    void secondStartActivatesTheFirst()
    {
        const QString name = "quillon-test-" + QUuid::createUuid().toString(QUuid::Id128);
        QProcess first;
        first.start(m_helper, {name});
        QVERIFY(first.waitForReadyRead(10000));
        QCOMPARE(first.readLine().trimmed(), QByteArray("primary"));

        QCOMPARE(RunSecond(m_helper, name), QStringLiteral("secondary-same"));
        QTRY_VERIFY_WITH_TIMEOUT(first.canReadLine() || first.waitForReadyRead(100), 10000);
        QCOMPARE(first.readLine().trimmed(), QByteArray("activated"));

        // The same program from another path is another program: it ends without activating.
        QTemporaryDir dir;
        const QString copy = dir.filePath("other_program");
        QVERIFY(QFile::copy(m_helper, copy));
        QCOMPARE(RunSecond(copy, name), QStringLiteral("secondary-other"));
        QVERIFY(!first.waitForReadyRead(300));

        first.kill();
        first.waitForFinished();
    }

    void nameLeftByACrashIsTakenOver()
    {
        const QString name = "quillon-test-" + QUuid::createUuid().toString(QUuid::Id128);
        QProcess first;
        first.start(m_helper, {name});
        QVERIFY(first.waitForReadyRead(10000));
        first.kill(); // leaves its socket file behind
        first.waitForFinished();

        QProcess again;
        again.start(m_helper, {name});
        QVERIFY(again.waitForReadyRead(10000));
        QCOMPARE(again.readLine().trimmed(), QByteArray("primary"));
        again.kill();
        again.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
