// Output names on disk: file names as bytes (a name that is no UTF-8 survives the round trip),
// the part name an output is written under, its commit to the final name, and the removal of
// parts that killed runs left behind (never one a writer holds).
#include "media/file_names.h"
#include "media/output_staging.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

using namespace quillon::media;

namespace {

// Creates or truncates a file from a raw byte path with POSIX calls, so names that are not valid
// text are made exactly as given. It returns false if the open fails or the single write is short.
bool WriteBytes(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok;
}

// Removes a tree whatever the bytes of its names (QDir works on text and leaves such names).
void RemoveTree(const QString& path)
{
    std::error_code ignored;
    // Errors are ignored; this is a best-effort clean-up.
    std::filesystem::remove_all(std::filesystem::path(encodeFileName(path).toStdString()), ignored);
}

// Reads at most 256 bytes, which is enough for the short contents used here. It gives "<missing>"
// if the file cannot be opened, which matches no content these tests write, and an empty array if
// the read fails.
QByteArray ReadBytes(const QString& path)
{
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return QByteArray(buffer, n > 0 ? int(n) : 0);
}

} // namespace

class TestOutputStaging : public QObject {
    Q_OBJECT
private slots:
    void namesRoundTrip_data()
    {
        // Each row is a name as raw bytes, plus whether those bytes are not valid UTF-8.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("undecodable");
        QTest::newRow("ascii") << QByteArray("tone.wav") << false;
        QTest::newRow("utf-8") << QByteArray("lat\xc3\xa9n \xe2\x99\xab.wav") << false;
        QTest::newRow("latin-1 byte") << QByteArray("lat\xe9n.wav") << true;
        QTest::newRow("cut utf-8") << QByteArray("a\xe2\x99.wav") << true;
        // The literal is split in two because a C++ hex escape takes every hex digit that follows;
        // written as one string, the "b" would be read as part of the escape.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                      "b")
                                        << true;
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x8e\xb5.mp3") << false;
        QTest::newRow("all high bytes") << QByteArray("\x80\xff\xfe") << true;
    }
    void namesRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, undecodable);
        const QString name = decodeFileName(bytes);
        // Decoding and then encoding must give back exactly the same bytes, the undecodable ones
        // included.
        QCOMPARE(encodeFileName(name), bytes);
        QCOMPARE(hasUndecodableBytes(name), undecodable);
        // Only the display form shows a replacement character, and only for names that do not
        // decode.
        QCOMPARE(displayFileName(name).contains(QChar(0xFFFD)), undecodable);
        // Valid UTF-8 names decode just as Qt's own UTF-8 decoding would, so ordinary names are
        // unaffected.
        if (!undecodable)
            QCOMPARE(name, QString::fromUtf8(bytes));
    }

    // A path's line in a list of paths is its bytes with only backslash and newline escaped, so
    // every line is one path and the bytes come back unchanged.
    void outputPathLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("line");
        // Each row is a path's bytes and the exact line it must become, ending in a newline.
        QTest::newRow("plain") << QByteArray("/out/a_(new).mp3")
                               << QByteArray("/out/a_(new).mp3\n");
        QTest::newRow("backslash")
            << QByteArray("/out/a\\b.mp3") << QByteArray("/out/a\\\\b.mp3\n");
        QTest::newRow("newline") << QByteArray("/out/a\nb.mp3") << QByteArray("/out/a\\nb.mp3\n");
        // A real backslash followed by n becomes "\\n" in the line, so it cannot be mistaken for
        // the escaped newline of the row above.
        QTest::newRow("backslash then n")
            << QByteArray("/out/a\\nb.mp3") << QByteArray("/out/a\\\\nb.mp3\n");
        QTest::newRow("latin-1 byte")
            << QByteArray("/out/lat\xe9n.mp3") << QByteArray("/out/lat\xe9n.mp3\n");
        QTest::newRow("utf-8") << QByteArray("/out/\xe2\x99\xab.mp3")
                               << QByteArray("/out/\xe2\x99\xab.mp3\n");
    }
    void outputPathLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, line);
        // Only backslash and newline are escaped. Other bytes, valid UTF-8 or not, pass through
        // unchanged.
        QCOMPARE(outputPathLine(decodeFileName(bytes)), line);
    }

    // A folder listing gives names that open the very files, whatever their bytes.
    void listingFindsEveryName()
    {
        QTemporaryDir dir;
        // The temporary path is plain text, so Qt's own encoding gives its bytes. The names added
        // after it are raw bytes.
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        // Each file's content is its own name, written under that exact byte name.
        const QList<QByteArray> names{"plain.wav", "lat\xe9n.wav", "\xff\xfe.mp3"};
        for (const QByteArray& name : names)
            QVERIFY(WriteBytes(folder + name, name));
        // A sub-folder that a files-only listing must leave out.
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QStringList listed = listFolder(dir.path(), EntryKind::Files);
        listed.sort();
        // Exactly the three files are listed; "sub" is not.
        QCOMPARE(listed.size(), 3);
        for (const QString& name : listed) {
            const QString path = dir.path() + '/' + name;
            QVERIFY(isFilePath(path));
            // Each listed name opens as a file and encodes back to one of the byte names that were
            // written.
            QVERIFY(names.contains(encodeFileName(name)));
        }
        QCOMPARE(listFolder(dir.path(), EntryKind::Folders), QStringList{"sub"});
        // Done before the temporary directory's own clean-up, which works on text names.
        RemoveTree(dir.path());
    }

    void partNames_data()
    {
        QTest::addColumn<QString>("finalName");
        QTest::addColumn<QString>("part");
        // The part lives in the same folder as the output. Its name is a dot, then the final name,
        // then ".quillon-part": "a_(new).mp3" becomes ".a_(new).mp3.quillon-part".
        QTest::newRow("in a folder") << "/music/out/a_(new).mp3"
                                     << "/music/out/.a_(new).mp3.quillon-part";
        QTest::newRow("bare name") << "a.mp3"
                                   << ".a.mp3.quillon-part";
    }
    void partNames()
    {
        QFETCH(QString, finalName);
        QFETCH(QString, part);
        QCOMPARE(partFileName(finalName), part);
        // isPartFileName takes a bare file name. The suffix on its own, with no final name inside
        // it, is not a part.
        QVERIFY(isPartFileName(QFileInfo(part).fileName()));
        QVERIFY(!isPartFileName(QFileInfo(finalName).fileName()));
        QVERIFY(!isPartFileName(".quillon-part"));
    }

    // The final name is given only when it is free, unless replacing is asked for; the reasons
    // tell the cause.
    void commit_data()
    {
        // Each row is a situation on disk, whether replacing is asked for, the expected result,
        // and a piece of the error text.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("free name") << "free" << false << true << "";
        QTest::newRow("name taken") << "taken" << false << false << "the name is taken";
        QTest::newRow("name taken, replacing") << "taken" << true << true << "";
        QTest::newRow("part gone") << "no part" << false << false << "was removed";
        QTest::newRow("folder gone") << "no folder" << false << false << "output folder";
    }
    void commit()
    {
        QFETCH(QString, situation);
        QFETCH(bool, replace);
        QFETCH(bool, committed);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/out";
        QVERIFY(QDir(dir.path()).mkdir("out"));
        // The final name holds an undecodable byte, so committing has to work on the name's bytes.
        const QString finalName = folder + "/lat" + decodeFileName("\xe9") + "n_(new).mp3";
        // The part's content is "complete", so a commit can be seen by reading the final name.
        QVERIFY(WriteBytes(encodeFileName(partFileName(finalName)), "complete"));
        // Before the commit, "taken" puts someone else's file at the final name, "no part" deletes
        // the part, and "no folder" removes the whole output folder.
        if (situation == "taken")
            QVERIFY(WriteBytes(encodeFileName(finalName), "theirs"));
        else if (situation == "no part")
            QVERIFY(::unlink(encodeFileName(partFileName(finalName)).constData()) == 0);
        else if (situation == "no folder")
            RemoveTree(folder);
        QString error;
        // Returns whether the part now holds the final name. When it fails, the reason is written
        // into error.
        QCOMPARE(commitPartFile(finalName, replace, &error), committed);
        if (committed) {
            QCOMPARE(ReadBytes(finalName), QByteArray("complete"));
            // After a commit the part's name is gone and its bytes are found under the final name.
            QVERIFY(!fileSystemEntryExists(partFileName(finalName)));
        } else {
            QVERIFY2(error.contains(reason), qPrintable(error));
            // A refused commit leaves the existing file's content untouched.
            if (situation == "taken")
                QCOMPARE(ReadBytes(finalName), QByteArray("theirs"));
        }
        RemoveTree(dir.path());
    }

    // Parts nobody writes go; a part a writer holds, other hidden files and sub-folders stay.
    void leftoversAreRemoved()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        // Two parts left by killed runs, one of them under an undecodable name, and one part that
        // a writer still holds.
        const QString killed = partFileName(folder + "/t2_(new).mp3");
        const QString killedOdd = partFileName(folder + "/" + decodeFileName("caf\xe9.mp3"));
        const QString busy = partFileName(folder + "/t3_(new).mp3");
        for (const QString& part : {killed, killedOdd, busy})
            QVERIFY(WriteBytes(encodeFileName(part), "half"));
        // A hidden file that is not a part, and a finished output. Both must stay.
        QVERIFY(WriteBytes(QFile::encodeName(folder + "/.hidden"), "x"));
        QVERIFY(WriteBytes(QFile::encodeName(folder + "/t1_(new).mp3"), "done"));
        const int fd = ::open(encodeFileName(busy).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        // The busy part is locked through a descriptor separate from any the clean-up will open.
        // flock locks belong to each open file, so the clean-up's own attempt to lock it fails
        // even within this process.
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

        // Two parts are removed, killed and killedOdd; the locked one is passed over.
        QCOMPARE(removeLeftoverParts(folder), 2);
        ::close(fd);
        QVERIFY(!fileSystemEntryExists(killed));
        QVERIFY(!fileSystemEntryExists(killedOdd));
        QVERIFY(fileSystemEntryExists(busy));
        QVERIFY(QFile::exists(folder + "/.hidden"));
        QVERIFY(QFile::exists(folder + "/t1_(new).mp3"));
        QCOMPARE(removeLeftoverParts(folder), 1); // its writer has gone
        RemoveTree(dir.path());
    }

    // A part held from its creation: a clean-up passes it over, its commit replaces the output
    // and a part dropped uncommitted goes, leaving the output as it was.
    void heldPart_data()
    {
        // Each row gives what lies under the part's name beforehand, whether the part is
        // committed, and whether creating it must succeed.
        QTest::addColumn<QString>("before"); // what lies under the part's name beforehand
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("created");
        QTest::newRow("committed") << "nothing" << true << true;
        QTest::newRow("dropped") << "nothing" << false << true;
        QTest::newRow("over a leftover") << "leftover" << true << true;
        // A part that another writer has locked cannot be taken over, so creating fails.
        QTest::newRow("another writer's part") << "held" << true << false;
    }
    void heldPart()
    {
        QFETCH(QString, before);
        QFETCH(bool, commit);
        QFETCH(bool, created);
        QTemporaryDir dir;
        // The final name holds undecodable bytes, to show that holding and committing work on raw
        // names.
        const QString finalName = dir.path() + "/" + decodeFileName("caf\xe9 \xff.flac");
        const QString part = partFileName(finalName);
        // The output already holds "old", so a commit is seen when its content changes.
        QVERIFY(WriteBytes(encodeFileName(finalName), "old"));
        int otherWriter = -1;
        if (before != "nothing") {
            QVERIFY(WriteBytes(encodeFileName(part), "half"));
            // For "leftover" the descriptor stays unlocked, as a killed run would leave it. For
            // "held" it is locked below, like a running writer.
            otherWriter = ::open(encodeFileName(part).constData(), O_RDWR);
            QVERIFY(otherWriter >= 0);
            if (before == "held")
                QCOMPARE(::flock(otherWriter, LOCK_EX | LOCK_NB), 0);
        }
        {
            // The held part lives only inside this block. When it goes out of scope uncommitted,
            // its part is removed, and the checks after the block rely on that.
            HeldPartFile held(finalName);
            QString error;
            QCOMPARE(held.create(&error), created);
            if (!created) {
                QVERIFY2(error.contains("the name is taken"), qPrintable(error));
                // A failed create leaves the other writer's part and its content as they were.
                QCOMPARE(ReadBytes(part), QByteArray("half"));
            } else {
                QVERIFY(held.descriptor() >= 0);
                QCOMPARE(held.partName(), part);
                QCOMPARE(::write(held.descriptor(), "new", 3), ssize_t(3));
                // Holding the part from its creation keeps a clean-up from removing it while it is
                // still being written.
                QCOMPARE(removeLeftoverParts(dir.path()), 0);
                QCOMPARE(ReadBytes(part), QByteArray("new"));
                if (commit) {
                    // Replacing is asked for because the final name already holds "old".
                    QVERIFY2(held.commit(true, &error), qPrintable(error));
                    // A commit gives up the descriptor.
                    QCOMPARE(held.descriptor(), -1);
                }
            }
        }
        if (otherWriter >= 0)
            ::close(otherWriter);
        // The output reads "new" only when the part was both created and committed. Dropping it,
        // or failing to create it, leaves "old".
        QCOMPARE(ReadBytes(finalName), QByteArray(created && commit ? "new" : "old"));
        // The part's name is free afterwards whenever this test created the part. Only another
        // writer's part remains.
        QCOMPARE(fileSystemEntryExists(part), !created);
        RemoveTree(dir.path());
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestOutputStaging)
#include "test_output_staging.moc"
