#pragma once
#include <QMap>
#include <QString>

namespace quillon {

// Readers of the probe's report (lines ending in CR LF: "File Name: ", "File Size: ",
// "Duration: ", "Bit Rate: ", one line per stream with "Video: " / "Audio: " and the codec name).
// The first line's file name is a value only: every label other than "File Name: " is looked for
// after that line, and "File Name: " only there.

// The text after the first `label` up to the end of its line, at most `maxChars` characters;
// empty when the label is absent.
QString reportLineValue(const QString& report, const QString& label, int maxChars);

// The information dialog's reading: find the first `label`; look for `terminator` from the
// label's first character onwards over at most `span` characters and take the text between the
// end of the label and that character, or up to the end of the searched range when it does not
// occur there. Empty when the label is absent.
QString reportFieldValue(const QString& report, const QString& label, QChar terminator, int span);

// Column texts of a new task and the preview's duration label.
QString reportDurationText(const QString& report);  // "hh:mm:ss" or "N/A", 8 characters at most
QString reportSizeText(const QString& report);      // upper case, 40 characters at most
QString reportDurationLabel(const QString& report); // "hh:mm:ss.mmm", 12 characters at most

// The file's tags from the report's "Metadata:" block ("  key = value" lines), keys in lower
// case; the first of a repeated key holds. Empty when the report has none.
QMap<QString, QString> reportTags(const QString& report);

} // namespace quillon
