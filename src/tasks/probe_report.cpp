#include "probe_report.h"

namespace quillon {

namespace {

const QString kFileNameLabel = QStringLiteral("File Name: ");

// End of the first line (its CR LF excluded).
qsizetype FirstLineEnd(const QString& report)
{
    qsizetype end = 0;
    while (end < report.size() && report[end] != u'\r' && report[end] != u'\n')
        ++end;
    return end;
}

// Where a label is read: "File Name: " only at the very start of the report; every other label
// after the file name's line, so a name holding "Duration: " or "Audio: " is never read as a
// field. -1 when the label is absent.
qsizetype FindLabel(const QString& report, const QString& label)
{
    const bool hasNameLine = report.startsWith(kFileNameLabel);
    if (label == kFileNameLabel)
        return hasNameLine ? 0 : -1;
    qsizetype from = 0;
    if (hasNameLine) {
        from = FirstLineEnd(report);
        while (from < report.size() && (report[from] == u'\r' || report[from] == u'\n'))
            ++from;
    }
    return report.indexOf(label, from);
}

} // namespace

QString reportLineValue(const QString& report, const QString& label, int maxChars)
{
    const qsizetype at = FindLabel(report, label);
    if (at < 0)
        return {};
    const qsizetype start = at + label.size();
    qsizetype end = start;
    while (end < report.size() && report[end] != u'\r' && report[end] != u'\n')
        ++end;
    return report.mid(start, qMin<qsizetype>(end - start, maxChars));
}

QString reportFieldValue(const QString& report, const QString& label, QChar terminator, int span)
{
    const qsizetype at = FindLabel(report, label);
    if (at < 0)
        return {};
    qsizetype rangeEnd = qMin<qsizetype>(report.size(), at + span);
    if (label == kFileNameLabel) // the name is a value of its own line, whatever it holds
        rangeEnd = qMin(rangeEnd, FirstLineEnd(report));
    qsizetype stop = report.indexOf(terminator, at);
    if (stop < 0 || stop >= rangeEnd)
        stop = rangeEnd;
    const qsizetype start = at + label.size();
    return stop > start ? report.mid(start, stop - start) : QString();
}

QString reportDurationText(const QString& report)
{
    return reportLineValue(report, QStringLiteral("Duration: "), 8);
}

QString reportSizeText(const QString& report)
{
    return reportLineValue(report, QStringLiteral("File Size: "), 40).toUpper();
}

QString reportDurationLabel(const QString& report)
{
    return reportLineValue(report, QStringLiteral("Duration: "), 12);
}

QMap<QString, QString> reportTags(const QString& report)
{
    QMap<QString, QString> tags;
    // The block's own line: a value holding "Metadata:" is never taken for it.
    const qsizetype block = report.indexOf(QStringLiteral("\r\nMetadata:\r\n"));
    if (block < 0)
        return tags;
    const QStringList lines = report.mid(block + 2).split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < lines.size() && lines[i].startsWith(QLatin1String("  ")); ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1String(" = "));
        if (eq < 0)
            continue;
        const QString key = lines[i].left(eq).trimmed().toLower();
        // The probe writes ": " inside values with a no-break space, so no value reads as a label.
        QString value = lines[i].mid(eq + 3);
        value.replace(QStringLiteral(":\u00A0"), QStringLiteral(": "));
        if (!key.isEmpty() && !tags.contains(key))
            tags.insert(key, value);
    }
    return tags;
}

} // namespace quillon
