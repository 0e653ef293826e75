// The compiler object: nesting stacks and their limits, the values the
// generators keep through the record's hooks, the edge counters, the callback
// gate and message reporting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ladder/compiler/LDCompileUtilities.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::CompilerEnv;

// One nesting stack seen through a common shape, so that a single loop can test them all. A push
// or pop returns 0 on success and a message code otherwise.
struct StackCase {
    const char* name;
    // Pushes accepted from empty before the next one is refused.
    int limit;
    std::function<int(LDCopileUtilites&, CElement*)> push;
    std::function<int(LDCopileUtilites&)> pop;
    std::function<int(const LDCopileUtilites&)> depth;
    int overflow;
    int underflow;
};

} // namespace

TEST(Compiler, NestingLimits)
{
    // The lambdas hide the differing signatures: MPS and LD keep no element and drop the argument,
    // and the pops leave out their optional result. SCR has limit 1 because its sections do not
    // nest, so its state serves as the depth.
    const std::vector<StackCase> cases = {
        {"MCS", 8, [](auto& c, CElement* e) { return c.MCS_Push(e); }, [](auto& c) { return c.MCS_Pop(); },
         [](const auto& c) { return c.MCS_Layer(); }, 31, 32},
        {"FOR", 8, [](auto& c, CElement* e) { return c.FOR_Push(e); }, [](auto& c) { return c.FOR_Pop(); },
         [](const auto& c) { return c.FOR_Layer(); }, 35, 36},
        {"MPS", 8, [](auto& c, CElement*) { return c.MPS_Push(); }, [](auto& c) { return c.MPS_Pop(); },
         [](const auto& c) { return c.MPS_Depth(); }, 39, 40},
        {"LD", 8, [](auto& c, CElement*) { return c.LD_Push(); }, [](auto& c) { return c.LD_Pop(); },
         [](const auto& c) { return c.LD_Depth(); }, 42, 43},
        {"SCR", 1, [](auto& c, CElement* e) { return c.SCR_Push(e); }, [](auto& c) { return c.SCR_Pop(); },
         [](const auto& c) { return c.SCR_State(); }, 37, 38},
    };
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 MCS"});
    CElement* e = rung->GetElementAt(0, 1);
    for (const StackCase& s : cases) {
        SCOPED_TRACE(s.name);
        LDCopileUtilites& c = env.Compiler();
        // The compiler is shared by the cases, so each one starts from empty stacks.
        c.ResetCompileState();
        // A pop on an empty stack reports the underflow code and leaves the depth at 0, not below
        // it.
        EXPECT_EQ(s.pop(c), s.underflow);
        EXPECT_EQ(s.depth(c), 0);
        for (int i = 0; i < s.limit; ++i)
            EXPECT_EQ(s.push(c, e), 0);
        // A refused push must not take a level. For MCS the ninth push returns 31 and the depth
        // stays 8, so exactly eight pops succeed afterwards before the next gives 32.
        EXPECT_EQ(s.push(c, e), s.overflow);
        EXPECT_EQ(s.depth(c), s.limit);
        for (int i = 0; i < s.limit; ++i)
            EXPECT_EQ(s.pop(c), 0);
        EXPECT_EQ(s.pop(c), s.underflow);
        EXPECT_EQ(s.depth(c), 0);
    }
}

TEST(Compiler, StacksRememberTheOpeningElements)
{
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 MCS", "||:I0.1 MCS"});
    CElement* outer = rung->GetElementAt(0, 1);
    CElement* inner = rung->GetElementAt(1, 1);
    LDCopileUtilites& c = env.Compiler();

    ASSERT_EQ(c.MCS_Push(outer), 0);
    ASSERT_EQ(c.MCS_Push(inner), 0);
    EXPECT_EQ(c.MCS_Top(), inner);
    // The pop hands the opening element back through this pointer, which is how a closing
    // instruction can find its partner.
    CElement* popped = nullptr;
    ASSERT_EQ(c.MCS_Pop(&popped), 0);
    EXPECT_EQ(popped, inner);
    EXPECT_EQ(c.MCS_Top(), outer);
    ASSERT_EQ(c.MCS_Pop(&popped), 0);
    EXPECT_EQ(popped, outer);
    // An empty stack has no top and answers null, so a caller has to check before using the
    // element.
    EXPECT_EQ(c.MCS_Top(), nullptr);

    ASSERT_EQ(c.FOR_Push(outer), 0);
    EXPECT_EQ(c.FOR_Top(), outer);
    ASSERT_EQ(c.FOR_Pop(), 0);
    EXPECT_EQ(c.FOR_Top(), nullptr);

    ASSERT_EQ(c.SCR_Push(inner), 0);
    EXPECT_EQ(c.SCR_Element(), inner);
    ASSERT_EQ(c.SCR_Pop(&popped), 0);
    EXPECT_EQ(popped, inner);
    EXPECT_EQ(c.SCR_Element(), nullptr);
}

TEST(Compiler, ForValuesThroughTheHooks)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    // The hooks take no compiler argument, and the values they keep follow the nesting depth of
    // the FOR stack.
    IlInsRec& rec = c.Record();
    // FOR, FOR, NEXT: the values read at the NEXT are those of the second FOR.
    ASSERT_EQ(c.FOR_Push(nullptr), 0);
    // The first argument comes back from ForGetB and the second from ForGetA, so the order is the
    // reverse of the getters' names.
    rec.ForSet(11, 10);
    ASSERT_EQ(c.FOR_Push(nullptr), 0);
    rec.ForSet(21, 20);
    // ForSet writes the level just opened, while the getters read the level just closed. They must
    // therefore be called after the pop: at depth 1 they give the second FOR's 20 and 21, at depth
    // 0 the first FOR's 10 and 11.
    ASSERT_EQ(c.FOR_Pop(), 0);
    EXPECT_EQ(rec.ForGetA(), 20);
    EXPECT_EQ(rec.ForGetB(), 21);
    ASSERT_EQ(c.FOR_Pop(), 0);
    EXPECT_EQ(rec.ForGetA(), 10);
    EXPECT_EQ(rec.ForGetB(), 11);
    // Outside the eight levels nothing is read or written.
    for (int i = 0; i < LDNesting_Limit; ++i)
        ASSERT_EQ(c.FOR_Push(nullptr), 0);
    // With all eight levels open there is no level above the current one to read, so the answer is
    // -1.
    EXPECT_EQ(rec.ForGetA(), -1);
    c.ResetCompileState();
    // No FOR is open, so the values are dropped. The -1 below also shows that the reset cleared
    // the 10 kept in the first level.
    rec.ForSet(1, 2);
    EXPECT_EQ(rec.ForGetA(), -1);

    // The SCR values survive the reset of the compile state.
    rec.ScrSet(3, 4);
    c.ResetCompileState();
    int first = 0, second = 0;
    rec.ScrGetFirst(&first);
    rec.ScrGetSecond(&second);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
}

TEST(Compiler, EdgeCounters)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    IlInsRec& rec = c.Record();
    // The hook returns the count before raising it, so the indexes run from 0 to LDEdge_Limit - 1.
    // The limit has to be asked for before an index is taken.
    for (int i = 0; i < LDEdge_Limit; ++i) {
        ASSERT_TRUE(c.EuBelowLimit());
        ASSERT_EQ(rec.NextEuIndex(), i);
    }
    EXPECT_FALSE(c.EuBelowLimit());
    // Rising and falling edges are counted apart: a full rising counter gives message 21 while the
    // falling one still reports 0, meaning there is room.
    EXPECT_EQ(c.EdgeLimitMsg(ElemId::EDGE_P), 21);
    EXPECT_TRUE(c.EdBelowLimit());
    EXPECT_EQ(c.EdgeLimitMsg(ElemId::EDGE_N), 0);
    EXPECT_EQ(rec.NextEdIndex(), 0);

    // Blocks do not reset them; a new compile does.
    c.ResetBlockState();
    // Because the counts carry on across blocks, an index used in one block is not handed out
    // again in the next block of the same compile.
    EXPECT_EQ(c.EuCount(), LDEdge_Limit);
    EXPECT_EQ(c.EdCount(), 1);
    c.ResetCompileState();
    EXPECT_EQ(c.EuCount(), 0);
    EXPECT_EQ(c.EdCount(), 0);
    EXPECT_EQ(c.EdgeLimitMsg(ElemId::EDGE_P), 0);
}

TEST(Compiler, ResetsClearTheNesting)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    CRung* rung = env.Rung({"||:I0.0 MCS"});
    CElement* e = rung->GetElementAt(0, 1);
    // Recorded before the loop so that the message element is set when the first reset runs.
    // Without it the null check on GetMsgElement would prove nothing.
    c.CompileError(20, e);
    for (auto reset : {&LDCopileUtilites::ResetBlockState, &LDCopileUtilites::ResetCompileState}) {
        ASSERT_EQ(c.MCS_Push(e), 0);
        ASSERT_EQ(c.FOR_Push(e), 0);
        ASSERT_EQ(c.MPS_Push(), 0);
        ASSERT_EQ(c.LD_Push(), 0);
        ASSERT_EQ(c.SCR_Push(e), 0);
        (c.*reset)();
        EXPECT_EQ(c.MCS_Layer(), 0);
        EXPECT_EQ(c.MCS_Top(), nullptr);
        EXPECT_EQ(c.FOR_Layer(), 0);
        EXPECT_EQ(c.FOR_Top(), nullptr);
        EXPECT_EQ(c.MPS_Depth(), 0);
        EXPECT_EQ(c.LD_Depth(), 0);
        EXPECT_EQ(c.SCR_State(), 0);
        EXPECT_EQ(c.SCR_Element(), nullptr);
        EXPECT_EQ(c.GetMsgElement(), nullptr);
    }
}

namespace {

// At namespace scope because the target table holds plain function pointers, which cannot carry
// captured state.
IlInsRec g_seen;

// Copies the whole record, so the test can look at the values as they stood during the callback.
bool SeeBlock(IlInsRec* rec)
{
    g_seen = *rec;
    return true;
}

} // namespace

TEST(Compiler, CallbackGate)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    c.target = nullptr;

    // Generation off: success without a target.
    c.genOn = false;
    EXPECT_TRUE(c.CallBlockBegin());
    EXPECT_TRUE(c.CallRomLink());
    EXPECT_TRUE(c.CallBlockCheck());

    // On, without a target or with a table that lacks them: failure.
    c.genOn = true;
    const CompileTargetFns empty;
    // The cast gives both list entries one type; a bare nullptr beside &empty would leave the
    // list's type undeducible.
    for (const CompileTargetFns* table : {static_cast<const CompileTargetFns*>(nullptr), &empty}) {
        c.target = table;
        EXPECT_FALSE(c.CallBlockBegin());
        EXPECT_FALSE(c.CallRomLink());
        EXPECT_FALSE(c.CallBlockCheck());
        EXPECT_FALSE(c.CallRecord());
        // This callback returns a number instead of a bool, so its failure is a separate constant.
        EXPECT_EQ(c.CallImageFinish(nullptr), Compile_Failed);
        EXPECT_FALSE(c.PatchFunction());
    }

    // On, with a target: its answers; block begin sees the block first.
    CompileTargetFns fns;
    fns.blockBegin = &SeeBlock;
    fns.romLink = [](IlInsRec*) { return false; };
    fns.blockCheck = [](IlInsRec*) { return true; };
    c.target = &fns;
    // These are set on the compiler and read back from the copied record, which proves that
    // CallBlockBegin fills the record before it calls the target.
    c.modelIndex = 7;
    c.blockKind = 3;
    c.blockNo = 5;
    EXPECT_TRUE(c.CallBlockBegin());
    EXPECT_EQ(g_seen.modelIndex, 7u);
    EXPECT_EQ(g_seen.blockKind, 3);
    EXPECT_EQ(g_seen.blockNo, 5);
    EXPECT_FALSE(c.CallRomLink());
    EXPECT_TRUE(c.CallBlockCheck());
    // The table is a local that dies before env does, so the compiler must not keep pointing at
    // it.
    c.target = nullptr;
}

TEST(Compiler, MessagesGoToTheBlockAndTheOutputPane)
{
    CompilerEnv env;
    LDCopileUtilites& c = env.Compiler();
    CRung* rung = env.Rung({"||:I0.0 OUT:Q0.0"});
    CElement* e = rung->GetElementAt(0, 1);

    c.CompileError(20, e);
    EXPECT_EQ(c.GetMsgCode(), 20);
    EXPECT_EQ(c.GetMsgElement(), e);
    // The block is reached through the element: e lies in a rung of env.list, so that list
    // receives the message.
    EXPECT_EQ(env.list.CompileMsg().GetIndex(), 20);
    EXPECT_EQ(env.list.CompileMsg().GetElement(), e);
    ASSERT_EQ(env.host.lines.size(), 1u);
    EXPECT_EQ(env.host.lines[0], Copile_MessageText(20));

    // Without an element nothing is recorded in a block.
    c.CompileError(44, nullptr);
    // The compiler's own last message moves on to 44 with no element, while the block keeps 20.
    EXPECT_EQ(c.GetMsgCode(), 44);
    EXPECT_EQ(c.GetMsgElement(), nullptr);
    EXPECT_EQ(env.list.CompileMsg().GetIndex(), 20);
    EXPECT_EQ(env.host.lines.size(), 2u);

    // The generator's refusal prints only for 70, with the record's element name.
    c.Record().elemId = ElemId::OUT;
    c.CompileErrorGen(71);
    EXPECT_EQ(c.GetMsgCode(), 71);
    EXPECT_EQ(env.host.lines.size(), 2u);
    c.CompileErrorGen(70);
    ASSERT_EQ(env.host.lines.size(), 3u);
    EXPECT_EQ(env.host.lines[2], Copile_MessageText(70) + ", OUT");
}

TEST(Compiler, RecordContext)
{
    // A bare session is enough here: the record has its tables, hooks and images as soon as the
    // session is constructed.
    CCompileSession session;
    const IlInsRec& rec = session.compiler.Record();
    ASSERT_NE(rec.nameTable, nullptr);
    EXPECT_EQ(rec.nameCount, 203);
    // The table is indexed by element id, so checking two entries at different ids catches a list
    // that has slipped out of step.
    EXPECT_STREQ(rec.nameTable[ElemId::MPP], "MPP");
    EXPECT_STREQ(rec.nameTable[ElemId::SYSWR], "SYSWR");
    // These four share one signature and fit in one list; the setters take arguments and are
    // checked separately.
    for (auto hook : {rec.NextEuIndex, rec.NextEdIndex, rec.ForGetA, rec.ForGetB})
        EXPECT_NE(hook, nullptr);
    EXPECT_NE(rec.ScrSet, nullptr);
    EXPECT_NE(rec.ForSet, nullptr);
    // The record points at the session's images and holds no copies, so it can be used only while
    // the session lives.
    EXPECT_EQ(rec.prgImage, &session.images.prgImage);
    EXPECT_EQ(rec.devParamImage, &session.images.devParamImage);
}
