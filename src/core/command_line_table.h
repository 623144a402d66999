#pragma once
// A program's command-line options as one table that drives the parser, the `--help` text and a
// manual page's option list, so that the three cannot drift apart. The table's rows are the
// program's own; this holds what reads and renders any such table.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace quillon {

// One option. `State` is what the program's parser fills in.
template <class State> struct CommandLineOption {
    const char* name;      // "--profile"
    const char* alias;     // "-h", or nullptr
    const char* arguments; // the values' names as help shows them ("START END"), nullptr: none
    int valueCount;        // how many arguments follow the option (0, 1 or 2)
    int group;             // the program's own grouping of options (e.g. which mode takes them)
    const char* help;      // one paragraph, plain text
    // Stores the values (valueCount of them, none empty for a one-value option); returns the
    // fault in words, or an empty string.
    QString (*apply)(State& state, const QStringList& values);
};

// What help and a manual page show of an option.
struct OptionText {
    const char* name;
    const char* alias;
    const char* arguments;
    const char* help;
};

// A name and its explanation, in a list that help text explains ("event", "0" ...).
struct HelpItem {
    const char* name;
    const char* help;
};

// `text` broken into lines of at most `width` characters at spaces (a longer word stands alone).
QStringList wrapWords(const QString& text, int width);

// Plain text as roff prints it literally: backslashes and hyphens escaped, a leading control
// character made harmless.
QString roffLiteral(QString text);

// Help's option lines: "  -a, --name ARGS  " then the help wrapped between `column` and `width`
// (the first line starts after the head when the head is wider).
QString optionsHelp(const std::vector<OptionText>& options, int column, int width);
// A manual page's option list (roff): a tagged paragraph per option, its help a sentence.
QString optionsManual(const std::vector<OptionText>& options);

// A titled list for help: "\n<title>\n" then "  name  help" lines wrapped as optionsHelp() does.
QString helpList(const QString& title, const std::vector<HelpItem>& items, int column, int width);
// The same list for a manual page (roff): a tagged paragraph per item, its help a sentence.
QString manualList(const std::vector<HelpItem>& items);

// Writes a manual page from the template file `templatePath` to `outputPath`, each marker line
// of `sections` ("@OPTIONS@") replaced by its roff text; the first marker must be there. Empty
// when written, else the fault ("<file>: <reason>").
QString writeManualPage(const QString& templatePath, const QString& outputPath,
                        const std::vector<std::pair<QString, QString>>& sections);

// What parseCommandLine() found besides the options' values.
struct CommandLineRead {
    QString error;          // the fault in words; empty when the arguments could be read
    QStringList others;     // the arguments that are no option, and every one after "--", in order
    std::vector<int> given; // table indexes of the options given, in order
};

// Reads `arguments` (after the program name) with `table`, the values going to each option's
// apply(). An argument starting with "-" that names no option is a fault, and so is an option
// without its values.
template <class State>
CommandLineRead parseCommandLine(const std::vector<CommandLineOption<State>>& table,
                                 const QStringList& arguments, State& state);

// The table's texts for the renderers above.
template <class State>
std::vector<OptionText> optionTexts(const std::vector<CommandLineOption<State>>& table)
{
    std::vector<OptionText> texts;
    for (const CommandLineOption<State>& option : table)
        texts.push_back({option.name, option.alias, option.arguments, option.help});
    return texts;
}

// The table index of the option that `argument` names (by name or alias), -1 when none.
int findOption(const std::vector<OptionText>& options, const QString& argument);
// The fault of an option given without its values (`arguments`: their names, for two).
QString missingValuesText(const QString& option, int valueCount, const char* arguments);

template <class State>
CommandLineRead parseCommandLine(const std::vector<CommandLineOption<State>>& table,
                                 const QStringList& arguments, State& state)
{
    const std::vector<OptionText> texts = optionTexts(table);
    CommandLineRead read;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--")) {
            read.others += arguments.mid(i + 1);
            break;
        }
        const int index = findOption(texts, arg);
        if (index < 0) {
            if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
                read.error = QStringLiteral("unknown option %1").arg(arg);
                return read;
            }
            read.others << arg;
            continue;
        }
        const CommandLineOption<State>& option = table[size_t(index)];
        if (i + option.valueCount >= arguments.size() ||
            (option.valueCount == 1 && arguments[i + 1].isEmpty())) {
            read.error = missingValuesText(arg, option.valueCount, option.arguments);
            return read;
        }
        const QStringList values = arguments.mid(i + 1, option.valueCount);
        i += option.valueCount;
        read.error = option.apply(state, values);
        if (!read.error.isEmpty())
            return read;
        read.given.push_back(index);
    }
    return read;
}

} // namespace quillon
