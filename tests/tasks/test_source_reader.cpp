// The source reader on tiny generated media with the real probe: results come in the order of
// the list whatever order the threads finish in, unreadable files are reported in their place,
// and a cancelled list says nothing more.
#include "gated_probe.h"
#include "media_fixtures.h"
#include "tasks/source_reader.h"

#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillon;
using quillon::test::Gate;
using quillon::test::GatedProbes;

namespace {

QList<SourceReading> Readings(const QSignalSpy& spy)
{
    QList<SourceReading> list;
    for (const QList<QVariant>& args : spy)
        list << args.at(0).value<SourceReading>();
    return list;
}

} // namespace

class TestSourceReader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tone = test::makeTone(m_dir.path(), QStringLiteral("tone.mp3"), 1.0);
        m_movie = test::makeVideo(m_dir.path(), QStringLiteral("movie.avi"), 1.0, 64, 48);
        QVERIFY(!m_tone.isEmpty() && !m_movie.isEmpty());
        m_broken =
            test::writeFile(m_dir.path(), QStringLiteral("broken.mp3"), QByteArray(4096, '\x5a'));
        QVERIFY(!m_broken.isEmpty());
        // Copies under their own names, so that the gate can hold single files of a long list.
        for (int i = 0; i < 24; ++i) {
            const QString copy = m_dir.filePath(QStringLiteral("copy_%1.mp3").arg(i));
            QVERIFY(QFile::copy(m_tone, copy));
            m_copies << copy;
        }
    }

    // Held files finish after the ones behind them; the list's order is kept all the same.
    void orderKept_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<QList<int>>("held");
        QTest::newRow("first held, two threads") << 2 << QList<int>{0};
        QTest::newRow("first held, four threads") << 4 << QList<int>{0};
        QTest::newRow("middle held") << 3 << QList<int>{5};
        QTest::newRow("two held") << 4 << QList<int>{1, 6};
        QTest::newRow("nothing held, one thread") << 1 << QList<int>{};
    }
    void orderKept()
    {
        QFETCH(int, threads);
        QFETCH(QList<int>, held);
        Gate gate;
        const QStringList files = m_copies.mid(0, 12);
        for (int i : held)
            gate.held << files[i];
        gate.open = held.isEmpty();
        SourceReader reader(GatedProbes(gate));
        reader.setMaxThreads(threads);
        QSignalSpy read(&reader, &SourceReader::sourceRead);
        QSignalSpy finished(&reader, &SourceReader::finished);
        reader.read(files);
        QVERIFY(reader.isReading());
        if (!held.isEmpty()) {
            // Every file but the held ones is read; the results behind the first held file
            // wait for it.
            const int first = *std::min_element(held.begin(), held.end());
            QTRY_VERIFY(gate.waiting == held.size() && gate.done == files.size() - held.size());
            QCoreApplication::sendPostedEvents();
            QCOMPARE(read.count(), first);
            QVERIFY(finished.isEmpty());
            gate.release();
        }
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!reader.isReading());
        const QList<SourceReading> readings = Readings(read);
        QCOMPARE(readings.size(), files.size());
        for (qsizetype i = 0; i < files.size(); ++i) {
            QCOMPARE(readings[i].index, i);
            QCOMPARE(readings[i].path, files[i]);
            QVERIFY2(readings[i].ok, qPrintable(readings[i].error));
        }
        QCOMPARE(gate.opens.load(), int(files.size()));
    }

    // The caller's list stays shared with the reader's copy while every thread starts reading
    // it: each file keeps its own path and name (the threads must not detach the shared list).
    void sharedListOnManyThreads()
    {
        Gate gate;
        for (int round = 0; round < 60; ++round) {
            const QStringList files = m_copies; // shared, not copied
            SourceReader reader(GatedProbes(gate));
            reader.setMaxThreads(8);
            QSignalSpy read(&reader, &SourceReader::sourceRead);
            QSignalSpy finished(&reader, &SourceReader::finished);
            reader.read(files);
            QVERIFY(finished.wait(10000));
            const QList<SourceReading> r = Readings(read);
            QCOMPARE(r.size(), files.size());
            for (qsizetype i = 0; i < r.size(); ++i) {
                QCOMPARE(r[i].path, files[i]);
                QCOMPARE(r[i].task.FileName, QFileInfo(files[i]).fileName());
            }
        }
    }

    // Every file gives one result in its place: the facts of readable ones, the probe's error
    // for the others.
    void unreadableReported()
    {
        Gate gate;
        SourceReader reader(GatedProbes(gate));
        QSignalSpy read(&reader, &SourceReader::sourceRead);
        QSignalSpy finished(&reader, &SourceReader::finished);
        const QString missing = m_dir.filePath(QStringLiteral("missing.wav"));
        const QStringList files{m_broken, m_tone, missing, m_movie, m_broken};
        reader.read(files);
        QVERIFY(finished.wait(10000));
        const QList<SourceReading> r = Readings(read);
        QCOMPARE(r.size(), files.size());
        const bool expectOk[] = {false, true, false, true, false};
        for (qsizetype i = 0; i < r.size(); ++i) {
            QCOMPARE(r[i].path, files[i]);
            QCOMPARE(r[i].ok, expectOk[i]);
            QCOMPARE(r[i].error.isEmpty(), expectOk[i]);
        }
        QCOMPARE(r[1].task.FileName, QStringLiteral("tone.mp3"));
        QVERIFY(r[1].task.HasAudio && !r[1].task.HasVideo);
        QVERIFY(qAbs(r[1].task.Duration - 1'000'000) < 100'000);
        QCOMPARE(r[1].durationLabel.left(8), QStringLiteral("00:00:01"));
        QVERIFY(r[3].task.HasVideo);
        QCOMPARE(r[3].task.SourceWidth, 64);
        QCOMPARE(r[3].task.SourceHeight, 48);
        QCOMPARE(r[3].task.TaskID, -1);
    }

    // An empty list finishes, from the event loop; without any probe every file is reported.
    void emptyListAndNoProbe()
    {
        SourceReader reader([] { return std::unique_ptr<media::MediaProbe>(); });
        QSignalSpy read(&reader, &SourceReader::sourceRead);
        QSignalSpy finished(&reader, &SourceReader::finished);
        reader.read({});
        QVERIFY(finished.isEmpty());
        QVERIFY(finished.wait(10000));
        QVERIFY(read.isEmpty());

        reader.read({m_tone, m_movie});
        QVERIFY(finished.wait(10000));
        const QList<SourceReading> r = Readings(read);
        QCOMPARE(r.size(), 2);
        QVERIFY(!r[0].ok && !r[0].error.isEmpty() && !r[1].ok);
    }

    // A cancelled list stops reading and says nothing more; the reader then takes a new list.
    void cancel_data()
    {
        QTest::addColumn<bool>("fromHandler");
        QTest::newRow("between deliveries") << false;
        QTest::newRow("from a result's handler") << true;
    }
    void cancel()
    {
        QFETCH(bool, fromHandler);
        Gate gate;
        gate.held << m_copies[1] << m_copies[2];
        gate.open = false;
        SourceReader reader(GatedProbes(gate));
        reader.setMaxThreads(2);
        QSignalSpy read(&reader, &SourceReader::sourceRead);
        QSignalSpy finished(&reader, &SourceReader::finished);
        if (fromHandler)
            connect(&reader, &SourceReader::sourceRead, this, [&](const SourceReading& r) {
                if (r.index == 0) {
                    gate.release();
                    reader.cancel();
                }
            });
        reader.read(m_copies);
        if (!fromHandler) {
            QTRY_COMPARE(read.count(), 1);
            QTRY_COMPARE(gate.waiting.load(), 2);
            gate.release();
            reader.cancel();
        } else {
            QTRY_COMPARE(read.count(), 1);
        }
        QVERIFY(!reader.isReading());
        // The threads are gone: all their news is in the queue; none of it comes through.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(read.count(), 1);
        QVERIFY(finished.isEmpty());
        QVERIFY2(gate.opens < m_copies.size(), qPrintable(QString::number(gate.opens)));

        disconnect(&reader, &SourceReader::sourceRead, this, nullptr);
        read.clear();
        reader.read({m_movie, m_tone});
        QVERIFY(finished.wait(10000));
        const QList<SourceReading> r = Readings(read);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].index, 0);
        QCOMPARE(r[0].path, m_movie);
        QCOMPARE(r[1].path, m_tone);
    }

    // A new list cancels the one under way; a reader that goes while reading takes its
    // threads with it.
    void newListReplacesOld()
    {
        Gate gate;
        SourceReader reader(GatedProbes(gate));
        QSignalSpy read(&reader, &SourceReader::sourceRead);
        QSignalSpy finished(&reader, &SourceReader::finished);
        reader.read(m_copies);
        reader.read({m_movie});
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(read.count(), 1);
        QCOMPARE(Readings(read).first().path, m_movie);

        {
            SourceReader doomed(GatedProbes(gate));
            doomed.read(m_copies);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_tone;
    QString m_movie;
    QString m_broken;
    QStringList m_copies;
};

QTEST_MAIN(TestSourceReader)
#include "test_source_reader.moc"
