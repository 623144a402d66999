/*
 * Keeps the automatic update check's schedule in the settings. advanceUpdateSchedule counts days
 * of use and reports when the interval is reached. restartUpdateSchedule starts the count again.
 * Both store the day as text in one format, and the next day's text is compared against it.
 */
#include "update_schedule.h"

#include "core/settings.h"

namespace quillon {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

int updateIntervalDays(int intervalIndex)
{
    switch (intervalIndex) {
    case 0:
        return 1;
    case 2:
        return 30;
    default:
        return 7;
    }
}

bool advanceUpdateSchedule(Settings& settings, const QDate& today, bool checkOn, int intervalIndex)
{
    const int interval = updateIntervalDays(intervalIndex);
    const QString todayText = today.toString(kDateFormat);
    int count = settings.dateCount();
    // A second start on the same day counts nothing. For example, weekly with count 6: a new day
    // makes 7, and the check becomes due.
    if (settings.date() != todayText) {
        ++count;
        settings.setDateCount(count);
        settings.setDate(todayText);
    }
    if (count < interval)
        return false;
    // Reset even when checkOn is false, so the count never grows past the interval.
    settings.setDateCount(0);
    return checkOn;
}

void restartUpdateSchedule(Settings& settings, const QDate& today)
{
    settings.setDateCount(0);
    settings.setDate(today.toString(kDateFormat));
}

} // namespace quillon
