// The memory view's grid rules over a fixed RAM image: shapes, labels, cell
// values and the number formats.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/views/MemoryGrid.h"
#include "editor/views/MemorySetRules.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "tests/ladder/model/ModuleTestEnv.h"
#include "tests/common/WxText.h"
#include "tests/common/TestModels.h"

namespace {

using testutil::kM20Model;
using testutil::Utf8;

// The length is a code, not a byte count: in the cases below 0 gives bits, 1 bytes, 2 words and 3
// double words.
MemoryRange Range(int area, int start, int count, int length, int display)
{
    MemoryRange r;
    r.area = area;
    r.start = start;
    r.count = count;
    r.dataLength = length;
    r.displayType = display;
    return r;
}

// A zero-filled RAM of the model's size stands behind the image, so a cell nobody filled reads 0.
// The reader captures the fixture, so neither the image nor a copy of it may be used after the
// fixture is gone.
class MemoryGrid : public ::testing::Test
{
protected:
    MemoryGrid()
    {
        ram.assign(static_cast<size_t>(PlcModule_RamSize(kM20Model)), 0);
        image.ramSize = static_cast<int>(ram.size());
        // Live and stored reads return the same bytes; only the recorded flag tells them apart.
        // The copy has no bounds check, so the grid must compare against ramSize before it calls
        // this.
        image.read = [this](bool isLive, int address, int count, uint8_t* out) {
            reads.push_back(isLive);
            std::memcpy(out, ram.data() + address, static_cast<size_t>(count));
        };
    }
    // The operand address is turned into a RAM offset first. The assertion leaves only this
    // helper, so after a failure the bytes are not written but the calling test runs on.
    void Put(int area, int addr, std::vector<uint8_t> bytes)
    {
        const int at = PlcModule_OperandAddr(kM20Model, area, static_cast<uint32_t>(addr));
        ASSERT_GE(at, 0);
        std::memcpy(ram.data() + at, bytes.data(), bytes.size());
    }

    moduletest::ModuleTable models;
    std::vector<uint8_t> ram;
    MemoryImageAccess image;
    // One entry per read, true for a live one. Tests clear it before the reads they want to count.
    std::vector<bool> reads;
};

TEST_F(MemoryGrid, ShapesAndLabels)
{
    using namespace OperandType;
    // The first five fields are the range asked for, the rest is what the grid must answer.
    struct Case {
        int area, start, count, length, display;
        int byteLength, values, rows, columns;
        std::vector<std::string> labels; // of cells 0, 1 and the last
    };
    // VB counts bytes: 20 bytes as words are 10 values, the last at 100 + 9 * 2 = VW118. T counts
    // bits and rounds up to whole bytes: 20 bits take 3 bytes and show 24 values. AIW counts
    // words, so 4 of them are 8 bytes and the labels step by one. From T0.5 the eighth bit is 5 +
    // 7 = 12, which reads T1.4. Numbers without a bit part are padded to three characters.
    const Case cases[] = {
        {VB, 100, 20, 2, 1, 20, 10, 1, 10, {"VW100", "VW102", "VW118"}},
        {MB, 0, 2, 0, 2, 2, 16, 2, 8, {"M0.7", "M0.6", "M1.0"}},
        {T, 0, 20, 0, 3, 3, 24, 3, 8, {"T0.0", "T0.1", "T2.7"}},
        // Counted from the start.
        {T, 5, 3, 0, 0, 1, 8, 1, 8, {"T0.5", "T0.6", "T1.4"}},
        {AIW, 2, 4, 2, 0, 8, 4, 1, 10, {"AIW2  ", "AIW3  ", "AIW5  "}},
        {VB, 0, 8, 3, 2, 8, 2, 1, 5, {"VD0  ", "VD4  ", "VD4  "}},
        {IB, 3, 12, 1, 3, 12, 12, 3, 5, {"IB3  ", "IB4  ", "IB14 "}},
        // An area outside the list: no rows.
        {HC, 0, 10, 1, 0, 0, 0, 0, 10, {}},
    };
    for (const Case& c : cases) {
        CMemoryGridModel grid(kM20Model, Range(c.area, c.start, c.count, c.length, c.display));
        EXPECT_EQ(grid.ByteLength(), c.byteLength) << c.area;
        EXPECT_EQ(grid.ValueCount(), c.values) << c.area;
        EXPECT_EQ(grid.Rows(), c.rows) << c.area;
        EXPECT_EQ(grid.Columns(), c.columns) << c.area;
        // The case without cells has no labels either; indexing its empty list or asking for cell
        // -1 would be invalid.
        if (!c.labels.empty()) {
            EXPECT_EQ(Utf8(grid.OperandName(0)), c.labels[0]) << c.area;
            EXPECT_EQ(Utf8(grid.OperandName(1)), c.labels[1]) << c.area;
            EXPECT_EQ(Utf8(grid.OperandName(c.values - 1)), c.labels[2]) << c.area;
        }
    }
}

TEST_F(MemoryGrid, CellsReadTheImage)
{
    using namespace OperandType;
    // The low byte comes first: 34 12 is 0x1234, or 4660, and FF FF is 65535 in the unsigned
    // display.
    Put(VB, 100, {0x34, 0x12, 0xFF, 0xFF});
    {
        CMemoryGridModel grid(kM20Model, Range(VB, 100, 20, 2, 1));
        EXPECT_EQ(Utf8(grid.CellText(0, 0, &image)), "VW100= 4660");
        EXPECT_EQ(Utf8(grid.CellText(0, 1, &image)), "VW102= 65535");
        EXPECT_EQ(Utf8(grid.CellText(0, 9, &image)), "VW118= 0");
        // Beyond the last value, and outside the grid.
        EXPECT_EQ(Utf8(grid.CellText(0, 10, &image)), "");
        EXPECT_EQ(Utf8(grid.CellText(1, 0, &image)), "");
        grid.hideAddress = true;
        EXPECT_EQ(Utf8(grid.CellText(0, 0, &image)), "4660");
        // Without an image every cell reads 0.
        EXPECT_EQ(Utf8(grid.CellText(0, 1, nullptr)), "0");
        // The stored buffer until the grid shows the live one.
        reads.clear();
        grid.CellText(0, 0, &image);
        grid.live = true;
        grid.CellText(0, 0, &image);
        // Exactly one read per cell text, the first with the stored flag and the second with the
        // live one.
        EXPECT_EQ(reads, (std::vector<bool>{false, true}));
    }
    // Bits of a byte area, most significant first; timer bits ascending from the start.
    Put(MB, 0, {0x81, 0x02});
    {
        CMemoryGridModel grid(kM20Model, Range(MB, 0, 2, 0, 2));
        std::vector<std::string> row0, row1;
        for (int c = 0; c < 8; ++c) {
            row0.push_back(Utf8(grid.CellText(0, c, &image)));
            row1.push_back(Utf8(grid.CellText(1, c, &image)));
        }
        // 0x81 has bits 7 and 0 set, which are the first and the last column of the row.
        EXPECT_EQ(row0, (std::vector<std::string>{"M0.7= 1", "M0.6= 0", "M0.5= 0", "M0.4= 0", "M0.3= 0", "M0.2= 0",
                                                  "M0.1= 0", "M0.0= 1"}));
        // 0x02 has only bit 1 set, and with bit 7 in column 0 it lands in column 7 - 1 = 6.
        EXPECT_EQ(row1[6], "M1.1= 1");
    }
    Put(T, 0, {0x00, 0x81});
    {
        CMemoryGridModel grid(kM20Model, Range(T, 6, 4, 0, 0));
        grid.hideAddress = true;
        // T6, T7, T8, T9: bits 6 and 7 of byte 0, bits 0 and 1 of byte 1.
        EXPECT_EQ(Utf8(grid.CellText(0, 0, &image)), "0");
        // T8 is bit 0 of the second byte, set in 0x81. Bit 7 of that byte is T15, beyond the T6 to
        // T13 this grid shows.
        EXPECT_EQ(Utf8(grid.CellText(0, 2, &image)), "1");
        EXPECT_EQ(Utf8(grid.CellText(0, 3, &image)), "0");
    }
    // 32-bit HEX over 01 02 03 04.
    Put(VB, 0, {0x01, 0x02, 0x03, 0x04});
    {
        CMemoryGridModel grid(kM20Model, Range(VB, 0, 8, 3, 2));
        grid.hideAddress = true;
        EXPECT_EQ(Utf8(grid.CellText(0, 0, &image)), "04030201");
    }
    // A cell beyond the RAM shows nothing and reads nothing.
    {
        CMemoryGridModel grid(kM20Model, Range(VB, 0, 8, 3, 2));
        MemoryImageAccess small = image;
        // The RAM now ends six bytes after VB0. VD0 needs bytes 0 to 3 and fits; VD4 needs bytes 4
        // to 7 and would cross the end, so a value that fits only in part must not be read.
        small.ramSize = PlcModule_OperandAddr(kM20Model, VB, 0) + 6;
        reads.clear();
        EXPECT_NE(Utf8(grid.CellText(0, 0, &small)), "");
        EXPECT_EQ(Utf8(grid.CellText(0, 1, &small)), "");
        EXPECT_EQ(reads.size(), 1u);
    }
}

TEST(MemoryFormats, EveryTypeAndLength)
{
    using namespace MemoryFormat;
    using namespace MemoryLength;
    struct Case {
        uint32_t value;
        int display, length;
        const char* text;
    };
    // The length decides where the sign bit sits: 0x80 as a byte is -128, and 0xFFFF as a word is
    // -1. Hex is padded to the full width, binary is split into groups of four, and Float
    // reinterprets the 32 bits, so 0x3FC00000 is 1.5. A display or length outside the known codes
    // gives an empty text.
    const Case cases[] = {
        {0xFFFF, Signed, Word, "-1"},          {0x7FFF, Signed, Word, "32767"},
        {0x80, Signed, Byte, "-128"},          {0xFFFFFFFF, Signed, DoubleWord, "-1"},
        {1, Signed, Bit, "1"},                 {0xFFFFFFFF, Unsigned, DoubleWord, "4294967295"},
        {0xFFFF, Unsigned, Word, "65535"},     {0xFF, Unsigned, Byte, "255"},
        {1, Hex, Bit, "1"},                    {0x0A, Hex, Byte, "0A"},
        {0xBEEF, Hex, Word, "BEEF"},           {0x04030201, Hex, DoubleWord, "04030201"},
        {0xA5, Binary, Byte, "1010-0101"},     {1, Binary, Bit, "1"},
        {0x8001, Binary, Word, "1000-0000-0000-0001"},
        {0x3FC00000, Float, DoubleWord, "1.5"}, {0xC0490FDB, Float, DoubleWord, "-3.14159"},
        {5, 7, Byte, ""},                      {5, Signed, 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(FormatMemoryValue(c.value, c.display, c.length)), c.text)
            << c.value << " " << c.display << " " << c.length;
}

} // namespace

namespace {

TEST(MemorySetRules, AreasFormatsLengthsAndRanges)
{
    // Listed in index order, so this must follow the same order as MemoryArea_CodeAt.
    const std::vector<std::string> names = {"IB", "QB", "MB", "VB", "T", "C", "SMB", "LB", "SB",
                                            "Tcur", "Ccur", "AIW", "AQW"};
    for (int i = 0; i < MemoryArea_Count; ++i) {
        const int code = MemoryArea_CodeAt(i);
        EXPECT_EQ(Utf8(MemoryAreaName(code)), names[static_cast<size_t>(i)]);
        // Index and code must convert back into each other for each listed area.
        EXPECT_EQ(MemoryAreaIndex(code), i);
        const MemoryAreaFormat f = MemoryAreaDefaultFormat(code);
        // Picks out T and C by their single letter, AIW and AQW by the leading A, and Tcur and
        // Ccur by "cur". The format of these areas cannot be changed.
        const bool fixed = names[static_cast<size_t>(i)].size() <= 1 || names[static_cast<size_t>(i)][0] == 'A' ||
                           names[static_cast<size_t>(i)].find("cur") != std::string::npos;
        EXPECT_EQ(f.changeable, !fixed) << names[static_cast<size_t>(i)];
        // T and C are fixed as well but show bits, so they have to be tested before the general
        // fixed branch.
        if (code == OperandType::T || code == OperandType::C) {
            EXPECT_EQ(f.display, MemoryFormat::Binary);
            EXPECT_EQ(f.dataLength, MemoryLength::Bit);
        } else if (fixed) {
            EXPECT_EQ(f.display, MemoryFormat::Signed);
            EXPECT_EQ(f.dataLength, MemoryLength::Word);
        } else {
            EXPECT_EQ(f.display, MemoryFormat::Unsigned);
            EXPECT_EQ(f.dataLength, MemoryLength::Byte);
        }
    }
    // A code in no row.
    EXPECT_EQ(MemoryAreaName(77), "UnknowMemory");
    // Index 0 is also the answer for IB, so the index alone does not reveal an unknown code.
    EXPECT_EQ(MemoryAreaIndex(77), 0);
    EXPECT_EQ(MemoryAreaDefaultFormat(77).display, MemoryFormat::Hex);
    EXPECT_FALSE(MemoryAreaDefaultFormat(77).changeable);

    using namespace MemoryFormat;
    using namespace MemoryLength;
    struct Case {
        int display, current, selected;
        std::vector<bool> enabled;
    };
    // The flags are in the order bit, byte, word, double word. A current length that stays enabled
    // is kept; otherwise the nearest enabled one is selected, so Binary moves a double word to a
    // word and Float moves a byte to a double word.
    const Case cases[] = {
        {Float, Byte, DoubleWord, {false, false, false, true}},
        {Binary, DoubleWord, Word, {true, true, true, false}},
        {Binary, Byte, Byte, {true, true, true, false}},
        {Signed, Byte, Word, {false, false, true, true}},
        {Signed, DoubleWord, DoubleWord, {false, false, true, true}},
        {Unsigned, Bit, Byte, {false, true, true, true}},
        {Hex, Bit, Bit, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        const MemoryLengthChoice choice = MemorySet_LengthsFor(c.display, c.current);
        EXPECT_EQ(choice.selected, c.selected) << c.display << " " << c.current;
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ(choice.enabled[l], c.enabled[static_cast<size_t>(l)]) << c.display << " " << l;
    }

    // Spin ranges never invert, also for areas of one unit or none.
    struct RangeCase {
        int size, startMax, endMin, endMax;
    };
    // The start stops two below the size and the end one below, so 100 units give starts 0 to 98
    // and ends 1 to 99. With one unit or none these formulas would go negative, so the limits are
    // held at 0.
    for (const RangeCase& c : {RangeCase{100, 98, 1, 99}, RangeCase{2, 0, 1, 1}, RangeCase{1, 0, 0, 0},
                               RangeCase{0, 0, 0, 0}}) {
        const MemorySpinRanges r = MemorySet_Ranges(c.size);
        EXPECT_EQ(r.startMin, 0);
        EXPECT_EQ(r.startMax, c.startMax) << c.size;
        EXPECT_EQ(r.endMin, c.endMin) << c.size;
        EXPECT_EQ(r.endMax, c.endMax) << c.size;
        EXPECT_LE(r.startMin, r.startMax);
        EXPECT_LE(r.endMin, r.endMax);
    }
    // Both ends are included, so equal ends are one unit, and an end before the start gives no
    // positive count.
    EXPECT_EQ(MemorySet_Count(5, 5), 1);
    EXPECT_LE(MemorySet_Count(5, 4), 0);
}

} // namespace
