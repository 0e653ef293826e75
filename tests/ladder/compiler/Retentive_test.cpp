// Retentive ranges: the entry check against the area limits, the save and clear
// segments of the M and counter-and-V areas, and the conversion of absolute
// ranges from a device configuration back into entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ladder/compiler/RetentiveRanges.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/compiler/CompilerTestModels.h"

using compilertest::SmallRam;
using compilertest::TestModelTable;

namespace {

// The id under which the fixture adds its model; the calls below must use the same one.
constexpr int kRetentiveModel = 5;
// The layout of SmallRam().
constexpr int kMb = 4, kMs = 32, kCb = 174, kCc = 16, kVb = 206, kVs = 100;

// For V and M types start is a byte offset within the area and count is in units of the type: MW
// 8/2 covers bytes 8 to 11. For counters both are in counters, so C 2/3 is counters 2 to 4.
struct Entry {
    int type, start, count;
};

// Packs entries into a zeroed parameter block, five bytes each. Slots left at zero have count 0
// and so mean no range. At most six entries may be given: a seventh would land in the segment
// bytes that start at 30.
std::vector<uint8_t> Block(std::initializer_list<Entry> entries)
{
    std::vector<uint8_t> b(Retentive_BlockBytes, 0);
    int i = 0;
    for (const Entry& e : entries) {
        RetentiveRangeEntry r;
        r.type = static_cast<uint8_t>(e.type);
        r.start = static_cast<uint16_t>(e.start);
        r.count = static_cast<uint16_t>(e.count);
        RetentiveEntry_Write(b.data() + 5 * i++, r);
    }
    return b;
}

// A segment as the controller gets it: absolute byte address and number of bytes, whatever type
// the entry had.
struct Seg {
    int start, count;
    bool operator==(const Seg& o) const { return start == o.start && count == o.count; }
};
// Lets gtest print the segments when two lists differ.
std::ostream& operator<<(std::ostream& os, const Seg& s)
{
    return os << "{" << s.start << "," << s.count << "}";
}

// Marked segments of the slots at `offset`; a slot after an empty one must be empty.
std::vector<Seg> Segs(const std::vector<uint8_t>& b, int offset, int slots)
{
    std::vector<Seg> out;
    bool ended = false;
    for (int k = 0; k < slots; ++k) {
        const StrRetentiveClearRec r = RetentiveSeg_Read(b.data() + offset + 5 * k);
        if (r.mark == 0) {
            ended = true;
            // Goes on after an empty slot instead of stopping, so that a marked segment behind a
            // gap is noticed.
            continue;
        }
        EXPECT_FALSE(ended) << "segment after an empty slot";
        EXPECT_EQ(r.mark, Retentive_SegMark);
        out.push_back({r.start, r.count});
    }
    return out;
}
std::vector<Seg> Save(const std::vector<uint8_t>& b)
{
    return Segs(b, Retentive_SaveOffset, Retentive_SaveSlots);
}
std::vector<Seg> Clear(const std::vector<uint8_t>& b)
{
    return Segs(b, Retentive_ClearOffset, Retentive_ClearSlots);
}

// Sets up the small model and a fixed time. The log prints local time, so the time zone is pinned
// to UTC too; with the clock at 0 the date line is the first second of 1970.
class RetentiveModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(models.ok());
        // The layout the expectations below are written against.
        ASSERT_EQ(PlcModule_AreaBase(kRetentiveModel, OperandType::MB), kMb);
        // Sizes are in the area's own units: M has 32 bytes, but Ccur has 16 counters of two
        // bytes. Counters thus run from 174 to 206, where V begins at once and runs to 306.
        ASSERT_EQ(PlcModule_AreaSize(kRetentiveModel, OperandType::MB), kMs);
        ASSERT_EQ(PlcModule_AreaBase(kRetentiveModel, OperandType::Ccur), kCb);
        ASSERT_EQ(PlcModule_AreaSize(kRetentiveModel, OperandType::Ccur), kCc);
        ASSERT_EQ(PlcModule_AreaBase(kRetentiveModel, OperandType::VB), kVb);
        ASSERT_EQ(PlcModule_AreaSize(kRetentiveModel, OperandType::VB), kVs);
        // The value is copied because setenv may invalidate the pointer from getenv. The flag
        // tells a variable that was not set from one set to an empty string.
        if (const char* tz = getenv("TZ"))
            savedTz_ = tz, hadTz_ = true;
        setenv("TZ", "UTC", 1);
        // The C library takes over the changed TZ only with this call; the teardown needs it again
        // for the same reason.
        tzset();
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    TestModelTable models{{kRetentiveModel, "mcu_Normal", SmallRam()}};
    // The date line of the log reads the wall clock.
    FixedClock clock{0};

private:
    std::string savedTz_;
    bool hadTz_ = false;
};

} // namespace

TEST(RetentiveCheck, EntriesAgainstTheAreaLimits)
{
    // Each row holds the unit in bytes, the number of units and the last start allowed. For VW
    // that is 100 words, 200 bytes, so the last word starts at 198.
    AreaLimitTable limits;
    limits[RetentiveType::VB] = {1, 200, 199};
    limits[RetentiveType::VW] = {2, 100, 198};
    limits[RetentiveType::VD] = {4, 50, 196};
    limits[RetentiveType::MB] = {1, 0, -1};   // a model without M memory
    limits[RetentiveType::MW] = {2, 0, -2};
    limits[RetentiveType::MD] = {4, -1, -4};  // an area of size -3 from the layout
    limits[RetentiveType::C] = {1, 256, 255};
    // Both the start and the end count: VW 190/5 ends at 190 + 10 = 200 and fits, 190/6 would end
    // at 202. Counters 250/6 reach the last one, 255, and one more is too many. Types 7 and 200
    // have no row and are refused unless the count is 0.
    struct Case {
        Entry e;
        bool fits;
    } cases[] = {
        {{1, 198, 1}, true},  {{1, 199, 1}, false}, {{1, 190, 5}, true},  {{1, 190, 6}, false},
        {{0, 199, 1}, true},  {{0, 0, 200}, true},  {{0, 0, 201}, false}, {{2, 196, 1}, true},
        {{2, 197, 1}, false}, {{6, 255, 1}, true},  {{6, 250, 6}, true},  {{6, 250, 7}, false},
        {{6, 256, 1}, false}, {{7, 0, 1}, false},   {{200, 0, 1}, false}, {{3, 0, 1}, false},
        {{4, 0, 1}, false},   {{5, 0, 1}, false},   {{7, 9, 0}, true}, // count 0: no range, whatever else
    };
    for (const Case& c : cases) {
        RetentiveRangeEntry entries[Retentive_EntryCount] = {};
        // The entry sits in the third slot, so the check has to get past empty ones first.
        entries[2] = {static_cast<uint8_t>(c.e.type), static_cast<uint16_t>(c.e.start),
                      static_cast<uint16_t>(c.e.count)};
        EXPECT_EQ(plcParamSet_Check(entries, limits, nullptr), c.fits)
            << "type " << c.e.type << " start " << c.e.start << " count " << c.e.count;
    }
}

TEST(RetentiveCheck, ReportListsFailingEntriesInOrder)
{
    AreaLimitTable limits;
    limits[RetentiveType::VW] = {2, 100, 198};
    limits[RetentiveType::C] = {1, 256, 255};
    RetentiveRangeEntry none[Retentive_EntryCount] = {};
    // The report is appended; text already in the log must survive.
    wxString log = "before\r\n";
    EXPECT_TRUE(plcParamSet_Check(none, limits, &log));
    EXPECT_EQ(log, "before\r\n---plcParamSet_Check-- \r\nok....");

    // Entry 0 fits, entry 1 starts past 198 and entry 4 runs past the last counter. Both failures
    // are listed, so the check does not end at the first, and the number in the text is the slot.
    RetentiveRangeEntry entries[Retentive_EntryCount] = {};
    entries[0] = {1, 0, 1};
    entries[1] = {1, 199, 1};
    entries[4] = {6, 250, 7};
    log.clear();
    EXPECT_FALSE(plcParamSet_Check(entries, limits, &log));
    EXPECT_EQ(log, "---plcParamSet_Check-- \r\nrage1, error\r\nrage4, error\r\n");
}

TEST(RetentiveCheck, SegmentsOrderByStart)
{
    // Just the sign of the result counts, and the second value has no influence: equal starts
    // compare equal.
    EXPECT_LT(RetentiveSeg_CompareStart({3, 9}, {5, 6}), 0);
    EXPECT_GT(RetentiveSeg_CompareStart({5, 6}, {3, 9}), 0);
    EXPECT_EQ(RetentiveSeg_CompareStart({5, 6}, {5, 9}), 0);
}

TEST_F(RetentiveModel, AreaLimitsFollowTheModel)
{
    AreaLimitTable t;
    compile_AreaLimitsFor(kRetentiveModel, t);
    // Worked out from 100 bytes of V, 32 of M and 16 counters. VD, for example, has 100 / 4 = 25
    // units and its last start is 100 - 4 = 96.
    const int expected[7][3] = {{1, 100, 99}, {2, 50, 98}, {4, 25, 96}, {1, 32, 31},
                                {2, 16, 30},  {4, 8, 28},  {1, 16, 15}};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(t[r].unit, expected[r][0]) << r;
        EXPECT_EQ(t[r].count, expected[r][1]) << r;
        EXPECT_EQ(t[r].lastStart, expected[r][2]) << r;
    }
    // No model: every area is empty and every range is refused.
    compile_AreaLimitsFor(PlcModule_IdNotSet(), t);
    RetentiveRangeEntry entries[Retentive_EntryCount] = {};
    entries[0] = {0, 0, 1};
    // VB 0/1 fits model 5, whose limits were in this table before, so the refusal shows that the
    // call without a model replaced them.
    EXPECT_FALSE(plcParamSet_Check(entries, t, nullptr));
}

TEST_F(RetentiveModel, SaveAndClearSegments)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        // Save and clear together cover M and the joined counter-and-V area exactly. For C 2/3 and
        // VB 10/5 the kept parts are 178 to 184 and 216 to 221, which leaves 174 to 178, 184 to
        // 216 and 221 to 306 to clear. Overlapping or touching ranges become one segment; a clear
        // segment may cross from counters into V.
        std::vector<Seg> save, clear;
    } cases[] = {
        {"no entries: each area is one clear segment", Block({}), {}, {{kMb, kMs}, {kCb, 2 * kCc + kVs}}},
        {"MB 0/10 and MW 8/2 join", Block({{3, 0, 10}, {4, 8, 2}}), {{kMb, 12}},
         {{kMb + 12, kMs - 12}, {kCb, 2 * kCc + kVs}}},
        {"touching MB ranges join", Block({{3, 4, 4}, {3, 0, 4}}), {{kMb, 8}},
         {{kMb + 8, kMs - 8}, {kCb, 2 * kCc + kVs}}},
        {"counters come before V", Block({{0, 10, 5}, {6, 2, 3}}), {{kCb + 4, 6}, {kVb + 10, 5}},
         {{kMb, kMs}, {kCb, 4}, {kCb + 10, kVb + 10 - (kCb + 10)}, {kVb + 15, kVs - 15}}},
        {"whole areas leave nothing to clear", Block({{5, 0, 8}, {6, 0, 16}, {2, 0, 25}}),
         {{kMb, kMs}, {kCb, 2 * kCc + kVs}}, {}},
        {"ranges ending at the area ends", Block({{3, 31, 1}, {1, 98, 1}}), {{kMb + 31, 1}, {kVb + 98, 2}},
         {{kMb, 31}, {kCb, 2 * kCc + 98}}},
        {"six separate ranges", Block({{3, 0, 1}, {3, 2, 1}, {3, 4, 1}, {0, 0, 1}, {0, 2, 1}, {0, 4, 1}}),
         {{kMb, 1}, {kMb + 2, 1}, {kMb + 4, 1}, {kVb, 1}, {kVb + 2, 1}, {kVb + 4, 1}},
         {{kMb + 1, 1}, {kMb + 3, 1}, {kMb + 5, kMs - 5}, {kCb, 2 * kCc}, {kVb + 1, 1}, {kVb + 3, 1},
          {kVb + 5, kVs - 5}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The segments are written into the block itself, so the call gets a copy and the original
        // stays for the comparison of the entries.
        std::vector<uint8_t> b = c.block;
        ASSERT_TRUE(compile_RetentiveRangesFor(kRetentiveModel, b.data(), nullptr));
        EXPECT_EQ(Save(b), c.save);
        EXPECT_EQ(Clear(b), c.clear);
        EXPECT_TRUE(std::equal(b.begin(), b.begin() + 30, c.block.begin())) << "entries changed";
    }
}

TEST_F(RetentiveModel, RefusedEntryLeavesTheBlockUnchanged)
{
    // An MD range on the last three bytes of M runs past the area.
    std::vector<uint8_t> b = Block({{3, 0, 2}, {5, kMs - 3, 1}});
    // Marks the segment bytes. Entry 0 is valid, but nothing may be written for it either: the
    // check of all entries comes before the first write.
    std::memset(b.data() + 30, 0xEE, 70);
    const std::vector<uint8_t> before = b;
    wxString log;
    // MD at 29 needs bytes 29 to 32, while the last byte of M is 31.
    EXPECT_FALSE(compile_RetentiveRangesFor(kRetentiveModel, b.data(), &log));
    EXPECT_EQ(b, before);
    EXPECT_EQ(log, "---plcParamSet_Check-- \r\nrage1, error\r\n");
}

TEST_F(RetentiveModel, LogOfTheComputation)
{
    // The MW entry stands before the MB entry that starts lower, so the log also shows the sorting
    // by start.
    std::vector<uint8_t> b = Block({{4, 8, 2}, {3, 0, 10}, {6, 1, 1}});
    wxString log;
    ASSERT_TRUE(compile_RetentiveRangesFor(kRetentiveModel, b.data(), &log));
    // The range lines show start and end, the end not included; the segment lines show start and
    // length. MB 0/10 is 4 to 14 and MW 8/2 is 12 to 16, which join to 4 to 16 and are saved as 12
    // bytes from 4. The rest of M, 16 to 36, gives the clear segment of 20 bytes.
    const wxString expected =
        "---plcParamSet_Check-- \r\nok...."
        "off_m:4          RangeBytes_m:32\r\n"
        "off_ccur_v:174        count_c:16        , RangeBytes_v:100\r\n"
        "------Thu Jan  1 00:00:00 1970-----------------------------------------------------------------\r\n"
        "rage-: start:4    , top:36   , range:32   )\r\n"
        "Mxxx count= 2\r\n"
        "rage0: (4    ,14   )\r\n"
        "rage1: (12   ,16   )\r\n"
        "joined after, Mxxx count= 1\r\n"
        "rage0: (4    ,16   )\r\n"
        "\r\nrage-: start:174  , top:306  , range:132  )\r\n"
        "Vxxx/cnt count= 1\r\n"
        "rage0: (176  ,178  )\r\n"
        "after joined, Vxxx/cnt count= 1\r\n"
        "rage0: (176  ,178  )\r\n"
        "\r\nsave seg: count= 2\r\n"
        "save seg0: start:4    , Qty:12   )\r\n"
        "save seg1: start:176  , Qty:2    )\r\n"
        "\r\nclear seg: count= 3\r\n"
        "clear seg0: start:16   , Qty:20   )\r\n"
        "clear seg1: start:174  , Qty:2    )\r\n"
        "clear seg2: start:178  , Qty:128  )\r\n"
        "--plc param Retentive rage check ---------------------\r\nok...";
    EXPECT_EQ(log, expected);
}

namespace {

// Builds a device's range list: a count byte, one more byte, then four bytes per range with
// absolute start and length, low byte first. The count is a separate argument so that a test can
// make it disagree with the ranges that follow.
std::vector<uint8_t> RangeList(int count, std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<uint8_t> p = {static_cast<uint8_t>(count), 0x77};
    for (auto [start, len] : ranges) {
        uint8_t r[4];
        Put16LE(r, static_cast<uint16_t>(start));
        Put16LE(r + 2, static_cast<uint16_t>(len));
        p.insert(p.end(), r, r + 4);
    }
    return p;
}

// Reads all six slots, including those the conversion left alone, so the caller can check both
// kinds.
std::vector<Entry> Entries(const std::vector<uint8_t>& b)
{
    std::vector<Entry> out;
    for (int i = 0; i < Retentive_EntryCount; ++i) {
        const RetentiveRangeEntry e = RetentiveEntry_Read(b.data() + 5 * i);
        out.push_back({e.type, e.start, e.count});
    }
    return out;
}

} // namespace

TEST_F(RetentiveModel, AbsoluteRangesBecomeEntries)
{
    // The first address after V, 306; a range may end there but not beyond.
    const int vEnd = kVb + kVs;
    struct Case {
        const char* what;
        std::vector<uint8_t> list;
        bool ok;
        // The expected slots in order. A range that crosses from counters into V is split, the V
        // part first: 202 to 212 gives VB 0/6 for 206 to 212, then C 14/2 for the four bytes
        // before it. A range in no area makes the result false, yet the next one is still
        // converted. Seven ranges, a count byte read as negative or a list that is too short write
        // no entry at all.
        std::vector<std::vector<int>> entries; // type, start, count of the written entries
    } cases[] = {
        {"M bytes", RangeList(1, {{kMb + 3, 5}}), true, {{3, 3, 5}}},
        {"counters", RangeList(1, {{kCb + 4, 6}}), true, {{6, 2, 3}}},
        {"V bytes", RangeList(1, {{kVb + 7, 9}}), true, {{0, 7, 9}}},
        {"the whole of V", RangeList(1, {{kVb, kVs}}), true, {{0, 0, kVs}}},
        {"counters into V", RangeList(1, {{kCb + 28, 10}}), true, {{0, 0, 6}, {6, 14, 2}}},
        // Ends exactly at the end of V: both parts are kept.
        {"counters to the end of V", RangeList(1, {{kCb + 30, vEnd - (kCb + 30)}}), true,
         {{0, 0, kVs}, {6, 15, 1}}},
        {"three kinds", RangeList(3, {{kVb, 1}, {kMb, 1}, {kCb, 2}}), true, {{0, 0, 1}, {3, 0, 1}, {6, 0, 1}}},
        // A range in no area is reported; the others are still converted.
        {"outside every area", RangeList(2, {{kMb + kMs, 4}, {kMb, 2}}), false, {{3, 0, 2}}},
        {"past the end of V", RangeList(1, {{kVb + 90, 11}}), false, {}},
        {"seven ranges", RangeList(7, {{kMb, 1}, {kMb, 1}, {kMb, 1}, {kMb, 1}, {kMb, 1}, {kMb, 1}, {kMb, 1}}),
         false, {}},
        {"negative count", RangeList(0xFF, {}), false, {}},
        {"shorter than its count", RangeList(2, {{kMb, 1}}), false, {}},
        {"no ranges", RangeList(0, {}), true, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0xCC is no valid type, so a slot that still has it was not written.
        std::vector<uint8_t> b(Retentive_BlockBytes, 0xCC);
        EXPECT_EQ(param_init_form_devFor(kRetentiveModel, b.data(), c.list.data(), c.list.size()), c.ok);
        const std::vector<Entry> got = Entries(b);
        for (size_t i = 0; i < Retentive_EntryCount; ++i) {
            if (i < c.entries.size()) {
                EXPECT_EQ(got[i].type, c.entries[i][0]) << i;
                EXPECT_EQ(got[i].start, c.entries[i][1]) << i;
                EXPECT_EQ(got[i].count, c.entries[i][2]) << i;
            } else {
                EXPECT_EQ(got[i].type, 0xCC) << "slot " << i << " must keep its contents";
            }
        }
        // The conversion fills entries only; the segments are left to compile_RetentiveRangesFor.
        EXPECT_TRUE(std::all_of(b.begin() + 30, b.end(), [](uint8_t x) { return x == 0xCC; }));
    }
}

TEST_F(RetentiveModel, SplitRangesThatNeedASeventhEntryAreRefused)
{
    // Four ranges from the counters into V need eight entries.
    const auto split = std::make_pair(kCb + 28, 10);
    const std::vector<uint8_t> list = RangeList(4, {split, split, split, split});
    std::vector<uint8_t> b(Retentive_BlockBytes, 0);
    EXPECT_FALSE(param_init_form_devFor(kRetentiveModel, b.data(), list.data(), list.size()));
}

TEST_F(RetentiveModel, ConvertedRangesComeBackAsSaveSegments)
{
    // What a configuration carries as absolute ranges is what the controller
    // is told to keep.
    const std::vector<std::pair<int, int>> ranges = {{kMb + 2, 6}, {kCb + 4, 4}, {kVb + 50, 20}};
    std::vector<uint8_t> list = RangeList(3, {ranges[0], ranges[1], ranges[2]});
    // Must start zeroed: the conversion leaves unused slots alone and the next step reads all six,
    // so leftover bytes would be taken for ranges.
    std::vector<uint8_t> b(Retentive_BlockBytes, 0);
    ASSERT_TRUE(param_init_form_devFor(kRetentiveModel, b.data(), list.data(), list.size()));
    // Uses the entries just written in the same block, so the conversion has to come first.
    ASSERT_TRUE(compile_RetentiveRangesFor(kRetentiveModel, b.data(), nullptr));
    // The addresses pass through relative entries and back: 178 with length 4 becomes C 2/2 and
    // then 174 + 2 * 2 again. The ranges lie apart and in rising order, so nothing is joined or
    // moved.
    EXPECT_EQ(Save(b), (std::vector<Seg>{{kMb + 2, 6}, {kCb + 4, 4}, {kVb + 50, 20}}));
}
