// The operand check against the shipped model modules.
#include <gtest/gtest.h>

#include "ladder/model/operands/OperandCheck.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace K = OperandKind;
namespace T = OperandType;

// The same texts are tried on models of different size, so a row shows whether the kind or the
// model refuses an operand.
TEST(OperandCheckModels, SmallAndLargeModels)
{
    // Declared first so that it outlives each check below, which looks its model up by number.
    moduletest::ModuleTable table;
    // Model 3 (KV-S10): 100 variable bytes, 16 timers, no analogue words.
    // Model 8 (KV-M20): 2048 variable bytes, 8 analogue inputs.
    struct Case {
        int model, kind;
        const char* text;
        int type; // -1: refused, text unchanged
        uint32_t value;
        const char* normal;
    };
    // A bit address becomes byte * 8 + bit: V99.7 gives 99 * 8 + 7 = 799. A word needs both its
    // bytes inside the area, so with 100 bytes VW98 (bytes 98 and 99) fits and VW99 does not. Real
    // constants carry their single-precision bits, so 5 becomes 0x40A00000.
    const Case cases[] = {
        {3, K::TAB_BYTEINPUT, "vb 5", T::VB, 5, "VB5"},
        {3, K::TAB_BYTEINPUT, "VB99", T::VB, 99, "VB99"},
        {3, K::TAB_BYTEINPUT, "VB100", -1, 0, "VB100"},
        {8, K::TAB_BYTEINPUT, "VB100", T::VB, 100, "VB100"},
        {3, K::TAB_BOOLINPUT, "V99.7", T::V, 799, "V99.7"},
        {3, K::TAB_BOOLINPUT, "V100.0", -1, 0, "V100.0"},
        {3, K::TAB_INTINPUT, "VW98", T::VW, 98, "VW98"},
        {3, K::TAB_INTINPUT, "VW99", -1, 0, "VW99"},
        {3, K::TAB_INTINPUT, "AIW0", -1, 0, "AIW0"},
        {8, K::TAB_INTINPUT, "AIW7", T::AIW, 7, "AIW7"},
        {8, K::TAB_INTINPUT, "AIW8", -1, 0, "AIW8"},
        {3, K::TAB_INTINPUT, "T3", T::Tcur, 3, "T3"},
        {3, K::TAB_INTINPUT, "T16", -1, 0, "T16"}, // past the model's timers
        {3, K::TAB_TIMINDEX, "T15", T::T, 15, "T15"},
        {3, K::TAB_BYTEINPUT, "255", T::CONST8, 255, "255"},
        {3, K::TAB_BYTEINPUT, "256", -1, 0, "256"},
        {3, K::TAB_INTINPUT, "-32768", T::CONST16, 0xFFFF8000u, "-32768"},
        {3, K::TAB_INTINPUT, "-32769", -1, 0, "-32769"},
        {3, K::TAB_DINTINPUT, "2147483647", T::CONST32, 2147483647u, "2147483647"},
        {3, K::TAB_DINTINPUT, "2147483648", -1, 0, "2147483648"},
        {3, K::TAB_DWORDINPUT, "7", T::CONST32, 7, "7"},
        {3, K::TAB_REALINPUT, "5", T::CONSTREAL, 0x40A00000u, "5.0"},
        {3, K::TAB_REALINPUT, "2.5", T::CONSTREAL, 0x40200000u, "2.5"},
        {3, K::TAB_REALINPUT, "16#10", -1, 0, "16#10"},
        {3, K::TAB_U8_CONST, "VB0", -1, 0, "VB0"},
        {3, 30, "VB0", -1, 0, "VB0"},
        {5, K::TAB_BYTEINPUT, "VB0", -1, 0, "VB0"},       // no such model
        {9999, K::TAB_BYTEINPUT, "VB0", -1, 0, "VB0"},
        {240, K::TAB_DWORDINPUT, "&VB2047", T::AddrVB, 2047, "&VB2047"},
    };
    for (const Case& c : cases) {
        wxString text = c.text;
        uint32_t value = 0;
        // No row expects -9, so it shows below that a refusal leaves the type unwritten.
        int type = -9;
        const int r = Operand_Check(text, c.model, c.kind, value, type);
        // The check returns 0 for an accepted operand and 10 for a refused one, whether the kind,
        // the model or the range was the reason.
        EXPECT_EQ(r, c.type < 0 ? 10 : 0) << c.text << " on " << c.model;
        EXPECT_EQ(text, c.normal) << c.text;
        if (c.type >= 0) {
            EXPECT_EQ(type, c.type) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(type, -9) << c.text;
        }
    }

    // Model 7 (KV-M30) has 8192 variable bytes, but their bits end at byte 8192.
    const int firstOutside = 8192 - PlcModule_AreaBase(7, T::V);
    // These bounds keep the rows meaningful: above 0, firstOutside - 1 is a valid byte number, and
    // below 8192 the bit limit really differs from the byte limit.
    ASSERT_GT(firstOutside, 0);
    ASSERT_LT(firstOutside, 8192);
    for (const auto& [text, ok] : std::vector<std::pair<wxString, bool>>{
             {wxString::Format("V%d.7", firstOutside - 1), true},
             {wxString::Format("V%d.0", firstOutside), false},
             {"VB8191", true},
             {"VB8192", false}}) {
        // The check may rewrite its text, so it gets a copy of the constant row.
        wxString t = text;
        uint32_t value = 0;
        int type = 0;
        // "VB" has to be tested for, as the bit texts begin with V too.
        const int kind = text.StartsWith("VB") ? K::TAB_BYTEINPUT : K::TAB_BOOLINPUT;
        EXPECT_EQ(Operand_Check(t, 7, kind, value, type), ok ? 0 : 10) << text;
    }
}
