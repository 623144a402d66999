#pragma once
// Texts and numbers that the progress dialog, the tray icon and the run show: caption
// shortening, remaining time, gauge percentages (clocks are core/clock_text.h). Plain logic.
// Times in microseconds.
#include "core/clock_text.h"

#include <QDir>
#include <QString>
#include <cstdint>
#include <vector>

namespace quillon {

struct RunEntry;

// Shortens "caption: path" to at most 65 characters: folder names are replaced one at a time,
// from the right, by "..", until the text is shorter than 64 characters; if that is not
// enough, the text is cut to 63 characters plus "..". Separators before the caption's "]: "
// (the clip counter "[1/3]" on systems whose separator is "/") are never taken for folders.
QString shortenCaption(const QString& text, QChar separator = QDir::separator());

// "Current Clip [" i+1 "/" count "]: " fileName, for engine task i (0-based).
QString currentClipCaption(int taskIndex, int taskCount, const QString& fileName);

// The first line while several engine tasks convert at once: their numbers (1-based, a range
// "3–4" when they follow each other) out of taskCount, then their output file names:
// "[3–4/14] a_(new).mp3, b_(new).mp3". `taskIndexes` ascending, with one file name each.
QString runningTasksCaption(const QList<int>& taskIndexes, int taskCount,
                            const QStringList& fileNames);

// Percent of a run whose task i weighs weights[i] (its length) and is fractions[i] done
// (0..1), rounded; 0 when nothing weighs.
int weightedPercent(const QList<double>& weights, const QList<double>& fractions);

// Remaining time from the overall gauge: with d = maximum - value > 0 it is
// Round(d / value x elapsed) (infinite while value is 0); otherwise `previous` is kept.
double nextRemainingMicros(int gaugeMaximum, int gaugeValue, int64_t elapsedMicros,
                           double previous);
// clockText() of a remaining time, or "??:??:??" when it is negative, infinite or too large.
QString remainingText(double remainingMicros);

// Percent of the current engine task, Round(position / total x 100) within 0..100; -1 when
// the total is unknown (0 or less).
int progressPercent(int64_t positionUs, int64_t totalUs);
// Percent of the whole run for engine task i of n at p percent: Round(p/n + 100/n x i).
int overallPercent(int percent, int taskIndex, int taskCount);
// Tray picture 0..10 for an overall percent.
int trayImageIndex(int overallPercent);
// The tray hint: caption, elapsed and remaining time, overall percent, one per line.
QString trayHint(const QString& caption, const QString& elapsed, const QString& remaining,
                 int overallPercent);

// The waiting animation: "Converting" followed by ".", "..", "..." or nothing for phase 1..4,
// and the phase after `phase` (4 wraps to 1).
QString convertingText(int dotPhase);
// Whether a gauge shows no real progress yet: no text, or a "Converting" text.
bool isConvertingText(const QString& gaugeText);
// The tray's "42 % Processed".
QString processedText(int overallPercent);
int nextDotPhase(int dotPhase);
// The creeping value of the current gauge while no real progress is known: +1, from 99 on 1.
int nextCreepValue(int value);

// A terminal's view of a pass: a line per engine task (its file name in 32 columns, a bar of 24,
// the percent, then "waiting", the speed and the time left, "done in hh:mm:ss" or "failed"),
// each clearing its line first; the text starts by moving the cursor up over the
// `redrawnLines` lines of the view before.
QString terminalProgressLines(const std::vector<RunEntry>& entries, int redrawnLines);

} // namespace quillon
