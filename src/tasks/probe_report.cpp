#include "probe_report.h"

namespace quillon {

QString reportLineValue(const QString& report, const QString& label, int maxChars)
{
    const qsizetype at = report.indexOf(label);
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
    const qsizetype at = report.indexOf(label);
    if (at < 0)
        return {};
    const qsizetype rangeEnd = qMin<qsizetype>(report.size(), at + span);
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
