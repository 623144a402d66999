#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>
#include <vector>

// Real processes: the first holds the name, a second start of the same executable hands it its
// files and ends; a different executable holding the name is left alone; of copies started at
// the same instant exactly one runs.
class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    QString m_helper = QStringLiteral(QUILLON_INSTANCE_HELPER);

    static QString UniqueName()
    {
        return "quillon-test-" + QUuid::createUuid().toString(QUuid::Id128);
    }

    static QString RunSecond(const QString& exe, const QStringList& arguments)
    {
        QProcess p;
        p.start(exe, arguments);
        if (!p.waitForFinished(15000) || p.exitCode() != 0)
            return QStringLiteral("failed");
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    static QByteArray NextLine(QProcess& p)
    {
        QDeadlineTimer deadline(10000);
        while (!p.canReadLine() && !deadline.hasExpired())
            p.waitForReadyRead(100);
        return p.readLine().trimmed();
    }

    static void Stop(QProcess& p)
    {
        p.closeWriteChannel();
        if (!p.waitForFinished(10000))
            p.kill();
        p.waitForFinished();
    }

private slots:
    void secondStartHandsItsFilesToTheFirst()
    {
        const QString name = UniqueName();
        QProcess first;
        first.start(m_helper, {name});
        QCOMPARE(NextLine(first), QByteArray("primary"));

        const QString odd = QStringLiteral("/music/a song, 100% \u00e9t\u00e9.mp3");
        QCOMPARE(RunSecond(m_helper, {name, "/music/one.mp3", odd, "/music/folder"}),
                 QStringLiteral("secondary-same"));
        QCOMPARE(QString::fromUtf8(NextLine(first)),
                 QStringLiteral("activated /music/one.mp3|%1|/music/folder").arg(odd));

        // Without files it only asks the first to come to the front.
        QCOMPARE(RunSecond(m_helper, {name}), QStringLiteral("secondary-same"));
        QCOMPARE(NextLine(first), QByteArray("activated"));

        // The same program from another path is another program: it ends without activating.
        QTemporaryDir dir;
        const QString copy = dir.filePath("other_program");
        QVERIFY(QFile::copy(m_helper, copy));
        QCOMPARE(RunSecond(copy, {name, "/music/two.mp3"}), QStringLiteral("secondary-other"));
        QVERIFY(!first.waitForReadyRead(300));

        Stop(first);
    }

    void nameLeftByACrashIsTakenOver()
    {
        const QString name = UniqueName();
        QProcess first;
        first.start(m_helper, {name});
        QCOMPARE(NextLine(first), QByteArray("primary"));
        first.kill(); // leaves its socket file and its lock file behind
        first.waitForFinished();

        QProcess again;
        again.start(m_helper, {name});
        QCOMPARE(NextLine(again), QByteArray("primary"));
        QCOMPARE(RunSecond(m_helper, {name}), QStringLiteral("secondary-same"));
        Stop(again);
    }

    void copiesStartedAtTheSameInstantLeaveExactlyOneRunning()
    {
        const QString name = UniqueName();
        constexpr int kCopies = 4;
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < kCopies; ++i)
            copies.push_back(std::make_unique<QProcess>());
        for (auto& p : copies)
            p->start(m_helper, {name, QStringLiteral("/music/%1.mp3").arg(&p - &copies[0])});
        int primaries = 0;
        int secondaries = 0;
        QProcess* primary = nullptr;
        for (auto& p : copies) {
            const QByteArray first = NextLine(*p);
            if (first == "primary") {
                ++primaries;
                primary = p.get();
            } else if (first == "secondary-same") {
                ++secondaries;
                QVERIFY(p->waitForFinished(10000));
            }
        }
        QCOMPARE(primaries, 1);
        QCOMPARE(secondaries, kCopies - 1);
        // Every other copy's file reached the one that runs.
        QStringList handed;
        for (int i = 0; i < kCopies - 1; ++i)
            handed << QString::fromUtf8(NextLine(*primary));
        QCOMPARE(handed.size(), kCopies - 1);
        for (const QString& line : handed)
            QVERIFY2(line.startsWith("activated /music/"), qPrintable(line));
        for (auto& p : copies)
            Stop(*p);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
