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

} // namespace quillon
