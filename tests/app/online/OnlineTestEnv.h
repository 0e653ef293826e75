// The online commands, the download command and the transfers against the
// controller simulator on 127.0.0.1: a project on our byte-code model compiled
// by the real compiler, a main frame double that records what it is asked and
// answers the dialogs from a script, a configuration document double and the
// device configuration of the device layer's tests.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/InstallPoints.h"
#include "app/download/DownloadObjSel.h"
#include "app/online/OnlineConfigDoc.h"
#include "app/online/OnlineFrame.h"
#include "comm/InstallPoints.h"
#include "comm/device/DevParamTransfer.h"
#include "comm/device/DeviceRequests.h"
#include "comm/image/BlockStore.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/DevSeries.h"
#include "ladder/InstallPoints.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "tests/comm/device/FakeDevParamConfig.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/editor/views/CrossTestEnv.h"

namespace onlinetest {

// Converts to UTF-8 whatever the locale, so Chinese captions and titles keep their bytes in
// recorded calls and in failure messages.
inline std::string Str(const wxString& s) { return std::string(s.utf8_str()); }

// The main frame as the commands see it.
class RecordingFrame : public IOnlineFrame
{
public:
    explicit RecordingFrame(crosstest::ProjectEnv<>& env) : env_(env) {}

    CLadderDoc* Document() override { return env_.doc.get(); }
    // Replaces the environment's document and destroys the one before it, so a pointer taken from
    // Document() earlier must be fetched again. The compile host keeps its own pointer and has to
    // be moved along, or the next compile would work on a destroyed document.
    CLadderDoc* MakeDocument() override
    {
        calls.push_back("make document");
        env_.doc = std::make_unique<CLadderDoc>(&env_.docHost);
        env_.compileHost.doc = env_.doc.get();
        return env_.doc.get();
    }
    OnlineDeviceFields& Device() override { return device; }
    void DocChanged() override { calls.push_back("doc changed"); }
    void SetRunStateText(const wxString& text) override { runState = text; }
    void SetLinkText(const wxString& text) override { linkText = text; }
    void ClearOutput() override
    {
        calls.push_back("clear output");
        env_.out.lines.clear();
    }
    void PostGoOffLine() override { calls.push_back("post 6078"); }
    void SetMonitorPresentation(bool on) override { presentation = on; }
    void ShowCommSettings() override { calls.push_back("comm settings"); }
    // Plays the dialog without a window. The record is copied to offered before the boxes are
    // worked out, so a test can check the inputs exactly as the command passed them. The choose
    // hook runs even when the answer is Cancel; only OK carries the boxes back into rec.
    bool SelectDownloadObjects(DownloadObjSelRec& rec, const wxString& caption) override
    {
        calls.push_back("select " + Str(caption));
        offered = rec;
        // The dialog's opening states, changed as the test says, then OK or Cancel.
        DownloadObjBoxes boxes = DownloadObjSel_ApplyInputs(rec);
        if (choose)
            choose(boxes);
        if (!selectOk)
            return false;
        DownloadObjSel_Ok(boxes, rec);
        return true;
    }
    wxString EnterOnlinePassword(const wxString&, const wxString&) override
    {
        calls.push_back("password entry");
        return password;
    }
    // Each call uses up one scripted folder from the front of the queue. When the queue is empty
    // the answer is an empty string; the start folder is recorded in either case.
    wxString ChooseFolder(const wxString&, const wxString& start) override
    {
        folderStarts.push_back(Str(start));
        if (folders.empty())
            return wxString();
        const wxString f = folders.front();
        folders.pop_front();
        return f;
    }
    // Notes the length asked for and returns at once, so waits cost the tests no time.
    void Pause(int ms) override { pauses.push_back(ms); }

    // Compares whole entries: a selection is found only with its full caption, as "select "
    // followed by that caption.
    bool Called(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::vector<std::string> calls;
    OnlineDeviceFields device;
    wxString runState, linkText;
    bool presentation = false;
    // The selection: inputs as offered, a change of the boxes, OK or Cancel.
    DownloadObjSelRec offered;
    // Left empty, the boxes keep their opening states.
    std::function<void(DownloadObjBoxes&)> choose;
    bool selectOk = true;
    wxString password;
    std::deque<wxString> folders;
    std::vector<std::string> folderStarts;
    std::vector<int> pauses;

private:
    crosstest::ProjectEnv<>& env_;
};

// The configuration document as the transfers see it, over the device layer's
// configuration double.
class ConfigDocDouble : public IOnlineConfigDoc
{
public:
    // Puts itself in place as the configuration document and remembers the one it displaced, which
    // the destructor puts back. Two of these alive together must therefore go in reverse order.
    // previous_ is the last member, so the other fields are already initialised when the address
    // is handed out.
    explicit ConfigDocDouble(FakeDevParamConfig& config) : config_(config), previous_(InstallOnlineConfigDoc(this)) {}
    ~ConfigDocDouble() override { InstallOnlineConfigDoc(previous_); }
    bool Exists() override { return exists; }
    // Gives no name while there is no document, even if typeName has been filled in beforehand, as
    // SetUp does.
    wxString PlcTypeName() override { return exists ? typeName : wxString(); }
    // The attempt is recorded even when it is refused; a refusal leaves exists and typeName as
    // they were.
    bool Create(const wxString& type) override
    {
        calls.push_back("create " + Str(type));
        if (!createOk)
            return false;
        exists = true;
        typeName = type;
        return true;
    }
    void SaveRef() override { calls.push_back("save ref"); }
    void RefreshViews() override { calls.push_back("refresh views"); }
    bool DeviceIsStarred() override { return starred; }
    // Returns a copy, so a snapshot taken before a transfer keeps the old bytes and can be handed
    // to RestoreImage when the transfer fails.
    std::vector<uint8_t> CopyImage() override { return config_.image; }
    void RestoreImage(const std::vector<uint8_t>& image) override
    {
        calls.push_back("restore image");
        config_.image = image;
    }
    bool LoadPacket(const std::vector<uint8_t>& packet) override
    {
        packets.push_back(packet);
        return true;
    }

    bool exists = false;
    wxString typeName;
    bool starred = false;
    bool createOk = true;
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> packets;

private:
    FakeDevParamConfig& config_;
    IOnlineConfigDoc* previous_;
};

// Device-parameter pages of the test: two blocks.
constexpr uint32_t kDevPage = DevBlockId(2, 0, 0), kDevSub = DevBlockId(2, 1, 0);

// The link's reply time-out on the simulator: its replies come well within it
// on a loaded machine.
constexpr uint16_t kReplyTimeoutMs = 3000;

// The link, the online flags and the image buffers are reached through global functions and
// outlive a single test, so SetUp brings them to a known state and TearDown closes the link and
// resets the flags.
class OnlineOnSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device models' catalogue; the doubles stay the configuration.
        cfgMachine_LoadAll();
        InstallDevParamConfig(&devConfig);
        InstallDevParamImage(&env.device);
        CRS232& link = GetRS232();
        link.Close();
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        // Start from default settings, so that nothing an earlier test set survives beside the few
        // fields filled in below.
        link.Settings() = LinkSettings();
        LinkSettings& s = link.Settings();
        s.eMode = MB_MODE_TCP;
        s.TimerOutRec = kReplyTimeoutMs;
        // Port 0 asks for any free port; the one returned goes into the link settings, so no fixed
        // number has to be free on the machine.
        const int port = sim.ServeTcp(0);
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_GT(port, 0);
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
        DevParamErrorList_Clear();
        UploadedParamBlock_Clear();
        SrcImageBuffer().clear();
        GetPrgBuf().clear();
        GetParam1Buf().clear();
        GetDevParamBuf().clear();

        // The page is 20 bytes and names the 30-byte second block as its sub-block; tests that
        // fill blocks by hand must keep these sizes.
        devConfig.AddBlock(kDevPage, 20);
        devConfig.AddBlock(kDevSub, 30);
        devConfig.pages = {{kDevPage, {kDevSub}, false}};
        for (size_t i = 0; i < devConfig.next; ++i)
            devConfig.image[i] = static_cast<uint8_t>(i * 7 + 3);
        // Device and document start with the same type, so the type check passes unless a test
        // changes one side. The document itself does not exist until a test sets exists or a
        // transfer creates it.
        SetDeviceType("KV-M20");
        cfgDoc.typeName = "KV-M20";
        env.Fill(env.Main(), {{"||:I0.0 OUT:Q0.0"}, {"||:M0.1 OUT:Q0.1"}});
    }
    void TearDown() override
    {
        GetRS232().Close();
        SetPlcOnLine(false);
        SetPlcDebugRun(false);
        GetRS232().Settings() = LinkSettings();
        cfgMachine_FreeAll();
        ConfigDoc_RemoveServices();
        InstallDevParamImage(&env.device);
    }

    // The device's product block names its type.
    void SetDeviceType(const std::string& type)
    {
        // The block is wiped to 100 zero bytes before the name is copied in, so a shorter name
        // leaves no tail of a longer one. The name must fit in those 100 bytes; an empty one
        // leaves only zeros.
        sim.device().Update([&](ctrlsim::ControllerState& c) {
            c.blocks[kDevBlockProduct].assign(100, 0);
            std::memcpy(c.blocks[kDevBlockProduct].data(), type.data(), type.size());
        });
    }
    // The erase codes and the areas written, in the order the simulator saw them.
    std::vector<std::string> Wire()
    {
        std::vector<std::string> out;
        // Successive writes to one area fold into one entry: 42 06, 42 06, 42 05 gives "write 6",
        // "write 5". Successive device requests fold the same way, while erases and modes are
        // listed one by one. Other requests are passed over, so an empty result does not mean that
        // nothing was sent.
        for (const ctrlsim::LoggedRequest& r : sim.Requests()) {
            const std::vector<uint8_t>& p = r.pdu;
            if (p.size() >= 3 && p[0] == 0x45 && p[1] == 0x07)
                out.push_back("erase " + std::to_string(p[2]));
            else if (p.size() >= 2 && p[0] == 0x42 && (out.empty() || out.back() != "write " + std::to_string(p[1])))
                out.push_back("write " + std::to_string(p[1]));
            else if (p.size() >= 2 && p[0] == 0x48 && (out.empty() || out.back() != "device"))
                out.push_back("device");
            else if (p.size() >= 3 && p[0] == 0x45 && p[1] == 0x03)
                out.push_back("mode " + std::to_string(p[2]));
        }
        return out;
    }
    bool Has(const std::vector<wxString>& lines, const char* text) const
    {
        return std::find(lines.begin(), lines.end(), wxString::FromUTF8(text)) != lines.end();
    }
    bool Logged(const char* text) const { return Has(env.out.lines, text); }
    std::vector<uint8_t> Area(int area)
    {
        return sim.device().State().areas[area].bytes;
    }

    // The order matters: cfgDoc and frame hold references to devConfig and env, so they are built
    // after them and destroyed before them.
    crosstest::ProjectEnv<> env;
    ctrlsim::Simulator sim;
    FakeDevParamConfig devConfig;
    ConfigDocDouble cfgDoc {devConfig};
    RecordingFrame frame {env};
};

// These bring the program buffers and the source string to the type Area() returns, so they can be
// compared directly.
inline std::vector<uint8_t> Bytes(const ByteBuf& b) { return std::vector<uint8_t>(b.begin(), b.end()); }
inline std::vector<uint8_t> Bytes(const std::string& b) { return std::vector<uint8_t>(b.begin(), b.end()); }

} // namespace onlinetest
