// The monitor's evaluation of a cell's operand state from the memory image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/MemImageMonitor.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "tests/ladder/model/FakeMemImage.h"
#include "tests/ladder/model/LadderTestEnv.h"

namespace {

using laddertest::FakeMemImage;
using laddertest::LadderEnv;

// Copies the bytes instead of casting, because the image holds raw 32-bit values: a cast would
// turn 1.5f into 1 and a NaN could not be expressed at all.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The element gets no row and no column cell, so its state can depend only on its type, operands
// and own flags. Each operand is checked as it is set, since a rejected text would make the later
// state expectation meaningless.
std::unique_ptr<CElement> Make(const char* name, const std::vector<std::string>& operands = {})
{
    auto e = std::make_unique<CElement>();
    e->Init(ElemType_FromName(name), nullptr, nullptr, 0);
    for (size_t i = 0; i < operands.size(); ++i) {
        e->SetParamText(static_cast<int>(i), operands[i]);
        EXPECT_FALSE(e->GetParam(static_cast<int>(i))->IsMarkedInvalid()) << name << " " << operands[i];
    }
    return e;
}

// Evaluates in place and reads the result from the element, so whatever one call leaves behind
// feeds the next call on the same element. The edge tests depend on this.
bool Eval(CElement& e, const IPlcMemImage* image)
{
    e.GetState().Evaluate(image);
    return e.GetState().operandOn;
}

} // namespace

TEST(ElementState, ComparisonsReadBothOperandValues)
{
    LadderEnv env;
    FakeMemImage image(8);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* type;
        const char* a;
        const char* b;
        uint32_t va;
        uint32_t vb;
        bool on;
    };
    // Equal operands separate the strict comparisons from the inclusive ones. The NaN rows follow
    // IEEE ordering: NaN is unequal even to itself, so only <> is on and the other comparisons
    // stay off.
    const Case cases[] = {
        {"|>B|", "VB0", "VB1", 5, 5, false},
        {"|>=B|", "VB0", "VB1", 5, 5, true},
        {"|=B|", "VB0", "VB1", 5, 5, true},
        {"|<>W|", "VW0", "VW2", 5, 5, false},
        // Signed 32-bit: -1 is less than 1.
        {"|<D|", "VD0", "VD4", 0xFFFFFFFFu, 1, true},
        {"|<=D|", "VD0", "VD4", 1, 0xFFFFFFFFu, false},
        {"|>R|", "VD0", "VD4", Bits(1.5f), Bits(1.5f), false},
        {"|>=R|", "VD0", "VD4", Bits(1.5f), Bits(1.5f), true},
        {"|<R|", "VD0", "VD4", Bits(-2.0f), Bits(1.0f), true},
        {"|<>R|", "VD0", "VD4", Bits(nan), Bits(1.0f), true},
        {"|=R|", "VD0", "VD4", Bits(nan), Bits(nan), false},
        {"|<=R|", "VD0", "VD4", Bits(1.0f), Bits(nan), false},
        {"|>R|", "VD0", "VD4", Bits(nan), Bits(1.0f), false},
    };
    for (const Case& c : cases) {
        auto e = Make(c.type, {c.a, c.b});
        // The values are keyed by operand text. Assigning the whole map drops those of the
        // previous case.
        image.values = {{c.a, c.va}, {c.b, c.vb}};
        EXPECT_EQ(Eval(*e, &image), c.on) << c.type << " " << c.va << " " << c.vb;
    }
}

TEST(ElementState, BitsContactsCoilsAndFixedStates)
{
    LadderEnv env;
    FakeMemImage image(8);
    // The key is the bit number counted across bytes: byte 1, bit 1 gives 1 * 8 + 1 = 9.
    image.bits[{OperandType::M, 9}] = 1; // M1.1
    struct Case {
        const char* type;
        const char* operand;
        bool on;
    };
    // The state is the operand's raw bit, so the negated contact |/| is also on while M1.1 is set.
    // A null operand leaves whatever Init set up.
    const Case cases[] = {
        {"||", "M1.1", true},   {"||", "M1.2", false},  {"|/|", "M1.1", true}, {"|I|", "M1.1", true},
        {"|NI|", "M1.2", false}, {"SET", "M1.1", true}, {"OUT", "M1.2", false}, {"LSCR", "S0.0", false},
        {"HLINE", nullptr, true}, {"|NOT|", nullptr, true}, {"|=S|", nullptr, true}, {"|<>S|", nullptr, true},
        {"NOP", nullptr, true},  {"MCS", nullptr, true},
    };
    for (const Case& c : cases) {
        auto e = c.operand ? Make(c.type, {c.operand}) : Make(c.type);
        EXPECT_EQ(Eval(*e, &image), c.on) << c.type;
    }

    // Boxes and structure cells keep what they had.
    for (const char* type : {"CTU", "FREE", "PIN", "BODY"}) {
        // Both starting values are needed: one alone could not tell a state left untouched from
        // one set to that same value.
        auto e = Make(type);
        e->GetState().operandOn = true;
        EXPECT_TRUE(Eval(*e, &image)) << type;
        e->GetState().operandOn = false;
        EXPECT_FALSE(Eval(*e, &image)) << type;
    }

    // An operand that does not parse names no bit; without an image memory reads 0.
    auto bad = Make("||");
    bad->SetParamText(0, "M99999.9");
    ASSERT_TRUE(bad->GetParam(0)->IsMarkedInvalid());
    // A failed parse leaves the value 0xFFFFFFFF, so a bit is planted at exactly that address. The
    // contact would turn on if the lookup skipped the validity check.
    image.bits[{OperandType::M, 0xFFFFFFFFu}] = 1;
    EXPECT_FALSE(Eval(*bad, &image));
    auto contact = Make("||", {"M1.1"});
    EXPECT_FALSE(Eval(*contact, nullptr));
    InstallCurrentMemImage(&image);
    // With no argument the evaluation uses the installed image, which has to be taken out again
    // below because it is a local of this test.
    contact->GetState().Evaluate();
    EXPECT_TRUE(contact->GetState().operandOn) << "the open project's image";
    InstallCurrentMemImage(nullptr);
}

TEST(ElementState, EdgeContactsRememberThePreviousState)
{
    LadderEnv env;
    FakeMemImage image(8);
    struct Step {
        bool leftPowered;
        bool on;
    };
    // |P| with power on twice: on, then off. |N| with power on, then off: off, then on.
    auto p = Make("|P|");
    // The contact is on only when power is there now and was not at the previous evaluation. The
    // third step removes the power, which lets the fourth one fire again.
    for (Step s : {Step{true, true}, Step{true, false}, Step{false, false}, Step{true, true}}) {
        p->GetState().leftPowered = s.leftPowered;
        EXPECT_EQ(Eval(*p, &image), s.on);
    }
    auto n = Make("|N|");
    // The mirror case: only the step from powered to unpowered is on, and staying unpowered does
    // not repeat it.
    for (Step s : {Step{true, false}, Step{false, true}, Step{false, false}}) {
        n->GetState().leftPowered = s.leftPowered;
        EXPECT_EQ(Eval(*n, &image), s.on);
    }

    // |DP| keeps the bit it read last time.
    auto dp = Make("|DP|", {"M0.0"});
    EXPECT_FALSE(Eval(*dp, &image));
    // After the bit rises, the first evaluation gives operandOn true with lastState still false;
    // the second moves the old reading into lastState. The operand state stays the plain bit, and
    // the edge shows only in the pair.
    image.bits[{OperandType::M, 0}] = 1;
    EXPECT_TRUE(Eval(*dp, &image));
    EXPECT_FALSE(dp->GetState().lastState);
    EXPECT_TRUE(Eval(*dp, &image));
    EXPECT_TRUE(dp->GetState().lastState);
}

TEST(ElementState, ResetKeepsTheOwnerAndTheMonitorDoubleClickToggles)
{
    LadderEnv env;
    auto e = Make("||", {"M0.0"});
    CElementState& s = e->GetState();
    EXPECT_EQ(s.element, e.get());
    // The fields are moved off their reset values first, so that the checks after Reset can fail.
    s.operandOn = s.lastState = s.bodyPowered = true;
    s.leftNet = 3;
    s.Reset();
    EXPECT_EQ(s.element, e.get());
    EXPECT_FALSE(s.operandOn || s.lastState || s.bodyPowered);
    EXPECT_EQ(s.leftNet, NetId::None);
    s.ToggleBodyPowered();
    EXPECT_TRUE(s.bodyPowered);
    s.ToggleBodyPowered();
    EXPECT_FALSE(s.bodyPowered);

    // The rung's power-flow pass evaluates through the monitor.
    FakeMemImage image(8);
    image.bits[{OperandType::M, 0}] = 1;
    CMemImageMonitor monitor(&image);
    monitor.Evaluate(*e);
    EXPECT_TRUE(s.operandOn);
}
