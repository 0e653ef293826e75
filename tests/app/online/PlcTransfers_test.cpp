// The transfer bodies against the controller simulator: the erases and writes
// of the chosen controller objects, the device parameters in both directions
// with their type check, and the upload that opens a controller's project as a
// new untitled project; in Chinese, the lines are Chinese.
#include "app/online/PlcTransfers.h"

#include <functional>

#include "comm/transfer/Transfer.h"
#include "ladder/doc/files/ProjectFileNames.h"
#include "tests/app/online/OnlineTestEnv.h"
#include "tests/common/ProgramCatalogue.h"

using namespace onlinetest;

namespace {

// Adds the object under test, built over the recording frame of the base fixture, which is
// complete by then.
class Transfers : public OnlineOnSimulator
{
protected:
    // The project compiled and its source built, the link open.
    void Ready()
    {
        // Compiling and preparing the source must come before a download, since SetUp emptied the
        // buffers it sends. The request log and the output are cleared last, so a test sees only
        // its own traffic.
        ASSERT_EQ(env.Compile(), 0) << env.LastLine();
        ASSERT_TRUE(LadderSrcMrg().DownLoadPrepare(env.doc.get()));
        ASSERT_TRUE(GetRS232().TryOpen());
        sim.ClearRequests();
        env.out.lines.clear();
    }
    CPlcTransfers transfers {frame};
};

// Sets each named flag to 1 and leaves the others at their defaults; Sel({}) is therefore a
// selection with nothing switched on by the test.
DownloadObjSelRec Sel(std::initializer_list<uint8_t DownloadObjSelRec::*> flags)
{
    DownloadObjSelRec r;
    for (auto f : flags)
        r.*f = 1;
    return r;
}

} // namespace

// Runs one selection after another over the same open link and checks the order of erases and
// writes, then compares the controller's areas with the buffers.
TEST_F(Transfers, ControllerObjectsEraseAndWriteWhatWasChosen)
{
    using R = DownloadObjSelRec;
    struct Case {
        const char* name;
        DownloadObjSelRec sel;
        std::vector<std::string> wire;
        // The last output line expected; null means that the row does not check the output.
        const char* last;
    };
    // Every erase comes before the first write. Parameters take erases 0 and 3; a program adds 2
    // and 1 after them. The source adds only write 4 and no erase of its own, and without the
    // program it sends nothing. Forcing replaces the four erases with the single erase 4 and
    // leaves the writes alone.
    const Case cases[] = {
        {"nothing chosen", Sel({}), {}, "plc download Obj Selected None"},
        {"parameters only", Sel({&R::anySelected, &R::plcParam}),
         {"erase 0", "erase 3", "write 6", "write 5"}, "plc download plc param download ok"},
        {"source without its program", Sel({&R::anySelected, &R::plcSrc}), {}, nullptr},
        {"program without source", Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg}),
         {"erase 0", "erase 3", "erase 2", "erase 1", "write 6", "write 5", "write 0"},
         "plc download plc prg download ok"},
        {"program and source", Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg, &R::plcSrc}),
         {"erase 0", "erase 3", "erase 2", "erase 1", "write 6", "write 5", "write 0", "write 4"},
         "plc download plc prg download ok"},
        {"forced", Sel({&R::anySelected, &R::forceDownload, &R::plcParam, &R::plcRunPrg, &R::plcSrc}),
         {"erase 4", "write 6", "write 5", "write 0", "write 4"}, "plc download plc prg download ok"},
    };
    Ready();
    for (const Case& c : cases) {
        sim.ClearRequests();
        env.out.lines.clear();
        // True is expected of every row, also of those that send nothing: an empty selection is
        // not an error.
        EXPECT_TRUE(transfers.plc_download(c.sel)) << c.name;
        EXPECT_EQ(Wire(), c.wire) << c.name;
        if (c.last) {
            // Fatal on purpose, because back() on an empty vector is undefined.
            ASSERT_FALSE(env.out.lines.empty()) << c.name;
            EXPECT_EQ(env.out.lines.back(), wxString::FromUTF8(c.last)) << c.name;
        }
    }
    // The controller holds exactly the buffers' bytes.
    EXPECT_EQ(Area(0), Bytes(GetPrgBuf()));
    EXPECT_EQ(Area(6), Bytes(GetParam1Buf()));
    // Areas 6 and 5 receive the same parameter buffer, which is why one parameter download shows
    // two writes.
    EXPECT_EQ(Area(5), Bytes(GetParam1Buf()));
    EXPECT_EQ(Area(4), Bytes(SrcImageBuffer()));
}

// Each row makes the controller refuse one step. The refused request is still logged, so it is the
// last entry of the expected wire list, and whatever would have followed must be absent.
TEST_F(Transfers, FailingStepsSkipTheirSecondHalf)
{
    using R = DownloadObjSelRec;
    Ready();
    struct Case {
        const char* name;
        std::function<void(ctrlsim::ControllerState&)> refuse;
        DownloadObjSelRec sel;
        std::vector<std::string> wire;
        const char* line;
    };
    // What was done before the refusal stays done: in the last row the parameters and the program
    // are already written when area 4 is refused, and the download as a whole still returns false.
    const Case cases[] = {
        {"first parameter erase", [](ctrlsim::ControllerState& c) { c.refusedErases = {0}; },
         Sel({&R::anySelected, &R::plcParam}), {"erase 0"}, "plc download delete Param Obj error"},
        {"source erase", [](ctrlsim::ControllerState& c) { c.refusedErases = {2}; },
         Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg}), {"erase 0", "erase 3", "erase 2"},
         "plc download delete prg Obj error"},
        {"forced erase", [](ctrlsim::ControllerState& c) { c.refusedErases = {4}; },
         Sel({&R::anySelected, &R::forceDownload, &R::plcParam, &R::plcRunPrg}), {"erase 4"},
         "plc download delete Force Obj error"},
        {"first parameter area", [](ctrlsim::ControllerState& c) { c.refusedWriteAreas = {6}; },
         Sel({&R::anySelected, &R::plcParam}), {"erase 0", "erase 3", "write 6"}, "plc download plc param download error"},
        {"program area", [](ctrlsim::ControllerState& c) { c.refusedWriteAreas = {0}; },
         Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg, &R::plcSrc}),
         {"erase 0", "erase 3", "erase 2", "erase 1", "write 6", "write 5", "write 0"},
         "plc download plc prg download error"},
        {"source area", [](ctrlsim::ControllerState& c) { c.refusedWriteAreas = {4}; },
         Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg, &R::plcSrc}),
         {"erase 0", "erase 3", "erase 2", "erase 1", "write 6", "write 5", "write 0", "write 4"},
         "plc download plc src download error"},
    };
    for (const Case& c : cases) {
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            // The refusals of the row before are lifted first; otherwise they would pile up and an
            // earlier step would stop the sequence.
            s.refusedErases.clear();
            s.refusedWriteAreas.clear();
            c.refuse(s);
        });
        sim.ClearRequests();
        env.out.lines.clear();
        EXPECT_FALSE(transfers.plc_download(c.sel)) << c.name;
        EXPECT_EQ(Wire(), c.wire) << c.name;
        ASSERT_FALSE(env.out.lines.empty()) << c.name;
        EXPECT_EQ(env.out.lines.back(), wxString::FromUTF8(c.line)) << c.name;
        // Every row starts on a newly opened link, so nothing a refused step left on the
        // connection reaches the next one.
        GetRS232().Close();
        ASSERT_TRUE(GetRS232().TryOpen()) << c.name;
    }

    // A controller of another model takes nothing.
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.refusedErases.clear();
        c.refusedWriteAreas.clear();
        c.model = 7;
    });
    // The link is opened again after the model has changed, and the log is cleared after that, so
    // requests made while opening do not count. The wire must then show neither an erase nor a
    // write.
    GetRS232().Close();
    ASSERT_TRUE(GetRS232().TryOpen());
    sim.ClearRequests();
    EXPECT_FALSE(transfers.plc_download(Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg})));
    EXPECT_TRUE(Wire().empty());
}

// Needs no compiled project, only the open link and a configuration document. Each row pairs the
// device's type with the document's KV-M20 and tells whether the parameters may go out.
TEST_F(Transfers, DeviceParametersDownloadAndTheirTypeCheck)
{
    ASSERT_TRUE(GetRS232().TryOpen());
    cfgDoc.exists = true;
    struct Case {
        const char* name;
        const char* device;
        bool starred;
        bool result;
        bool sent;
        const char* line;
    };
    // The simulator mark lets a differing type through. In the last row the name cannot be read,
    // so the message is built around an empty type, which explains its two blanks in a row.
    const Case cases[] = {
        {"same type", "KV-M20", false, true, true, "sysParam download ok"},
        {"another type", "KV-Other", false, false, false,
         "error, down type KV-Other not match doc type KV-M20"},
        {"simulator mark", "KV-Other", true, true, true, "Simulate version ..."},
        {"unreadable product block", "", false, false, false, "error, down type  not match doc type KV-M20"},
    };
    // The row with the unreadable block has to stay last: its refusal is not lifted inside the
    // loop and would spoil the type check of any row after it.
    for (const Case& c : cases) {
        SetDeviceType(c.device);
        if (!*c.device)
            sim.device().Update([](ctrlsim::ControllerState& s) { s.refusedOps.insert({kDevBlockProduct, DEVOP_READ}); });
        cfgDoc.starred = c.starred;
        sim.ClearRequests();
        env.out.lines.clear();
        EXPECT_EQ(transfers.sysParam_download(), c.result) << c.name;
        EXPECT_TRUE(Logged(c.line)) << c.name << " " << (env.out.lines.empty() ? std::string() : Str(env.out.lines.back()));
        const std::vector<std::string> wire = Wire();
        // Wire() folds the type check and the parameter writes into one "device" entry, so the
        // entry alone cannot tell them apart. The request count does: a single request is only the
        // check, and more than one means that parameters followed.
        EXPECT_EQ(std::count(wire.begin(), wire.end(), "device") > 0 && sim.RequestCount() > 1, c.sent) << c.name;
    }
    SetDeviceType("KV-M20");
    sim.device().Update([](ctrlsim::ControllerState& s) { s.refusedOps.clear(); });
    EXPECT_EQ(sim.device().State().blocks[kDevPage], devConfig.Block(kDevPage, devConfig.image));

    // A transfer that fails is not reported as done: its error lines, or a
    // failure line when it sent nothing.
    sim.device().Update([](ctrlsim::ControllerState& c) { c.refusedOps.insert({kDevSub, DEVOP_WRITE}); });
    env.out.lines.clear();
    // The result is true although a block was refused, whereas a type mismatch gives false.
    // Whether the transfer succeeded has to be read from the output lines.
    EXPECT_TRUE(transfers.sysParam_download());
    EXPECT_FALSE(Logged("sysParam download ok"));
    EXPECT_FALSE(env.out.lines.empty());
    // With the simulator stopped no type can be read. The mark lets the call past the type check,
    // as in the table above, so that it is the transfer itself that fails.
    cfgDoc.starred = true;
    sim.Stop();
    SetPlcOnLine(false);
    env.out.lines.clear();
    EXPECT_TRUE(transfers.sysParam_download());
    EXPECT_FALSE(Logged("sysParam download ok"));
    EXPECT_TRUE(Logged("sysParam download fault"));
}

TEST_F(Transfers, DeviceParametersUploadIntoTheConfiguration)
{
    ASSERT_TRUE(GetRS232().TryOpen());
    // Sizes match the two blocks set up by the fixture, and the constant bytes differ from its
    // counting pattern, so bytes left over from before would show.
    const std::vector<uint8_t> page(20, 0x5A), sub(30, 0xA5);
    sim.device().Update([&](ctrlsim::ControllerState& c) {
        c.blocks[kDevPage] = page;
        c.blocks[kDevSub] = sub;
    });
    // No configuration: one is made for the device's type, then filled.
    EXPECT_TRUE(transfers.sysParam_upload());
    // cfgDoc.exists is still false here, so the upload takes the type from the product block. The
    // order is checked too: the reference is saved before the views are refreshed.
    EXPECT_EQ(cfgDoc.calls, (std::vector<std::string> {"create KV-M20", "save ref", "refresh views"}));
    EXPECT_TRUE(Logged("sysParam upload ok"));
    EXPECT_EQ(devConfig.Block(kDevPage, devConfig.image), page);
    EXPECT_EQ(devConfig.Block(kDevSub, devConfig.image), sub);

    // Another type refuses; a failure leaves the image as it was.
    cfgDoc.calls.clear();
    cfgDoc.typeName = "KV-Other";
    env.out.lines.clear();
    // The document made by the first upload still exists, so its changed type name is now compared
    // with the device's.
    EXPECT_FALSE(transfers.sysParam_upload());
    EXPECT_TRUE(Logged("error, down type KV-M20 not match doc type KV-Other"));
    cfgDoc.typeName = "KV-M20";
    const std::vector<uint8_t> before = devConfig.image;
    // The page can be read and brings new bytes, 0x11 in place of 0x5A, while its sub-block is
    // refused. The transfer thus fails halfway, and a page that was kept would show up in the
    // image.
    sim.device().Update([&](ctrlsim::ControllerState& c) {
        c.blocks[kDevPage].assign(20, 0x11);
        c.refusedOps.insert({kDevSub, DEVOP_READ});
    });
    env.out.lines.clear();
    EXPECT_FALSE(transfers.sysParam_upload());
    EXPECT_EQ(devConfig.image, before) << "the first block's reply is not kept";
    // The list was last cleared before the type mismatch, so this also shows that the mismatch
    // touched nothing, and that the failed upload neither saved the reference nor refreshed the
    // views.
    EXPECT_EQ(cfgDoc.calls, (std::vector<std::string> {"restore image"}));

    // A configuration that cannot be made.
    cfgDoc.exists = false;
    // Without a document the upload has to create one; with that refused it ends with its own
    // error line.
    cfgDoc.createOk = false;
    env.out.lines.clear();
    EXPECT_FALSE(transfers.sysParam_upload());
    EXPECT_TRUE(Logged("sysParam upload sysParam Doc error"));
}

// A round trip: download the project, upload it into a new document, compile that and compare the
// program bytes with those first sent.
TEST_F(Transfers, UploadOpensTheControllersProjectUntitled)
{
    // A download first: the controller holds the project's program, parameters and source.
    Ready();
    using R = DownloadObjSelRec;
    ASSERT_TRUE(transfers.plc_download(Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg, &R::plcSrc})));
    // Program, source and creation time are copied out now, because the upload and the later
    // compile refill the global buffers and the document is replaced.
    const std::vector<uint8_t> program = Bytes(GetPrgBuf());
    const std::string source = SrcImageBuffer();
    env.doc->SetModified(false);
    const uint32_t made = env.doc->Header().CreatedTime();
    EXPECT_EQ(made, 1700000000u) << "the project was made while the clock stood there";

    // The upload is called with the link closed and has to open it itself.
    GetRS232().Close();
    EXPECT_TRUE(transfers.file_upload_open());
    // Fetched only after the upload; a pointer taken before it could refer to the old document.
    CLadderDoc* doc = env.doc.get();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Header().CreatedTime(), made) << "the upload carries the time the project was made";
    const wxString first = doc->GetTitle();
    EXPECT_TRUE(first.StartsWith(wxString::FromUTF8("上载Untitled-"))) << Str(first);
    EXPECT_TRUE(first.EndsWith(".devx"));
    EXPECT_TRUE(Logged("plc upload ok"));
    EXPECT_TRUE(Logged("sysParam upload ok"));
    // Unmodified and yet not saved: the new project has no pending edits, but it has no file
    // either.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->IsSaved()) << "Save asks for a file name";
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(doc->GetPlcType(), 8u);
    EXPECT_EQ(frame.device.cfgTypeName, "KV-M20");
    EXPECT_TRUE(frame.Called("doc changed"));
    // The same source comes back (the way out pads it to an even length), and
    // it compiles to the same program.
    ASSERT_GE(source.size(), SrcImageBuffer().size());
    // The sizes are unsigned, so the assertion above has to hold first or the difference would
    // wrap to a huge number. At most one padding byte may separate the two; the next check
    // compares everything before it.
    EXPECT_LE(source.size() - SrcImageBuffer().size(), 1u);
    EXPECT_EQ(SrcImageBuffer(), source.substr(0, SrcImageBuffer().size()));
    ASSERT_EQ(env.Compile(), 0) << env.LastLine();
    EXPECT_EQ(Bytes(GetPrgBuf()), program);

    // The next upload, a day later, is the next upload name; the project in
    // the controller was still made when it was.
    GetRS232().Close();
    // 86400 seconds after 1700000000, which is one day. If the upload took the creation time from
    // the clock, the comparison with made would now fail.
    env.clock.Set(1700086400);
    EXPECT_TRUE(transfers.file_upload_open());
    EXPECT_EQ(env.doc->Header().CreatedTime(), made);
    const wxString second = env.doc->GetTitle();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.StartsWith(wxString::FromUTF8("上载Untitled-")));
}

TEST_F(Transfers, InChineseTheLinesAreChinese)
{
    // Has to live to the end of the test, since the lines are expected in Chinese throughout; the
    // assertion stops the test early if the catalogue did not load.
    const testutil::ProgramCatalogue chinese;
    ASSERT_TRUE(chinese.Loaded());
    using R = DownloadObjSelRec;
    Ready();
    EXPECT_TRUE(transfers.plc_download(Sel({})));
    EXPECT_TRUE(Logged("PLC下载：未选择对象"));
    env.out.lines.clear();
    EXPECT_TRUE(transfers.plc_download(Sel({&R::anySelected, &R::plcParam, &R::plcRunPrg, &R::plcSrc})));
    // The whole output is compared, in order: two lines for the erases and two for the writes. The
    // source gets no line of its own when it succeeds.
    EXPECT_EQ(env.out.lines, (std::vector<wxString> {wxString::FromUTF8("PLC下载：删除参数对象成功"),
                                                     wxString::FromUTF8("PLC下载：删除程序对象成功"),
                                                     wxString::FromUTF8("PLC下载：PLC参数下载成功"),
                                                     wxString::FromUTF8("PLC下载：PLC程序下载成功")}));

    // The document must exist, or its type name would be empty and the comparison with the device
    // would not match.
    cfgDoc.exists = true;
    SetDeviceType("KV-M20");
    env.out.lines.clear();
    EXPECT_TRUE(transfers.sysParam_download());
    EXPECT_TRUE(Logged("系统参数下载成功"));
    SetDeviceType("KV-Other");
    env.out.lines.clear();
    EXPECT_FALSE(transfers.sysParam_download());
    EXPECT_TRUE(Logged("错误，下载类型 KV-Other 与文档类型 KV-M20 不符"));
    // Back to the matching type, because the upload below also brings in the device parameters and
    // checks the type again.
    SetDeviceType("KV-M20");

    env.doc->SetModified(false);
    GetRS232().Close();
    env.out.lines.clear();
    EXPECT_TRUE(transfers.file_upload_open());
    EXPECT_TRUE(Logged("系统参数上载成功"));
    EXPECT_TRUE(Logged("PLC上载成功"));
    // Catches a line that was left untranslated. The output was cleared just before the upload, so
    // only its lines are searched, and the search is case-sensitive.
    for (const wxString& line : env.out.lines)
        EXPECT_FALSE(line.Contains("upload") || line.Contains("download")) << Str(line);
}
