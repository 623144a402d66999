/*
 * Installs the build tree into a temporary prefix with cmake. It then checks the installed layout,
 * the desktop entry's keys and the order of the uninstall list, and finally runs a full uninstall
 * on that copy. initTestCase must run first: it fills m_prefix and m_installed, which every test
 * reads. The uninstall test changes the copy and is declared last, so QTest runs it after the
 * layout and list checks that need the installed files.
 */
#include "installed_copy.h"
#include "uninstall_list.h"
#include "uninstall_window.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// `cmake --install` of this build into a temporary prefix, then the uninstaller run on that copy
// with the installed layout: afterwards no installed file is left.
class TestInstallUninstall : public QObject {
    Q_OBJECT
private:
    // Owns the whole install; its folder and everything below it are deleted when the test object
    // is destroyed.
    QTemporaryDir m_root;
    // <temporary folder>/prefix; set in initTestCase and read by every test.
    QString m_prefix;
    QStringList m_installed; // every file the install step reported

    // Collects, recursively, every regular, hidden or system file below folder, plus every
    // symbolic link, as absolute paths in sorted order so whole lists can be compared with
    // QCOMPARE.
    static QStringList FilesBelow(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // Links are files here, dangling or not.
        QDirIterator links(folder, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        // A second walk with AllEntries catches links the Files filter leaves out, such as
        // dangling links or links to folders; contains() keeps a link the first walk already took
        // from being listed twice.
        while (links.hasNext()) {
            const QString entry = links.next();
            if (QFileInfo(entry).isSymLink() && !files.contains(entry))
                files << entry;
        }
        // Sorting makes the result independent of the order the directory walk returns entries.
        files.sort();
        return files;
    }

private slots:
    // Runs once before the tests: installs QUILLON_BINARY_DIR into the prefix, with stdout and
    // stderr merged so a failed install prints its whole log.
    void initTestCase()
    {
        m_prefix = m_root.filePath("prefix");
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral(QUILLON_CMAKE_COMMAND),
                    {"--install", QStringLiteral(QUILLON_BINARY_DIR), "--prefix", m_prefix});
        // Two minutes at most; a hanging install fails the test instead of blocking it.
        QVERIFY(cmake.waitForFinished(120000));
        const QByteArray log = cmake.readAll();
        QVERIFY2(cmake.exitCode() == 0, log.constData());
        // Taken right after the install, so this is the reference list of installed files that
        // later tests check against.
        m_installed = FilesBelow(m_prefix);
    }

    void theCopyIsLaidOutForTheDesktop()
    {
        const QString program = m_prefix + "/lib/quillon/";
        for (const QString& file :
             {program + "quillon", program + "quillon-cli", program + "Uninstall",
              program + "Upgrade", program + "LibAV/libquillon_media.so", program + "format.dat",
              program + "data/oldfilm.dat", program + "Complete.wav", program + "Uninstall.txt",
              program + "translations/quillon_en.qm",
              m_prefix + "/share/applications/quillon.desktop",
              m_prefix + "/share/icons/hicolor/scalable/apps/quillon.svg",
              m_prefix + "/share/man/man1/quillon.1", m_prefix + "/share/man/man1/quillon-cli.1"})
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        for (const QString launcher : {"quillon", "quillon-cli"}) {
            const QFileInfo link(m_prefix + "/bin/" + launcher);
            QVERIFY(link.isSymLink());
            // canonicalFilePath resolves the link fully, so a relative or an absolute link both
            // pass as long as it ends at the program file.
            QCOMPARE(link.canonicalFilePath(), QFileInfo(program + launcher).canonicalFilePath());
        }

        // The entry's keys (";" separates list values there, so no INI reader is used).
        QFile file(m_prefix + "/share/applications/quillon.desktop");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QMap<QString, QString> entry;
        // Every line with '=' at index 1 or later becomes a key; section headers and lines
        // starting with '=' are skipped, and a later duplicate key overwrites an earlier one.
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                entry[line.left(equals)] = line.mid(equals + 1);
        }
        QCOMPARE(entry.value("Exec"), QString("quillon %F"));
        QCOMPARE(entry.value("GenericName"), QString("Media Converter"));
        QCOMPARE(entry.value("Icon"), QString("quillon"));
        QCOMPARE(entry.value("Categories"), QString("AudioVideo;Audio;Video;"));
        // The trailing ';' leaves an empty last item, which the contains() checks ignore.
        const QStringList mime = entry.value("MimeType").split(';');
        for (const char* type : {"audio/mpeg", "audio/flac", "audio/x-wav", "video/mp4",
                                 "video/x-matroska", "video/x-msvideo", "video/quicktime"})
            QVERIFY2(mime.contains(QString::fromLatin1(type)), type);
    }

    void theListNamesFilesBeforeTheirFolders()
    {
        QStringList lines;
        QVERIFY(uninstall::readListFile(m_prefix + "/lib/quillon/Uninstall.txt", &lines));
        QVERIFY(uninstall::hasValidHeader(lines));
        const QString program = QDir::cleanPath(m_prefix + "/lib/quillon");
        // Every installed file but the desktop entry (removed on its own) is listed.
        for (const QString& file : m_installed) {
            if (file.endsWith("/applications/quillon.desktop"))
                QVERIFY(!lines.contains(file));
            else
                QVERIFY2(lines.contains(file), qPrintable(file));
        }
        // Starts at 1 to skip the header line; once the first <SDIR> line is seen, every later
        // line must also be one, so all file lines come before any folder line.
        qsizetype firstFolder = -1;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].startsWith("<SDIR>") && firstFolder < 0)
                firstFolder = i;
            if (firstFolder >= 0)
                QVERIFY2(lines[i].startsWith("<SDIR>"), qPrintable(lines[i]));
        }
        // Greater than 0, not just 0 or more, also proves that at least one folder line follows
        // the header.
        QVERIFY(firstFolder > 0);
        QVERIFY(lines.contains("<SDIR>" + program + "/LibAV"));
        // The program folder itself comes last, so it is tried only after everything inside it.
        QCOMPARE(lines.last(), "<SDIR>" + program);
    }

    void theUninstallerLeavesNoInstalledFileBehind()
    {
        const QString program = m_prefix + "/lib/quillon";
        // installedCopyEnvironment derives the other paths from the program folder; the check
        // below confirms it found share/applications under the same prefix.
        uninstall::UninstallEnvironment env =
            uninstall::installedCopyEnvironment(program, "Uninstall");
        QCOMPARE(env.desktopEntry, m_prefix + "/share/applications/quillon.desktop");
        QStringList information;
        QList<QUrl> opened;
        env.askYesNo = [](QWidget*, const QString&) { return true; };
        env.showInformation = [&](QWidget*, const QString& text) { information << text; };
        // Any error message fails the test at once and shows its text.
        env.showError = [](QWidget*, const QString& text) { QFAIL(qPrintable(text)); };
        env.openUrl = [&](const QUrl& url) { opened << url; };
        env.converterRunning = [] { return false; };
        // Pauses return immediately, so the removal runs without waiting.
        env.pause = [](int) {};
        // A file the user put beside the program is not the installer's: it and its folder stay.
        QVERIFY(QFile(program + "/notes.txt").open(QIODevice::WriteOnly));

        uninstall::UninstallWindow window(env);
        QVERIFY(window.prepare());
        window.show();
        // Polls the event loop until the removal has finished and the window has closed itself, up
        // to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(window.removalFinished() && !window.isVisible(), 20000);
        QCOMPARE(information,
                 QStringList({"Quillon was successfully removed from your computer."}));
        // A successful removal opens exactly one URL.
        QCOMPARE(opened.size(), 1);
        // Only the user's file is left: every installed file, link and the desktop entry are gone.
        QCOMPARE(FilesBelow(m_prefix), QStringList({program + "/notes.txt"}));

        QFile::remove(program + "/notes.txt");
        // rmdir removes only an empty folder, so success here also proves notes.txt was the last
        // thing in it.
        QVERIFY(QDir(program).rmdir(program));
    }
};

QTEST_MAIN(TestInstallUninstall)
#include "test_install_uninstall.moc"
