/*
 * Tests the update logic with QtTest's data-driven cases. The first part covers the day-of-use
 * schedule that decides when an update check is due and keeps its last date and count in Settings.
 * Next come parsing the update manifest text and its version number, and the rules that turn a
 * manifest's address/target pairs into paths under the program folder. The rest pins down which
 * URLs may be opened, downloaded from or redirected to, and how the manifest URL is built from the
 * host setting. Each test that touches Settings stores them in its own temporary folder, so no
 * state carries over between rows or tests.
 */
#include "core/settings.h"
#include "preferences/update_manifest.h"
#include "preferences/update_schedule.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using quillon::Settings;

// Each slot ending in _data fills a table of rows; QtTest then runs the slot of the same name once
// per row, and QFETCH reads that row's columns.
class TestUpdateLogic : public QObject {
    Q_OBJECT
private slots:
    // Starts on the given days (offsets from a fixed first day, one start each unless repeated);
    // `checks` lists the starts (0-based) on which the check is due.
    void scheduleOverDaysOfUse_data()
    {
        // The interval code follows the row names: 0 is every day, 1 every week, 2 every month,
        // and per the later rows any other value, even a negative one, is treated as weekly.
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("checkOn");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<int>>("checks");
        // Trace: starts 0 and 1 both fall on day 0, so only the first is due; start 2 is day 1 and
        // start 3 is day 3, each a new day; start 4 repeats day 3 and stays silent.
        QTest::newRow("every day: first start checks, each new day checks once")
            << 0 << true << QList<int>{0, 0, 1, 3, 3} << QList<int>{0, 2, 3};
        QTest::newRow("every week: six days silent, the seventh checks")
            << 1 << true << QList<int>{0, 1, 2, 3, 4, 5, 6} << QList<int>{6};
        // The distinct days here are 0, 1, 2, 3, 4, 5 and 9; the repeats at starts 2, 7 and 9 add
        // nothing, so the seventh day of use is start 8, even though day 9 is far from day 6 on
        // the calendar, and day 20 at start 10 is not due.
        QTest::newRow("every week: two starts on one day count once")
            << 1 << true << QList<int>{0, 1, 1, 2, 3, 4, 5, 5, 9, 9, 20} << QList<int>{8};
        // Starts fall every third day, on days 0 to 90; being due at start 29 (day 87) shows the
        // count goes by days of use, not by calendar time.
        QTest::newRow("every month: the thirtieth day of use") << 2 << true << [] {
            QList<int> d;
            for (int i = 0; i < 31; ++i)
                d << i * 3;
            return d;
        }() << QList<int>{29};
        // Eight days of use with only start 6 due: once the weekly check has fired, the next day
        // is not due again.
        QTest::newRow("an unknown interval counts as weekly")
            << 7 << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << QList<int>{6};
        QTest::newRow("negative interval counts as weekly")
            << -1 << true << QList<int>{0, 1, 2, 3, 4, 5, 6} << QList<int>{6};
        QTest::newRow("check off: never due") << 0 << false << QList<int>{0, 1, 2} << QList<int>{};
    }
    void scheduleOverDaysOfUse()
    {
        QFETCH(int, interval);
        QFETCH(bool, checkOn);
        QFETCH(QList<int>, days);
        QFETCH(QList<int>, checks);
        // A new temporary folder per row gives Settings no stored date or count, so each row
        // starts from scratch.
        QTemporaryDir dir;
        Settings settings(dir.path() + "/");
        // A fixed first date keeps the outcome independent of the real clock; each start's date is
        // this date plus its offset.
        const QDate first(2026, 3, 1);
        QList<int> due;
        // Records the index of the start, not its day offset, to match the checks column.
        for (int i = 0; i < days.size(); ++i)
            if (quillon::advanceUpdateSchedule(settings, first.addDays(days[i]), checkOn, interval))
                due << i;
        QCOMPARE(due, checks);
        // After every row, including the check-off one, the stored date is the last start's date
        // in yyyy-MM-dd form.
        QCOMPARE(settings.date(), first.addDays(days.last()).toString("yyyy-MM-dd"));
    }

    void scheduleResetsTheCountAlsoWhenTheCheckIsOff()
    {
        QTemporaryDir dir;
        Settings settings(dir.path() + "/");
        // The date and count are set by hand to a weekly count of 6, so the next new day would be
        // the seventh day of use.
        settings.setDate("2026-03-01");
        settings.setDateCount(6);
        // The next day would be the weekly seventh day; with the check off nothing is due, yet the
        // count still drops to 0 and the date moves on.
        QVERIFY(!quillon::advanceUpdateSchedule(settings, QDate(2026, 3, 2), false, 1));
        QCOMPARE(settings.dateCount(), 0);
        QCOMPARE(settings.date(), QStringLiteral("2026-03-02"));
        // A count of 3 on the same day stays 3: no new day of use.
        settings.setDateCount(3);
        QVERIFY(!quillon::advanceUpdateSchedule(settings, QDate(2026, 3, 2), true, 1));
        QCOMPARE(settings.dateCount(), 3);
    }

    // Rows expecting 0.0 are texts the parser rejects.
    void versionIsANumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("version");
        QTest::newRow("2.1") << "2.1" << 2.1;
        QTest::newRow("2.0") << "2.0" << 2.0;
        QTest::newRow("integer") << "3" << 3.0;
        QTest::newRow("spaces around") << " 2.5 " << 2.5;
        // Surrounding spaces are accepted but a trailing carriage return is not, which is why a
        // manifest with CRLF line ends yields version 0 further down.
        QTest::newRow("carriage return") << "2.1\r" << 0.0;
        QTest::newRow("words") << "new" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // A comma as the decimal separator is rejected just like words.
        QTest::newRow("comma") << "2,1" << 0.0;
    }
    void versionIsANumber()
    {
        QFETCH(QString, text);
        QFETCH(double, version);
        // QCOMPARE on doubles compares fuzzily, so 2.1 parsed from text matches the literal 2.1.
        QCOMPARE(quillon::parseVersionNumber(text), version);
    }

    void readsUpTxt()
    {
        // The first line is the version, and the lines up to <download> form the message; on a
        // message line, the text after <link> becomes the link and is cut from the message,
        // leaving "See " with its newline.
        const auto withLink = quillon::parseUpdateManifest(
            "2.1\nVersion 2.1 is out.\nSee <link>https://www.quillon.example/new\n<download>\n");
        QCOMPARE(withLink.version, 2.1);
        QVERIFY(withLink.hasDownloadMarker);
        QVERIFY(withLink.hasLink);
        QCOMPARE(withLink.link, QStringLiteral("https://www.quillon.example/new"));
        QCOMPARE(withLink.message, QStringLiteral("Version 2.1 is out.\nSee \n"));
        // A <download> marker with nothing after it yields no addresses.
        QVERIFY(withLink.addresses.isEmpty());

        // After <download>, lines come in pairs, address then target; <end> stops the reading, so
        // the pair after it is ignored.
        const auto withFiles = quillon::parseUpdateManifest(
            "2.5\nNew files.\n<download>\nhttp://h/a/avcodec.dll\n12345678\\LibAV\n"
            "http://h/quillon\n12345678\n<end>\nhttp://h/ignored\nx\n");
        QCOMPARE(withFiles.version, 2.5);
        QVERIFY(!withFiles.hasLink);
        QCOMPARE(withFiles.message, QStringLiteral("New files.\n"));
        QCOMPARE(withFiles.addresses, (QStringList{"http://h/a/avcodec.dll", "http://h/quillon"}));
        QCOMPARE(withFiles.targets, (QStringList{"12345678\\LibAV", "12345678"}));

        // Without <end>, pairs are read until the text runs out.
        const auto noEnd =
            quillon::parseUpdateManifest("3\nm\n<download>\nhttp://h/f\n12345678\\D\n");
        QCOMPARE(noEnd.addresses, QStringList{"http://h/f"});
        QCOMPARE(noEnd.targets, QStringList{"12345678\\D"});

        const auto noMarker = quillon::parseUpdateManifest("9.0\nJust news.\n");
        QCOMPARE(noMarker.version, 9.0);
        QVERIFY(!noMarker.hasDownloadMarker);

        // CRLF endings leave the carriage return on the version line, so the version reads as 0.
        const auto crVersion = quillon::parseUpdateManifest("2.1\r\nm\r\n<download>\r\n<end>\r\n");
        QCOMPARE(crVersion.version, 0.0);
    }

    void downloadTargets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected"); // relative to the program folder; empty: refused
        // The target's first 8 characters are skipped; the rest, with backslashes as separators,
        // names a folder under the program folder, and the file name is the address after its last
        // slash.
        QTest::newRow("into LibAV") << "http://h/x/avcodec.dll"
                                    << "abcdefgh\\LibAV"
                                    << "LibAV/avcodec.dll";
        QTest::newRow("exactly 8 characters") << "http://h/x/avcodec.dll"
                                              << "abcdefgh"
                                              << "avcodec.dll";
        // A target of 8 or fewer characters leaves no folder, so the file lands in the program
        // folder itself.
        QTest::newRow("shorter than 8") << "http://h/f.txt"
                                        << "abc"
                                        << "f.txt";
        QTest::newRow("no leading backslash") << "http://h/f"
                                              << "abcdefghdata"
                                              << "data/f";
        // A trailing backslash just closes the last folder name.
        QTest::newRow("closing backslash kept") << "http://h/f"
                                                << "abcdefgh\\a\\b\\"
                                                << "a/b/f";
        // An address with no slash is used whole as the file name.
        QTest::newRow("address without slash") << "plainname"
                                               << "abcdefgh"
                                               << "plainname";
        // "." segments are dropped from the folder path.
        QTest::newRow("dot folder is harmless") << "http://h/f"
                                                << "abcdefgh\\.\\LibAV"
                                                << "LibAV/f";
        // Every row from here expects refusal: any parent step, written with backslashes or
        // slashes, an absolute path, a drive, or a file name that is empty, "." or "..", or that
        // holds a backslash.
        QTest::newRow("parent folder") << "http://h/f"
                                       << "abcdefgh\\..\\outside"
                                       << "";
        QTest::newRow("parent inside") << "http://h/f"
                                       << "abcdefgh\\LibAV\\..\\..\\x"
                                       << "";
        QTest::newRow("only parent") << "http://h/f"
                                     << "abcdefgh.."
                                     << "";
        QTest::newRow("forward slash parent") << "http://h/f"
                                              << "abcdefgh\\LibAV/../../x"
                                              << "";
        // In source, "\\\\" is two backslashes, so the rest of the target starts with a separator
        // and reads as absolute.
        QTest::newRow("absolute after backslash") << "http://h/f"
                                                  << "abcdefgh\\\\etc"
                                                  << "";
        QTest::newRow("absolute with slash") << "http://h/f"
                                             << "abcdefgh/etc"
                                             << "";
        QTest::newRow("drive") << "http://h/f"
                               << "abcdefghC:\\Windows"
                               << "";
        QTest::newRow("file name with backslash") << "http://h/x/..\\..\\evil"
                                                  << "abcdefgh"
                                                  << "";
        QTest::newRow("file name parent") << "http://h/x/.."
                                          << "abcdefgh"
                                          << "";
        QTest::newRow("no file name") << "http://h/x/"
                                      << "abcdefgh"
                                      << "";
        QTest::newRow("file name dot") << "http://h/."
                                       << "abcdefgh\\LibAV"
                                       << "";
    }
    void downloadTargets()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // The folder holds a space and ends with a slash; an accepted path must be exactly this
        // folder followed by the expected relative path.
        const QString folder = "/opt/quillon test/";
        const std::optional<QString> path = quillon::downloadTargetPath(folder, address, target);
        if (expected.isEmpty()) {
            // When a path comes back where refusal was expected, the failure message prints that
            // path.
            QVERIFY2(!path, qPrintable(path.value_or(QString())));
        } else {
            QVERIFY(path);
            QCOMPARE(*path, folder + expected);
        }
    }

    void manifestAddressUsesTheHostSetting_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        // A host without a scheme gets https, and the fixed path /update/quillonpro/up.txt is
        // appended.
        QTest::newRow("no scheme is https")
            << "updates.example.org"
            << "https://updates.example.org/update/quillonpro/up.txt";
        // A given scheme and port are kept, and the host's trailing slash is not doubled.
        QTest::newRow("port and slash") << "http://127.0.0.1:8080/"
                                        << "http://127.0.0.1:8080/update/quillonpro/up.txt";
    }
    void manifestAddressUsesTheHostSetting()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        QCOMPARE(quillon::updateManifestUrl(host).toString(), url);
    }

    void onlyWebAddressesAreFollowed_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        // Only http and https count; other schemes, a relative path and an empty address do not.
        QTest::newRow("https") << "https://www.quillon.example/p" << true;
        QTest::newRow("http") << "http://127.0.0.1:8/x" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "/update/x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("ftp") << "ftp://h/x" << false;
    }
    void onlyWebAddressesAreFollowed()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        // StrictMode parsing rejects malformed text instead of correcting it, so the check sees
        // the address as written.
        QCOMPARE(quillon::isWebAddress(QUrl(address, QUrl::StrictMode)), web);
    }

    // Without "UpdateHost" the host is the build's setting, which a default build leaves empty:
    // such a copy has no update server.
    void theHostDefaultsToTheBuildSetting()
    {
        QTemporaryDir dir;
        const Settings settings(dir.path() + "/");
        // These Settings are built on a new empty folder, so no UpdateHost value is stored, and
        // both the instance and the static default return the build macro.
        QCOMPARE(settings.updateHost(), QStringLiteral(QUILLON_UPDATE_HOST));
        QCOMPARE(Settings::defaultUpdateHost(), QStringLiteral(QUILLON_UPDATE_HOST));
    }

    void downloadsComeOverHttpsOrFromThisMachine_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        // https is allowed anywhere; plain http is allowed only to a loopback host.
        QTest::newRow("https") << "https://updates.example.org/up.txt" << true;
        QTest::newRow("http elsewhere") << "http://updates.example.org/up.txt" << false;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http on 127.1.2.3") << "http://127.1.2.3/x" << true;
        QTest::newRow("http on localhost") << "http://localhost:9/x" << true;
        QTest::newRow("http on ::1") << "http://[::1]:9/x" << true;
        // This host name is a remote name whose text begins like a loopback address, so a prefix
        // match on the host text would fail this row.
        QTest::newRow("http on a name that starts like loopback")
            << "http://127.0.0.1.example.org/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    void downloadsComeOverHttpsOrFromThisMachine()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(quillon::isAllowedDownloadAddress(QUrl(address, QUrl::StrictMode)), allowed);
    }

    void redirectsNeverLeadToPlainHttp_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        // A redirect from https may only go to https; plain http is allowed only when both ends
        // are loopback http.
        QTest::newRow("https to https") << "https://a.example/x"
                                        << "https://b.example/y" << true;
        QTest::newRow("https to http elsewhere") << "https://a.example/x"
                                                 << "http://b.example/y" << false;
        QTest::newRow("https to http on this machine") << "https://a.example/x"
                                                       << "http://127.0.0.1/y" << false;
        QTest::newRow("loopback http to loopback http") << "http://127.0.0.1:1/x"
                                                        << "http://127.0.0.1:2/y" << true;
        QTest::newRow("loopback http to http elsewhere") << "http://127.0.0.1:1/x"
                                                         << "http://b.example/y" << false;
    }
    void redirectsNeverLeadToPlainHttp()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(quillon::isAllowedRedirect(QUrl(from), QUrl(to)), allowed);
    }

    // The converter and the upgrade program only ever come over https; other files of the
    // program folder may come from this machine over http.
    void programFilesComeOverHttpsOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("safe");
        // The target is exactly 8 characters, so these files would land directly in the program
        // folder.
        QTest::newRow("upgrade over loopback http") << "http://127.0.0.1:1/Upgrade"
                                                    << "12345678" << false;
        QTest::newRow("converter over loopback http") << "http://127.0.0.1:1/quillon"
                                                      << "12345678" << false;
        // The second argument is the running program's own name, which is protected like the fixed
        // names.
        QTest::newRow("converter under its running name") << "http://127.0.0.1:1/running-name"
                                                          << "12345678" << false;
        QTest::newRow("cli over loopback http") << "http://127.0.0.1:1/quillon-cli"
                                                << "12345678" << false;
        QTest::newRow("converter over https") << "https://u.example/quillon"
                                              << "12345678" << true;
        QTest::newRow("upgrade over https") << "https://u.example/Upgrade"
                                            << "12345678" << true;
        // The same name in a subfolder is an ordinary file, so loopback http is enough.
        QTest::newRow("a file named like the converter in a folder") << "http://127.0.0.1:1/quillon"
                                                                     << "12345678\\docs" << true;
        QTest::newRow("module over loopback http") << "http://127.0.0.1:1/libquillon_media.so"
                                                   << "12345678\\LibAV" << true;
        // Beyond the named program files, the general rule still holds: plain http from another
        // host is refused.
        QTest::newRow("module over http elsewhere") << "http://u.example/libquillon_media.so"
                                                    << "12345678\\LibAV" << false;
    }
    void programFilesComeOverHttpsOnly()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        QFETCH(bool, safe);
        QTemporaryDir dir;
        // Only whether a path is returned matters here, not the path itself.
        QCOMPARE(bool(quillon::safeDownloadPath(dir.path() + "/", "running-name", address, target)),
                 safe);
    }
};

// Runs the tests on a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestUpdateLogic)
#include "test_update_logic.moc"
