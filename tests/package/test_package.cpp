// The Debian package: `cpack -G DEB` over this build, into a temporary folder, read back with
// dpkg-deb (file list, control fields, the unpacked "Uninstall.txt"). Nothing is installed on
// the machine.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// ok is true only when the process finished in time, exited normally and returned 0.
struct Result {
    bool ok = false;
    QByteArray output;
};

// Every call here uses the default 240 s, which gives cpack room to build the package.
Result Run(const QString& program, const QStringList& arguments, int timeoutMs = 240000)
{
    QProcess process;
    // The channels are kept apart, so a successful run returns only standard output, which the
    // field and contents parsing rely on. Standard error is added only on failure, for the
    // message.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    Result result;
    result.ok = process.waitForFinished(timeoutMs) &&
                process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.output = process.readAllStandardOutput();
    if (!result.ok)
        result.output += process.readAllStandardError();
    return result;
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QString m_package;              // the .deb file
    QString m_unpacked;             // its files, unpacked with dpkg-deb -x
    QMap<QString, QString> m_paths; // path in the package -> "l" link, "f" file, "d" folder

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString out = m_root.filePath("out");
        // cpack works from the build tree's CPackConfig.cmake and writes into the temporary out
        // folder only.
        const Result cpack =
            Run(QStringLiteral(QUILLON_CPACK_COMMAND),
                {"-G", "DEB", "--config", QStringLiteral(QUILLON_BINARY_DIR "/CPackConfig.cmake"),
                 "-B", out});
        QVERIFY2(cpack.ok, cpack.output.constData());
        const QStringList debs = QDir(out).entryList({"*.deb"}, QDir::Files);
        // Exactly one .deb must appear; none or several fails rather than one being picked.
        QCOMPARE(debs.size(), 1);
        m_package = QDir(out).filePath(debs.first());

        // "drwxr-xr-x root/root 0 2026-01-01 00:00 ./usr/bin/quillon -> ../lib/quillon/quillon"
        const Result contents = Run("dpkg-deb", {"--contents", m_package});
        QVERIFY2(contents.ok, contents.output.constData());
        // Group 1 is the mode's type letter (d, l or -). Group 2 is the path after the leading
        // '.', with a folder's trailing '/' and a link's " -> target" left out. For example,
        // "./usr/bin/quillon -> ../lib/quillon/quillon" gives "l" and "/usr/bin/quillon".
        const QRegularExpression line(
            R"(^([dl-])\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\.(/\S*?)/?(?: -> .*)?$)");
        for (const QString& text :
             QString::fromUtf8(contents.output).split('\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = line.match(text);
            // Any listing line that does not fit the pattern fails setup at once.
            QVERIFY2(match.hasMatch(), qPrintable(text));
            // Plain files become "f"; "d" and "l" are kept as they are, matching the kind column
            // of theFilesAreTheInstalledCopy.
            const QString kind = match.captured(1) == "-" ? "f" : match.captured(1);
            m_paths.insert(match.captured(2), kind);
        }

        m_unpacked = m_root.filePath("unpacked");
        // The package is unpacked into the temporary folder, so later tests can read file contents
        // and resolve link targets.
        const Result extract = Run("dpkg-deb", {"-x", m_package, m_unpacked});
        QVERIFY2(extract.ok, extract.output.constData());
    }

    // What `cmake --install --prefix /usr` puts in place, and nothing outside /usr.
    void theFilesAreTheInstalledCopy_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::newRow("program") << "/usr/lib/quillon/quillon"
                                 << "f";
        QTest::newRow("cli") << "/usr/lib/quillon/quillon-cli"
                             << "f";
        QTest::newRow("uninstaller") << "/usr/lib/quillon/Uninstall"
                                     << "f";
        QTest::newRow("uninstall list") << "/usr/lib/quillon/Uninstall.txt"
                                        << "f";
        QTest::newRow("media module") << "/usr/lib/quillon/LibAV/libquillon_media.so"
                                      << "f";
        QTest::newRow("catalogue") << "/usr/lib/quillon/format.dat"
                                   << "f";
        QTest::newRow("sound") << "/usr/lib/quillon/Complete.wav"
                               << "f";
        QTest::newRow("data") << "/usr/lib/quillon/data/oldfilm.dat"
                              << "f";
        QTest::newRow("translations") << "/usr/lib/quillon/translations/quillon_en.qm"
                                      << "f";
        QTest::newRow("launcher") << "/usr/bin/quillon"
                                  << "l";
        QTest::newRow("cli launcher") << "/usr/bin/quillon-cli"
                                      << "l";
        QTest::newRow("desktop entry") << "/usr/share/applications/quillon.desktop"
                                       << "f";
        QTest::newRow("metainfo") << "/usr/share/metainfo/org.quillon.Quillon.metainfo.xml"
                                  << "f";
        QTest::newRow("icon") << "/usr/share/icons/hicolor/scalable/apps/quillon.svg"
                              << "f";
        QTest::newRow("manual") << "/usr/share/man/man1/quillon.1"
                                << "f";
        QTest::newRow("cli manual") << "/usr/share/man/man1/quillon-cli.1"
                                    << "f";
    }
    void theFilesAreTheInstalledCopy()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        // On a miss, the message lists every path found in the package.
        QVERIFY2(m_paths.contains(path), qPrintable(QStringList(m_paths.keys()).join('\n')));
        // For example, /usr/bin/quillon must be "l", a symbolic link, not a plain file.
        QCOMPARE(m_paths.value(path), kind);
    }

    void nothingLiesOutsideUsr()
    {
        for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it)
            QVERIFY2(it.key().isEmpty() || it.key() == "/usr" || it.key().startsWith("/usr/"),
                     qPrintable(it.key()));
        // Each launcher points into the program folder of the same package.
        const QFileInfo launcher(m_unpacked + "/usr/bin/quillon");
        // symLinkTarget resolves the relative target against the link's folder, so
        // "../lib/quillon/quillon" from usr/bin lands on the program inside the unpacked tree.
        QCOMPARE(launcher.symLinkTarget(),
                 QFileInfo(m_unpacked + "/usr/lib/quillon/quillon").absoluteFilePath());
    }

    // The list the uninstaller reads names the installed paths, never the staging folder.
    void theUninstallListNamesTheInstalledPaths()
    {
        QFile file(m_unpacked + "/usr/lib/quillon/Uninstall.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 10);
        // mid(1) leaves the first line out of the checks.
        for (const QString& entry : lines.mid(1)) {
            QString path = entry;
            // Entries marked <SDIR> must still lie under /usr/, but they skip the check that the
            // package lists them.
            path.remove(QRegularExpression("^<SDIR>"));
            QVERIFY2(path.startsWith("/usr/"), qPrintable(entry));
            if (!entry.startsWith("<SDIR>"))
                QVERIFY2(m_paths.contains(path), qPrintable(entry));
        }
        // contains compares whole lines, so these two paths must appear exactly, without a <SDIR>
        // marker.
        QVERIFY(lines.contains("/usr/lib/quillon/quillon"));
        QVERIFY(lines.contains("/usr/share/metainfo/org.quillon.Quillon.metainfo.xml"));
    }

    void theControlFieldsDescribeThePackage_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("name") << "Package"
                              << "^quillon$";
        QTest::newRow("version") << "Version"
                                 << "^" + QRegularExpression::escape(QUILLON_VERSION) + "$";
        QTest::newRow("architecture") << "Architecture"
                                      << "^[a-z0-9]+$";
        QTest::newRow("maintainer") << "Maintainer"
                                    << "^.+ <.+@.+>$";
        QTest::newRow("section") << "Section"
                                 << "^video$";
        // The field spans lines: the summary comes first, then continuation lines that begin with
        // a space. The pattern checks the summary's start and the start of the long text.
        QTest::newRow("summary and long text")
            << "Description"
            << "^batch media converter[^\\n]*\\n Quillon converts ";
        // Declared from the libraries the binaries link, as Debian names them.
        QTest::newRow("qt widgets") << "Depends"
                                    << "(^|, )libqt6widgets6( |,|$)";
        QTest::newRow("qt svg") << "Depends"
                                << "(^|, )libqt6svg6( |,|$)";
        QTest::newRow("qt network") << "Depends"
                                    << "(^|, )libqt6network6( |,|$)";
        // \d+ accepts any library number, for example libavcodec60 or libavcodec61.
        QTest::newRow("avcodec") << "Depends"
                                 << "(^|, )libavcodec\\d+( |,|$)";
        QTest::newRow("avformat") << "Depends"
                                  << "(^|, )libavformat\\d+( |,|$)";
        QTest::newRow("avfilter") << "Depends"
                                  << "(^|, )libavfilter\\d+( |,|$)";
        QTest::newRow("swresample") << "Depends"
                                    << "(^|, )libswresample\\d+( |,|$)";
        QTest::newRow("sdl") << "Depends"
                             << "(^|, )libsdl2-2\\.0-0( |,|$)";
        QTest::newRow("qt's own texts") << "Recommends"
                                        << "(^|, )qt6-translations-l10n( |,|$)";
        // libc6 must carry a minimum version, for example "libc6 (>= 2.34)".
        QTest::newRow("c library") << "Depends"
                                   << "(^|, )libc6 \\(>= [0-9.]+\\)";
    }
    void theControlFieldsDescribeThePackage()
    {
        QFETCH(QString, field);
        QFETCH(QString, pattern);
        // dpkg-deb is run once per row, and its output is that single field's value.
        const Result value = Run("dpkg-deb", {"--field", m_package, field});
        QVERIFY2(value.ok, value.output.constData());
        // trimmed drops the trailing newline, so the $ anchors in the patterns match.
        const QString text = QString::fromUtf8(value.output).trimmed();
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(),
                 qPrintable(field + ": " + text));
    }

    // The programs in the package are stripped of their debugging sections.
    void theProgramsAreStripped()
    {
        for (const char* program : {"/usr/lib/quillon/quillon", "/usr/lib/quillon/quillon-cli",
                                    "/usr/lib/quillon/LibAV/libquillon_media.so"}) {
            // objdump -h prints the section headers; a .debug_info entry among them means the
            // debugging sections are still there.
            const Result sections = Run("objdump", {"-h", m_unpacked + program});
            QVERIFY2(sections.ok, sections.output.constData());
            QVERIFY2(!sections.output.contains(".debug_info"), program);
        }
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
