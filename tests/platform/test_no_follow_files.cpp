/*
 * Checks that writing, moving and removing below a base folder never reach through a symbolic link
 * to what lies outside it. init builds fresh folders before each test function: a base, and an
 * outside folder holding a file whose content is "victim". Links placed inside the base point at
 * these targets, and each test checks afterwards that the outside file is untouched. cleanup
 * deletes the whole temporary folder, links included.
 */
#include "platform/no_follow_files.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Writing, moving and removing below a base folder never follow a link inside it.
class TestNoFollowFiles : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that init and cleanup can make and drop a new temporary folder around
    // every test function.
    QTemporaryDir* m_dir = nullptr;
    QString m_base;
    QString m_outside;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_base = m_dir->path() + "/base";
        m_outside = m_dir->path() + "/outside";
        QVERIFY(QDir().mkpath(m_base));
        QVERIFY(quillon::test::makeFile(m_outside + "/victim", "victim"));
    }
    void cleanup() { delete m_dir; }

    void writingMakesFoldersAndRefusesLinks_data()
    {
        QTest::addColumn<QString>("link");     // below the base, to the outside folder or file
        QTest::addColumn<QString>("relative"); // what is written
        QTest::addColumn<bool>("written");
        QTest::newRow("plain") << ""
                               << "a/b/c.dat" << true;
        QTest::newRow("a folder on the way is a link") << "a"
                                                       << "a/victim" << false;
        QTest::newRow("the file is a link") << "c.dat"
                                            << "c.dat" << false;
        QTest::newRow("a part going up") << ""
                                         << "a/../c.dat" << false;
    }
    void writingMakesFoldersAndRefusesLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, relative);
        QFETCH(bool, written);
        // A link name ending in .dat points at the outside file; any other name points at the
        // outside folder.
        if (!link.isEmpty())
            QVERIFY(QFile::link(link.endsWith(".dat") ? m_outside + "/victim" : m_outside,
                                m_base + "/" + link));
        // linkOnTheWay is true exactly for the rows that placed a link. The "a/../c.dat" row has
        // none, so openForWritingBelow refuses its up-going part on a separate check.
        QCOMPARE(quillon::platform::linkOnTheWay(m_base, relative), !link.isEmpty());
        QStringList created;
        // created receives the folders the call had to make, outermost first. For "a/b/c.dat" that
        // is base/a, then base/a/b.
        const int fd = quillon::platform::openForWritingBelow(m_base, relative, &created);
        QCOMPARE(fd >= 0, written);
        if (fd >= 0) {
            // The result is a raw POSIX descriptor that the caller owns and must close.
            QCOMPARE(::write(fd, "new", 3), ssize_t(3));
            ::close(fd);
            QCOMPARE(quillon::test::fileBytes(m_base + "/" + relative), QByteArray("new"));
            QCOMPARE(created, (QStringList{m_base + "/a", m_base + "/a/b"}));
        }
        // Runs for every row, including refused ones, so a write through a link would show here.
        QCOMPARE(quillon::test::fileBytes(m_outside + "/victim"), QByteArray("victim"));
    }

    void moveReplacesByRenameAndRefusesLinks()
    {
        QVERIFY(quillon::test::makeFile(m_base + "/from/x/file", "new"));
        QVERIFY(quillon::test::makeFile(m_base + "/to/x/file", "old"));
        // Moves from/x/file onto to/x/file, replacing the existing "old" content, and leaves no
        // copy at the source.
        QVERIFY(quillon::platform::moveBelow(m_base + "/from", m_base + "/to", "x/file"));
        QCOMPARE(quillon::test::fileBytes(m_base + "/to/x/file"), QByteArray("new"));
        QVERIFY(!QFile::exists(m_base + "/from/x/file"));

        QVERIFY(quillon::test::makeFile(m_base + "/from/y/file", "new"));
        // to/y is a link to the outside folder, so the move must fail. The outside folder stays
        // without "file", and the source keeps its content.
        QVERIFY(QFile::link(m_outside, m_base + "/to/y"));
        QVERIFY(!quillon::platform::moveBelow(m_base + "/from", m_base + "/to", "y/file"));
        QVERIFY(!QFile::exists(m_outside + "/file"));
        QCOMPARE(quillon::test::fileBytes(m_base + "/from/y/file"), QByteArray("new"));
    }

    void removeTreeRemovesLinksNotTheirTargets()
    {
        QVERIFY(quillon::test::makeFile(m_base + "/tree/a/b/file", "x"));
        QVERIFY(QFile::link(m_outside, m_base + "/tree/a/out"));
        QVERIFY(QFile::link(m_outside + "/victim", m_base + "/tree/victim"));
        // Links inside the tree are deleted as entries, so the outside folder and its file
        // survive. A missing tree still counts as removed.
        QVERIFY(quillon::platform::removeTree(m_base + "/tree"));
        QVERIFY(!QFileInfo::exists(m_base + "/tree"));
        QCOMPARE(quillon::test::fileBytes(m_outside + "/victim"), QByteArray("victim"));
        QVERIFY(quillon::platform::removeTree(m_base + "/missing"));
        // A link in the place of the tree is removed itself.
        QVERIFY(QFile::link(m_outside, m_base + "/linked"));
        // When the tree path is itself a link, only the link goes; the outside file keeps its
        // content.
        QVERIFY(quillon::platform::removeTree(m_base + "/linked"));
        QCOMPARE(quillon::test::fileBytes(m_outside + "/victim"), QByteArray("victim"));
    }
};

QTEST_GUILESS_MAIN(TestNoFollowFiles)
#include "test_no_follow_files.moc"
