// Operand texts: the parser, the operand check against kinds and models, and
// the texts of real values.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include <wx/log.h>

#include "ladder/model/operands/OperandCheck.h"
#include "ladder/model/operands/OperandKinds.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/ParamProcess.h"
#include "tests/common/TestUtil.h"
#include "tests/common/LogRecorder.h"
#include "tests/ladder/model/LadderTestEnv.h"

namespace {

using laddertest::LadderEnv;
namespace K = OperandKind;
namespace T = OperandType;

using testutil::LogRecorder;

} // namespace

// Each row gives the parser's result type, the value and the normalised text. No kind or model
// takes part here, so an address is judged by its form alone.
TEST(ParamProcess, AddressesAndConstants)
{
    struct Case {
        const char* text;
        int dataType;
        int result;
        uint32_t value;
        const char* normal; // text afterwards
    };
    // Bits are numbered through the area, so V100.7 is 100 * 8 + 7 = 807. Binary digits are
    // grouped in fours from the right, and the grouped text is accepted again: 10010 becomes "1
    // 0010", still 18. The data type decides how a negative number is written: -5 stays "-5" for
    // type 4 but becomes 2^32 - 5 = 4294967291 for type 3, with the same value both times.
    const Case cases[] = {
        {"i0.0", 0, T::I, 0, "I0.0"},
        {"SM0.1", 0, T::SM, 1, "SM0.1"},
        {"V100.7", 0, T::V, 807, "V100.7"},
        {" vb 10 ", 1, T::VB, 10, "VB10"},
        {"AIW0", 4, T::AIW, 0, "AIW0"},   // the three-letter prefix wins over AI and A
        {"AC0", 1, T::AC, 0, "AC0"},
        {"&T37", 5, T::AddrT, 37, "&T37"},
        {"*VD100", 1, T::PtrVD, 100, "*VD100"},
        {"&smb5", 5, T::AddrSMB, 5, "&SMB5"},
        {"SMB10", 1, T::SMB, 10, "SMB10"},
        {"ld10", 6, T::LD, 10, "LD10"},
        {"L0.0", 0, T::L, 0, "L0.0"},
        {"T037", 4, T::T, 37, "T37"},
        {"16#ff", 3, T::CONST32, 255, "16#FF"},
        {"8#17", 1, T::CONST32, 15, "8#17"},
        {"2#101", 1, T::CONST32, 5, "2#101"},
        {"2#10010", 1, T::CONST32, 18, "2#1 0010"},
        {"2#1 0010", 1, T::CONST32, 18, "2#1 0010"},
        {"2#0", 1, T::CONST32, 0, "2#0"},
        {"10#25", 4, T::CONST32, 25, "25"},
        {"10#-5", 4, T::CONST32, 4294967291u, "-5"},
        {"-5", 4, T::CONST32, 4294967291u, "-5"},
        {"-5", 3, T::CONST32, 4294967291u, "4294967291"},
        {"+7", 1, T::CONST32, 7, "7"},
        // A number that is not an integer keeps its text for reals; for an
        // integer slot the text becomes what the integer conversion read.
        {"1.5", 7, T::CONSTREAL, 1, "1.5"},
        {"1.5", 3, T::CONSTREAL, 1, "1"},
    };
    for (const Case& c : cases) {
        wxString text = c.text;
        double number = -1;
        // A start value that no row expects, so a call that fails to write the value is noticed.
        uint32_t value = 0xDEAD;
        EXPECT_EQ(ParamProcess(text, number, value, c.dataType), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(text, c.normal) << c.text;
    }

    double number = 0;
    uint32_t value = 0;
    wxString text = "16#ff";
    ParamProcess(text, number, value, 3);
    EXPECT_EQ(number, 255.0);
    text = "10#-5";
    ParamProcess(text, number, value, 4);
    // A based constant reports its 32-bit pattern as the number, even with a minus sign, whereas
    // the plain "-5" below reports -5. Range checks that use the number therefore treat the two
    // spellings differently.
    EXPECT_EQ(number, 4294967291.0);
    text = "-5";
    ParamProcess(text, number, value, 4);
    EXPECT_EQ(number, -5.0);
    text = "1E3";
    EXPECT_EQ(ParamProcess(text, number, value, 7), T::CONSTREAL);
    EXPECT_EQ(number, 1000.0);
    // The spelling of a real is kept by the parser, exponent included; rewriting it as "1000.0" is
    // not done at this stage.
    EXPECT_EQ(text, "1E3");
}

TEST(ParamProcess, MalformedTextsAreRefusedAndKept)
{
    // The large numbers sit at the 32-bit limit: 16#100000000 and 8#40000000000 are both 2^32, and
    // the binary one has 33 digits. In V536870912.0 the byte number fits, but times 8 it is 2^32
    // and would wrap to bit 0.
    const char* texts[] = {
        "V100.8", "V100.", "V.1", "V100", "IB", "16#", "VB", "VBX", "VB1.5", "16#G", "8#8", "2#102",
        "", "   ", "I0.0.0", "Q0..1", "XYZ", "1.2.3", "1E", "-", "NAN", "0X10", "1E999",
        // Numbers past 32 bits, and byte.bit addresses whose value would wrap.
        "16#100000000", "8#40000000000", "2#111111111111111111111111111111111", "10#2147483648",
        "V536870912.0", "VB4294967296",
        // Addresses are never negative.
        "VB-1", "V-1.0", "I0.-1",
        // No operand form holds other characters.
        "VB\xE4\xB8\xAD",
    };
    for (const char* t : texts) {
        wxString text = wxString::FromUTF8(t);
        const wxString before = text;
        double number = 0;
        uint32_t value = 0;
        EXPECT_EQ(ParamProcess(text, number, value, 1), -1) << t;
        // The text must survive a refusal unchanged, without even its blanks trimmed, so that the
        // user's input can still be shown.
        EXPECT_EQ(text, before) << t;
    }
    // Past 32 bits a plain number is no integer any more.
    wxString big = "4294967296";
    // 4294967296 is 2^32, one more than 32 bits hold. It is returned as a real, and a double
    // represents it exactly, so the comparison below can be exact.
    double number = 0;
    uint32_t value = 0;
    EXPECT_EQ(ParamProcess(big, number, value, 5), T::CONSTREAL);
    EXPECT_EQ(number, 4294967296.0);
}

TEST(ParamProcess, OnlyUnreadableNumbersAreLogged)
{
    // Has to exist before the first parse in order to catch its message.
    LogRecorder log;
    double number = 0;
    uint32_t value = 0;
    wxString text = "16#";
    EXPECT_EQ(ParamProcess(text, number, value, 1), -1);
    // An address without digits is refused as well, but silently; only the constant "16#" leaves a
    // line in the log.
    text = "ib";
    EXPECT_EQ(ParamProcess(text, number, value, 1), -1);
    // Flushed before the lines are counted, as a log target may still hold messages back.
    wxLog::FlushActive();
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], wxString::FromUTF8("符号处理: 16#"));
}

TEST(ParamProcess, FloatTextsFollowCPrintf)
{
    // The text is that of "%g", with ".0" added where there is no decimal point. "%g" writes 1e10
    // as "1e+10", which becomes "1.0e+10". Six significant digits remain, so 123456789 is
    // shortened to 1.23457e+08.
    const std::pair<float, const char*> fixed[] = {
        {2.5f, "2.5"}, {100.0f, "100.0"}, {1e10f, "1.0e+10"}, {-0.5f, "-0.5"},
        {0.0f, "0.0"}, {1e-5f, "1.0e-05"}, {123456789.0f, "1.23457e+08"},
    };
    for (const auto& [f, text] : fixed)
        EXPECT_EQ(FormatFloatOperand(f), text) << text;

    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(20240601);
    for (int i = 0; i < 5000; ++i) {
        // Random bit patterns rather than random values reach the whole range of exponents, both
        // signs and the denormal numbers.
        uint32_t bits = rng();
        float f;
        // Copying the bytes reinterprets the pattern without breaking the aliasing rules, as a
        // pointer cast would.
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaNs have no digits to which ".0" could be added.
        if (!std::isfinite(f))
            continue;
        char c[64];
        std::snprintf(c, sizeof c, "%g", static_cast<double>(f));
        std::string expected = c;
        if (expected.find('.') == std::string::npos) {
            // The ".0" goes before the exponent if there is one and at the end otherwise: "1e-05"
            // becomes "1.0e-05" and "100" becomes "100.0".
            const size_t e = expected.find('e');
            expected.insert(e == std::string::npos ? expected.size() : e, ".0");
        }
        // Stops at the first mismatch and prints the bit pattern, from which the float can be
        // rebuilt exactly.
        ASSERT_EQ(std::string(FormatFloatOperand(f).ToAscii()), expected) << bits;
    }
}

// Covers the whole check: the kind decides which types are allowed, the model limits addresses,
// and constants are held to the range of the kind's data type.
TEST(OperandCheck, KindsModelsAndConstants)
{
    LadderEnv env;
    struct Case {
        int kind;
        const char* text;
        int model;
        int type;           // -1: refused
        uint32_t value;
        const char* normal; // text afterwards
    };
    // Model 7 here has 100 variable bytes and 64 timers, so VB99 and T63 are the last that fit. A
    // based constant is read as a signed 32-bit pattern for signed kinds: 16#FFFFFFFF is -1 and
    // fits an INT, while 16#FFFF is 65535 and exceeds 32767. The decimal 4294967291 has the same
    // bits as -5 but is refused, because its value counts.
    const Case cases[] = {
        {K::TAB_BYTEINPUT, "vb 5", 7, T::VB, 5, "VB5"},
        {K::TAB_BYTEINPUT, "VB99", 7, T::VB, 99, "VB99"},
        {K::TAB_BYTEINPUT, "VB100", 7, -1, 0, "VB100"},
        {K::TAB_BYTEINPUT, "VB100", 8, T::VB, 100, "VB100"},
        {K::TAB_INTINPUT, "VW98", 7, T::VW, 98, "VW98"},
        {K::TAB_INTINPUT, "VW99", 7, -1, 0, "VW99"},
        {K::TAB_BOOLINPUT, "V99.7", 7, T::V, 799, "V99.7"},
        {K::TAB_BOOLINPUT, "V100.0", 7, -1, 0, "V100.0"},
        {K::TAB_INTINPUT, "AIW2", 8, T::AIW, 2, "AIW2"},
        {K::TAB_INTINPUT, "AIW2", 7, -1, 0, "AIW2"}, // model 7 has no analogue inputs
        {K::TAB_INTINPUT, "AIW2", 99, -1, 0, "AIW2"}, // no such model
        // A timer or counter where a word is expected is its current value.
        {K::TAB_INTINPUT, "t3", 7, T::Tcur, 3, "T3"},
        {K::TAB_INTINPUT, "C63", 7, T::Ccur, 63, "C63"},
        // ... and must lie within the model's timers and counters too.
        {K::TAB_INTINPUT, "T64", 7, -1, 0, "T64"},
        {K::TAB_INTINPUT, "C200", 7, -1, 0, "C200"},
        {K::TAB_TIMINDEX, "T63", 7, T::T, 63, "T63"},
        {K::TAB_TIMINDEX, "T64", 7, -1, 0, "T64"},
        {K::TAB_BYTEINPUT, "255", 7, T::CONST8, 255, "255"},
        {K::TAB_BYTEINPUT, "256", 7, -1, 0, "256"},
        {K::TAB_BYTEINPUT, "16#FF", 7, T::CONST8, 255, "16#FF"},
        {K::TAB_BYTEINPUT, "-1", 7, -1, 0, "-1"},
        {K::TAB_INTINPUT, "-32768", 7, T::CONST16, 0xFFFF8000u, "-32768"},
        {K::TAB_INTINPUT, "-32769", 7, -1, 0, "-32769"},
        {K::TAB_INTINPUT, "32767", 7, T::CONST16, 32767, "32767"},
        {K::TAB_WORDINPUT, "65535", 7, T::CONST16, 65535, "65535"},
        {K::TAB_WORDINPUT, "-1", 7, -1, 0, "-1"},
        {K::TAB_DINTINPUT, "2147483647", 7, T::CONST32, 2147483647u, "2147483647"},
        {K::TAB_DINTINPUT, "2147483648", 7, -1, 0, "2147483648"},
        {K::TAB_DINTINPUT, "-2147483648", 7, T::CONST32, 0x80000000u, "-2147483648"},
        {K::TAB_DWORDINPUT, "7", 7, T::CONST32, 7, "7"},
        {K::TAB_DWORDINPUT, "4294967295", 7, T::CONST32, 4294967295u, "4294967295"},
        {K::TAB_DWORDINPUT, "-1", 7, -1, 0, "-1"},
        {K::TAB_DWORDINPUT, "&VB10", 7, T::AddrVB, 10, "&VB10"},
        {K::TAB_U8_CONST, "VB0", 7, -1, 0, "VB0"},
        {K::TAB_U8_CONST, "12", 7, T::CONST8, 12, "12"},
        {K::TAB_U16_CONST, "1000", 7, T::CONST16, 1000, "1000"},
        {K::TAB_BYTEOUTPUT, "5", 7, -1, 0, "5"},     // outputs take no constants
        {K::TAB_BOOLINPUT, "1", 7, -1, 0, "1"},      // nor do bits
        {K::TAB_REALINPUT, "5", 7, T::CONSTREAL, 0x40A00000u, "5.0"},
        {K::TAB_REALINPUT, "2.5", 7, T::CONSTREAL, 0x40200000u, "2.5"},
        {K::TAB_REALINPUT, "-5", 7, T::CONSTREAL, 0xC0A00000u, "-5.0"},
        {K::TAB_REALINPUT, "16#10", 7, -1, 0, "16#10"},
        {K::TAB_REALINPUT, "10#5", 7, -1, 0, "10#5"},
        {K::TAB_REALOUTPUT, "2.5", 7, -1, 0, "2.5"},
        {K::TAB_INTINPUT, "2.5", 7, -1, 0, "2.5"},
        {30, "VB0", 7, -1, 0, "VB0"},
        {-1, "VB0", 7, -1, 0, "VB0"},
        // Based constants are bit patterns of 32 bits.
        {K::TAB_INTINPUT, "16#FFFFFFFF", 7, T::CONST16, 0xFFFFFFFFu, "16#FFFFFFFF"},
        {K::TAB_INTINPUT, "16#FFFF", 7, -1, 0, "16#FFFF"},
        // Decimal constants are taken at their value and never wrap.
        {K::TAB_INTINPUT, "4294967291", 7, -1, 0, "4294967291"},
        {K::TAB_BYTEINPUT, "4294967301", 7, -1, 0, "4294967301"},
        {K::TAB_BYTEINPUT, "16#100000005", 7, -1, 0, "16#100000005"},
        {K::TAB_REALINPUT, "1E39", 7, -1, 0, "1E39"},
        {K::TAB_BYTEINPUT, "VB4294967295", 8, -1, 0, "VB4294967295"},
        {K::TAB_BYTEINPUT, "VB-1", 8, -1, 0, "VB-1"},
        {K::TAB_BOOLINPUT, "V536870912.0", 8, -1, 0, "V536870912.0"},
    };
    for (const Case& c : cases) {
        wxString text = c.text;
        // Start values that differ from the expected ones; the type must still be 99 after a
        // refusal. The value is compared only for accepted operands, so nothing is promised about
        // it otherwise.
        uint32_t value = 0x5A5A;
        int type = 99;
        const int r = Operand_Check(text, c.model, c.kind, value, type);
        if (c.type < 0) {
            EXPECT_EQ(r, 10) << c.text << " kind " << c.kind;
            EXPECT_EQ(type, 99) << c.text;
        } else {
            EXPECT_EQ(r, 0) << c.text << " kind " << c.kind;
            EXPECT_EQ(type, c.type) << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(text, c.normal) << c.text;
        // A fresh copy is needed, as the first call may have normalised the text. Operand_Check2
        // is held to the same result code only; its text, value and type are not compared.
        wxString again = c.text;
        EXPECT_EQ(Operand_Check2(again, c.model, c.kind, value, type), r) << c.text;
    }
}

// Feeds the normalised text back in. A text that changed on each pass, or gave another value,
// would alter an operand merely by checking it again.
TEST(OperandCheck, NormalTextsParseAgainToThemselves)
{
    LadderEnv env;
    // The reals have at most two significant digits on purpose. Normal texts keep six, so a number
    // such as 16777217 would come back from its own text with a different value.
    const std::pair<int, const char*> cases[] = {
        {K::TAB_REALINPUT, "1e10"},  {K::TAB_REALINPUT, "0.000015"}, {K::TAB_REALINPUT, "-3"},
        {K::TAB_BYTEINPUT, "2#1111"}, {K::TAB_DWORDINPUT, "8#777"},   {K::TAB_INTINPUT, "t 5"},
        {K::TAB_BOOLINPUT, "m 1 . 2"},
    };
    for (const auto& [kind, t] : cases) {
        wxString text = t;
        uint32_t v1 = 0, v2 = 0;
        int t1 = 0, t2 = 0;
        ASSERT_EQ(Operand_Check(text, 8, kind, v1, t1), 0) << t;
        // Kept because the second call writes to the same variable.
        const wxString first = text;
        ASSERT_EQ(Operand_Check(text, 8, kind, v2, t2), 0) << first;
        EXPECT_EQ(text, first);
        EXPECT_EQ(v1, v2) << first;
        EXPECT_EQ(t1, t2) << first;
    }
}

// This test leaves out the environment object that the other operand checks create.
TEST(OperandCheck, WithoutModelsOnlyConstantsPass)
{
    // No model table installed: every model is absent.
    wxString text = "VB0";
    uint32_t value = 0;
    int type = 0;
    // The text is well formed and its kind allows VB, so the absent model alone causes the
    // refusal.
    EXPECT_EQ(Operand_Check(text, 8, K::TAB_BYTEINPUT, value, type), 10);
    text = "5";
    // A constant lies in no memory area, so its range follows from the kind and the model is not
    // needed.
    EXPECT_EQ(Operand_Check(text, 8, K::TAB_BYTEINPUT, value, type), 0);
    EXPECT_EQ(type, T::CONST8);
}

TEST(OperandCheck, AddressTexts)
{
    LadderEnv env;
    struct Case {
        const char* text;
        bool ok;
        int type;
        const char* normal;
    };
    // No kind is given here, so T3 stays a timer and is not turned into its current value as in a
    // word operand. Constants are refused because they are not addresses, VB100 because the model
    // ends at VB99. &SMB0 is refused too, although the parser reads that form.
    const Case cases[] = {
        {"vw 10", true, T::VW, "VW10"}, {"&vb10", true, T::AddrVB, "&VB10"}, {"T3", true, T::T, "T3"},
        {"*AC1", true, T::PtrAC, "*AC1"}, {"5", false, 0, "5"},            {"VB100", false, 0, "VB100"},
        {"&SMB0", false, 0, "&SMB0"},   {"16#5", false, 0, "16#5"},
    };
    for (const Case& c : cases) {
        wxString text = c.text;
        uint32_t value = 0;
        int type = 0;
        EXPECT_EQ(Operand_CheckAddress(text, 7, value, type), c.ok) << c.text;
        // The type of a refused text is not compared, whereas the text is checked in both cases.
        if (c.ok) {
            EXPECT_EQ(type, c.type) << c.text;
        }
        EXPECT_EQ(text, c.normal) << c.text;
    }
}

// Compares the check with a script that supplies the bits and the normal text for each number, so
// the expected values are not computed by the code under test.
TEST(OperandCheck, RealConstantsMatchSinglePrecision)
{
    LadderEnv env;
    // Chosen for rounding and limits: 16777217 is 2^24 + 1 and has no exact float, 7e-45 is
    // denormal, 3.4e38 is close to the largest float, and -0 differs from 0 in the sign bit alone.
    const char* texts[] = {"1.5",     "2.5",   "-0.1",  "3.14159", "1e10",  "1E-5",        "100",
                           "16777217", "0.3",  "-2.5E+3", "1e-38", "3.4e38", "123456789", "0",
                           "-0",      "65504.125", "7e-45", "0.1",  "2147483648", "99999.99"};
    std::string input;
    // One number per line, handed to the script as its input.
    for (const char* t : texts)
        input += std::string(t) + "\n";
    std::string out;
    const std::string script = testutil::TestsDir() + "/ladder/tools/real_constants.py";
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::ShellQuote(script), &out, &input), 0);
    std::istringstream lines(out);
    size_t n = 0;
    // The extraction splits at blanks, so each answer must be three fields without blanks inside:
    // the text, the bits in hex and the normal text. The answer repeats the text, so a row does
    // not depend on its position.
    for (std::string text, hex, normal; lines >> text >> hex >> normal; ++n) {
        wxString operand = text;
        uint32_t value = 0;
        int type = 0;
        ASSERT_EQ(Operand_Check(operand, 8, K::TAB_REALINPUT, value, type), 0) << text;
        EXPECT_EQ(type, T::CONSTREAL) << text;
        char bits[16];
        // Eight upper-case digits with leading zeros, the form the comparison with the script's
        // field needs: 0 is "00000000", not "0".
        std::snprintf(bits, sizeof bits, "%08X", value);
        EXPECT_EQ(bits, hex) << text;
        EXPECT_EQ(operand, wxString(normal)) << text;
    }
    // Without this count, an empty or shortened answer would end the loop early and still pass.
    EXPECT_EQ(n, sizeof texts / sizeof texts[0]);
}
