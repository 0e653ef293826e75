// Timed run of the online monitor (run it under tests/common/gui/run-on-xvfb.sh):
// the monitor canvas's repaint of the view over a 1,000-rung block, against the
// 500 ms refresh period, and monitor passes over a 4 KB used map against the
// controller simulator on 127.0.0.1, against the requests' round trips plus
// the loop's pauses. Prints the figures and whether they are met.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "comm/InstallPoints.h"
#include "comm/image/PlcMemImage.h"
#include "comm/link/LinkEvents.h"
#include "comm/link/MonitorRequests.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ReplyCheck.h"
#include "editor/InstallPoints.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/gui/monitor/LadderDebugCanvas.h"
#include "editor/monitor/LadderDebugThread.h"
#include "editor/style/EditorShellValues.h"
#include "ladder/InstallPoints.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/project/ViewCodes.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "support/file/AppPaths.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/gui/GuiBench.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using guibench::Clock;
using guibench::Median;
using guibench::Ms;

// Alternates rungs of two and three rows, starting with two. The contacts get operands that
// repeat: rung 33 has I1.1 and M1.1.
void Fill(CNetworkList& networks, int count)
{
    networks.Clear();
    for (int i = 0; i < count; ++i) {
        auto rung = std::make_unique<CRung>(&networks);
        if (i % 2 == 0)
            laddertest::FillRung(*rung, {"K K H H O", "K^ I F F F"});
        else
            laddertest::FillRung(*rung, {"K K K H U", "F F F F P", "K I H H O"});
        rung->GetElementAt(0, 0)->SetParamText(0, wxString::Format("I%d.%d", i % 8, i % 8));
        rung->GetElementAt(0, 1)->SetParamText(0, wxString::Format("M%d.%d", i % 32, i % 8));
        rung->GetTitleText().SetText(wxString::Format("Rung %d", i));
        networks.InsertRungAt(rung.release(), networks.GetRungCount() + 1);
    }
}

class ProjectModel : public ILadderContext
{
public:
    // The same type as the document's and the memory image's in main(). The three have to be
    // changed together.
    int CurPlcType() const override { return 8; }
    bool HasSubroutine(uint32_t) const override { return false; }
};

// The times of the pass events.
class PassClock : public IMainWindowEvents
{
public:
    void Post(int id, int) override
    {
        if (id != CMD_MONITOR_PASS)
            return;
        // The event can come from the monitor thread while main() looks at the list, so both take
        // this lock.
        std::lock_guard<std::mutex> lk(mx);
        passes.push_back(Clock::now());
    }
    std::mutex mx;
    // Each entry is a moment, not a duration: a pass time is the difference of two neighbours, so
    // 12 entries give 11 times.
    std::vector<Clock::time_point> passes;
};

// The system's sleep, with the time it really took.
class TimedSleeper : public IMonitorSleeper
{
public:
    void Sleep(int ms) override
    {
        const auto start = Clock::now();
        DefaultMonitorSleeper().Sleep(ms);
        const double took = Ms(Clock::now() - start);
        // Locked only after the sleep, so nobody waits for the lock while the thread sleeps. The
        // sums are read in main() once the thread has been joined.
        std::lock_guard<std::mutex> lk(mx);
        slept += took;
        asked += ms;
    }
    std::mutex mx;
    double slept = 0, asked = 0;
};

// Drops the lines, so that writing a log does not count in the pass times.
class NoLog : public IMonitorLog
{
public:
    void Line(const wxString&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (!guibench::Start(argc, argv))
        return 2;
    // Carries the verdict through both halves, so one missed limit is enough for exit code 1. The
    // other codes tell where a run broke off: 2 at the start, 3 without a monitor canvas, 4
    // without a link and 5 without requests.
    bool ok = true;
    {
        ShippedModels models;
        ProjectModel project;
        InstallLadderContext(&project);
        CLadderDoc doc;
        doc.SetPlcType(8);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "ld", wxPoint(0, 0), wxSize(1280, 1024));
        ILadderStyleHost host;
        CLadderViewStyle style(&host);
        style.SetTextFont(wxFont(wxFontInfo(9).FaceName("DejaVu Sans")));
        frame->SetFont(style.GetTextFont());
        frame->Show();
        style.UpdateMetrics();
        style.Install();
        InstallLadderViewStyle(&style);

        CProgramBlock* block = doc.GetBlocks()->CreateBlock(BlockType::Main);
        if (!block->GetNetworks())
            block->CreateNetworks();
        Fill(*block->GetNetworks(), 1000);
        auto* panel =
            new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, frame->GetClientSize(), wxTAB_TRAVERSAL, &doc);
        panel->SetProgramBlock(block);
        // Monitoring is switched on before the monitor canvas is fetched, and the events are run
        // so that it has its size when the bitmap is made.
        panel->ViewHint(ViewCode::MonitorOn);
        frame->SendSizeEvent();
        wxTheApp->Yield();
        // Gives null both for a missing canvas and for one of another class, and the run ends in
        // either case.
        auto* canvas = dynamic_cast<CLadderDebugCanvas*>(panel->GetMonitorCanvas());
        if (!canvas)
            return 3;
        // Energise every other rung so that the bands are drawn.
        for (int i = 0; i < block->GetNetworks()->GetRungCount(); i += 2) {
            // Rungs 0, 2, 4 and so on have all their elements powered, so a view at the top,
            // middle or end shows energised and idle rungs side by side.
            CRung* rung = block->GetNetworks()->GetRung(i);
            for (int r = 0; r < rung->GetRowCount(); ++r)
                for (int j = 0; j < rung->GetRow(r)->GetCount(); ++j) {
                    CElementState& s = rung->GetElementAt(r, j)->GetState();
                    s.leftPowered = s.rightPowered = s.operandOn = true;
                }
        }
        const wxSize client = canvas->GetClientSize();
        wxBitmap bitmap(client.x, client.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetDeviceOrigin(0, 0);
        canvas->DoPrepareDC(dc);
        canvas->OnDraw(dc); // the layout
        // Takes the median of 21 paints at one scroll position, with the scrolling itself outside
        // the timing. The origin is reset each time because wxWidgets' DoPrepareDC() adds the
        // scroll offset to the origin it finds.
        auto paintAt = [&](int unitY) {
            canvas->Scroll(0, unitY);
            std::vector<double> t;
            for (int i = 0; i < 21; ++i) {
                const auto start = Clock::now();
                dc.SetDeviceOrigin(0, 0);
                canvas->DoPrepareDC(dc);
                canvas->OnDraw(dc);
                t.push_back(Ms(Clock::now() - start));
            }
            return Median(t);
        };
        int vw = 0, vh = 0;
        canvas->GetVirtualSize(&vw, &vh);
        // The middle is half the scroll position of the end: a virtual height of 10,000 gives 100
        // and 200.
        const double top = paintAt(0), middle = paintAt(vh / 100), end = paintAt(vh / 50);
        const double worst = std::max({top, middle, end});
        // The slowest of the three places counts. With a period of 500 ms, a repaint of 25 ms is
        // just at the limit of 5 %.
        const double share = worst / CLadderDebugCanvas::kRefreshMs * 100;
        std::printf("monitor repaint of the view, 1000 rungs: top %.3f ms, middle %.3f ms, end %.3f ms\n", top,
                    middle, end);
        std::printf("share of the 500 ms period: %.2f %% (limit 5 %%)\n", share);
        ok = ok && share <= 5;
        dc.SelectObject(wxNullBitmap);
        panel->ViewHint(ViewCode::MonitorOff);
        // The style and the project are local to this block, so they are uninstalled before it
        // ends. The yield lets the frame be deleted while both still exist.
        InstallLadderViewStyle(nullptr);
        CLadderViewStyle::Uninstall();
        frame->Destroy();
        wxTheApp->Yield();
        InstallLadderContext(nullptr);
    }
    {
        // Monitor passes over a 4 KB used map on 127.0.0.1.
        ShippedModels models;
        ProjectModel project;
        InstallLadderContext(&project);
        ctrlsim::Simulator sim;
        InstallReplyStore(&LinkReplyStore());
        GetVirtualPlc().Reset();
        LinkSettings& s = GetRS232().Settings();
        // Starts from default settings, so that only the values set below differ from them.
        s = LinkSettings();
        s.eMode = MB_MODE_TCP;
        s.TimerOutRec = 500;
        // Port 0 lets the system pick a free port, so the run does not collide with another
        // program. The port it returns goes into the link settings, and a failure is caught before
        // the open.
        const int port = sim.ServeTcp(0);
        std::strcpy(s.m_sHost, "127.0.0.1");
        s.m_wPort = static_cast<uint16_t>(port);
        CPlcMemImage image(8);
        InstallCurrentMemImage(&image);
        // Marks the addresses 0x0100 to 0x10FF. This has to come before the request list is built
        // from the map.
        image.MarkUsed(0x0100, 4096);
        PassClock passes;
        InstallMainWindowEvents(&passes);
        if (port <= 0 || !GetRS232().TryOpen())
            return 4;
        SetPlcOnLine(true);

        // One request's round trip, asked alone: after the loop's pause, as in
        // a pass, and back to back.
        MonReq_Build();
        // Null when the list is empty, which the loop below checks before each request.
        StrModbusReq* one = MonReq_Next(nullptr);
        std::vector<double> rtt, burst;
        for (int i = 0; i < 100 && one; ++i) {
            // Even rounds sleep first and odd ones follow at once, which gives 50 samples of each
            // kind. The sleep ends before the clock starts.
            const bool alone = i % 2 == 0;
            if (alone)
                DefaultMonitorSleeper().Sleep(MonitorPause::AfterRead);
            const auto start = Clock::now();
            if (!MonReq_Ask(one))
                std::printf("a single request failed\n");
            (alone ? rtt : burst).push_back(Ms(Clock::now() - start));
        }
        int requests = 0;
        // MonReq_Next(nullptr) gives the first request and null marks the end, so this counts the
        // requests of one full pass.
        for (StrModbusReq* r = MonReq_Next(nullptr); r; r = MonReq_Next(r))
            ++requests;
        // `one` came from this list and must not be used from here on.
        MonReq_Clear();
        if (requests == 0) {
            // Without the models the image has no RAM and the map stays empty.
            std::printf("no requests over the used map: are the controller models in %s?\n",
                        static_cast<const char*>((AppPaths_ShareDir() + "/Module/").utf8_str()));
            // Leaving here also keeps the division by `requests` further down from meeting zero.
            return 5;
        }
        // The figure measured after a pause is the one used for the limit, since the monitor loop
        // pauses between its reads too.
        const double roundTrip = Median(rtt);
        std::printf("single request round trip: %.3f ms after a pause, %.3f ms back to back\n", roundTrip,
                    Median(burst));

        NoLog log;
        TimedSleeper sleeper;
        SetPlcDebugRun(true);
        int sent = 0;
        {
            // The sleeper and the log are declared outside this block, so they outlive the thread
            // that uses them.
            CLadderDebugThread thread(nullptr, &sleeper, &log);
            thread.Start();
            // Waits for 12 pass events, but at most about 4 s (400 steps of 10 ms). The lock is
            // taken after each sleep and released at the end of the round, so the thread can
            // record passes in between.
            for (int i = 0; i < 400; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::lock_guard<std::mutex> lk(passes.mx);
                if (passes.passes.size() >= 12)
                    break;
            }
            // The thread is told to stop and joined before its request count is read, so the count
            // is final.
            SetPlcDebugRun(false);
            thread.RequestStop();
            thread.Join();
            sent = thread.RequestsSent();
        }
        std::vector<double> passMs;
        {
            std::lock_guard<std::mutex> lk(passes.mx);
            // Starts at the second event, so the time the thread needs to reach its first pass
            // event is not counted.
            for (size_t i = 1; i < passes.passes.size(); ++i)
                passMs.push_back(Ms(passes.passes[i] - passes.passes[i - 1]));
        }
        const double pauses = requests * MonitorPause::AfterRead + MonitorPause::EndOfPass;
        // Allows a fifth more than the sum of the parts. For example, 10 requests of 1 ms with 100
        // ms of pauses give 1.2 x 110 = 132 ms.
        const double bound = 1.2 * (requests * roundTrip + pauses);
        const double pass = Median(passMs);
        std::printf("monitor pass over 4096 used bytes: %d requests, round trip %.3f ms, pauses %.0f ms\n", requests,
                    roundTrip, pauses);
        std::printf("pass median %.3f ms over %zu passes (limit 1.2 x (requests x round trip + pauses) = %.3f ms)\n",
                    pass, passMs.size(), bound);
        // Where the time goes: the pauses as the system slept them.
        const double passCount = sent > 0 ? static_cast<double>(sent) / requests : 1;
        std::printf("pauses as slept: %.3f ms a pass (asked %.0f ms); %d requests sent in %.1f passes\n",
                    sleeper.slept / passCount, sleeper.asked / passCount, sent, passCount);
        // Without a single measured pass the run counts as failed, whatever the median of an empty
        // list is.
        ok = ok && !passMs.empty() && pass <= bound;
        // The thread has ended by now, so the local objects can be uninstalled. The link is closed
        // before the memory image is taken away.
        InstallMainWindowEvents(nullptr);
        GetRS232().Close();
        SetPlcOnLine(false);
        InstallCurrentMemImage(nullptr);
        InstallLadderContext(nullptr);
    }
    std::printf("%s\n", ok ? "figures met" : "figures NOT met");
    // Both blocks have ended, so their windows and drawing objects are gone before wxWidgets is
    // shut down.
    wxTheApp->OnExit();
    wxEntryCleanup();
    return ok ? 0 : 1;
}
