// Target selection: names, the MCU kind of target 0, registered targets and the
// None target.
#include <gtest/gtest.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "tests/ladder/compiler/CompilerTestModels.h"

namespace {

// Each value of N instantiates its own function, so &Begin<1> and &Begin<2> are different pointers
// although both bodies just return true. Telling one target from another rests on that.
template <int N>
bool Begin(IlInsRec*)
{
    return true;
}
template <int N>
bool Link(IlInsRec*)
{
    return true;
}
template <int N>
bool Check(IlInsRec*)
{
    return true;
}
template <int N>
bool Record(IlInsRec*)
{
    return true;
}
template <int N>
int Finish(IlInsRec*, wxString*)
{
    return N;
}
template <int N>
bool Patch(IlInsRec*, int, int)
{
    return true;
}

// All six slots come from the same N, so two tables built with one N compare equal and tables with
// different N differ in each slot.
template <int N>
CompileTargetFns FakeTarget()
{
    CompileTargetFns f;
    f.blockBegin = &Begin<N>;
    f.romLink = &Link<N>;
    f.blockCheck = &Check<N>;
    f.record = &Record<N>;
    f.imageFinish = &Finish<N>;
    f.patch16 = &Patch<N>;
    return f;
}

// Compares the function pointers and not the tables' addresses, because the expected side is
// usually a freshly built temporary.
bool SameTargetFns(const CompileTargetFns& a, const CompileTargetFns& b)
{
    return a.blockBegin == b.blockBegin && a.romLink == b.romLink && a.blockCheck == b.blockCheck &&
           a.record == b.record && a.imageFinish == b.imageFinish && a.patch16 == b.patch16;
}

class TargetSelection : public ::testing::Test
{
protected:
    // A failed model load is fatal here, and gtest then skips the test body instead of running it
    // without models.
    void SetUp() override
    {
        ASSERT_TRUE(models.ok());
        CompileTarget_Register(1, FakeTarget<1>());
        CompileTarget_Register(2, FakeTarget<2>());
        CompileTarget_Register(3, FakeTarget<3>());
        CompileTarget_Register(4, FakeTarget<4>());
    }
    // The registry outlives the fixture, so the fakes have to be taken out again or later tests
    // would select them.
    void TearDown() override { CompileTarget_RestoreBuiltIns(); }

    // Declared before models because members are initialised in this order and the model entries
    // below read it.
    const std::string ram = compilertest::SmallRam();
    compilertest::TestModelTable models{{10, "mcu_51_1dptr", ram}, {11, "mcu_51_2dptr", ram},
                                        {12, "mcu_stm32", ram},    {13, "mcu_Normal", ram},
                                        {14, "mcu_c", ram}};
};

} // namespace

TEST(TargetNames, NumbersAndNames)
{
    const std::pair<int, const char*> names[] = {
        {0, "compile_default"}, {1, "compile_mcs51"}, {2, "compile_stm32"}, {3, "compile_normal"},
        {4, "compile_c"},       {5, "compile_None"},  {-1, "compile_None"}, {1000, "compile_None"},
    };
    for (auto [n, name] : names)
        EXPECT_STREQ(Copile_TargetName(n), name) << n;

    // Kinds 0 and 1 both map to target 1, while 2 to 4 map to themselves and a kind outside that
    // range gives -1.
    const std::pair<int, int> mcu[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, -1}, {-1, -1}, {10000, -1}};
    for (auto [kind, target] : mcu)
        EXPECT_EQ(CompileTarget_ForMcu(kind), target) << kind;
}

TEST(TargetNames, NoneTargetAnswers)
{
    // The calls pass null records, so the None functions have to answer without reading them.
    // Linking is the one step that succeeds.
    const CompileTargetFns& none = CompileTarget_None();
    EXPECT_FALSE(none.blockBegin(nullptr));
    EXPECT_TRUE(none.romLink(nullptr));
    EXPECT_FALSE(none.blockCheck(nullptr));
    EXPECT_FALSE(none.record(nullptr));
    EXPECT_EQ(none.imageFinish(nullptr, nullptr), 0);
    EXPECT_FALSE(none.patch16(nullptr, 0, 0));
}

TEST_F(TargetSelection, NumberedAndModelChosenTargets)
{
    // A target number from 1 to 4 wins over the model: model 13 is mcu_Normal and would lead to
    // target 3, yet number 1 gives target 1.
    EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(1, 13), FakeTarget<1>()));
    EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(4, 10), FakeTarget<4>()));
    const std::pair<int, CompileTargetFns> byModel[] = {
        {10, FakeTarget<1>()}, {11, FakeTarget<1>()}, {12, FakeTarget<2>()}, {13, FakeTarget<3>()}, {14, FakeTarget<4>()},
        {PlcModule_IdNotSet(), CompileTarget_None()}, {77, CompileTarget_None()},
    };
    for (const auto& [model, fns] : byModel)
        EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(0, model), fns)) << "model " << model;
    // An unknown number gives None and does not fall back to target 3 of model 13.
    for (int n : {5, -1, 99})
        EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(n, 13), CompileTarget_None())) << n;
}

TEST_F(TargetSelection, UnregisteredTargetIsNone)
{
    CompileTarget_ResetRegistry();
    CompileTarget_Register(3, FakeTarget<3>());
    EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(1, 13), CompileTarget_None()));
    // Model 10 still leads to target 1, but that slot is now empty, and no other registered target
    // steps in.
    EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(0, 10), CompileTarget_None()));
    EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(0, 13), FakeTarget<3>()));
    // Registration outside 1..4 is ignored.
    CompileTarget_Register(0, FakeTarget<2>());
    CompileTarget_Register(5, FakeTarget<2>());
    // Model 12 leads to target 2, so this would show FakeTarget<2> if either ignored call had
    // landed in that slot.
    EXPECT_TRUE(SameTargetFns(*CompileTarget_Select(0, 12), CompileTarget_None()));
}
