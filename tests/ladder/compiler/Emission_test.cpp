// Instruction emission from real grids: the worked instruction lists, the
// placement and nesting messages, and the records handed to a target.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "ladder/compiler/CompileDriver.h"
#include "ladder/codegen/IlInsRec.h"
#include "ladder/compiler/LDEmit.h"
#include "ladder/compiler/LDObject.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"
#include "tests/ladder/compiler/LadderOracle.h"

using compilertest::CompilerEnv;

namespace {

using Rows = std::vector<std::string>;

// Converts the list's wxString lines to UTF-8 std::string, so that whole vectors can be compared
// and gtest can print them.
std::vector<std::string> Lines(const CNetworkList& list)
{
    std::vector<std::string> out;
    for (const wxString& l : list.IlLines())
        out.push_back(std::string(l.utf8_str()));
    return out;
}

// Compiles the rungs as one block of `kind` without a target.
int CompileBlock(CompilerEnv& env, const std::vector<Rows>& rungs, int kind = 1)
{
    // Each rung is appended, so the network numbers in the output follow the order of the table.
    for (const Rows& r : rungs)
        env.Rung(r);
    return env.CompileList("Main(OB0)", kind);
}

} // namespace

TEST(Emission, WorkedInstructionLists)
{
    // A contact beside the first one joins with OR or ORN alone, but I0.2 beside I0.3 after I0.0
    // needs its own LD block, closed by ANDB. Output branches store the result with MPS, read it
    // again with MPR and take it off with MPP: two branches give MPS and MPP, three give MPS, MPR,
    // MPP.
    struct Case {
        const char* what;
        std::vector<Rows> rungs;
        // Expected lines in full, spacing included. A mnemonic with an operand is padded to ten
        // columns, so LD is followed by eight blanks.
        std::vector<std::string> il;
    } cases[] = {
        {"series", {{"||:I0.0 ||:I0.1 OUT:Q0.0"}},
         {"NetWork 1", "LD        I0.0", "AND       I0.1", "OUT       Q0.0"}},
        {"normally closed in series", {{"|/|:I0.0 |/|:I0.1 OUT:Q0.0"}},
         {"NetWork 1", "LDN       I0.0", "ANDN      I0.1", "OUT       Q0.0"}},
        {"two branches", {{"||:I0.0 v||:I0.1 OUT:Q0.1", ". ^||:I0.2 OUT:Q0.2"}},
         {"NetWork 1", "LD        I0.0", "MPS", "AND       I0.1", "OUT       Q0.1", "MPP", "AND       I0.2",
          "OUT       Q0.2"}},
        {"three branches",
         {{"||:I0.0 v||:I0.1 OUT:Q0.1", ". +||:I0.2 OUT:Q0.2", ". ^||:I0.3 OUT:Q0.3"}},
         {"NetWork 1", "LD        I0.0", "MPS", "AND       I0.1", "OUT       Q0.1", "MPR", "AND       I0.2",
          "OUT       Q0.2", "MPP", "AND       I0.3", "OUT       Q0.3"}},
        {"one contact in parallel", {{"||:I0.0 vOUT:Q0.0", "|/|:I0.2 ^."}},
         {"NetWork 1", "LD        I0.0", "ORN       I0.2", "OUT       Q0.0"}},
        {"series block with a parallel contact", {{"||:I0.0 v||:I0.2 vOUT:Q0.0", ". ^||:I0.3 ^."}},
         {"NetWork 1", "LD        I0.0", "LD        I0.2", "OR        I0.3", "ANDB", "OUT       Q0.0"}},
        {"two series in parallel", {{"||:I0.0 ||:I0.1 vOUT:Q0.0", "||:I0.2 ||:I0.3 ^."}},
         {"NetWork 1", "LD        I0.0", "AND       I0.1", "LD        I0.2", "AND       I0.3", "ORB",
          "OUT       Q0.0"}},
        {"inverter after a contact", {{"||:I0.0 |NOT| OUT:Q0.0"}},
         {"NetWork 1", "LD        I0.0", "INV", "OUT       Q0.0"}},
        {"coil without operands keeps its padding", {{"||:I0.0 MCS"}, {"- MCR"}},
         {"NetWork 1", "LD        I0.0", "MCS       ", "NetWork 2", "MCR       "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new environment for each case, because rungs, printed lines and edge counts would
        // otherwise carry over into the next.
        CompilerEnv env;
        // The last printed line is added to the failure text, guarded because back() on an empty
        // list is undefined.
        ASSERT_EQ(CompileBlock(env, c.rungs), 0) << (env.host.lines.empty() ? "" : env.host.lines.back());
        EXPECT_EQ(Lines(env.list), c.il);
    }
}

TEST(Emission, PlacementAndNestingMessages)
{
    const std::string forLoop = "||:I0.0 FOR:VW0,1,10";
    const std::string mcs = "||:I0.0 MCS";
    // Eight levels are allowed, so the first eight rungs compile and the ninth is the one refused.
    std::vector<Rows> nineMcs(9, Rows{mcs}), nineFor(9, Rows{forLoop});
    // Uses up the 512 indexes directly instead of laying 512 edge rungs. This works because a
    // block compile does not reset the counters.
    auto countEu = [](CompilerEnv& env) {
        for (int i = 0; i < 512; ++i)
            env.Compiler().NextEuIndex();
    };
    auto countEd = [](CompilerEnv& env) {
        for (int i = 0; i < 512; ++i)
            env.Compiler().NextEdIndex();
    };
    // In each failing case the offending instruction has to sit in the last rung, because the
    // checks below take the number of rungs as the number of the failing network.
    struct Case {
        const char* what;
        std::vector<Rows> rungs;
        // The block kind decides which instructions are allowed: 1 is the main block, 2 a
        // subroutine and 3 an interrupt, as the case titles use them.
        int kind;
        // Message expected first; 0 means that the block has to compile without any message.
        int code;
        // Prepares the compiler before the rungs are added. Most cases leave it empty, and calling
        // an empty std::function would throw, hence the test before the call.
        std::function<void(CompilerEnv&)> before;
    } cases[] = {
        {"inverter first in its branch", {{"|NOT| OUT:Q0.0"}}, 1, 18, nullptr},
        {"rising edge first in its branch", {{"|P| OUT:Q0.0"}}, 1, 18, nullptr},
        {"rising edge past 512", {{"||:I0.0 |P| OUT:Q0.0"}}, 1, 21, countEu},
        {"falling edge past 512", {{"||:I0.0 |N| OUT:Q0.0"}}, 1, 22, countEd},
        {"ninth nested MCS", nineMcs, 1, 31, nullptr},
        {"ninth nested FOR", nineFor, 1, 35, nullptr},
        {"NEXT without FOR", {{"- NEXT"}}, 1, 36, nullptr},
        {"MCR without MCS", {{"- MCR"}}, 1, 33, nullptr},
        {"LSCR in a subroutine", {{"- LSCR:S0.0"}}, 2, 47, nullptr},
        {"SCRT in an interrupt", {{"||:I0.0 SCRT:S0.1"}}, 3, 47, nullptr},
        {"LSCR inside a FOR loop", {{forLoop}, {"- LSCR:S0.0"}}, 1, 53, nullptr},
        {"second LSCR before its SCRE", {{"- LSCR:S0.0"}, {"- LSCR:S0.1"}}, 1, 56, nullptr},
        {"SCRE without LSCR", {{"- SCRE"}}, 1, 57, nullptr},
        {"SCRT without LSCR", {{"||:I0.0 SCRT:S0.1"}}, 1, 57, nullptr},
        {"LSCR inside an MCS section", {{mcs}, {"- LSCR:S0.0"}}, 1, 54, nullptr},
        {"MCS inside an LSCR section", {{"- LSCR:S0.0"}, {mcs}}, 1, 55, nullptr},
        {"SETI in the main block", {{"||:I0.0 SETI:Q0.0"}}, 1, 48, nullptr},
        {"ENI in a subroutine", {{"||:I0.0 ENI"}}, 2, 48, nullptr},
        {"RET in the main block", {{"||:I0.0 RET"}}, 1, 49, nullptr},
        {"END in an interrupt", {{"||:I0.0 END"}}, 3, 51, nullptr},
        {"SYSWR in an interrupt", {{"||:I0.0 SYSWR:1,VB0"}}, 3, 51, nullptr},
        {"END inside an MCS section", {{mcs}, {"||:I0.0 END"}}, 1, 54, nullptr},
        {"RET inside a FOR loop", {{forLoop}, {"||:I0.0 RET"}}, 2, 53, nullptr},
        {"SETI in an interrupt block", {{"||:I0.0 SETI:Q0.0"}}, 3, 0, nullptr},
        {"CALL without call layers", {{"||:I0.0 CALL:0"}}, 3, 71, nullptr},
        {"invalid operand", {{"||:I2000.0 OUT:Q0.0"}}, 1, 20, nullptr},
        {"label defined twice", {{"- LBL:3"}, {"- LBL:3"}}, 1, 24, nullptr},
        {"label in an MCS after its jump", {{"||:I0.0 JMP:3"}, {mcs}, {"- LBL:3"}}, 1, 25, nullptr},
        {"label outside the FOR of its jump", {{forLoop}, {"||:I0.0 JMP:3"}, {"- NEXT"}, {"- LBL:3"}}, 1, 26, nullptr},
        {"label outside the SCR of its jump", {{"- LSCR:S0.0"}, {"||:I0.0 JMP:3"}, {"- SCRE"}, {"- LBL:3"}}, 1, 27,
         nullptr},
        {"jump outside the MCS of its label", {{mcs}, {"- LBL:3"}, {"- MCR"}, {"||:I0.0 JMP:3"}}, 1, 28, nullptr},
        {"jump outside the FOR of its label", {{forLoop}, {"- LBL:3"}, {"- NEXT"}, {"||:I0.0 JMP:3"}}, 1, 29, nullptr},
        {"jump outside the SCR of its label", {{"- LSCR:S0.0"}, {"- LBL:3"}, {"- SCRE"}, {"||:I0.0 JMP:3"}}, 1, 30,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompilerEnv env;
        if (c.before)
            c.before(env);
        const int result = CompileBlock(env, c.rungs, c.kind);
        const std::vector<int> codes = env.Codes();
        if (c.code == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(codes.empty());
            // The remaining checks concern the abort line and the marked element, which exist only
            // after a failure.
            continue;
        }
        // 99999 is the value a failed block compile returns.
        EXPECT_EQ(result, 99999);
        ASSERT_FALSE(codes.empty());
        // Only the first message is compared, since that is the one naming the cause.
        EXPECT_EQ(codes.front(), c.code);
        // The failing network's line list ends with the abort line, and the
        // block's message names the offending element.
        const std::vector<std::string> il = Lines(env.list);
        ASSERT_FALSE(il.empty());
        // The number is padded to nine columns, so network 1 has eight blanks after it and a ninth
        // from the text that follows. The capitals set this line apart from the "NetWork n"
        // heading of a compiled network.
        EXPECT_EQ(il.back(), "NETWORK " + std::string(wxString::Format("%-9d", static_cast<int>(c.rungs.size())).utf8_str()) +
                                 " Error!!!! Compile abert at this Network");
        EXPECT_EQ(env.list.CompileMsg().GetIndex(), c.code);
        // Rungs are indexed from 0 while networks are numbered from 1.
        CRung* last = env.list.GetRung(static_cast<int>(c.rungs.size()) - 1);
        EXPECT_TRUE(last->ContainsElement(env.list.CompileMsg().GetElement()));
    }
}

TEST(Emission, EndOfBlockChecks)
{
    // These faults show only once the last network is done. An unclosed section marks the element
    // that opened it with a message code, whereas label faults are only printed and leave the
    // block's code at 0.
    struct Case {
        const char* what;
        std::vector<Rows> rungs;
        int code;           // message marked on the block, 0 for none
        // With several sections open, the innermost one is marked: two MCS in rungs 1 and 2 give
        // rung 2. It is 0 where nothing is marked.
        int markedRung;     // rung (1-based) holding the marked element
        std::vector<std::string> lines; // printed after the message
        // A label that is used but never defined fails the block, while one defined but never used
        // gives a warning and the result stays 0.
        int result;
    } cases[] = {
        {"two MCS without MCR", {{"||:I0.0 MCS"}, {"||:I0.1 MCS"}}, 34, 2,
         {"LDCopileUtilites::compile_x(), MCSLayIdx != 0"}, 99999},
        {"LSCR without SCRE", {{"- LSCR:S0.0"}, {"||:I0.0 OUT:Q0.0"}}, 58, 1,
         {"LDCopileUtilites::compile_x(), SCRTLayIdx != 0"}, 99999},
        {"FOR without NEXT", {{"||:I0.0 FOR:VW0,1,10"}, {"||:I0.0 OUT:Q0.0"}}, 59, 1,
         {"LDCopileUtilites::compile_x(), 缺少Next语句"}, 99999},
        {"jump to a label never defined", {{"||:I0.0 JMP:7"}}, 0, 0,
         {"LDCopileUtilites::compile_x(), Label检查 错误",
          "LDCopileUtilites::compile_x(), x_lable_check: error: label lbl-Main(OB0)-7 not defined, but use."},
         99999},
        {"label never used", {{"- LBL:9"}, {"||:I0.0 OUT:Q0.0"}}, 0, 0,
         {"LDCopileUtilites::compile_x(), x_lable_check: warring:label lbl-Main(OB0)-9 defined, but not use."}, 0},
        {"jump and label", {{"||:I0.0 JMP:3"}, {"||:I0.1 OUT:Q0.0"}, {"- LBL:3"}}, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompilerEnv env;
        EXPECT_EQ(CompileBlock(env, c.rungs), c.result);
        std::vector<std::string> printed;
        // The coded message goes to the same host, so the lines of the end check are picked out by
        // their prefix.
        for (const wxString& l : env.host.lines)
            if (l.StartsWith("LDCopileUtilites::"))
                printed.push_back(std::string(l.utf8_str()));
        EXPECT_EQ(printed, c.lines);
        EXPECT_EQ(env.list.CompileMsg().GetIndex(), c.code);
        if (c.code) {
            // Compared as a whole list, so a second coded message would fail the case too.
            EXPECT_EQ(env.Codes(), std::vector<int>{c.code});
            EXPECT_TRUE(env.list.GetRung(c.markedRung - 1)->ContainsElement(env.list.CompileMsg().GetElement()));
        }
        // Every network compiled: the list holds each "NetWork n" line.
        int networks = 0;
        // rfind with position 0 tests for a prefix, and each match adds 1. An abort line starts
        // with NETWORK in capitals and is not counted.
        for (const std::string& l : Lines(env.list))
            networks += l.rfind("NetWork ", 0) == 0;
        EXPECT_EQ(networks, static_cast<int>(c.rungs.size()));
    }
}

TEST(Emission, EmptyBlockAndStopAtTheFailingNetwork)
{
    {
        CompilerEnv env;
        EXPECT_EQ(CompileBlock(env, {}), 0);
        EXPECT_EQ(env.list.GetRungCount(), 1) << "an empty block gets one empty rung";
        // The rung that was added is empty and produces no lines, not even a heading.
        EXPECT_TRUE(Lines(env.list).empty());
    }
    CompilerEnv env;
    // The second rung fails because an inverter cannot come first in its branch. The third is
    // valid, so its absence from the list shows that compiling stopped.
    EXPECT_EQ(CompileBlock(env, {{"||:I0.0 OUT:Q0.0"}, {"|NOT| OUT:Q0.1"}, {"||:I0.2 OUT:Q0.2"}}), 99999);
    // The abort line stands in place of the failing network's heading, while the lines of network
    // 1 are kept.
    EXPECT_EQ(Lines(env.list), (std::vector<std::string>{"NetWork 1", "LD        I0.0", "OUT       Q0.0",
                                                           "NETWORK 2         Error!!!! Compile abert at this Network"}));
    // The failing rung has received its number, so the abort line and the grid agree on which one
    // it is.
    EXPECT_EQ(env.list.GetRung(1)->GetNumber(), 2);
}

namespace {

// Trees the analyser never makes, to reach the emitter's own stack checks.
struct TreeCase {
    CElement contact;
    CElement coil;
    std::vector<std::unique_ptr<CLDObject>> keep;

    // The elements belong to no row, as the emitter is handed the tree directly and no grid is
    // involved.
    TreeCase()
    {
        contact.Init(ElemId::CONTACT, nullptr, nullptr, 0);
        contact.SetParamText(0, "I0.0");
        coil.Init(ElemId::OUT, nullptr, nullptr, 0);
        coil.SetParamText(0, "Q0.0");
    }
    // Each call makes a new leaf that only points at the element, so one contact can appear twice
    // in a tree, as in the block logic cases.
    CLDEle* Leaf(CElement& e)
    {
        auto* l = new CLDEle;
        l->SetElement(&e, 0, 0);
        return l;
    }
    // Children are added in the order given, and the expected lines follow that order.
    CLDRungSeg* Seg(int logic, std::initializer_list<CLDObject*> children)
    {
        auto* s = new CLDRungSeg(logic);
        for (CLDObject* ch : children)
            s->AddChild(ch);
        return s;
    }
};

} // namespace

TEST(Emission, StackChecksOfTheEmitter)
{
    // Calls the emitter on hand-made trees. The lines issued before a failure stay in the list:
    // with unknown block logic both contacts appear as LD and AND, and only then does the join
    // report 46.
    struct Case {
        const char* what;
        std::function<CLDObject*(TreeCase&)> tree;
        int form;
        // MPS levels opened beforehand. With 8 the tree's own MPS is the ninth and gives 39, with
        // 7 it still fits.
        int mpsBefore;
        int code;
        std::vector<std::string> lines;
    } cases[] = {
        {"MPR without MPS", [](TreeCase& t) { return t.Seg(LDLogic::Mpr, {t.Leaf(t.coil)}); }, 2, 0, 41, {}},
        {"MPP without MPS", [](TreeCase& t) { return t.Seg(LDLogic::Mpp, {t.Leaf(t.coil)}); }, 2, 0, 40, {}},
        {"ninth MPS", [](TreeCase& t) { return t.Seg(LDLogic::Mps, {t.Leaf(t.coil)}); }, 2, 8, 39, {}},
        {"unknown output logic", [](TreeCase& t) { return t.Seg(0x2007, {t.Leaf(t.coil)}); }, 2, 0, 46, {}},
        {"unknown block logic",
         [](TreeCase& t) { return t.Seg(5, {t.Leaf(t.contact), t.Leaf(t.contact)}); }, 2, 0, 46,
         {"LD        I0.0", "AND       I0.0"}},
        // A block whose first part does not start with an LD form leaves no
        // block to close.
        {"ANDB without an open block",
         [](TreeCase& t) { return t.Seg(LDLogic::And, {t.Seg(LDLogic::Or, {t.Leaf(t.contact)}), t.Leaf(t.contact)}); },
         2, 0, 43, {"OR        I0.0", "AND       I0.0"}},
        {"ORB without an open block",
         [](TreeCase& t) { return t.Seg(LDLogic::Or, {t.Seg(LDLogic::Or, {t.Leaf(t.contact)}), t.Leaf(t.contact)}); },
         3, 0, 43, {"OR        I0.0", "AND       I0.0"}},
        {"MPS pushes", [](TreeCase& t) { return t.Seg(LDLogic::Mps, {t.Leaf(t.contact), t.Leaf(t.coil)}); }, 2, 7,
         0, {"MPS", "AND       I0.0", "OUT       Q0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompilerEnv env;
        TreeCase t;
        // Declared after t so that the tree is destroyed first; its leaves point at elements
        // inside t.
        std::unique_ptr<CLDObject> tree(c.tree(t));
        LDCopileUtilites& compiler = env.Compiler();
        for (int i = 0; i < c.mpsBefore; ++i)
            compiler.MPS_Push();
        // Compared as std::string because == on two const char* would compare addresses. This is
        // the only case that starts with an LD block already open.
        if (c.what == std::string("MPS pushes"))
            compiler.LD_Push();
        // LD_Emit is called here without the driver, so the test itself has to supply the step
        // counter and the line list.
        int step = 0;
        wxArrayString lines;
        compiler.stepCounter = &step;
        compiler.ilLines = &lines;
        const int r = LD_Emit(*tree, c.form, compiler);
        EXPECT_EQ(r, c.code ? 99999 : 0);
        EXPECT_EQ(env.Codes(), c.code ? std::vector<int>{c.code} : std::vector<int>{});
        std::vector<std::string> got;
        for (const wxString& l : lines)
            got.push_back(std::string(l.utf8_str()));
        EXPECT_EQ(got, c.lines);
        // Both pointers refer to locals of this pass and are cleared before those go out of scope.
        compiler.stepCounter = nullptr;
        compiler.ilLines = nullptr;
    }
}

namespace {

// A grid of the oracle layout as a rung of the list: contacts on I, coils on Q.
CRung* AddGridRung(CompilerEnv& env, const oracle::Grid& g)
{
    // Turns the layout back into the text form the rung helper reads, so that oracle grids take
    // the same path as handwritten ones.
    Rows rows;
    for (const auto& line : g.cells) {
        std::string row;
        for (size_t c = 0; c < line.size(); ++c) {
            const oracle::Cell& cell = line[c];
            // Column 0 gets the rail whatever its flags say. Elsewhere 1 becomes v, 2 becomes ^
            // and 3 becomes +, so a contact on variable 2 with flag 1 reads "v||:I0.2".
            std::string text = c == 0 ? "+" : cell.flags == 3 ? "+" : cell.flags == 1 ? "v" : cell.flags == 2 ? "^" : "";
            switch (cell.type) {
            case oracle::Cell::Free: text += "."; break;
            case oracle::Cell::HLine: text += "-"; break;
            case oracle::Cell::Contact: text += "||:" + oracle::OperandOf('I', cell.var); break;
            case oracle::Cell::ContactNot: text += "|/|:" + oracle::OperandOf('I', cell.var); break;
            case oracle::Cell::Coil: text += "OUT:" + oracle::OperandOf('Q', cell.var); break;
            }
            row += (c ? " " : "") + text;
        }
        rows.push_back(row);
    }
    return env.Rung(rows);
}

// a & (b | (c & (d | ...))) nested `levels` deep.
oracle::Expr Nested(int levels)
{
    oracle::Expr leaf;
    // Six variables are reused in turn, which keeps the operands within I0.0 to I0.5 at any depth.
    leaf.var = levels % 6;
    if (levels == 0)
        return leaf;
    oracle::Expr e;
    // The operators must alternate, since equal neighbours could be merged into one level and
    // would open no new block. Nested(8) reads I0.2 | (I0.1 & (I0.0 | (I0.5 & ...))).
    e.kind = levels % 2 ? oracle::Expr::And : oracle::Expr::Or;
    // The leaf comes before the nested part, so each level's LD is issued first and stays open
    // while the deeper levels are emitted.
    e.parts = {leaf, Nested(levels - 1)};
    return e;
}

} // namespace

TEST(Emission, OpenBlocksAreLimitedToEight)
{
    // a | (b & (c | (d & ...))): every level opens a block with an LD that
    // stays open to the end: nine are one too many.
    struct Case {
        // The innermost level needs one LD for its two contacts, as the last contact joins with
        // AND. Eight levels therefore hold nine contacts but only eight LDs.
        int levels;
        int lds;
        int code;
    } cases[] = {{8, 8, 0}, {9, 9, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        CompilerEnv env;
        oracle::Network n;
        n.common = Nested(c.levels);
        // Null means that the output has no contacts of its own, so the nested expression alone
        // feeds Q0.0.
        n.own.push_back(nullptr);
        n.outs.push_back(0);
        AddGridRung(env, n.Lay());
        const int r = env.CompileList();
        EXPECT_EQ(r, c.code ? 99999 : 0);
        EXPECT_EQ(env.Codes(), c.code ? std::vector<int>{c.code} : std::vector<int>{});
        if (c.code == 0) {
            int lds = 0;
            // The blank after the mnemonic keeps "LD " from matching LDN, which has its own test;
            // both open a block.
            for (const std::string& l : Lines(env.list))
                lds += l.rfind("LD ", 0) == 0 || l.rfind("LDN ", 0) == 0;
            EXPECT_EQ(lds, c.lds);
        }
    }
}

TEST(Emission, RecordsFollowTheLines)
{
    CompilerEnv env;
    // Holds the values as they were during the callback, so that the order and the MCS layer can
    // be checked after the compile.
    struct Rec {
        int kind, elemId;
        uint32_t opCount;
        int mcs;
    };
    std::vector<Rec> recs;
    compilertest::RecordTarget target(env.Compiler());
    env.Compiler().genOn = true;
    target.record = [&](IlInsRec* r) {
        recs.push_back({r->kind, r->elemId, r->opCount, r->mcsLayer});
        return true;
    };
    // MCS opens in the first rung and MCR closes it in the fourth, so the two rungs between them
    // are recorded at layer 1.
    env.Rung({"||:I0.0 MCS"});
    env.Rung({"||:I0.0 v||:I0.1 OUT:Q0.1", ". +|/|:I0.2 OUT:Q0.2", ". ^||:I0.3 OUT:Q0.3"});
    env.Rung({"||:I0.0 v||:I0.2 vOUT:Q0.0", "|/|:I0.4 ^||:I0.3 ^."});
    env.Rung({"- MCR"});
    ASSERT_EQ(env.CompileList(), 0);
    // The columns are kind, elemId, opCount and MCS layer. A contact keeps its element id however
    // it is used, and the kind tells the use apart: id 20 appears with 0 for LD, 1 for OR and 2
    // for AND. Network headings make no record.
    const std::vector<std::array<int, 4>> expected = {
        {0, 20, 1, 0},  {3, 71, 0, 0},                                   // LD, MCS (its record before the push)
        {0, 20, 1, 1},  {6, 12, 0, 1},  {2, 20, 1, 1}, {3, 55, 1, 1},    // LD, MPS, AND, OUT
        {8, 13, 0, 1},  {2, 21, 1, 1},  {3, 55, 1, 1},                   // MPR, ANDN, OUT
        {7, 14, 0, 1},  {2, 20, 1, 1},  {3, 55, 1, 1},                   // MPP, AND, OUT
        {0, 20, 1, 1},  {1, 21, 1, 1},  {0, 20, 1, 1}, {1, 20, 1, 1},    // LD, ORN, LD, OR
        {4, 10, 0, 1},  {3, 55, 1, 1},                                   // ANDB, OUT
        {3, 72, 0, 0},                                                   // MCR (after the pop)
    };
    // Fatal on a mismatch because the loop below indexes both lists with the same i.
    ASSERT_EQ(recs.size(), expected.size());
    for (size_t i = 0; i < recs.size(); ++i) {
        EXPECT_EQ(recs[i].kind, expected[i][0]) << i;
        EXPECT_EQ(recs[i].elemId, expected[i][1]) << i;
        EXPECT_EQ(recs[i].opCount, static_cast<uint32_t>(expected[i][2])) << i;
        EXPECT_EQ(recs[i].mcs, expected[i][3]) << i;
    }

    // A target that refuses an instruction stops the network with message 70
    // after the instruction's line.
    CompilerEnv env2;
    // All RecordTarget objects share one current pointer. This one takes over from the first and
    // gives it back when destroyed, so their lifetimes have to nest as they do here.
    compilertest::RecordTarget refusing(env2.Compiler());
    env2.Compiler().genOn = true;
    // LD is accepted and only OUT refused, so the failure comes in the middle of a network.
    refusing.record = [](IlInsRec* r) { return r->elemId != ElemId::OUT; };
    env2.Rung({"||:I0.0 OUT:Q0.0"});
    EXPECT_EQ(env2.CompileList(), 99999);
    ASSERT_FALSE(env2.host.lines.empty());
    EXPECT_EQ(env2.host.lines.back(), Copile_MessageText(70) + ", OUT");
    EXPECT_EQ(Lines(env2.list).back(), "NETWORK 1         Error!!!! Compile abert at this Network");
}

namespace {

// The kind is left at its default, which makes the expression a single contact.
oracle::Expr L(int var, bool neg = false)
{
    oracle::Expr e;
    e.var = var;
    e.negated = neg;
    return e;
}
oracle::Expr Op(oracle::Expr::Kind k, std::vector<oracle::Expr> parts)
{
    oracle::Expr e;
    e.kind = k;
    e.parts = std::move(parts);
    return e;
}

} // namespace

// Two shapes of the series merge (found by the oracle): a coil merged with
// the contact before it ends up inside the series block that precedes them,
// and a parallel block merged with the coil after it becomes a single output
// branch. Both need the block closed with ANDB before what follows.
TEST(Emission, BlocksCloseBeforeTheOutputsTheyFeed)
{
    using oracle::Expr;
    // Variable n becomes operand I0.n, so a to f are I0.0 to I0.5. Negated contacts are written
    // out with L(n, true).
    const Expr a = L(0), b = L(1), c = L(2), d = L(3), e = L(4), f = L(5);
    struct Case {
        const char* what;
        Expr common;
        // Contacts between the common part and the first output; null when the common part feeds
        // it directly.
        std::unique_ptr<Expr> own;
        // Expressions beside the common part, each driving an output of its own.
        std::vector<Expr> separate;
        std::vector<std::string> il;
    };
    Case cases[2];
    cases[0].what = "(!e | (a & (!e | a))) & (c | !c) & !c";
    cases[0].common = Op(Expr::And, {Op(Expr::Or, {L(4, true), Op(Expr::And, {a, Op(Expr::Or, {L(4, true), a})})}),
                                     Op(Expr::Or, {c, L(2, true)}), L(2, true)});
    // The last !c is taken into the block of (c | !c) as ANDN I0.2, and a single ANDB then joins
    // that block to the first one. The result is the same because AND may be grouped either way,
    // but ANDB has to come before OUT.
    cases[0].il = {"NetWork 1", "LDN       I0.4", "LD        I0.0", "LDN       I0.4", "OR        I0.0", "ANDB", "ORB",
                   "LD        I0.2", "ORN       I0.2", "ANDN      I0.2", "ANDB", "OUT       Q0.0"};
    cases[1].what = "((c & f) | (d & d) | !b) & (a | !f | e), beside (!e & ((b & f) | !a))";
    cases[1].common = Op(Expr::Or, {Op(Expr::And, {c, f}), Op(Expr::And, {d, d}), L(1, true)});
    cases[1].own = std::make_unique<Expr>(Op(Expr::Or, {a, L(5, true), e}));
    cases[1].separate = {Op(Expr::And, {L(4, true), Op(Expr::Or, {Op(Expr::And, {b, f}), L(0, true)})})};
    // The first ANDB joins the common part to (a | !f | e) before OUT Q0.0. The separate
    // expression then starts afresh with LDN, without MPS, because it shares no contact with the
    // first output.
    cases[1].il = {"NetWork 1", "LD        I0.2", "AND       I0.5", "LD        I0.3", "AND       I0.3", "ORB",
                   "ORN       I0.1", "LD        I0.0", "ORN       I0.5", "OR        I0.4", "ANDB", "OUT       Q0.0",
                   "LDN       I0.4", "LD        I0.1", "AND       I0.5", "ORN       I0.0", "ANDB", "OUT       Q0.1"};
    // A non-const reference, because own is moved out of the case below.
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        CompilerEnv env;
        oracle::Network n;
        n.common = k.common;
        n.own.push_back(std::move(k.own));
        n.outs.push_back(0);
        n.separate = k.separate;
        // Output 0 belongs to the common part, so the separate expressions are numbered from 1:
        // the first one drives Q0.1.
        for (size_t i = 0; i < k.separate.size(); ++i)
            n.separateOuts.push_back(static_cast<int>(i) + 1);
        AddGridRung(env, n.Lay());
        ASSERT_EQ(env.CompileList(), 0);
        EXPECT_EQ(Lines(env.list), k.il);
    }
}
