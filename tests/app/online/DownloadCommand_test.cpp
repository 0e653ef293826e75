// The download command against the controller simulator: what each road sends
// in which order, the lock and password, the questions before the stop and the
// run, and what a compile error or a source that cannot be built leave out.
#include "app/online/DownloadCommand.h"

#include "ladder/model/catalogue/CodeGenTarget.h"
#include "tests/app/online/OnlineTestEnv.h"

using namespace onlinetest;

namespace {

// The command with its compile and source steps observed (and refused on request).
class ObservedDownload : public CDownloadCommand
{
public:
    using CDownloadCommand::CDownloadCommand;
    // One entry for each call of the compile step, in order; an empty list proves that the command
    // gave up before compiling.
    std::vector<int> compileTargets;
    bool sourceFails = false;

protected:
    // With sourceFails set, the && skips the base class's step, so no source image is built and
    // the command gets false from the step.
    bool PrepareSource(CLadderDoc& doc) override { return !sourceFails && CDownloadCommand::PrepareSource(doc); }
    int CompileProject(int target) override
    {
        // Noted before the base class compiles, so that a compile ending in errors leaves its
        // target here too; InformationBlockRoad counts on that.
        compileTargets.push_back(target);
        return CDownloadCommand::CompileProject(target);
    }
};

class Download : public OnlineOnSimulator
{
protected:
    void SetUp() override
    {
        OnlineOnSimulator::SetUp();
        cfgDoc.exists = true;
    }
    // The captions of the questions asked, in order ("stop", "run" or the lock's).
    std::vector<std::string> Questions() const
    {
        std::vector<std::string> out;
        for (const RecordingHost::MessageCall& m : env.out.messages) {
            // Stop and run share one caption, so the text tells them apart: 运行方式 occurs in the run
            // question. Another caption is passed on as it is, so a list of just "stop" and "run"
            // also shows that no lock question came up.
            if (m.caption == wxString::FromUTF8("Download(下载程序)"))
                out.push_back(m.text.Contains(wxString::FromUTF8("运行方式")) ? "run" : "stop");
            else
                out.push_back(Str(m.caption));
        }
        return out;
    }
    // The wire without the reads of the link's open and the checks.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> out;
        // Neighbouring "device" entries shrink to one: device, device, mode 0, device, device
        // gives device, mode 0, device. out.empty() has to be tested before out.back(), which is
        // undefined on an empty vector.
        for (const std::string& w : Wire())
            if (w != "device" || out.empty() || out.back() != "device")
                out.push_back(w);
        return out;
    }
    ObservedDownload command {frame};
};

// The four erases come before the first write. By the checks in the first test, areas 6 and 5 take
// the parameter buffer, 0 the program and 4 the source image.
const std::vector<std::string> kEraseAndWriteAll = {"erase 0", "erase 3", "erase 2", "erase 1",
                                                    "write 6", "write 5", "write 0", "write 4"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(Download, LadderRoadSendsEverythingChosenInOrder)
{
    command.OnPlcDownload();
    // Product block, device parameters, stop, erases and writes, run.
    EXPECT_EQ(Sent(), Join({"device", "mode 0", "device"}, Join(kEraseAndWriteAll, {"mode 1"})));
    EXPECT_EQ(Questions(), (std::vector<std::string> {"stop", "run"}));
    EXPECT_EQ(frame.offered.sysParamAvail, 1);
    EXPECT_EQ(frame.offered.plcAvail, 1);
    EXPECT_EQ(frame.offered.forceDownload, 0);
    EXPECT_EQ(frame.pauses, (std::vector<int> {300}));
    EXPECT_EQ(Area(0), Bytes(GetPrgBuf()));
    EXPECT_EQ(Area(6), Bytes(GetParam1Buf()));
    EXPECT_EQ(Area(5), Bytes(GetParam1Buf()));
    EXPECT_EQ(Area(4), Bytes(SrcImageBuffer()));
    EXPECT_EQ(sim.device().State().blocks[kDevSub], devConfig.Block(kDevSub, devConfig.image));
    EXPECT_TRUE(Logged("plc download plc prg download ok"));
    EXPECT_TRUE(Logged("sysParam download ok"));
    EXPECT_EQ(command.compileTargets, (std::vector<int> {CodeGen::Default}));
}

TEST_F(Download, LockedControllerAndItsPassword)
{
    struct Case {
        const char* name;
        int lockAnswer;
        const char* password;
        bool forced;
    };
    // The simulator accepts KV000001 here and refuses KV000002. Without an accepted password the
    // download is not given up but becomes the forced one: a single "erase 4" in place of the four
    // erases, with the program written all the same.
    const Case cases[] = {
        {"lock question cancelled", IHost::Cancel, "", true},
        {"password refused", IHost::Ok, "KV000002", true},
        {"password accepted", IHost::Ok, "KV000001", false},
    };
    for (const Case& c : cases) {
        GetRS232().Close();
        SetPlcOnLine(false);
        // The lock is set again because the round before may have opened it, and the areas are
        // emptied so that the program found in area 0 below was written in this round.
        sim.device().Update([](ctrlsim::ControllerState& s) {
            s.lock = 0x00;
            s.areas.clear();
        });
        sim.ClearRequests();
        env.out.messages.clear();
        env.out.answers = {c.lockAnswer};
        frame.password = wxString::FromUTF8(c.password);
        command.OnPlcDownload();
        EXPECT_EQ(frame.offered.forceDownload, c.forced ? 1 : 0) << c.name;
        std::vector<std::string> erases;
        for (const std::string& w : Sent())
            if (w.rfind("erase", 0) == 0)
                erases.push_back(w);
        const std::vector<std::string> forced = {"erase 4"}, normal = {"erase 0", "erase 3", "erase 2", "erase 1"};
        EXPECT_EQ(erases, c.forced ? forced : normal) << c.name;
        EXPECT_EQ(Area(0), Bytes(GetPrgBuf())) << c.name;
    }
}

TEST_F(Download, WithoutAProjectOnlyTheDeviceParametersGo)
{
    struct Case {
        const char* name;
        std::function<void(CLadderDoc&)> make;
    };
    const Case cases[] = {
        {"no project", nullptr},
        {"project locked by its password", [](CLadderDoc& d) { d.SetLocked(true); }},
    };
    for (const Case& c : cases) {
        if (c.make)
            c.make(*env.doc);
        else
            env.doc.reset();
        sim.ClearRequests();
        env.out.messages.clear();
        command.compileTargets.clear();
        command.OnPlcDownload();
        EXPECT_EQ(frame.offered.plcAvail, 0) << c.name;
        EXPECT_EQ(Sent(), (std::vector<std::string> {"device"})) << c.name;
        EXPECT_GT(sim.device().State().blocks.count(kDevSub), 0u) << c.name;
        EXPECT_TRUE(command.compileTargets.empty()) << c.name << ": no compile";
        EXPECT_TRUE(Questions().empty()) << c.name << ": no stop or run question";
        // Taken away so that the next round's check on kDevSub cannot be met by this round's
        // block; the new project likewise replaces the missing or locked one.
        sim.device().Update([](ctrlsim::ControllerState& s) { s.blocks.erase(kDevSub); });
        env.NewProject();
    }
}

TEST_F(Download, CompileErrorStillSendsTheDeviceParameters)
{
    env.Fill(env.Main(), {{"||:I0.0"}, {"||:M0.1 OUT:Q0.1"}});
    command.OnPlcDownload();
    EXPECT_TRUE(Logged("梯形图有错误，请检查！"));
    EXPECT_EQ(Sent(), (std::vector<std::string> {"device"}));
    // Sent() gives a lone "device" here just as in DecliningTheStopSendsNothing, so that list
    // cannot tell whether the parameters went; the kDevSub block held by the simulator can.
    EXPECT_GT(sim.device().State().blocks.count(kDevSub), 0u);
    EXPECT_TRUE(Questions().empty());
}

TEST_F(Download, DecliningTheStopSendsNothing)
{
    env.out.answers = {IHost::Cancel};
    command.OnPlcDownload();
    EXPECT_EQ(Questions(), (std::vector<std::string> {"stop"}));
    EXPECT_EQ(Sent(), (std::vector<std::string> {"device"})) << "the product block read only";
    // The stop question comes before the device parameters go: declining it keeps them back too,
    // although they are sent without a question when the program does not compile.
    EXPECT_EQ(sim.device().State().blocks.count(kDevSub), 0u);
}

TEST_F(Download, SourceThatCannotBeBuiltIsLeftOut)
{
    command.sourceFails = true;
    command.OnPlcDownload();
    EXPECT_TRUE(Logged("download src Prepare error "));
    // Kept in a variable because Sent() builds a new vector at each call, and the two iterators
    // given to std::count must belong to the same one.
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "write 4"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "erase 2"), 1) << "the source area is erased with the program";
    EXPECT_EQ(Questions(), (std::vector<std::string> {"stop", "run"}));
}

TEST_F(Download, NothingChosenOrCancelSendsNothing)
{
    frame.selectOk = false;
    command.OnPlcDownload();
    EXPECT_EQ(Sent(), (std::vector<std::string> {"device"}));
    // The second way to send nothing: the selection is confirmed, but with the four boxes
    // unticked. The product block is still read, hence the one "device" after the requests were
    // cleared.
    frame.selectOk = true;
    frame.choose = [](DownloadObjBoxes& b) { b.sysParam.ticked = b.plcParam.ticked = b.plcRunPrg.ticked = b.plcSrc.ticked = false; };
    sim.ClearRequests();
    command.OnPlcDownload();
    EXPECT_EQ(Sent(), (std::vector<std::string> {"device"}));
    // The messages were not cleared between the two runs, so this covers both.
    EXPECT_TRUE(Questions().empty());
}

TEST_F(Download, InformationBlockRoad)
{
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.linkMode = 3;
        std::memcpy(c.info, "KV-M20", 6);
    });
    // Differs on purpose from the Normal this road compiles for; with Normal set here, the check
    // that the previous target is back would pass even if nothing restored it.
    env.doc->SetCodeGenTarget(CodeGen::Stm32);
    command.OnPlcDownload();
    EXPECT_TRUE(Logged("plc_compile_normal, KV-M20"));
    EXPECT_EQ(frame.offered.sysParamAvail, 0);
    EXPECT_EQ(command.compileTargets, (std::vector<int> {CodeGen::Normal}));
    EXPECT_EQ(env.doc->CodeGenTarget(), CodeGen::Stm32) << "the previous target is back";
    const ctrlsim::ControllerState s = sim.device().State();
    EXPECT_EQ(s.areas.at(0).bytes, Bytes(GetPrgBuf()));
    EXPECT_EQ(s.tags.front(), "Inii");
    EXPECT_EQ(s.areas.count(4), 0u) << "no source on this road";
    EXPECT_TRUE(s.erased.empty());
    EXPECT_EQ(Questions(), (std::vector<std::string> {"stop", "run"}));

    // A compile error: the target is back as well, nothing is sent.
    env.Fill(env.Main(), {{"||:I0.0"}, {"||:M0.1 OUT:Q0.1"}});
    sim.ClearRequests();
    env.out.messages.clear();
    command.compileTargets.clear();
    command.OnPlcDownload();
    EXPECT_EQ(command.compileTargets, (std::vector<int> {CodeGen::Normal}));
    EXPECT_EQ(env.doc->CodeGenTarget(), CodeGen::Stm32);
    EXPECT_TRUE(Logged("梯形图有错误，请检查！"));
    EXPECT_TRUE(Questions().empty());
}
