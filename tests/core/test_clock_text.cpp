// The clock formatter: both precisions, truncation and rounding, hours past a day and past 99,
// and the text shown for an unknown time.
#include "core/clock_text.h"

#include <QTest>
#include <cmath>
#include <limits>

using quillon::ClockFraction;
using quillon::ClockRounding;

// Declaring both enums as meta-types lets them serve as QTest data columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(ClockFraction)
Q_DECLARE_METATYPE(ClockRounding)

namespace {

// Times are in microseconds: kSecond is one second and kHour is 3600 of them.
constexpr qint64 kSecond = 1000000;
constexpr qint64 kHour = 3600 * kSecond;

} // namespace

class TestClockText : public QObject {
    Q_OBJECT
private slots:
    void clockText_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<ClockFraction>("fraction");
        QTest::addColumn<ClockRounding>("rounding");
        QTest::addColumn<QString>("expected");
        const auto s = ClockFraction::None;
        const auto ms = ClockFraction::Milliseconds;
        const auto cut = ClockRounding::Truncate;
        const auto near = ClockRounding::Nearest;

        // Seconds, truncated: progress clocks and merged durations.
        QTest::newRow("zero") << qint64(0) << s << cut << "00:00:00";
        // 999999 us is one microsecond short of a second, so truncation still shows zero.
        QTest::newRow("below a second") << qint64(999999) << s << cut << "00:00:00";
        QTest::newRow("59 s") << qint64(59999999) << s << cut << "00:00:59";
        QTest::newRow("seconds cut") << qint64(9'999'999) << s << cut << "00:00:09";
        QTest::newRow("1 h 1 min 1 s") << qint64(3661000000) << s << cut << "01:01:01";
        // 3725'500'000 us is 3725.5 s, that is 1 h 2 min 5.5 s; truncation drops the half second.
        QTest::newRow("hours") << qint64(3725'500'000) << s << cut << "01:02:05";
        QTest::newRow("past a day") << 25 * kHour << s << cut << "25:00:00";
        // Hours are neither wrapped at 24 nor held to two digits.
        QTest::newRow("hours not limited") << 100 * kHour << s << cut << "100:00:00";

        // Milliseconds, truncated: the player's labels and clip times.
        QTest::newRow("ms zero") << qint64(0) << ms << cut << "00:00:00.000";
        QTest::newRow("ms sub-millisecond truncated") << qint64(999) << ms << cut << "00:00:00.000";
        // 3723004999 us is 3723.004999 s, so truncated milliseconds read 004, not 005.
        QTest::newRow("ms mixed") << qint64(3723004999) << ms << cut << "01:02:03.004";
        QTest::newRow("ms a day is not wrapped") << 25 * kHour << ms << cut << "25:00:00.000";
        QTest::newRow("ms three-digit hours")
            << 100 * kHour + 59999999 << ms << cut << "100:00:59.999";

        // Rounded to the nearest second or millisecond, halves up.
        QTest::newRow("nearest below half") << qint64(1499999) << s << near << "00:00:01";
        // Exactly half a second, 1500000 us, rounds up to 2.
        QTest::newRow("nearest half up") << qint64(1500000) << s << near << "00:00:02";
        QTest::newRow("nearest carries into minutes")
            << qint64(59500000) << s << near << "00:01:00";
        // kHour - 500000 is 3599.5 s. The half rounds up to 3600 s, which carries through the
        // minutes into one hour.
        QTest::newRow("nearest carries into hours") << kHour - 500000 << s << near << "01:00:00";
        QTest::newRow("nearest ms half up") << qint64(1500) << ms << near << "00:00:00.002";
        // 999500 us is 999.5 ms. It rounds to 1000 ms, which carries into the seconds field.
        QTest::newRow("nearest ms carries") << qint64(999500) << ms << near << "00:00:01.000";
    }
    void clockText()
    {
        QFETCH(qint64, micros);
        QFETCH(ClockFraction, fraction);
        QFETCH(ClockRounding, rounding);
        QTEST(quillon::clockText(micros, fraction, rounding), "expected");
    }

    void defaultsAreSecondsTruncated()
    {
        // 3661999999 us is 3661.999999 s. Nearest rounding would show 01:01:02, so 01:01:01 proves
        // the call without options truncates to whole seconds.
        QCOMPARE(quillon::clockText(3661999999), QStringLiteral("01:01:01"));
    }

    void unknownTimes_data()
    {
        // Here the time is a double. Negative, NaN, infinite and too-large values all give the
        // fallback text passed in.
        QTest::addColumn<double>("micros");
        QTest::addColumn<ClockRounding>("rounding");
        QTest::addColumn<QString>("expected");
        const auto cut = ClockRounding::Truncate;
        const auto near = ClockRounding::Nearest;
        QTest::newRow("negative") << -1.0 << cut << "--:--:--";
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << cut << "--:--:--";
        QTest::newRow("infinite") << HUGE_VAL << cut << "--:--:--";
        QTest::newRow("minus infinite") << -HUGE_VAL << cut << "--:--:--";
        QTest::newRow("too large") << 9.1e18 << cut << "--:--:--";
        // 9.0e18 us is 9.0e12 s, or 2.5e9 hours, shown with no hour limit. 9.1e18 already lies
        // past what the formatter accepts.
        QTest::newRow("largest known") << 9.0e18 << cut << "2500000000:00:00";
        QTest::newRow("zero") << 0.0 << cut << "00:00:00";
        // A fraction of a microsecond still counts as a known zero time, not as unknown.
        QTest::newRow("fraction of a microsecond") << 0.9 << cut << "00:00:00";
        QTest::newRow("truncated") << 1.5e6 << cut << "00:00:01";
        QTest::newRow("rounded") << 1.5e6 << near << "00:00:02";
        QTest::newRow("rounded, 59.5 s") << 59.5e6 << near << "00:01:00";
    }
    void unknownTimes()
    {
        QFETCH(double, micros);
        QFETCH(ClockRounding, rounding);
        // The fallback text is returned for unknown times; known times use seconds precision and
        // the row's rounding.
        QTEST(quillon::clockTextOr(micros, u"--:--:--", ClockFraction::None, rounding), "expected");
    }
};

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestClockText)
#include "test_clock_text.moc"
