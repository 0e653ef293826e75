// Compiled 8051 images run in s51: random series-parallel rungs against their
// truth tables, coils, master control, sequence steps, jumps, subroutine
// calls, loops and the service calls of boxes, on both of our 8051 models.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/project/BlockType.h"
#include "tests/ladder/codegen/Mcs51TestUtil.h"
#include "tests/ladder/compiler/LadderOracle.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using mcs51test::Mcs51Machine;
using mcs51test::Mcs51Outcome;
using mcs51test::Mcs51TestProject;
using mcs51test::ServiceCall;

namespace {

constexpr int kS10 = 3; // one DPTR, base 4000h
constexpr int kS20 = 4; // two DPTRs, base 8000h

using Rungs = std::vector<std::vector<std::string>>;

class Mcs51Sim : public ::testing::Test
{
protected:
    // Compiles a main block, and further blocks of a kind in number order
    // (a new project has interrupt 0 and subroutine 0), for `model`; the image.
    ByteBuf Build(int model, const Rungs& main, const std::vector<std::pair<int, Rungs>>& more = {})
    {
        Mcs51TestProject p(model);
        p.Block(p.Main(), main);
        CProgramBlocks& blocks = *p.doc->GetBlocks();
        size_t next[4] = {};
        for (const auto& [type, rungs] : more) {
            const auto& list = type == BlockType::Interrupt ? blocks.InterruptList() : blocks.SubroutineList();
            const size_t i = next[type]++;
            p.Block(i < list.size() ? *list[i] : p.Add(type), rungs);
        }
        const Mcs51Outcome o = p.Compile();
        EXPECT_EQ(o.result, 0) << (o.lines.empty() ? "" : o.lines.back());
        return o.images.prgImage;
    }

    static uint8_t Byte(const mcs51test::Memory& m, uint32_t addr)
    {
        auto it = m.find(addr);
        return it == m.end() ? 0 : it->second;
    }

    moduletest::ModuleTable models; // the shipped models
    laddertest::LayoutEnv layout;
};

// The oracle's grid as rung text: contacts on I0.x, coil k on M bit base + k.
std::vector<std::string> RungText(const oracle::Grid& g, int base)
{
    std::vector<std::string> rows;
    for (const auto& line : g.cells) {
        std::string row;
        for (size_t c = 0; c < line.size(); ++c) {
            const oracle::Cell& cell = line[c];
            std::string text = c == 0 || cell.flags == 3 ? "+" : cell.flags == 1 ? "v" : cell.flags == 2 ? "^" : "";
            switch (cell.type) {
            case oracle::Cell::Free: text += "."; break;
            case oracle::Cell::HLine: text += "-"; break;
            case oracle::Cell::Contact: text += "||:" + oracle::OperandOf('I', cell.var); break;
            case oracle::Cell::ContactNot: text += "|/|:" + oracle::OperandOf('I', cell.var); break;
            case oracle::Cell::Coil: text += "OUT:" + oracle::OperandOf('M', base + cell.var); break;
            }
            row += (c ? " " : "") + text;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Hundreds of random networks, several to an image: for every combination of
// the six inputs, after one scan every coil is what its expression says.
TEST_F(Mcs51Sim, RandomRungsFollowTheirTruthTables)
{
    constexpr int kVars = 6, kImages = 24, kPerImage = 12;
    std::mt19937 rng(8051);
    int networks = 0;
    for (int image = 0; image < kImages; ++image) {
        const int model = image % 2 ? kS20 : kS10;
        std::vector<oracle::Network> nets;
        Rungs rungs;
        for (int k = 0; k < kPerImage; ++k) {
            nets.push_back(oracle::RandomNetwork(rng, kVars));
            rungs.push_back(RungText(nets.back().Lay(), 4 * k));
        }
        const ByteBuf code = Build(model, rungs);
        ASSERT_FALSE(code.empty());
        Mcs51Machine m(model, code);
        const uint32_t in = m.Addr(OperandType::I, 0), out = m.Addr(OperandType::M, 0);
        for (uint32_t inputs = 0; inputs < (1u << kVars); ++inputs) {
            m.Set(in, static_cast<uint8_t>(inputs));
            m.Scan();
            m.Dump(out, kPerImage / 2);
        }
        std::string why;
        ASSERT_TRUE(m.Execute(why)) << why;
        ASSERT_EQ(m.Dumps().size(), 1u << kVars);
        for (uint32_t inputs = 0; inputs < (1u << kVars); ++inputs)
            for (int k = 0; k < kPerImage; ++k)
                for (const oracle::OutputSpec& o : nets[static_cast<size_t>(k)].Outputs()) {
                    const int bit = 4 * k + o.out;
                    const bool coil = (Byte(m.Dumps()[inputs], out + static_cast<uint32_t>(bit / 8)) >> (bit % 8)) & 1;
                    ASSERT_EQ(coil, o.Eval(inputs))
                        << "image " << image << " network " << k << ": " << oracle::Describe(nets[static_cast<size_t>(k)])
                        << "\n" << oracle::Picture(nets[static_cast<size_t>(k)].Lay()) << "inputs " << inputs;
                }
        networks += kPerImage;
    }
    EXPECT_EQ(networks, kImages * kPerImage);
}

namespace {

// Scans of one program: the input byte I0 of each scan and what the Q and
// S bytes must be after it.
struct Step {
    uint8_t inputs;
    uint8_t q;
    int s = -1; // the S0 byte, -1 when not looked at
};

} // namespace

TEST_F(Mcs51Sim, CoilsMasterControlStepsAndJumps)
{
    struct Case {
        const char* what;
        Rungs main;
        std::vector<Step> scans;
    } cases[] = {
        {"OUT, SET and RST",
         {{"||:I0.0 OUT:Q0.0"}, {"||:I0.1 SET:Q0.1"}, {"||:I0.2 RST:Q0.1"}},
         {{0x01, 0x01}, {0x02, 0x02}, {0x00, 0x02}, {0x04, 0x00}, {0x06, 0x00}, {0x03, 0x03}}},
        {"an MCS section switched off forces its OUTs off",
         {{"||:I0.0 MCS"}, {"||:I0.1 OUT:Q0.0"}, {"||:I0.2 SET:Q0.1"}, {"||:I0.3 MCS"}, {"||:I0.1 OUT:Q0.2"},
          {"- MCR"}, {"- MCR"}, {"||:I0.1 OUT:Q0.3"}},
         {{0x02, 0x08}, {0x03, 0x09}, {0x0B, 0x0D}, {0x0A, 0x08}, {0x05, 0x02}, {0x07, 0x0B}}},
        {"a step handed on by SCRT",
         {{"||:I0.0 SET:S0.0"}, {"- LSCR:S0.0"}, {"||:I0.1 OUT:Q0.0"}, {"||:I0.2 SCRT:S0.1"}, {"- SCRE"},
          {"- LSCR:S0.1"}, {"||:I0.1 OUT:Q0.1"}, {"- SCRE"}},
         {
             {0x03, 0x00, 0x01}, // S0.0 set; its first scan only marks the step
             {0x02, 0x01, 0x01}, // the step runs
             {0x06, 0x01, 0x02}, // SCRT: S0.0 off, S0.1 on
             {0x02, 0x02, 0x02}, // the old step's outputs go off, the new step runs
             {0x02, 0x02, 0x02}, // the old step stays off
             {0x00, 0x00, 0x02},
         }},
        {"JMP over a rung",
         {{"||:I0.0 JMP:1"}, {"||:I0.1 OUT:Q0.0"}, {"- LBL:1"}, {"||:I0.1 OUT:Q0.1"}},
         {{0x02, 0x03}, {0x01, 0x01}, {0x03, 0x03}, {0x00, 0x00}, {0x01, 0x00}}},
    };
    for (int model : {kS10, kS20})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", model " + std::to_string(model));
            const ByteBuf code = Build(model, c.main);
            ASSERT_FALSE(code.empty());
            Mcs51Machine m(model, code);
            const uint32_t in = m.Addr(OperandType::I, 0), q = m.Addr(OperandType::Q, 0),
                           s = m.Addr(OperandType::S, 0);
            for (const Step& step : c.scans) {
                m.Set(in, step.inputs);
                m.Scan();
                m.Dump(q, 1);
                m.Dump(s, 1);
            }
            std::string why;
            ASSERT_TRUE(m.Execute(why)) << why;
            for (size_t k = 0; k < c.scans.size(); ++k) {
                SCOPED_TRACE("scan " + std::to_string(k + 1));
                EXPECT_EQ(Byte(m.Dumps()[2 * k], q), c.scans[k].q);
                if (c.scans[k].s >= 0) {
                    EXPECT_EQ(Byte(m.Dumps()[2 * k + 1], s), c.scans[k].s);
                }
            }
        }
}

// CALL reaches the subroutine through the image's table, from the main block
// and from an interrupt block (through the call service of interrupts), and
// inside an MCS section only while the section is on.
TEST_F(Mcs51Sim, CallsFindTheirSubroutine)
{
    for (int model : {kS10, kS20}) {
        SCOPED_TRACE(model);
        const ByteBuf code = Build(model, {{"||:I0.0 CALL:1"}, {"||:I0.2 MCS"}, {"||:I0.3 CALL:2"}, {"- MCR"}},
                                   {{BlockType::Subroutine, {{"||:I0.1 OUT:Q0.1"}}},
                                    {BlockType::Subroutine, {{"||:I0.1 OUT:Q0.2"}}},
                                    {BlockType::Subroutine, {{"||:I0.1 OUT:Q0.3"}}},
                                    {BlockType::Interrupt, {{"||:I0.4 CALL:0"}}}});
        ASSERT_FALSE(code.empty());
        Mcs51Machine m(model, code);
        const uint32_t in = m.Addr(OperandType::I, 0), q = m.Addr(OperandType::Q, 0);
        struct Scan {
            uint8_t inputs, q;
            int calls, fromInterrupt;
        } scans[] = {
            {0x03, 0x04, 1, 0}, // CALL 1 runs subroutine 1 (Q0.2)
            {0x00, 0x04, 1, 0}, // no call: the coil keeps its state
            {0x01, 0x00, 2, 0}, // called, its input off
            {0x0A, 0x00, 2, 0}, // CALL 2 in an MCS section that is off
            {0x0E, 0x08, 3, 0}, // the section on: subroutine 2 (Q0.3)
            {0x12, 0x0A, 4, 1}, // the interrupt block calls subroutine 0 (Q0.1)
        };
        for (const Scan& scan : scans) {
            m.Set(in, scan.inputs);
            m.Scan();
            m.Dump(q, 1);
            m.DumpCounters();
        }
        std::string why;
        ASSERT_TRUE(m.Execute(why)) << why;
        for (size_t k = 0; k < std::size(scans); ++k) {
            SCOPED_TRACE("scan " + std::to_string(k + 1));
            EXPECT_EQ(Byte(m.Dumps()[2 * k], q), scans[k].q);
            EXPECT_EQ(Byte(m.Dumps()[2 * k + 1], mcs51test::kCallCount), scans[k].calls);
            EXPECT_EQ(Byte(m.Dumps()[2 * k + 1], mcs51test::kCallEntry), scans[k].fromInterrupt);
        }
    }
}

// FOR ... NEXT runs its body for INDX = INIT .. FINAL: the body's MOV_W hands
// the index to the move service, whose log shows each pass (the service is
// called with or without power flow).
TEST_F(Mcs51Sim, LoopPasses)
{
    struct Case {
        const char* what;
        std::string init, final_;
        int initValue, finalValue; // for operands in memory (VW2, VW4)
        bool power;
        std::vector<int> indexes; // INDX in each pass
    } cases[] = {
        {"constants 1 to 3", "1", "3", 0, 0, true, {1, 2, 3}},
        {"words in memory, 1 to 3", "VW2", "VW4", 1, 3, true, {1, 2, 3}},
        {"INIT above FINAL", "5", "3", 0, 0, true, {}},
        {"INIT above FINAL in memory", "VW2", "VW4", 5, 3, true, {}},
        {"no power flow", "1", "3", 0, 0, false, {}},
        {"INIT equal to FINAL", "VW2", "4", 4, 0, true, {4}},
        {"negative INIT", "-2", "VW4", 0, 1, true, {-2, -1, 0, 1}},
        {"across a byte: FINAL read as a word", "VW2", "VW4", 254, 257, true, {254, 255, 256, 257}},
    };
    for (int model : {kS10, kS20})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", model " + std::to_string(model));
            const ByteBuf code = Build(model, {{"||:I0.0 FOR:VW0," + c.init + "," + c.final_},
                                               // The body leaves no power flow at NEXT.
                                               {"||:I0.2 MOV_W:VW0,VW20"},
                                               {"- NEXT"},
                                               {"||:I0.1 OUT:Q0.0"}});
            ASSERT_FALSE(code.empty());
            Mcs51Machine m(model, code);
            const uint32_t vw2 = m.Addr(OperandType::VW, 2), vw4 = m.Addr(OperandType::VW, 4);
            // Words in memory, high byte first.
            m.Set(vw2, static_cast<uint8_t>(c.initValue >> 8));
            m.Set(vw2 + 1, static_cast<uint8_t>(c.initValue));
            m.Set(vw4, static_cast<uint8_t>(c.finalValue >> 8));
            m.Set(vw4 + 1, static_cast<uint8_t>(c.finalValue));
            m.Set(m.Addr(OperandType::I, 0), c.power ? 0x03 : 0x02);
            m.Scan();
            m.DumpCounters();
            m.Dump(mcs51test::kLogBase, 32 * 8);
            m.Dump(m.Addr(OperandType::Q, 0), 1);
            std::string why;
            ASSERT_TRUE(m.Execute(why)) << why;
            const int logged = Byte(m.Dumps()[0], mcs51test::kLogCount);
            std::vector<int> indexes;
            for (const ServiceCall& call : mcs51test::ReadLog(m.Dumps()[1], std::min(logged, 8))) {
                EXPECT_EQ(call.service, Mcs51Service::Move.plain);
                indexes.push_back(static_cast<int16_t>((call.atDptr[0] << 8) | call.atDptr[1]));
            }
            EXPECT_EQ(logged, static_cast<int>(c.indexes.size()));
            EXPECT_EQ(indexes, c.indexes);
            EXPECT_EQ(Byte(m.Dumps()[2], m.Addr(OperandType::Q, 0)), 0x01) << "the rung after the loop ran";
        }
}

// Stub services log what they were handed: for a table of boxes and operand
// kinds the code in B, the cells the box loads (the others keep the marker
// EEh the stubs leave), R2, R3, DPTR and the power flow; inside an MCS
// section the second address is the one called.
TEST_F(Mcs51Sim, ServiceCallsOfBoxes)
{
    constexpr int M = 0xEE; // not loaded
    struct Expect {
        std::vector<std::string> rows;
        Mcs51ServiceAddr service;
        int code;                  // B
        std::vector<int> cells;    // 70h..79h
        int r2r3 = -1, dptr = -1;  // -1: not looked at
        int carryInput = 1;        // the input bit the power flow comes from, -1: not looked at
    };
    for (int model : {kS10, kS20}) {
        SCOPED_TRACE(model);
        auto addr = [&](int type, uint32_t value) { return PlcModule_OperandAddr(model, type, value); };
        const int vw10 = addr(OperandType::VW, 10), vw12 = addr(OperandType::VW, 12);
        const int vd20 = addr(OperandType::VD, 20), vd24 = addr(OperandType::VD, 24), vb4 = addr(OperandType::VB, 4);
        auto hi = [](int a) { return a >> 8; };
        auto lo = [](int a) { return a & 0xFF; };
        const std::vector<Expect> expects = {
            {{"||:I0.1 |<>W|:VW10,VW12 OUT:Q0.0"}, Mcs51Service::CompareAnd, 0x39,
             {M, M, hi(vw10), lo(vw10), M, M, hi(vw12), lo(vw12), M, M}},
            {{"|=D|:VD20,100000 OUT:Q0.1"}, Mcs51Service::CompareLd, 0x13,
             {M, M, hi(vd20), lo(vd20), 0x00, 0x01, 0x86, 0xA0, M, M}, -1, -1, -1},
            {{"||:I0.1 TON:T3,100"}, Mcs51Service::Timer, M, {3, 0, 0, 100, M, M, M, M, M, M}},
            {{"||:I0.1 CTU:C5,VW10", "||:I0.3 PIN"}, Mcs51Service::Counter, M,
             {5, 1, hi(vw10), lo(vw10), M, M, M, M, M, M}, -1, -1, 3},
            {{"||:I0.1 ADD_DI:100000,VD20,VD24"}, Mcs51Service::Arithmetic, 0x14,
             {0x00, 0x01, 0x86, 0xA0, M, M, hi(vd20), lo(vd20), hi(vd24), lo(vd24)}},
            {{"||:I0.1 INC_B:9,VB4"}, Mcs51Service::Arithmetic, 0x0A, {M, M, M, 9, M, M, hi(vb4), lo(vb4), M, M}},
            {{"||:I0.1 I_DI:VW10,VD20"}, Mcs51Service::Convert, 0x17,
             {M, M, hi(vw10), lo(vw10), M, M, hi(vd20), lo(vd20), M, M}},
            {{"||:I0.1 SHL_B:VB4,3,VB4"}, Mcs51Service::Shift, 0x20,
             {M, M, hi(vb4), lo(vb4), M, M, M, 3, hi(vb4), lo(vb4)}},
            {{"||:I0.1 XOR_W:VW10,VW12,VW12"}, Mcs51Service::Logic, 0x3A,
             {M, M, hi(vw10), lo(vw10), M, M, hi(vw12), lo(vw12), hi(vw12), lo(vw12)}},
            {{"||:I0.1 MOV_W:VW10,VW12"}, Mcs51Service::Move, 0x81, {M, M, M, M, M, M, M, M, M, M}, vw12, vw10},
            {{"||:I0.1 BLKMOV_W:VW10,4,VW12"}, Mcs51Service::Move, 0x05, {M, M, M, 4, M, M, M, M, M, M}, vw12,
             vw10},
        };
        Rungs main;
        for (const Expect& e : expects)
            main.push_back(e.rows);
        // The same boxes inside an MCS section.
        main.push_back({"||:I0.2 MCS"});
        for (const Expect& e : expects)
            main.push_back(e.rows);
        main.push_back({"- MCR"});
        const ByteBuf code = Build(model, main);
        ASSERT_FALSE(code.empty());
        Mcs51Machine m(model, code);
        const uint8_t inputs[] = {0x0E, 0x00};
        for (uint8_t in : inputs) {
            m.Raw("set memory iram 0x60 0");
            m.Set(m.Addr(OperandType::I, 0), in);
            m.Scan();
            m.DumpCounters();
            m.Dump(mcs51test::kLogBase, static_cast<uint32_t>(32 * 2 * expects.size()));
        }
        std::string why;
        ASSERT_TRUE(m.Execute(why)) << why;
        for (size_t scan = 0; scan < std::size(inputs); ++scan) {
            SCOPED_TRACE("inputs " + std::to_string(inputs[scan]));
            const int logged = Byte(m.Dumps()[2 * scan], mcs51test::kLogCount);
            ASSERT_EQ(logged, static_cast<int>(2 * expects.size()));
            const std::vector<ServiceCall> log = mcs51test::ReadLog(m.Dumps()[2 * scan + 1], logged);
            for (size_t k = 0; k < log.size(); ++k) {
                const Expect& e = expects[k % expects.size()];
                const bool inMcs = k >= expects.size();
                SCOPED_TRACE(e.rows[0] + (inMcs ? " in an MCS section" : ""));
                const ServiceCall& call = log[k];
                EXPECT_EQ(call.service, inMcs ? e.service.inMcs : e.service.plain);
                EXPECT_EQ(call.b, e.code);
                EXPECT_EQ(std::vector<int>(call.cells, call.cells + 10), e.cells);
                if (e.r2r3 >= 0) {
                    EXPECT_EQ((call.r2 << 8) | call.r3, e.r2r3);
                }
                if (e.dptr >= 0) {
                    EXPECT_EQ(call.dptr, e.dptr);
                }
                // The power flow as the box's input gives it: the service
                // itself takes the MCS section's enable into account.
                if (e.carryInput >= 0) {
                    EXPECT_EQ(call.carry, ((inputs[scan] >> e.carryInput) & 1) != 0);
                }
            }
        }
    }
}
