#pragma once
#include <QDate>

namespace quillon {

class Settings;

// Days of use between automatic update checks for an interval index: 0 every day (1), 1 every
// week (7), 2 every month (30). Any other index (a hand-edited "Setup.ini") counts as weekly.
int updateIntervalDays(int intervalIndex);

// The automatic check's schedule, run once when the main window is first shown on `today`.
// Counts the distinct days of use in "Date_count" ("Date" holds the last day of use, written
// "YYYY-MM-DD"); when the count reaches the interval it is reset to 0, whether the automatic
// check is on or not. Returns whether the check is due: the count was reached and `checkOn`.
bool advanceUpdateSchedule(Settings& settings, const QDate& today, bool checkOn, int intervalIndex);

// After a completed download: the schedule starts again from today.
void restartUpdateSchedule(Settings& settings, const QDate& today);

} // namespace quillon
