/*
 * Renders option and item tables as wrapped help text or as roff manual-page paragraphs, finds
 * options for the parser, and fills a manual-page template. Help text goes through HelpEntry,
 * which wraps with wrapWords. Roff output passes every shown string through roffLiteral, with help
 * texts made sentences by Sentence first. writeManualPage splices rendered sections into the
 * template at their marker lines.
 */
#include "command_line_table.h"

#include <QFile>

namespace quillon {

namespace {

// "  head  " then `help` wrapped from `column` to `width`.
QString HelpEntry(const QString& head, const QString& help, int column, int width)
{
    // The head is padded to the column, or kept whole when it is wider, so the first help line
    // follows it directly; later lines are indented by `column` spaces.
    const QStringList lines = wrapWords(help, width - column);
    QString text = head.leftJustified(qMax(column, int(head.size())));
    for (int i = 0; i < lines.size(); ++i)
        text += (i ? QString(column, QLatin1Char(' ')) : QString()) + lines[i] + '\n';
    return text;
}

// `help` as a sentence: its first letter in upper case, a full stop at its end.
QString Sentence(const char* help)
{
    QString text = QLatin1String(help);
    // An empty help becomes just ".".
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

} // namespace

QStringList wrapWords(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word wider than `width` still goes alone on a fresh line, so no line is empty, but
        // some may exceed `width`. With width 10 and "aaa bbbb cc", "aaa bbbb" is 8, and adding "
        // cc" would make 11, so "cc" starts a new line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString roffLiteral(QString text)
{
    // Backslashes are escaped first; doing it after the hyphens would double the backslashes just
    // added.
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    // A line starting with "." or "'" would be read as a roff request; the zero-width "\&" in
    // front keeps it text.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QLatin1String("\\&"));
    return text;
}

QString optionsHelp(const std::vector<OptionText>& options, int column, int width)
{
    QString text;
    for (const OptionText& option : options) {
        QString head = QStringLiteral("  ");
        if (option.alias)
            head += QLatin1String(option.alias) + QStringLiteral(", ");
        head += QLatin1String(option.name);
        if (option.arguments)
            head += QLatin1Char(' ') + QLatin1String(option.arguments);
        text += HelpEntry(head + QStringLiteral("  "), QLatin1String(option.help), column, width);
    }
    return text;
}

QString optionsManual(const std::vector<OptionText>& options)
{
    QString roff;
    for (const OptionText& option : options) {
        roff += QStringLiteral(".TP\n");
        if (option.alias)
            roff += QStringLiteral("\\fB%1\\fR, ").arg(roffLiteral(QLatin1String(option.alias)));
        roff += QStringLiteral("\\fB%1\\fR").arg(roffLiteral(QLatin1String(option.name)));
        if (option.arguments)
            roff += QStringLiteral(" \\fI%1\\fR").arg(roffLiteral(QLatin1String(option.arguments)));
        roff += QLatin1Char('\n') + roffLiteral(Sentence(option.help)) + QLatin1Char('\n');
    }
    return roff;
}

QString helpList(const QString& title, const std::vector<HelpItem>& items, int column, int width)
{
    QString text = QLatin1Char('\n') + title + QLatin1Char('\n');
    for (const HelpItem& item : items)
        text += HelpEntry(QStringLiteral("  %1  ").arg(QLatin1String(item.name)),
                          QLatin1String(item.help), column, width);
    return text;
}

QString manualList(const std::vector<HelpItem>& items)
{
    QString roff;
    for (const HelpItem& item : items)
        roff += QStringLiteral(".TP\n\\fB%1\\fR\n%2\n")
                    .arg(roffLiteral(QLatin1String(item.name)), roffLiteral(Sentence(item.help)));
    return roff;
}

int findOption(const std::vector<OptionText>& options, const QString& argument)
{
    // Table order decides which row wins when a name or alias appears twice.
    for (size_t i = 0; i < options.size(); ++i)
        if (argument == QLatin1String(options[i].name) ||
            (options[i].alias && argument == QLatin1String(options[i].alias)))
            return int(i);
    return -1;
}

QString missingValuesText(const QString& option, int valueCount, const char* arguments)
{
    // Only a count of 2 names the values; every other count gets the short message.
    if (valueCount == 2)
        return QStringLiteral("%1 needs two values: %2").arg(option, QLatin1String(arguments));
    return QStringLiteral("%1 needs a value").arg(option);
}

QString writeManualPage(const QString& templatePath, const QString& outputPath,
                        const std::vector<std::pair<QString, QString>>& sections)
{
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(templatePath, in.errorString());
    QString page = QString::fromUtf8(in.readAll());
    for (size_t i = 0; i < sections.size(); ++i) {
        const QString marker = sections[i].first + QLatin1Char('\n');
        // Only the first marker is required; a later one that is missing leaves the page as it is.
        // Each marker is matched with its newline, so every whole marker line is replaced.
        if (i == 0 && !page.contains(marker))
            return QStringLiteral("%1 has no %2 line").arg(templatePath, sections[i].first);
        page.replace(marker, sections[i].second);
    }
    QFile out(outputPath);
    // Truncate keeps a shorter page from leaving the old file's tail behind.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0)
        return QStringLiteral("%1: %2").arg(outputPath, out.errorString());
    return {};
}

} // namespace quillon
