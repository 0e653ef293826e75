// Timed run of the TCP channel pages (run it under tests/common/gui/run-on-xvfb.sh):
// opens each page of a device model with 64 TCP channels that offer all 13
// TCP protocols, and in the same run builds, for each, a panel holding as
// many plain controls of the same kinds, without load or save. Prints the
// time per page of both and their ratio against the bound of 1.5.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include "config/InstallPoints.h"
#include "config/channels/gui/ChannelPageRegistrations.h"
#include "config/channels/gui/TcpChannelPage.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/model/CfgPaths.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/MachineComm.h"
#include "config/doc/model/ModelLoader.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiBench.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

using guibench::Clock;
using guibench::Median;
using guibench::Ms;

// Must agree with tcpCount in the model text, which main checks after loading. It also has to stay
// within the low seven bits of the page id, where the channel index goes.
constexpr int kChannels = 64;
// Thirteen names, each offered by every channel, so that each page has the full protocol choice to
// build.
const char kEveryTcpProtocol[] = "mbsTcp,mbsZTcp,mbsTcpPXM4100,mbsrTcp,mbsrZTcp,mbsrNtTcp,mbsrZNtTcp,mbmTcp,"
                                 "tcp2Uart_Client,tcp2Uart_Server,Tcp_Upx1,Tcp_Upxn,MqttTcp";

// 64 TCP channels offering every TCP protocol over shared tables, and one
// serial channel for the port choices.
std::string Model()
{
    std::string text = "[NAME]\nDevice=D\n[MACHINE]\nCOMM_EN=1\n"
                       "[COMM]\nuartCount=1\ntcpCount=64\nrouterTbls=8\ncmdGroup=16\ncmd_romSize=8192\ndnsGroup=8\n"
                       "lenDns=34\nTcp_Upxn_dcMax=8\nstate=1\n"
                       "uart0=1|COM1|mbm,mPXM4100,Uart2Tcp|-1|8.1|-1\n";
    // Channel 9, for example, becomes "tcp9=25|ETH10|", the protocols, then "|1|1|9". The table
    // numbers wrap at 8 and 16, within the counts given above, so channels share tables and none
    // points past the last one.
    for (int i = 0; i < kChannels; ++i)
        text += "tcp" + std::to_string(i) + "=" + std::to_string(16 + i) + "|ETH" + std::to_string(i + 1) + "|" +
                kEveryTcpProtocol + "|" + std::to_string(i % 8) + "|" + std::to_string(i % 8) + "|" +
                std::to_string(i % 16) + "\n";
    return text + "[taghash]\nsize=4096\n";
}

// Packs the text and writes it as T.datz in the folder S. The file name has to match the "T" that
// main passes to ConfigDoc_Create. The result is false if either the packing or the writing fails.
// The environment variables must be set before the call, because the folder comes from cfgPath.
bool WriteModel(const std::string& text)
{
    cfgPath_Init();
    const wxString dir = cfgPath_Machinez() + "S";
    wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::string container;
    return Datz_PackBuf(text.data(), text.size(), container) && SafeFile_Write(dir + "/T.datz", container);
}

// The kinds of control a page holds, by the plain class that stands for them.
enum class Kind { Text, Spin, Check, Radio, Choice, Button, BitmapButton, Label, Box, List, Bitmap, Other };

// Sorts a window by its wx base class, so derived controls count as the plain control that stands
// for them. The order of the tests matters where one class derives from another.
Kind KindOf(wxWindow* w)
{
    if (dynamic_cast<wxTextCtrl*>(w))
        return Kind::Text;
    if (dynamic_cast<wxSpinCtrl*>(w))
        return Kind::Spin;
    if (dynamic_cast<wxCheckBox*>(w))
        return Kind::Check;
    if (dynamic_cast<wxRadioButton*>(w))
        return Kind::Radio;
    if (dynamic_cast<wxChoice*>(w))
        return Kind::Choice;
    // Tested before wxButton, from which wxBitmapButton derives. The other way round, every bitmap
    // button would count as a plain button.
    if (dynamic_cast<wxBitmapButton*>(w))
        return Kind::BitmapButton;
    if (dynamic_cast<wxButton*>(w))
        return Kind::Button;
    if (dynamic_cast<wxStaticText*>(w))
        return Kind::Label;
    if (dynamic_cast<wxStaticBox*>(w))
        return Kind::Box;
    if (dynamic_cast<wxListCtrl*>(w))
        return Kind::List;
    if (dynamic_cast<wxStaticBitmap*>(w))
        return Kind::Bitmap;
    // Panels, books and other containers end here. They are not counted, but CountControls goes on
    // into their children.
    return Kind::Other;
}

// The controls below `root`, counted by kind; the windows inside a control
// (a list's own windows, a choice book's panels) are not controls of their own.
void CountControls(wxWindow* root, std::map<Kind, int>& counts)
{
    for (wxWindow* w : root->GetChildren()) {
        const Kind k = KindOf(w);
        if (k != Kind::Other) {
            ++counts[k];
            // A static box can be the parent of the controls drawn inside it, so it is counted and
            // searched as well. For any other known kind the search stops at the control.
            if (k != Kind::Box)
                continue;
        }
        CountControls(w, counts);
    }
}

// Makes the plain counterpart of one counted control. The parent owns it, and n only makes the
// label differ from its neighbours.
wxWindow* PlainControl(wxWindow* parent, Kind k, int n)
{
    const wxString label = wxString::Format("item %d", n);
    switch (k) {
    case Kind::Text: return new wxTextCtrl(parent, wxID_ANY, label);
    case Kind::Spin: return new wxSpinCtrl(parent, wxID_ANY, "1");
    case Kind::Check: return new wxCheckBox(parent, wxID_ANY, label);
    case Kind::Radio: return new wxRadioButton(parent, wxID_ANY, label);
    case Kind::Choice: {
        auto* c = new wxChoice(parent, wxID_ANY);
        c->Append(label);
        c->SetSelection(0);
        return c;
    }
    case Kind::Button: return new wxButton(parent, wxID_ANY, label);
    case Kind::BitmapButton: return new wxBitmapButton(parent, wxID_ANY, wxBitmap(16, 16));
    case Kind::Label: return new wxStaticText(parent, wxID_ANY, label);
    case Kind::Box: return new wxStaticBox(parent, wxID_ANY, label);
    case Kind::List: return new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 80), wxLC_REPORT);
    case Kind::Bitmap: return new wxStaticBitmap(parent, wxID_ANY, wxBitmap(16, 16));
    case Kind::Other: break;
    }
    // Reached for Other alone. CountControls never stores that kind, so the sizer in main is not
    // handed a null window.
    return nullptr;
}

// Opens the page, sizes it to the frame and lets it show; the time taken.
double Timed(wxFrame* frame, const std::function<wxWindow*()>& make, std::map<Kind, int>* counts = nullptr)
{
    // The clock covers making, sizing, showing and updating the page. Counting the controls and
    // destroying the page come after it stops, so neither adds to the figure.
    const auto start = Clock::now();
    wxWindow* page = make();
    page->SetSize(frame->GetClientSize());
    page->Show();
    // Asks for the outstanding repaint now, so that drawing falls inside the measured time and is
    // not left to a later event loop.
    page->Update();
    const double ms = Ms(Clock::now() - start);
    if (counts)
        CountControls(page, *counts);
    page->Destroy();
    // Handles the events the old page left behind, so that the next measurement does not pay for
    // them.
    guitest::Yield();
    return ms;
}

} // namespace

// The exit code is 0 when the ratio is within the bound, 1 when it is above it and 2 when the run
// could not be set up.
int main(int argc, char** argv)
{
    if (!guibench::Start(argc, argv))
        return 2;
    int rc = 0;
    // Log lines go to the terminal, not into message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    {
        testutil::TempDir home;
        // Both variables point into the temporary directory and are set before the model is
        // written, so the run uses its own folders and not the user's configuration.
        wxSetEnv("KAVEL_HOME", wxString::FromUTF8(home.path()));
        wxSetEnv("KAVEL_SHARE", wxString::FromUTF8(home.file("share")));
        cfgPath_Reset();
        if (!WriteModel(Model())) {
            std::fprintf(stderr, "the device model could not be written\n");
            return 2;
        }
        cfgMachine_LoadAll();
        ChannelPages_Register();
        ConfigDoc* doc = ConfigDoc_Create("T");
        // Checks the channel count as well as the document, because ids beyond the loaded channels
        // would have no catalogue page and the timings would mean nothing.
        if (!doc || cfgMachine().comm.tcpCount != kChannels) {
            std::fprintf(stderr, "the device model did not load\n");
            return 2;
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(0, 0), wxSize(1000, 800));
        InstallWidgetsPageMainWindow([frame] { return frame; });
        frame->Show();
        guitest::Yield(100);

        // One page of each kind first, so that both sides start warm.
        Timed(frame, [&] { return chntcp::CreatePage(frame, 0, 0x30200, 0); });
        std::vector<double> ours, plain;
        int controls = 0;
        // Three rounds of 64 channels give 192 timings for each side. Every page is followed at
        // once by its plain counterpart, so a slow spell of the machine touches both sides alike.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < kChannels; ++i) {
                // The channel index fills the low bits of the block code, so channel 63 gets
                // 0x3023F.
                const int32_t id = 0x30200 | i;
                std::map<Kind, int> counts;
                ours.push_back(Timed(
                    frame,
                    [&]() -> wxWindow* {
                        auto* page = static_cast<_WidgetsPage*>(chntcp::CreatePage(frame, 0, id, 0));
                        // The document and the catalogue entry are set inside the timed function
                        // and before Timed shows the page, so that loading the values is part of
                        // the measurement.
                        page->m_pDoc = doc;
                        page->m_pCat = doc->FindPageByCode(static_cast<uint32_t>(id));
                        return page;
                    },
                    &counts));
                // Starts again for each page, so the printed number of controls belongs to the
                // last page opened and is not a sum.
                controls = 0;
                for (const auto& [kind, n] : counts)
                    controls += n;
                plain.push_back(Timed(frame, [&]() -> wxWindow* {
                    auto* panel = new wxPanel(frame);
                    auto* sizer = new wxWrapSizer(wxHORIZONTAL);
                    // Runs on across all kinds, so that each control on the panel gets its own
                    // label number.
                    int n = 0;
                    for (const auto& [kind, count] : counts)
                        for (int k = 0; k < count; ++k)
                            sizer->Add(PlainControl(panel, kind, n++), 0, wxALL, 2);
                    panel->SetSizer(sizer);
                    return panel;
                }));
            }
        }
        const double a = Median(ours);
        const double b = Median(plain);
        // For example, 12 ms against 10 ms gives 1.20 and meets the bound, while 16 ms against 10
        // ms gives 1.60 and sets the exit code to 1.
        const double ratio = b > 0 ? a / b : 0;
        std::printf("TCP channel pages: %d channels x 3 rounds, %d controls per page\n", kChannels, controls);
        std::printf("  channel page (build, load, size, show): %.2f ms per page (median)\n", a);
        std::printf("  plain panel of as many controls:        %.2f ms per page (median)\n", b);
        std::printf("  ratio %.2f (bound 1.5): %s\n", ratio, ratio <= 1.5 ? "met" : "NOT met");
        std::fflush(stdout);
        rc = ratio <= 1.5 ? 0 : 1;
        // The installed function holds the frame pointer, so it goes before the frame does. The
        // yield then completes the frame's deletion before the document and the machine models are
        // released.
        InstallWidgetsPageMainWindow(nullptr);
        frame->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
        cfgMachine_FreeAll();
        wxUnsetEnv("KAVEL_HOME");
        wxUnsetEnv("KAVEL_SHARE");
    }
    wxEntryCleanup();
    return rc;
}
