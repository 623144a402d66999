// The translation catalogue: the shipped English catalogue holds every text the sources pass
// through tr(), the build compiles it, and the loader installs a catalogue for the locale.
#include "app/translation_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// (context, source text) of every message of a .ts file, and how many are finished.
struct Catalogue {
    QSet<QString> messages;
    int finished = 0;
    bool ok = false;
};

Catalogue ReadCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return catalogue;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            catalogue.messages.insert(context + QLatin1Char('|') + xml.readElementText());
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().hasAttribute(QLatin1String("type"));
            if (!xml.readElementText().isEmpty() && !unfinished)
                ++catalogue.finished;
        }
    }
    catalogue.ok = !xml.hasError();
    return catalogue;
}

bool Run(const QString& program, const QStringList& arguments, QByteArray* log)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    *log = process.readAll();
    return ok;
}

const QString kSourceDir = QStringLiteral(QUILLON_SOURCE_DIR);

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    // lupdate run on the sources now finds nothing the shipped catalogue lacks.
    void theCatalogueIsCurrent()
    {
        const Catalogue shipped = ReadCatalogue(kSourceDir + "/translations/quillon_en.ts");
        QVERIFY(shipped.ok);
        QTemporaryDir dir;
        const QString fresh = dir.filePath("fresh_en.ts");
        QByteArray log;
        QVERIFY2(Run(QStringLiteral(QUILLON_LUPDATE),
                     {"-silent", "-no-obsolete", "-locations", "none", "-extensions", "cpp,h",
                      "-source-language", "en", "-target-language", "en", kSourceDir + "/src",
                      kSourceDir + "/uninstall", "-ts", fresh},
                     &log),
                 log.constData());
        const Catalogue current = ReadCatalogue(fresh);
        QVERIFY(current.ok);
        QStringList missing = (current.messages - shipped.messages).values();
        QStringList stale = (shipped.messages - current.messages).values();
        missing.sort();
        stale.sort();
        QVERIFY2(missing.isEmpty() && stale.isEmpty(),
                 qPrintable("translations/quillon_en.ts is out of date; run the quillon_lupdate "
                            "target.\nMissing: " +
                            missing.join("\n  ") + "\nNo longer used: " + stale.join("\n  ")));
        // The English catalogue only lists the texts; nothing in it is translated.
        QCOMPARE(shipped.finished, 0);
    }

    void theCatalogueHoldsTheProgramsTexts_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("main window caption") << "MainWindow|Quillon";
        QTest::newRow("missing files") << "MainWindow|Can not find required files, please "
                                          "reinstall!";
        QTest::newRow("menu item") << "MainWindow|&Start Conversion";
        QTest::newRow("stop question")
            << "ProgressDialog|Are you sure to stop converting?\nUnfinished-conversion file in "
               "some formats cannot be played properly.";
        QTest::newRow("notice") << "QueueNotice|%1 files converted";
        QTest::newRow("preferences item")
            << "PreferencesDialog|Play sound then the conversion finished.";
    }
    void theCatalogueHoldsTheProgramsTexts()
    {
        QFETCH(QString, message);
        const Catalogue shipped = ReadCatalogue(kSourceDir + "/translations/quillon_en.ts");
        QVERIFY2(shipped.messages.contains(message), qPrintable(message));
    }

    void theBuildCompilesTheCatalogue()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(QUILLON_LAYOUT_DIR "/translations/quillon_en.qm")));
    }

    // A catalogue for the system's language is installed; without one the texts stay as the
    // code holds them.
    void theLoaderFollowsTheLocale()
    {
        QTemporaryDir dir;
        QFile ts(dir.filePath("quillon_de.ts"));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context><name>MainWindow</name>
<message><source>&amp;Start Conversion</source><translation>&amp;Umwandlung starten</translation></message>
</context>
</TS>
)");
        ts.close();
        QByteArray log;
        QVERIFY2(Run(QStringLiteral(QUILLON_LRELEASE),
                     {"-silent", ts.fileName(), "-qm", dir.filePath("quillon_de.qm")}, &log),
                 log.constData());

        const char* const text = "&Start Conversion";
        QVERIFY(!quillon::installTranslations(*qApp, QLocale(QLocale::French), dir.path()));
        QCOMPARE(QCoreApplication::translate("MainWindow", text), QString(text));

        QTranslator* german = quillon::installTranslations(
            *qApp, QLocale(QLocale::German, QLocale::Austria), dir.path());
        QVERIFY(german);
        QCOMPARE(QCoreApplication::translate("MainWindow", text),
                 QStringLiteral("&Umwandlung starten"));
        QCoreApplication::removeTranslator(german);
        delete german;
        QCOMPARE(QCoreApplication::translate("MainWindow", text), QString(text));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
