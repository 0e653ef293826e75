// The local time text under fixed time zones, checked against date(1).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/time/LocalTimeText.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"

namespace {
// Sets TZ for the scope and restores the old value afterwards.
class ScopedTz
{
public:
    explicit ScopedTz(const char* tz)
    {
        // The old value is copied into a string, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", tz, 1);
        // Makes the C library take up the new TZ now; localtime_r, for one, need not look at the
        // variable again by itself.
        tzset();
    }
    ~ScopedTz()
    {
        // A variable that was unset is removed again, not left behind as an empty one.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

std::string DateText(const std::string& tz, const std::string& when)
{
    // TZ is set for the date command alone. The argument `when` goes to the shell unquoted, so it
    // can be two words such as "-d @0", or empty for the present moment.
    std::string out;
    testutil::Run("TZ=" + testutil::ShellQuote(tz) + " date " + when + " '+%Y-%m-%d %H:%M:%S'", &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
} // namespace

TEST(LocalTimeText, FormatsTheMomentInTheLocalZone)
{
    struct Case {
        const char* tz;
        std::time_t when;
        const char* text;
    };
    // POSIX zone texts count westward, so "CST-8" lies 8 hours ahead of UTC: 1700000000 is
    // 22:13:20 UTC on 14 November and 06:13:20 on the 15th there.
    const Case cases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00"},
        {"CST-8", 1700000000, "2023-11-15 06:13:20"},
        {"EST5EDT,M3.2.0,M11.1.0", 1720000000, "2024-07-03 05:46:40"},  // summer time
        {"EST5EDT,M3.2.0,M11.1.0", 0, "1969-12-31 19:00:00"},
        {"NPT-5:45", 951825600, "2000-02-29 17:45:00"},
        {"UTC0", 253402300799, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedTz tz(c.tz);
        EXPECT_EQ(GetLocalTimeText(c.when), c.text);
        EXPECT_EQ(GetLocalTimeText(c.when), DateText(c.tz, "-d @" + std::to_string(c.when)));
        // With 999 milliseconds the clock is as near the next second as it gets, so rounding up
        // instead of cutting off would show.
        FixedClock clock(c.when, 999);
        EXPECT_EQ(GetLocalTimeText(), c.text);  // now is the program's clock
    }
}

TEST(LocalTimeText, NowMatchesDate)
{
    for (const char* zone : {"CST-8", "EST5EDT,M3.2.0,M11.1.0"}) {
        ScopedTz tz(zone);
        // The second may tick between the two readings: try a few times.
        bool same = false;
        // One match is enough; a wrong zone or format would differ in all three tries.
        for (int i = 0; i < 3 && !same; ++i) {
            const wxString ours = GetLocalTimeText();
            same = ours == DateText(zone, "");
        }
        EXPECT_TRUE(same) << zone;
    }
}
