// The translation catalogues: the shipped English catalogue holds every text the sources pass
// through tr(); the German, French and Spanish catalogues translate every one of them; the build
// compiles them, the loader installs the one for the locale, and the windows then show it.
#include "app/startup.h"
#include "app/translation_loader.h"
#include "preferences/preferences_dialog.h"
#include "widgets/message_box.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// The messages of a .ts file: "context|source" of each, its translation, and which are finished
// (a translation that is neither empty nor marked unfinished).
struct Catalogue {
    // Every "context|source" key read from the file, so a repeated key counts once.
    QSet<QString> messages;
    // Keyed the same way; a later translation under a repeated key replaces the earlier one.
    QHash<QString, QString> translations;
    QSet<QString> finishedMessages;
    // Counts finished translation elements, so it can exceed finishedMessages.size() when a key
    // repeats.
    int finished = 0;
    // True only when the file opened and the XML parsed to the end without error.
    bool ok = false;
};

// Walks the start elements in document order. A <name> sets the current context, a <source> forms
// the key context|text, and the next <translation> is stored under that key. This depends on each
// context's name coming before its messages and each translation following its source. If the file
// can't be opened, the result has ok false and empty collections.
Catalogue ReadCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return catalogue;
    QXmlStreamReader xml(&file);
    QString context;
    QString message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            message = context + QLatin1Char('|') + xml.readElementText();
            catalogue.messages.insert(message);
        } else if (xml.name() == QLatin1String("translation")) {
            // Any type attribute counts, so a translation marked unfinished, vanished or obsolete
            // is never treated as finished.
            const bool unfinished = xml.attributes().hasAttribute(QLatin1String("type"));
            const QString text = xml.readElementText();
            catalogue.translations.insert(message, text);
            if (!text.isEmpty() && !unfinished) {
                ++catalogue.finished;
                catalogue.finishedMessages.insert(message);
            }
        }
    }
    // hasError also catches a file cut off mid-element.
    catalogue.ok = !xml.hasError();
    return catalogue;
}

bool Run(const QString& program, const QStringList& arguments, QByteArray* log)
{
    QProcess process;
    // Merged channels put standard output and standard error into one log for the failure message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Success needs a finish within two minutes, a normal exit and exit code 0; a timeout or crash
    // counts as failure.
    const bool ok = process.waitForFinished(120000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    *log = process.readAll();
    return ok;
}

const QString kSourceDir = QStringLiteral(QUILLON_SOURCE_DIR);

// A fresh catalogue of the sources' texts for `language`, made by lupdate in `folder`.
QString FreshCatalogue(const QString& folder, const QString& language, QByteArray* log)
{
    // The same lupdate options as theCatalogueIsCurrent with only the target language varied: no
    // obsolete entries, no source locations, only .cpp and .h files from src and uninstall.
    const QString fresh = folder + "/fresh_" + language + ".ts";
    if (!Run(QStringLiteral(QUILLON_LUPDATE),
             {"-silent", "-no-obsolete", "-locations", "none", "-extensions", "cpp,h",
              "-source-language", "en", "-target-language", language, kSourceDir + "/src",
              kSourceDir + "/uninstall", "-ts", fresh},
             log))
        return QString();
    // An empty return marks lupdate's failure, with its output left in log.
    return fresh;
}

// The "%1".."%99" of a text, sorted.
QStringList Placeholders(const QString& text)
{
    QStringList found;
    // "%" followed by digits, e.g. "%1 of %2" gives ["%1", "%2"]. Sorting lets a translation
    // reorder placeholders but not drop, add or renumber them; "%10" is one token.
    QRegularExpressionMatchIterator it = QRegularExpression("%\\d+").globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

// How many mnemonics ("&" before a character other than "&" or a space) a text marks.
int Mnemonics(const QString& text)
{
    int count = 0;
    // The loop stops before the last character, so a trailing "&" marks nothing. Example: "&Start
    // && Stop" counts 1, since "&S" counts and "&&" is skipped.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i; // "&&" is a literal ampersand
            continue;
        }
        if (!text[i + 1].isSpace())
            ++count;
    }
    return count;
}

// Every text a window shows in its controls, menus and captions.
QStringList ShownTexts(QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Child windows, such as dialogs parented to the main window, contribute their title as
        // well.
        if (widget->isWindow())
            texts << widget->windowTitle();
        // Each widget gives one text by its type, checked in this order; then every widget adds
        // its tooltip and accessible name.
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
        else if (auto* menu = qobject_cast<QMenu*>(widget))
            texts << menu->title();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        texts << widget->toolTip() << widget->accessibleName();
    }
    for (QAction* action : window->findChildren<QAction*>())
        texts << action->text() << action->toolTip();
    // Empty strings are removed so they can never match an entry of a text set.
    texts.removeAll(QString());
    return texts;
}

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
        // missing holds texts the code uses but the file lacks, and stale holds texts the file
        // lists but the code no longer uses; both go into the failure message.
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
        // Each row is a key exactly as ReadCatalogue builds it, context then "|" then the source,
        // with "&" and "\n" as they appear in the source.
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
        // The compiled .qm must sit in the layout's translations folder; load fails if the build
        // did not produce it there.
        QVERIFY(translator.load(QStringLiteral(QUILLON_LAYOUT_DIR "/translations/quillon_en.qm")));
    }

    // A catalogue for the system's language is installed; without one the texts stay as the
    // code holds them.
    void theLoaderFollowsTheLocale()
    {
        QTemporaryDir dir;
        QFile ts(dir.filePath("quillon_de.ts"));
        QVERIFY(ts.open(QIODevice::WriteOnly));
        // A one-message German catalogue in context MainWindow; "&amp;" is the XML form of the
        // source's "&".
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
        // lrelease compiles it to quillon_de.qm in the same temporary folder that the loader is
        // pointed at below.
        QVERIFY2(Run(QStringLiteral(QUILLON_LRELEASE),
                     {"-silent", ts.fileName(), "-qm", dir.filePath("quillon_de.qm")}, &log),
                 log.constData());

        const char* const text = "&Start Conversion";
        // No French catalogue exists in the folder, so the loader returns null and translate gives
        // back the source text unchanged.
        QVERIFY(!quillon::installTranslations(*qApp, QLocale(QLocale::French), dir.path()));
        QCOMPARE(QCoreApplication::translate("MainWindow", text), QString(text));

        // A German locale for Austria finds quillon_de.qm, so a territory without its own file is
        // served by the language's catalogue.
        QTranslator* german = quillon::installTranslations(
            *qApp, QLocale(QLocale::German, QLocale::Austria), dir.path());
        QVERIFY(german);
        QCOMPARE(QCoreApplication::translate("MainWindow", text),
                 QStringLiteral("&Umwandlung starten"));
        // The caller owns the returned translator: it is removed from the application and then
        // deleted, after which the source text shows again.
        QCoreApplication::removeTranslator(german);
        delete german;
        QCOMPARE(QCoreApplication::translate("MainWindow", text), QString(text));
    }

    void eachLanguageIsComplete_data()
    {
        QTest::addColumn<QString>("language");
        // Every language the build ships (QUILLON_TRANSLATED_LANGUAGES of the translations
        // folder, ","-separated).
        const QStringList languages =
            QStringLiteral(QUILLON_TRANSLATED_LANGUAGES).split(u',', Qt::SkipEmptyParts);
        // The list is built by splitting on "," and skipping empty parts, so a trailing comma adds
        // no row; these three languages must always be among the rows.
        QVERIFY(languages.contains("de") && languages.contains("fr") && languages.contains("es"));
        for (const QString& language : languages)
            QTest::newRow(qPrintable(language)) << language;
    }
    // Every text of the sources has a finished translation that keeps the source's placeholders
    // and marks a mnemonic where the source does; the build compiles the catalogue.
    void eachLanguageIsComplete()
    {
        QFETCH(QString, language);
        const QString path = kSourceDir + "/translations/quillon_" + language + ".ts";
        const Catalogue shipped = ReadCatalogue(path);
        QVERIFY2(shipped.ok, qPrintable(path));
        QTemporaryDir dir;
        QByteArray log;
        const QString fresh = FreshCatalogue(dir.path(), language, &log);
        QVERIFY2(!fresh.isEmpty(), log.constData());
        const Catalogue current = ReadCatalogue(fresh);
        QVERIFY(current.ok);
        // Any text the code uses without a finished translation fails, whether the translation is
        // empty or carries a type attribute.
        QStringList untranslated = (current.messages - shipped.finishedMessages).values();
        untranslated.sort();
        QVERIFY2(untranslated.isEmpty(),
                 qPrintable(path +
                            " lacks translations; run the quillon_lupdate target and "
                            "translate:\n  " +
                            untranslated.join("\n  ")));
        // Entries the shipped file keeps but the code no longer uses fail as well, so each
        // language file tracks the sources exactly.
        QStringList stale = (shipped.messages - current.messages).values();
        QVERIFY2(stale.isEmpty(), qPrintable("No longer used: " + stale.join("\n  ")));

        // Checks every stored translation, unfinished ones included. section with start 1 keeps
        // everything after the first "|", so a source that itself contains "|" stays whole.
        for (auto it = shipped.translations.cbegin(); it != shipped.translations.cend(); ++it) {
            const QString source = it.key().section(u'|', 1);
            const QString& translation = it.value();
            QVERIFY2(Placeholders(source) == Placeholders(translation),
                     qPrintable(it.key() + " -> " + translation));
            QVERIFY2(Mnemonics(source) == Mnemonics(translation),
                     qPrintable(it.key() + " -> " + translation));
        }
        QTranslator compiled;
        QVERIFY(compiled.load(QStringLiteral(QUILLON_LAYOUT_DIR "/translations/quillon_") +
                              language + ".qm"));
        // A loaded but empty .qm would hold no translations, so it fails too.
        QVERIFY(!compiled.isEmpty());
    }

    void theWindowsShowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("startConversion");
        QTest::addColumn<QString>("preferencesTitle");
        QTest::newRow("de") << "de"
                            << "Umwandlung &starten"
                            << "Einstellungen";
        QTest::newRow("fr") << "fr"
                            << "&Démarrer la conversion"
                            << "Préférences";
        QTest::newRow("es") << "es"
                            << "&Iniciar conversión"
                            << "Preferencias";
    }
    // With the locale's catalogue installed from the layout's "translations" folder, as at
    // start, the windows show translated texts, and none of them still shows an English text
    // the catalogue translates.
    void theWindowsShowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, startConversion);
        QFETCH(QString, preferencesTitle);
        // Texts this language must not show: an English source it translates otherwise, or
        // another language's translation (a text translated once and kept across a change of
        // language).
        QSet<QString> wrong;
        // own gathers this language's translations. wrong gathers the English sources it
        // translates into something else, plus every translation of the other two languages.
        QSet<QString> own;
        for (const char* other : {"de", "fr", "es"}) {
            const Catalogue catalogue =
                ReadCatalogue(kSourceDir + "/translations/quillon_" + other + ".ts");
            for (auto it = catalogue.translations.cbegin(); it != catalogue.translations.cend();
                 ++it) {
                const QString source = it.key().section(u'|', 1);
                if (language == QLatin1String(other)) {
                    own.insert(it.value());
                    if (source != it.value())
                        wrong.insert(source);
                } else {
                    wrong.insert(it.value());
                }
            }
        }
        // Removing own keeps out any text this language also shows. Examples are a word two
        // languages translate alike, or a source this language leaves unchanged.
        wrong -= own;

        QTranslator* translator = quillon::installTranslations(
            *qApp, QLocale(language), QStringLiteral(QUILLON_LAYOUT_DIR "/translations"));
        QVERIFY(translator);
        QTemporaryDir dir;
        const QString layout = QStringLiteral(QUILLON_LAYOUT_DIR);
        // A minimal exe folder, the LibAV link and format.dat, enough for startupOk to hold with
        // no error message.
        QVERIFY(QFile::link(layout + "/LibAV", dir.filePath("LibAV")));
        QVERIFY(QFile::copy(layout + "/format.dat", dir.filePath("format.dat")));
        QStringList messages;
        // Message boxes go to the hook, which records the text and answers Ok, so a start-up
        // problem shows in the failure message instead of waiting on a dialog.
        quillon::setMessageHook(
            [&messages](quillon::MessageKind, const QString& text, quillon::MessageButtons) {
                messages << text;
                return quillon::MessageResult::Ok;
            });
        StartupOptions options;
        // With a trailing slash, matching how Settings is given its folder in the settings tests.
        options.exeFolder = dir.path() + "/";
        std::unique_ptr<WindowSet> windows = createAllWindows(options);
        QVERIFY(windows->mainWindow->startupOk());
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));

        MainWindow* main = windows->mainWindow.get();
        // The action is found by object name, so the check doesn't depend on the text it is
        // checking.
        auto* start = main->findChild<QAction*>(QStringLiteral("startConversionAction"));
        QVERIFY(start);
        QCOMPARE(start->text(), startConversion);
        QCOMPARE(windows->dialogs.preferences->windowTitle(), preferencesTitle);

        QStringList untranslated;
        // Only texts equal to an entry of wrong count; a text that merely contains one does not.
        for (const QString& text : ShownTexts(main))
            if (wrong.contains(text))
                untranslated << text;
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join('\n')));

        // Cleanup order: the windows go first, then the hook is reset to empty, then the
        // translator is removed and deleted, so the next row starts with no catalogue installed.
        windows.reset();
        quillon::setMessageHook({});
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
