/*
 * Pure helpers that turn a run's state into the texts and numbers the progress dialog, the tray
 * icon and the command line show; no function keeps state between calls, and the only shared data
 * is a constant table. Caption helpers build the "Current Clip" and running-tasks lines and
 * shorten long paths, the percent helpers turn positions and gauge values into 0..100 numbers and
 * a remaining time, and the animation helpers cycle the "Converting" dots and the creeping gauge.
 * terminalProgressLines() renders a block of lines that redraws itself in place with terminal
 * escape codes.
 */
#include "progress_text.h"

#include "conversion_run.h"
#include "options_builder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace quillon {

QString shortenCaption(const QString& text, QChar separator)
{
    QString s = text;
    const QString sepDots = QString(separator) + QStringLiteral("..");
    const int captionEnd = s.indexOf(QLatin1String("]: "));
    // Shortening starts after the caption's "]: ", so separators in a counter such as "[1/3]" stay
    // untouched.
    const int floor = captionEnd >= 0 ? captionEnd + 3 : 0;
    const auto isSep = [&](int j) { return s.at(j) == separator; };
    const auto isDot = [&](int j) { return j >= 0 && j < s.size() && s.at(j) == QLatin1Char('.'); };

    // Every two passes remove at least one character; the bound only guards odd input.
    for (int passes = 2 * static_cast<int>(text.size()) + 8; s.size() >= 64 && passes > 0;
         --passes) {
        // Each pass first drops the "<sep>.." left by the previous pass and then puts ".." in
        // place of the folder now just left of the file: "/a/b/c/f" becomes "/a/b/../f", then
        // "/a/../f", so a single ".." grows leftward over the folders.
        const int dots = s.indexOf(sepDots, std::max(3, floor));
        if (dots >= 0)
            s.remove(dots, 3);
        int last = -1;
        for (int j = static_cast<int>(s.size()) - 1; j >= floor; --j) {
            // A separator right after ".." is not taken as the end of a folder, so the marker
            // itself is never replaced.
            if (isSep(j) && !isDot(j - 1)) {
                last = j;
                break;
            }
        }
        int i = -1;
        for (int j = last - 1; last >= 0 && j >= floor; --j) {
            if (isSep(j) && !isDot(j + 1)) {
                i = j;
                break;
            }
        }
        // Fewer than two usable separators means no folder is left to replace; the hard cut below
        // then applies.
        if (i < 0)
            break;
        s.replace(i + 1, last - i - 1, QStringLiteral(".."));
    }
    if (s.size() >= 64)
        s = s.left(63) + QStringLiteral("..");
    return s;
}

QString currentClipCaption(int taskIndex, int taskCount, const QString& fileName)
{
    return QCoreApplication::translate("ProgressText", "Current Clip [%1/%2]: ")
               .arg(taskIndex + 1)
               .arg(taskCount) +
           fileName;
}

QString runningTasksCaption(const QList<int>& taskIndexes, int taskCount,
                            const QStringList& fileNames)
{
    QStringList numbers;
    bool consecutive = true;
    for (int i = 1; i < taskIndexes.size(); ++i)
        consecutive = consecutive && taskIndexes[i] == taskIndexes[i - 1] + 1;
    // A single index also counts as consecutive, but the size check sends it to the list branch,
    // so {2,3} gives "3–4", {2,5} gives "3, 6" and {2} gives "3".
    if (consecutive && taskIndexes.size() > 1) {
        numbers << QStringLiteral("%1\u2013%2")
                       .arg(taskIndexes.first() + 1)
                       .arg(taskIndexes.last() + 1);
    } else {
        for (int index : taskIndexes)
            numbers << QString::number(index + 1);
    }
    QStringList names;
    for (const QString& name : fileNames)
        names << QFileInfo(name).fileName();
    return QStringLiteral("[%1/%2] %3")
        .arg(numbers.join(QStringLiteral(", ")))
        .arg(taskCount)
        .arg(names.join(QStringLiteral(", ")));
}

int weightedPercent(const QList<double>& weights, const QList<double>& fractions)
{
    double sum = 0;
    double done = 0;
    // Only pairs present in both lists count; fractions are clamped, so weights {60,40} with
    // fractions {1,0.5} give 80 / 100 = 80.
    for (int i = 0; i < weights.size() && i < fractions.size(); ++i) {
        sum += weights[i];
        done += weights[i] * std::clamp(fractions[i], 0.0, 1.0);
    }
    return sum > 0 ? int(std::lround(done / sum * 100)) : 0;
}

double nextRemainingMicros(int gaugeMaximum, int gaugeValue, int64_t elapsedMicros, double previous)
{
    const int d = gaugeMaximum - gaugeValue;
    // A full gauge keeps the previous estimate rather than computing from a zero remainder.
    if (d <= 0)
        return previous;
    if (gaugeValue == 0)
        return HUGE_VAL;
    // Example: maximum 100, value 25, 30 s elapsed: d = 75, 75 / 25 x 30 000 000 = 90 000 000 µs.
    return static_cast<double>(
        roundHalfEven(static_cast<double>(d) / gaugeValue * static_cast<double>(elapsedMicros)));
}

QString remainingText(double remainingMicros)
{
    return clockTextOr(remainingMicros, u"??:??:??");
}

int progressPercent(int64_t positionUs, int64_t totalUs)
{
    if (totalUs <= 0)
        return -1;
    // 30 s of 120 s gives 25; a position past the total is clamped to 100.
    const int64_t p = roundHalfEven(static_cast<double>(positionUs) / totalUs * 100.0);
    return static_cast<int>(std::clamp<int64_t>(p, 0, 100));
}

int overallPercent(int percent, int taskIndex, int taskCount)
{
    if (taskCount <= 0)
        return percent;
    const double n = taskCount;
    // Each task owns an equal 100/n slice: task 2 of 4 at 40 % gives 40/4 + 25 x 2 = 60.
    const int64_t q = roundHalfEven(percent / n + (100.0 / n) * taskIndex);
    return static_cast<int>(std::clamp<int64_t>(q, 0, 100));
}

int trayImageIndex(int overallPercent)
{
    // 0..9 give picture 0, 95 gives 9 and only 100 gives 10.
    return std::clamp(overallPercent / 10, 0, 10);
}

QString trayHint(const QString& caption, const QString& elapsed, const QString& remaining,
                 int overallPercent)
{
    return caption + QLatin1Char('\n') +
           QCoreApplication::translate("ProgressText", "Elapsed time:") + elapsed +
           QLatin1Char('\n') + QCoreApplication::translate("ProgressText", "Remaining time:") +
           remaining + QLatin1Char('\n') + processedText(overallPercent);
}

QString convertingText(int dotPhase)
{
    // Five entries so that phases 0 and 4 both show the bare word; clamping keeps any phase inside
    // the table.
    static const char* const kDots[] = {"", ".", "..", "...", ""};
    return QCoreApplication::translate("ProgressText", "Converting") +
           QLatin1String(kDots[std::clamp(dotPhase, 0, 4)]);
}

bool isConvertingText(const QString& gaugeText)
{
    // Phase 0 is the bare word, a prefix of every phase's text, so all animation frames match.
    return gaugeText.isEmpty() || gaugeText.startsWith(convertingText(0));
}

QString processedText(int overallPercent)
{
    return QCoreApplication::translate("ProgressText", "%1 % Processed").arg(overallPercent);
}

int nextDotPhase(int dotPhase)
{
    // Never returns 0: the cycle is 1, 2, 3, 4, 1.
    return dotPhase >= 4 ? 1 : dotPhase + 1;
}

int nextCreepValue(int value)
{
    const int next = value + 1;
    // The creeping value never reaches 99: 97 becomes 98, and 98 wraps to 1.
    return next >= 99 ? 1 : next;
}

QString terminalProgressLines(const std::vector<RunEntry>& entries, int redrawnLines)
{
    constexpr int kBarWidth = 24;
    // "hh:mm:ss" of whole seconds, rounded; "--:--:--" when unknown.
    const auto clock = [](double seconds) {
        return clockTextOr(seconds * 1e6, u"--:--:--", ClockFraction::None, ClockRounding::Nearest);
    };
    QString text;
    // ESC [n F moves the cursor to the start of the line n lines up, so the new view overwrites
    // the previous one.
    if (redrawnLines > 0)
        text += QStringLiteral("\x1b[%1F").arg(redrawnLines);
    for (const RunEntry& j : entries) {
        const bool running = j.position >= 0 && !j.ended;
        // With no known length, a converted task shows a full bar and any other an empty one.
        const double p = j.total > 0   ? qBound(0.0, double(j.position) / j.total, 1.0)
                         : j.converted ? 1.0
                                       : 0.0;
        const int filled = static_cast<int>(p * kBarWidth);
        // A running task uses its live clock, read as milliseconds and turned into seconds; an
        // ended one uses its recorded seconds.
        const double elapsed = running ? j.clock.elapsed() / 1000.0 : j.seconds;
        const double speed = elapsed > 0 ? std::max<int64_t>(j.position, 0) / 1e6 / elapsed : 0;
        // Speed is media seconds per wall second: 30 s converted in 20 s gives 1.5x, and with a
        // 120 s total 90 / 1.5 = 60 s are left. A speed of 0 gives -1, which the clock shows as
        // "--:--:--".
        const double left = speed > 0 ? (j.total - j.position) / 1e6 / speed : -1;
        const QString status =
            j.converted ? QStringLiteral("done in %1").arg(clock(j.seconds))
            : j.ended   ? QStringLiteral("failed")
            : running   ? QStringLiteral("%1x  %2 left").arg(speed, 0, 'f', 1).arg(clock(left))
                        : QStringLiteral("waiting");
        // ESC [2K erases the whole line before it is rewritten; the name is cut to 32 characters
        // and left-aligned in 32 columns, the percent right-aligned in 3.
        text += QStringLiteral("\x1b[2K%1 [%2%3] %4%  %5\n")
                    .arg(j.source.left(32), -32)
                    .arg(QString(filled, QLatin1Char('#')))
                    .arg(QString(kBarWidth - filled, QLatin1Char('.')))
                    .arg(static_cast<int>(p * 100), 3)
                    .arg(status);
    }
    return text;
}

} // namespace quillon
