// The built-in picture sets: numbering, nominal sizes and well-formed XPM
// rows (header, colour table, pixel rows using only defined colours).
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <utility>

#include "support/resources/ImageSets.h"

namespace {

// The header of a picture together with the colours it defines, so that tests can ask for a colour
// without going through the rows.
struct Xpm {
    int w = 0, h = 0, colours = 0, cpp = 0;
    std::set<std::string> values; // colour values, e.g. "#FF0000", "None"
};

// Checks the rows of one XPM picture and returns its header and colours.
Xpm Parse(const char* const* rows)
{
    Xpm x;
    std::istringstream head(rows[0]);
    head >> x.w >> x.h >> x.colours >> x.cpp;
    EXPECT_TRUE(head) << rows[0];
    // One character per pixel is what the rest of this function relies on: the key is a single
    // character, and a row is as long as the picture is wide.
    EXPECT_EQ(x.cpp, 1);
    std::set<char> keys;
    for (int i = 0; i < x.colours; ++i) {
        const std::string row = rows[1 + i];
        // A colour row such as "a c #FF0000" has its key at 0, " c " at 1 to 3 and the value from
        // 4.
        EXPECT_EQ(row.substr(1, 3), " c ") << row;
        keys.insert(row[0]);
        x.values.insert(row.substr(4));
    }
    for (int y = 0; y < x.h; ++y) {
        const std::string row = rows[1 + x.colours + y];
        EXPECT_EQ(static_cast<int>(row.size()), x.w) << "row " << y;
        for (char c : row)
            if (!keys.count(c)) {
                // One report per row is enough, so the loop stops at the first undefined
                // character.
                ADD_FAILURE() << "undefined colour '" << c << "' in row " << y;
                break;
            }
    }
    return x;
}

// The main set mixes sizes. Numbers not named here are 16 by 16.
std::pair<int, int> MainSize(int n)
{
    if ((n >= 61 && n <= 64) || (n >= 68 && n <= 70) || (n >= 72 && n <= 78) || n == 109)
        return {16, 15};
    if (n >= 65 && n <= 67)
        return {12, 11};
    if (n == 71)
        return {32, 32};
    return {16, 16};
}

} // namespace

TEST(ImageSets, NumbersAndNominalSizes)
{
    const struct {
        const char* name;
        const char* const* (*get)(int);
        // Both ends are included, and the numbers next to them must give no picture.
        int lo, hi;
    } sets[] = {
        {"main", myXpm_Main, 1, 110},         {"button bar", myXpm_ButtonBar, 0, 4},
        {"two state", myXpm_TwoState, 0, 1},  {"config pages", myXpm_ConfigPages, 0, 18},
        {"monitor", myXpm_Monitor, 0, 16},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.get(s.lo - 1), nullptr);
        EXPECT_EQ(s.get(s.hi + 1), nullptr);
        EXPECT_EQ(s.get(-1), nullptr);
        for (int n = s.lo; n <= s.hi; ++n) {
            SCOPED_TRACE(n);
            const char* const* rows = s.get(n);
            // Must stop here on null, because Parse reads the first row at once.
            ASSERT_NE(rows, nullptr);
            const Xpm x = Parse(rows);
            // The function pointer tells the main set apart. Pictures of the other sets are 96 by
            // 96.
            const std::pair<int, int> want = s.get == myXpm_Main ? MainSize(n) : std::make_pair(96, 96);
            EXPECT_EQ(std::make_pair(x.w, x.h), want);
        }
    }
}

TEST(ImageSets, ColoursTheCallersRelyOn)
{
    // Indicator frames: dark green #008200, bright green #00FF00, red cross #ED1C24.
    const struct {
        int n;
        bool dark, bright, cross;
    } bars[] = {{0, true, false, true}, {1, true, false, false}, {2, true, true, false},
                {3, false, true, false}, {4, true, true, false}};
    // Each colour is checked both ways, so one that should be absent fails the test too.
    for (const auto& b : bars) {
        const Xpm x = Parse(myXpm_ButtonBar(b.n));
        EXPECT_EQ(x.values.count("#008200") > 0, b.dark) << b.n;
        EXPECT_EQ(x.values.count("#00FF00") > 0, b.bright) << b.n;
        EXPECT_EQ(x.values.count("#ED1C24") > 0, b.cross) << b.n;
    }
    for (int n : {0, 1}) {
        const Xpm x = Parse(myXpm_TwoState(n));
        // Two colours, one of them None, leave a single visible colour on a transparent ground.
        EXPECT_EQ(x.colours, 2) << n;
        EXPECT_TRUE(x.values.count("None")) << n;
    }
    for (int n : {0, 2, 8}) {
        const Xpm x = Parse(myXpm_Monitor(n));
        // The whole set is compared, so an extra colour fails as well.
        EXPECT_EQ(x.values, (std::set<std::string>{"None", "#C3C3C3"})) << n;
    }
    for (int n : {1, 3, 9})
        EXPECT_EQ(Parse(myXpm_Monitor(n)).values, (std::set<std::string>{"None", "#000000"})) << n;
    EXPECT_TRUE(Parse(myXpm_Monitor(12)).values.count("#FFFFFF"));
    EXPECT_FALSE(Parse(myXpm_Monitor(12)).values.count("None")) << "12 is on white";
}

TEST(ImageSets, DeviceIndependentPixels)
{
    // Sizes are given for 96 dpi and scale with it: 16 at 120 dpi is 16 * 120 / 96 = 20. Below 96
    // they shrink, to 12 at 72 dpi.
    const struct {
        int dpi, pixels;
    } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}, {72, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(ImageDip_ToPixels(16, c.dpi), c.pixels) << c.dpi;
}
