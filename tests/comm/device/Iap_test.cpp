// The firmware download against the simulator's IAP job: status classes, the
// waits, the open sequence, block layout, whole downloads over RTU and TCP, the
// thread, the information texts and the "Firmware version" box.
#include "comm/device/DeviceThreads.h"
#include "comm/device/Iap.h"
#include "tests/common/LogRecorder.h"
#include "tests/comm/link/LinkFixture.h"

#include <cstdio>
#include <fstream>
#include <random>

using namespace linktest;

namespace {

// Downloads firmware images to a simulated controller and compares what its IAP model recorded,
// such as mode changes, erases, block writes and status reads, with what each case allows. A
// download reads the status, enters IAP mode, erases, then writes blocks of up to 240 bytes and
// waits for the device to confirm them. The same sequence is run directly in the calling thread
// and through the download thread, which has to be joined before its results are read. The log
// lines and host messages collected along the way are checked as well.
IapStatus St(int state, int job, int busy, int percent)
{
    IapStatus s;
    s.state = static_cast<uint8_t>(state);
    s.job = static_cast<uint8_t>(job);
    s.busy = static_cast<uint8_t>(busy);
    s.percent = static_cast<uint8_t>(percent);
    return s;
}

// Three views of the same four bytes. State 0 outranks everything else, and another job is
// reported before the percent is looked at, so job 6 at 40 is neither running nor done for a
// caller waiting on job 5.
TEST(IapStatusClasses, Table)
{
    struct Case {
        IapStatus s;
        int state;
        bool ready;
        int checkJob5;
    };
    // With the busy byte set, 40 is running, 100 is done and 101 an error. With it clear, only 0
    // counts as done and 7 is an error. Idle does not imply ready: the rows with 100, 101 or 7
    // percent and the one with job 0 are idle but not ready.
    const std::vector<Case> cases = {
        {St(0, 5, 0, 0), IAP_STATE_NOT_IAP, false, IAP_CHECK_NOT_IAP},
        {St(2, 5, 1, 40), IAP_STATE_RUNNING, false, IAP_CHECK_RUNNING},
        {St(2, 5, 1, 100), IAP_STATE_IDLE, false, IAP_CHECK_DONE},
        {St(2, 5, 1, 101), IAP_STATE_IDLE, false, IAP_CHECK_ERROR},
        {St(2, 5, 0, 0), IAP_STATE_IDLE, true, IAP_CHECK_DONE},
        {St(2, 5, 0, 7), IAP_STATE_IDLE, false, IAP_CHECK_ERROR},
        {St(2, 6, 1, 40), IAP_STATE_RUNNING, false, IAP_CHECK_OTHER_JOB},
        {St(2, 6, 0, 0), IAP_STATE_IDLE, true, IAP_CHECK_OTHER_JOB},
        {St(2, 0, 0, 0), IAP_STATE_IDLE, false, IAP_CHECK_OTHER_JOB},
    };
    for (const Case& c : cases) {
        // Names the row by its bytes, so a failure inside the loop shows which status it was.
        const std::string name = ctrlsim::Hex(std::vector<uint8_t> {c.s.state, c.s.job, c.s.busy, c.s.percent});
        EXPECT_EQ(IapStatus_State(c.s), c.state) << name;
        EXPECT_EQ(IapStatus_IsReady(c.s), c.ready) << name;
        EXPECT_EQ(IapStatus_Check(c.s, 5), c.checkJob5) << name;
    }
}

class IapOnSimulator : public LinkOnSimulator
{
protected:
    // The ASSERT leaves only this helper, so a test goes on after a failed open, with the failure
    // already recorded.
    void Open(uint32_t mode)
    {
        Serve(mode);
        ASSERT_TRUE(link().TryOpen());
    }
    // Returns a copy of the model as it is now. It does not follow later changes, so tests call it
    // again after each step.
    ctrlsim::ControllerState::IapModel Iap() { return sim.device().State().iap; }
    std::vector<std::string> IapWire()
    {
        std::vector<std::string> out;
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            // Keeps only the requests 45 14 to 45 18 and cuts them to their first 4 bytes, or 8
            // for 45 18, so that the comparisons stay short. A shorter request is kept whole.
            if (r.pdu.size() >= 2 && r.pdu[0] == 0x45 && r.pdu[1] >= 0x14 && r.pdu[1] <= 0x18)
                out.push_back(ctrlsim::Hex(r.pdu.data(), std::min<size_t>(r.pdu.size(), r.pdu[1] == 0x18 ? 8 : 4)));
        }
        return out;
    }
    // The same length and seed give the same bytes every time, so a test can build the expected
    // image again instead of keeping it.
    static std::vector<uint8_t> Image(size_t n, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::vector<uint8_t> v(n);
        for (uint8_t& b : v)
            b = static_cast<uint8_t>(rng());
        return v;
    }
    // Looks for a whole line, not a part of one, so spelling and punctuation must match the logged
    // text exactly.
    static bool Has(const std::vector<wxString>& lines, const wxString& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    testutil::LogRecorder log;
};

// The wait judges the status it is handed before asking for a new one, which is why a decided
// status costs no request.
TEST_F(IapOnSimulator, WaitEndsAtDoneErrorOtherJobOrThePollLimit)
{
    Open(MB_MODE_TCP);
    // Already decided: no status read.
    struct Case {
        IapStatus s;
        bool ok;
    };
    for (const Case& c : std::vector<Case> {{St(2, 5, 1, 100), true},
                                            {St(2, 5, 0, 0), true},
                                            {St(2, 5, 0, 7), false},
                                            {St(2, 6, 1, 40), false},
                                            {St(0, 5, 1, 40), false}}) {
        IapStatus s = c.s;
        EXPECT_EQ(IapDoWaitOk(5, s, 10, nullptr), c.ok) << int(c.s.job) << " " << int(c.s.percent);
    }
    EXPECT_EQ(Iap().statusReads, 0);

    // Running at 40: waits through 80 to 100, logging the label in steps of 5.
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.iap.state = 2;
        c.iap.job = 5;
        c.iap.busy = 1;
        c.iap.percent = 40;
    });
    IapStatus s = St(2, 5, 1, 40);
    // The first line, 40%, comes from the status passed in; the two status reads bring 80 and 100.
    // That makes three log lines for two reads.
    EXPECT_TRUE(IapDoWaitOk(5, s, 10, "Iap Device Memroy Deleted"));
    EXPECT_EQ(Iap().statusReads, 2);
    EXPECT_EQ(log.lines, (std::vector<wxString> {"Iap Device Memroy Deleted 40%", "Iap Device Memroy Deleted 80%",
                                                  "Iap Device Memroy Deleted 100%"}));

    // A step that never ends: false after exactly the allowed polls.
    sim.device().Update([](ctrlsim::ControllerState& c) {
        c.iap.busy = 1;
        c.iap.percent = 10;
        // A step of 0 keeps the percent at 10 for good, so only the poll limit can end the wait.
        // The counter is cleared so that it shows this wait alone.
        c.iap.step = 0;
        c.iap.statusReads = 0;
    });
    s = St(2, 5, 1, 10);
    EXPECT_FALSE(IapDoWaitOk(5, s, 7, nullptr));
    EXPECT_EQ(Iap().statusReads, 7);
}

// Covers how an image is cut into blocks, then which mode changes come before the erase, depending
// on the state the device is found in.
TEST_F(IapOnSimulator, BlocksAndTheOpenSequence)
{
    Open(MB_MODE_TCP);
    struct Case {
        size_t length;
        std::vector<std::pair<uint32_t, size_t>> writes;
    };
    // 241 bytes need a second block of one byte, while 720 divide evenly and must not be followed
    // by an empty block. An image of length 0 writes nothing but is still a successful download
    // with one erase.
    const std::vector<Case> cases = {
        {240, {{0, 240}}},
        {241, {{0, 240}, {240, 1}}},
        {0, {}},
        {720, {{0, 240}, {240, 240}, {480, 240}}},
    };
    for (const Case& c : cases) {
        // The model adds up over downloads, so the records are cleared to hold only this case.
        sim.device().Update([](ctrlsim::ControllerState& s) {
            s.iap.writes.clear();
            s.iap.erases = 0;
        });
        const std::vector<uint8_t> image = Image(c.length, 7);
        log.lines.clear();
        EXPECT_TRUE(comApp_IapDownload(image.data(), static_cast<uint32_t>(image.size()), false)) << c.length;
        const auto iap = Iap();
        EXPECT_EQ(iap.erases, 1) << c.length;
        EXPECT_EQ(iap.writes, c.writes) << c.length;
        if (c.length) {
            EXPECT_EQ(iap.memory, image) << c.length;
        }
        if (c.length == 720) {
            // 33, 66, 100: only the multiple of 5.
            std::vector<wxString> percent;
            for (const wxString& l : log.lines) {
                if (l.StartsWith("data download"))
                    percent.push_back(l);
            }
            EXPECT_EQ(percent, (std::vector<wxString> {"data download, 100%"}));
        }
    }

    // The open sequence: the device idle in IAP mode (state 1) leaves it and comes
    // back with a new job; not in IAP mode (state 0) it only enters.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.iap.modes.clear();
        s.iap.state = 2;
        s.iap.job = 3;
    });
    ASSERT_TRUE(comApp_IapDownload(nullptr, 0, false));
    EXPECT_EQ(Iap().modes, (std::vector<int> {1, 0}));
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.iap.modes.clear();
        s.iap.state = 0;
        s.iap.job = 0;
    });
    ASSERT_TRUE(comApp_IapDownload(nullptr, 0, false));
    EXPECT_EQ(Iap().modes, (std::vector<int> {0}));
    // The download before this one left the device in IAP mode, so this run goes through leaving
    // and entering again, now with the requests looked at.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.iap.modes.clear(); });
    sim.ClearRequests();
    ASSERT_TRUE(comApp_IapDownload(nullptr, 0, false));
    const std::vector<std::string> wire = IapWire();
    ASSERT_GE(wire.size(), 4u);
    EXPECT_EQ(wire[0], "45 16 00");
    // Only the start is compared, because the byte after the mode is the job and is not what this
    // check is about.
    EXPECT_EQ(wire[1].substr(0, 8), "45 15 01") << "leaves with the job it had";
    EXPECT_EQ(wire[2].substr(0, 8), "45 15 00");
    EXPECT_EQ(wire[3].substr(0, 5), "45 17");

    // A device busy with an operation: refused unless forced (mode 2 then).
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.iap.modes.clear();
        s.iap.busy = 1;
        s.iap.percent = 20;
        s.iap.step = 0;
    });
    EXPECT_FALSE(comApp_IapDownload(nullptr, 0, false));
    // A refusal must come before any mode request, so the running operation is not disturbed.
    EXPECT_TRUE(Iap().modes.empty());
    // Now the operation advances with the status reads, so the forced download can see its steps
    // end.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.iap.step = 40; });
    EXPECT_TRUE(comApp_IapDownload(nullptr, 0, true));
    EXPECT_EQ(Iap().modes, (std::vector<int> {2}));
}

TEST_F(IapOnSimulator, FaultsEndTheDownload)
{
    Open(MB_MODE_TCP);
    using Fault = ctrlsim::ControllerState::IapModel::Fault;
    struct Case {
        const char* name;
        Fault fault;
        int at;
        // Number of blocks that reached the device, including the one whose confirmation failed.
        // Blocks are counted from 1 here, so a fault at block 2 leaves two writes.
        size_t writes;
    };
    const std::vector<Case> cases = {
        {"erase above 100 %", Fault::PercentAbove100, 0, 0},
        {"job switch during the erase", Fault::JobSwitch, 0, 0},
        {"device leaves IAP mode at block 2", Fault::LeaveIap, 2, 2},
        {"block 1 above 100 %", Fault::PercentAbove100, 1, 1},
    };
    // 1000 bytes would take five blocks, so one or two recorded writes show that the download
    // really stopped early.
    const std::vector<uint8_t> image = Image(1000, 3);
    for (const Case& c : cases) {
        sim.device().Update([&](ctrlsim::ControllerState& s) {
            // Starts from a fresh model, since a fault leaves the device in a state that would
            // spoil the next case.
            s.iap = ctrlsim::ControllerState::IapModel();
            s.iap.fault = c.fault;
            s.iap.faultAt = c.at;
        });
        EXPECT_FALSE(comApp_IapDownload(image.data(), static_cast<uint32_t>(image.size()), false)) << c.name;
        EXPECT_EQ(Iap().writes.size(), c.writes) << c.name << ": no block after the failed step";
    }
    SetPlcOnLine(false);
    sim.ClearRequests();
    // Even a forced download sends nothing off line; the request count below confirms it.
    EXPECT_FALSE(comApp_IapDownload(image.data(), 10, true)) << "off line";
    EXPECT_EQ(sim.RequestCount(), 0u);
}

struct DownloadCase {
    const char* name;
    uint32_t mode;
};
std::ostream& operator<<(std::ostream& os, const DownloadCase& c) { return os << c.name; }

class IapDownloadOver : public IapOnSimulator, public ::testing::WithParamInterface<DownloadCase>
{
};

// The same image goes over both kinds of link and must arrive unchanged. 10000 bytes are 41 blocks
// of 240 and one of 160, hence the 42 writes.
TEST_P(IapDownloadOver, ThreadWritesTheWholeImage)
{
    Open(GetParam().mode);
    const std::vector<uint8_t> image = Image(10000, 11);
    ASSERT_TRUE(Creat_IapDownLoadThread(image, 0));
    // Waits for the thread to end; the model, the log and the running state are only settled after
    // this.
    IapDownloadJoin();
    EXPECT_FALSE(IapDownloadRunning());
    // wxLog holds back messages logged in other threads until they are flushed from the main one,
    // so without this the lines looked for below could be missing.
    wxLog::FlushActive();
    EXPECT_EQ(Iap().memory, image);
    EXPECT_EQ(Iap().writes.size(), 42u);
    EXPECT_TRUE(Has(log.lines, "Starting iap downloading in thead"));
    EXPECT_TRUE(Has(log.lines, "Iap download ok!"));
    EXPECT_TRUE(Has(log.lines, "data download, 100%"));
    EXPECT_TRUE(Has(log.lines, "Iap Device Memroy Deleted 100%"));
    EXPECT_TRUE(host.messages.empty());
}

// The generator uses the case's name as the suffix, so the tests end in rtu and tcp instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Links, IapDownloadOver,
                         ::testing::Values(DownloadCase {"rtu", MB_MODE_RTU}, DownloadCase {"tcp", MB_MODE_TCP}),
                         [](const ::testing::TestParamInfo<DownloadCase>& i) { return std::string(i.param.name); });

TEST_F(IapOnSimulator, UnconfirmedBlockSecondDownloadAndThreadFailure)
{
    Open(MB_MODE_TCP);
    // Block 1 never confirmed: the thread gives up after its polls; while it
    // runs a second download is refused with a message.
    sim.device().Update([](ctrlsim::ControllerState& s) {
        s.iap.fault = ctrlsim::ControllerState::IapModel::Fault::NeverConfirm;
        // The first block is written but its confirmation never comes, which keeps the thread busy
        // polling long enough for the second start to meet it.
        s.iap.faultAt = 1;
    });
    ASSERT_TRUE(Creat_IapDownLoadThread(Image(500, 5), 0));
    // Has to come before the join, because the refusal depends on the first download still
    // running.
    EXPECT_FALSE(Creat_IapDownLoadThread(Image(10, 5), 0));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0].text.Contains("already running"));
    IapDownloadJoin();
    wxLog::FlushActive();
    EXPECT_TRUE(Has(log.lines, "Iap download fault!"));
    // 500 bytes would be three blocks; the single write shows that an unconfirmed block is not
    // followed by another.
    EXPECT_EQ(Iap().writes.size(), 1u);
    // A lower bound, because steps before the block read the status too.
    EXPECT_GE(Iap().statusReads, kIapBlockPolls);

    // No thread: false, the error line, the download can be started later.
    SetDeviceThreadStartsRefused(true);
    log.lines.clear();
    EXPECT_FALSE(Creat_IapDownLoadThread(Image(10, 5), 0));
    SetDeviceThreadStartsRefused(false);
    EXPECT_TRUE(Has(log.lines, "Can't create CreatfsDownloadThread!"));
    // A failed start must not leave the download marked as running, or every later one would be
    // refused.
    EXPECT_FALSE(IapDownloadRunning());
    // A new model removes the fault that would otherwise stop the next download at its first
    // block.
    sim.device().Update([](ctrlsim::ControllerState& s) { s.iap = ctrlsim::ControllerState::IapModel(); });
    ASSERT_TRUE(Creat_IapDownLoadThread(Image(10, 5), 0));
    IapDownloadJoin();
    EXPECT_EQ(Iap().memory, Image(10, 5));
}

TEST_F(IapOnSimulator, InformationTextsAndTheVersionBox)
{
    // The text starts non-empty so that the check after the failed read proves it was cleared and
    // not merely left alone.
    std::string text = "x";
    EXPECT_FALSE(comApp_ReadFwInfo(0, text)) << "off line";
    EXPECT_EQ(text, "");
    Open(MB_MODE_RTU);
    const std::string info0 = R"({"name":"KV-Main","ver":[1,2,3],"date":"2026-11-02"})";
    const std::string info1 = R"({"boot":"B7","crc":305419896,"opts":{"net":true,"sd":null}})";
    sim.device().Update([&](ctrlsim::ControllerState& s) {
        s.iap.info[0] = info0;
        // An empty information text is a successful read, unlike the failure off line: the call
        // returns true and the text is empty.
        s.iap.info[1] = "";
    });
    ASSERT_TRUE(comApp_ReadFwInfo(0, text));
    EXPECT_EQ(text, info0);
    ASSERT_TRUE(comApp_ReadFwInfo(1, text));
    EXPECT_EQ(text, "") << "length byte 0";

    sim.device().Update([&](ctrlsim::ControllerState& s) { s.iap.info[1] = info1; });
    host.busy.clear();
    comApp_FirmwareVersionText();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Firmware version");
    EXPECT_EQ(host.busy.size(), 2u) << "busy while reading";
    // The box holds both texts re-formatted, one after the other: python's json
    // reads the same values from each.
    const std::string shown = host.messages[0].text.utf8_string();
    // The search starts behind the opening brace of the first object. That object contains an
    // array but no inner object, so the next opening brace begins the second text; the nested
    // braces of the second come later and do not matter.
    const size_t second = shown.find('{', 1);
    ASSERT_NE(second, std::string::npos);
    // Ends the first text at the last closing brace before the second, leaving out whatever
    // separates the two in the box.
    const std::string first = shown.substr(0, shown.rfind('}', second) + 1);
    EXPECT_NE(first, info0) << "re-formatted";
    const std::string dir = testing::TempDir();
    const std::vector<std::pair<std::string, std::string>> pairs = {{first, info0}, {shown.substr(second), info1}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string a = dir + "fwinfo_shown" + std::to_string(i) + ".json";
        const std::string b = dir + "fwinfo_sent" + std::to_string(i) + ".json";
        // Each stream is a temporary that closes with its statement, so both files are complete
        // when the command reads them.
        std::ofstream(a) << pairs[i].first;
        std::ofstream(b) << pairs[i].second;
        // The parsed values are compared, so spacing and line breaks may differ while a changed
        // number, a lost key or trailing text gives a non-zero exit code.
        const std::string cmd = "/usr/bin/python3 -c \"import json,sys; sys.exit(0 if json.load(open(sys.argv[1])) == "
                                "json.load(open(sys.argv[2])) else 1)\" " +
                                a + " " + b;
        EXPECT_EQ(std::system(cmd.c_str()), 0) << pairs[i].first;
        std::remove(a.c_str());
        std::remove(b.c_str());
    }
}

} // namespace
