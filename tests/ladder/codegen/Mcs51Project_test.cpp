// Whole projects compiled through the driver for both of our 8051 models, by
// target number 1 and by the models' MCU kind, and the images run in s51.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <wx/log.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/project/BlockType.h"
#include "tests/common/FixedClock.h"
#include "tests/ladder/codegen/Mcs51TestUtil.h"
#include "tests/ladder/model/ModuleTestEnv.h"

using mcs51test::Mcs51Machine;
using mcs51test::Mcs51Outcome;
using mcs51test::Mcs51TestProject;

namespace {

class Mcs51Project : public ::testing::Test
{
protected:
    // The source image carries the project's save time: a compile a second
    // later packs other bytes, and may pack fewer of them.
    FixedClock clock{1700000000};
    moduletest::ModuleTable models; // the shipped models
    laddertest::LayoutEnv layout;
};

uint32_t BE16(const ByteBuf& b, size_t at)
{
    return (static_cast<uint32_t>(b[at]) << 8) | b[at + 1];
}

} // namespace

TEST_F(Mcs51Project, SampleProjectCompilesAndRuns)
{
    const std::vector<std::vector<std::string>> main = {
        {"||:I0.0 JMP:1"},
        {"||:I0.1 OUT:Q0.0"},
        {"- LBL:1"},
        {"||:I0.2 SET:S0.0"},
        {"- LSCR:S0.0"},
        {"||:I0.3 OUT:Q0.1"},
        {"- SCRE"},
        {"||:I0.4 MCS"},
        {"||:I0.3 OUT:Q0.2"},
        {"||:I0.3 ADD_I:VW0,1,VW0"},
        {"- MCR"},
        {"||:I0.5 |>=W|:VW0,3 OUT:Q0.3"},
        {"||:I0.6 CALL:1"},
    };
    for (int model : {3, 4})
        for (int target : {CompileTargetId::Default, CompileTargetId::Mcs51}) {
            SCOPED_TRACE("model " + std::to_string(model) + ", target " + std::to_string(target));
            Mcs51TestProject p(model, target);
            p.Block(p.Main(), main);
            p.Block(*p.doc->GetBlocks()->InterruptList()[0], {{"||:I0.7 OUT:Q1.0"}});
            p.Block(*p.doc->GetBlocks()->SubroutineList()[0], {{"||:I0.1 OUT:Q1.1"}});
            p.Block(p.Add(BlockType::Subroutine), {{"||:I0.1 OUT:Q1.2"}});
            const Mcs51Outcome o = p.Compile();
            ASSERT_EQ(o.result, 0) << (o.lines.empty() ? "" : o.lines.back());
            const CompileImages& images = o.images;
            const std::vector<std::string> lines = {
                " Main(OB0) ......... 成功!",
                " INT-0(INT0) ......... 成功!",
                " SBR-0(SBR0) ......... 成功!",
                " SBR-1(SBR1) ......... 成功!",
                " sysParam ......... 成功",
                " DevParam ......... 成功",
                " RomLink ......... 成功",
                Copile_TargetName(target),
                "code:" + std::to_string(images.prgImage.size()) + "; param:256; DevPm:4; src:" +
                    std::to_string(images.srcImage.size()),
            };
            EXPECT_EQ(o.lines, lines);
            EXPECT_EQ(images.paramImage.size(), static_cast<size_t>(PlcModule_PrgHeadBytes(model)));
            EXPECT_EQ(images.devParamImage, p.device.hash);
            EXPECT_FALSE(images.srcImage.empty());

            // The image: entries of interrupt 0 and subroutines 0 and 1 lead
            // into the code, the others are 0; the end address in the
            // reserved area names the end mark.
            const ByteBuf& image = images.prgImage;
            const uint32_t base = static_cast<uint32_t>(PlcModule_RomBase(model));
            const size_t ints = static_cast<size_t>(PlcModule_IntSubCount(model));
            const size_t sbrs = static_cast<size_t>(PlcModule_SubCount(model));
            const size_t reserved = 2 * (ints + sbrs);
            const size_t code = reserved + static_cast<size_t>(PlcModule_PrgFlag(model));
            ASSERT_EQ(o.headerOfs, static_cast<int>(reserved));
            ASSERT_GT(image.size(), code + 2);
            EXPECT_EQ(image[image.size() - 2], 0x55);
            EXPECT_EQ(image.back(), 0xAA);
            EXPECT_EQ(BE16(image, reserved), base + image.size() - 2);
            for (size_t i = 0; i < ints + sbrs; ++i) {
                const bool present = i == 0 || i == ints || i == ints + 1;
                const uint32_t entry = BE16(image, 2 * i);
                if (!present) {
                    EXPECT_EQ(entry, 0u) << "entry " << i;
                    continue;
                }
                ASSERT_GE(entry, base + code) << "entry " << i;
                ASSERT_LT(entry, base + image.size() - 2) << "entry " << i;
                EXPECT_EQ(image[entry - base - 1], Mcs51_Ret) << "the block before ends with RET";
            }

            Mcs51Machine m(model, image);
            const uint32_t in = m.Addr(OperandType::I, 0), q = m.Addr(OperandType::Q, 0);
            struct Scan {
                uint8_t inputs, q0, q1;
            } scans[] = {
                {0x02, 0x01, 0x00}, // no jump; the step is off; the MCS section is off
                {0xC7, 0x01, 0x05}, // the jump keeps Q0.0; step set; subroutine 1 and interrupt 0 run
                {0x18, 0x06, 0x04}, // the step and the MCS section run; the subroutine's coil stays
            };
            for (const Scan& s : scans) {
                m.Set(in, s.inputs);
                m.Scan();
                m.Dump(q, 2);
            }
            m.DumpCounters();
            m.Dump(mcs51test::kLogBase, 32 * 4);
            std::string why;
            ASSERT_TRUE(m.Execute(why)) << why;
            for (size_t k = 0; k < std::size(scans); ++k) {
                SCOPED_TRACE("scan " + std::to_string(k + 1));
                auto at = [&](uint32_t a) {
                    auto it = m.Dumps()[k].find(a);
                    return it == m.Dumps()[k].end() ? -1 : it->second;
                };
                EXPECT_EQ(at(q), scans[k].q0);
                EXPECT_EQ(at(q + 1), scans[k].q1);
            }
            // Every scan called the comparison and the adder in the MCS section.
            const auto& counters = m.Dumps()[std::size(scans)];
            const int logged = counters.at(mcs51test::kLogCount);
            ASSERT_EQ(logged, 6);
            const auto log = mcs51test::ReadLog(m.Dumps()[std::size(scans) + 1], 4);
            EXPECT_EQ(log[0].service, Mcs51Service::Arithmetic.inMcs);
            EXPECT_EQ(log[0].b, 0x20);
            EXPECT_EQ(log[1].service, Mcs51Service::CompareAnd.plain);
        }
}

// Two projects on the two models compiled on two threads at once give what
// each gives alone: the target keeps its image and state in the session.
TEST_F(Mcs51Project, TwoCompilesAtOnce)
{
    Mcs51TestProject a(3, CompileTargetId::Default), b(4, CompileTargetId::Mcs51);
    a.Block(a.Main(), {{"||:I0.0 FOR:VW0,1,10"}, {"||:I0.1 OUT:Q0.0"}, {"- NEXT"}, {"||:I0.2 JMP:2"},
                       {"||:I0.3 CALL:0"}, {"- LBL:2"}});
    a.Block(*a.doc->GetBlocks()->SubroutineList()[0], {{"||:I0.1 OUT:Q1.1"}});
    b.Block(b.Main(), {{"- LSCR:S0.0"}, {"||:I0.1 SCRT:S0.1"}, {"- SCRE"}, {"||:I0.4 MCS"},
                       {"||:I0.3 MOV_W:VW0,VW2"}, {"- MCR"}});
    b.Block(*b.doc->GetBlocks()->InterruptList()[0], {{"||:I0.7 OUT:Q1.0"}});
    wxLog::GetActiveTarget(); // made before the threads log into it
    const Mcs51Outcome aloneA = a.Compile(), aloneB = b.Compile();
    ASSERT_EQ(aloneA.result, 0);
    ASSERT_EQ(aloneB.result, 0);
    ASSERT_NE(aloneA.images.prgImage, aloneB.images.prgImage);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Mcs51Outcome atOnceA, atOnceB;
        std::thread ta([&] { atOnceA = a.Compile(); });
        std::thread tb([&] { atOnceB = b.Compile(); });
        ta.join();
        tb.join();
        EXPECT_EQ(atOnceA.lines, aloneA.lines);
        EXPECT_EQ(atOnceB.lines, aloneB.lines);
        EXPECT_EQ(atOnceA.images.prgImage, aloneA.images.prgImage);
        EXPECT_EQ(atOnceB.images.prgImage, aloneB.images.prgImage);
        EXPECT_EQ(atOnceA.images.paramImage, aloneA.images.paramImage);
        EXPECT_EQ(atOnceB.images.paramImage, aloneB.images.paramImage);
    }
}

// A subroutine numbered past the model's table (16 entries on KV-S10) is
// refused at its begin, before anything is written past the table.
TEST_F(Mcs51Project, SubroutinePastTheTableIsRefused)
{
    Mcs51TestProject p(3);
    p.Block(p.Main(), {{"||:I0.0 OUT:Q0.0"}});
    CProgramBlock* last = nullptr;
    while (p.doc->GetBlocks()->SubroutineList().size() <= static_cast<size_t>(PlcModule_SubCount(3)))
        last = &p.Add(BlockType::Subroutine);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->GetNumber(), 16u);
    const Mcs51Outcome o = p.Compile();
    EXPECT_EQ(o.result, 73);
    ASSERT_GE(o.lines.size(), 2u);
    EXPECT_EQ(o.lines[o.lines.size() - 2], "compile_asm_asmAddOB() error.");
    EXPECT_EQ(o.lines.back(), "梯形图有错误，请检查！");
}
