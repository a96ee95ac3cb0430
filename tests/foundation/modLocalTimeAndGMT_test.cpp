/*
 * Checks how Unix seconds become UTC date-times and local text, in time zones that the tests
 * choose. Table rows pair a zone and a second count with the expected text, many of them on the
 * two sides of a clock change. A scoped object sets the process's zone and default locale and puts
 * them back when it goes, so it has to exist before the conversion runs. Both settings belong to
 * the whole process, so these tests can't run in parallel threads.
 */
#include "foundation/modLocalTimeAndGMT.h"

#include <cmath>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Puts the process in one time zone and English names for one test.
class FixedZone {
public:
    // Both members are filled before the body overwrites TZ. The flag tells an unset TZ from one
    // set to an empty string.
    explicit FixedZone(const char *zone) : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_zone(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library re-read TZ; localtime_r, for one, need not do so by itself.
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    ~FixedZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        tzset();
        QLocale::setDefault(QLocale::system());
    }

private:
    bool m_hadZone;
    QByteArray m_zone;
};

struct ZoneCase {
    const char *name;
    const char *zone;
    double seconds;
    const char *expected;
};

class UnixTimeToTextCases : public ::testing::TestWithParam<ZoneCase> { };

TEST_P(UnixTimeToTextCases, UsesTheRulesOfTheDate)
{
    const FixedZone zone(GetParam().zone);
    // London's 1616893140 and 1616893200 are a minute apart, yet read 00:59 and 02:00, as the
    // clock skips the hour between.
    EXPECT_EQ(UnixTimeToText(GetParam().seconds), QString::fromLatin1(GetParam().expected));
}

// Whatever today's daylight state, each date gets its own offset.
INSTANTIATE_TEST_SUITE_P(Table, UnixTimeToTextCases,
    ::testing::Values(ZoneCase {"OneHourEastNoDaylight", "Etc/GMT-1", 0, "Thu 01 Jan 1970 01:00"},
        ZoneCase {"Utc", "UTC", 0, "Thu 01 Jan 1970 00:00"},
        ZoneCase {"LondonWinter", "Europe/London", 1610712000, "Fri 15 Jan 2021 12:00"},
        ZoneCase {"LondonBeforeSpringChange", "Europe/London", 1616893140, "Sun 28 Mar 2021 00:59"},
        ZoneCase {"LondonAfterSpringChange", "Europe/London", 1616893200, "Sun 28 Mar 2021 02:00"},
        ZoneCase {"LondonBeforeAutumnChange", "Europe/London", 1635641940, "Sun 31 Oct 2021 01:59"},
        ZoneCase {"LondonAfterAutumnChange", "Europe/London", 1635642000, "Sun 31 Oct 2021 01:00"},
        // British Standard Time: summer time all year from 1968 to 1971.
        ZoneCase {"LondonIn1970", "Europe/London", 0, "Thu 01 Jan 1970 01:00"},
        ZoneCase {"NewYorkBeforeSpringChange", "America/New_York", 1615705140, "Sun 14 Mar 2021 01:59"},
        ZoneCase {"NewYorkAfterSpringChange", "America/New_York", 1615705200, "Sun 14 Mar 2021 03:00"},
        ZoneCase {"NewYorkSummer", "America/New_York", 1625414400, "Sun 04 Jul 2021 12:00"},
        ZoneCase {"NewYorkBeforeAutumnChange", "America/New_York", 1636264740, "Sun 07 Nov 2021 01:59"},
        ZoneCase {"NewYorkAfterAutumnChange", "America/New_York", 1636264800, "Sun 07 Nov 2021 01:00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UnixTimeToDate, RoundsToWholeSecondsInUtc)
{
    EXPECT_EQ(UnixTimeToDate(0.6), QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::UTC));
    EXPECT_EQ(UnixTimeToDate(1616893199.4).toSecsSinceEpoch(), 1616893199);
    // A negative count is valid: one day of 86400 seconds before the epoch.
    EXPECT_EQ(UnixTimeToDate(-86400).date(), QDate(1969, 12, 31));
    EXPECT_FALSE(UnixTimeToDate(std::nan("")).isValid());
    EXPECT_FALSE(UnixTimeToDate(std::numeric_limits<double>::infinity()).isValid());
    EXPECT_EQ(UnixTimeToText(std::nan("")), QString());
}

TEST(UtcToLocal, TakesTheFieldsAsUtc)
{
    const FixedZone zone("America/New_York");
    // Labelled local, yet read as UTC: New York is five hours behind in January, giving 07:00, and
    // four in July, giving 08:00.
    const QDateTime local = UtcToLocal(QDateTime(QDate(2021, 1, 15), QTime(12, 0), Qt::LocalTime));
    EXPECT_EQ(local.time(), QTime(7, 0));
    EXPECT_EQ(UtcToLocal(QDateTime(QDate(2021, 7, 15), QTime(12, 0), Qt::UTC)).time(), QTime(8, 0));
}

} // namespace
