// Timed run of the ladder canvas on a generated block of 1,000 rungs (run it
// under tests/common/gui/run-on-xvfb.sh): full layout, one paint at the top,
// middle and end, and a page-down walk through real scroll events. Prints the
// figures and the three ratios the canvas must meet.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "editor/InstallPoints.h"
#include "editor/canvas/LadderCanvasGeometry.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/style/EditorShellValues.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/rungs/RungText.h"
#include "tests/common/gui/GuiBench.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using guibench::Clock;
using guibench::Median;
using guibench::Ms;

// Gives the median of `repeat` runs in milliseconds, so a few runs disturbed by the system do not
// move the figure. `before` runs ahead of each one, outside the timed span.
double Time(const std::function<void()>& f, int repeat, const std::function<void()>& before = {})
{
    std::vector<double> t;
    for (int i = 0; i < repeat; ++i) {
        if (before)
            before();
        const auto start = Clock::now();
        f();
        t.push_back(Ms(Clock::now() - start));
    }
    return Median(t);
}

// Rungs of contacts, compare contacts, boxes of several rows and coils, with
// comments and operand texts for the symbol rows.
void Fill(CNetworkList& networks, int count)
{
    // Clearing first lets main() call this again on the same list with 100, 1,000 and 10 rungs.
    networks.Clear();
    for (int i = 0; i < count; ++i) {
        auto rung = std::make_unique<CRung>(&networks);
        // The three shapes take turns, so a block of any size has nearly the same mix: 100 rungs
        // hold 34, 33 and 33 of them, and 10 hold 4, 3 and 3. Without that the ratios would
        // compare different work.
        switch (i % 3) {
        case 0:
            laddertest::FillRung(*rung, {"K K H H O", "K^ I F F F"});
            break;
        case 1:
            laddertest::FillRung(*rung, {"K H H H D", "K H H H P", "F F F F B"});
            break;
        default:
            laddertest::FillRung(*rung, {"K K K H U", "F F F F P", "K I H H O"});
            break;
        }
        CElement* c = rung->GetElementAt(0, 1);
        // Turns the second element of the first row into a compare contact in place. Its own row,
        // column and flags are passed back in, so it keeps its position in the rung.
        c->Init(ElemId::CMP_FIRST + 6, c->GetParentRow(), c->GetPosition().column, c->GetFlags());
        // The addresses are even and repeat after 50 rungs: rung 49 gets VW98 and rung 50 gets VW0
        // again.
        c->SetParamText(0, wxString::Format("VW%d", (i % 50) * 2));
        c->SetParamText(1, "100");
        rung->GetElementAt(0, 0)->SetParamText(0, wxString::Format("I%d.%d", i % 8, i % 8));
        rung->GetTitleText().SetText(wxString::Format("Rung %d: start conditions and the output of step %d", i, i));
        // Comes after the operand texts are set, as the symbol rows are made for them.
        rung->UpdateSymbolRows(false);
        // The rung is handed over to the list here. The position passed is 1 for an empty list and
        // 1,000 for the last of 1,000 rungs, so each rung is added at the end.
        CRung* raw = rung.release();
        networks.InsertRungAt(raw, networks.GetRungCount() + 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!guibench::Start(argc, argv))
        return 2;
    // Kept outside the block, so the document, style and bitmap are destroyed before wxWidgets is
    // shut down below. The program ends with 0 when the limits are met, 1 when they are not and 2
    // when the start failed.
    int rc = 0;
    {
        laddertest::LadderEnv models;
        CLadderDoc doc;
        doc.SetPlcType(8);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "ld", wxPoint(0, 0), wxSize(1280, 1024));
        ILadderStyleHost host;
        CLadderViewStyle style(&host);
        // A named font and size keep the text measurements from following the desktop's default
        // font.
        style.SetTextFont(wxFont(wxFontInfo(9).FaceName("DejaVu Sans")));
        frame->SetFont(style.GetTextFont());
        frame->Show();
        style.UpdateMetrics();
        style.Install();
        InstallLadderViewStyle(&style);
        g_showSymbolRows = true;

        CProgramBlock* block = doc.GetBlocks()->CreateBlock(BlockType::Main);
        if (!block->GetNetworks())
            block->CreateNetworks();
        CNetworkList* networks = block->GetNetworks();
        auto* panel = new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, frame->GetClientSize(), wxTAB_TRAVERSAL,
                                       &doc);
        panel->SetProgramBlock(block);
        // The panel must have its final size before the client size is read for the bitmap, so the
        // size events are run here.
        frame->SendSizeEvent();
        wxTheApp->Yield();
        CLadderCanvas* canvas = panel->GetEditCanvas();

        // Both layouts on the block's own list, so the rungs see the same project.
        // Repeated back to back, 100 rungs stay in the processor's caches and
        // 1,000 do not; the linearity figure is taken with the caches emptied
        // before each layout (as after an edit), the warm figures are printed too.
        std::vector<char> flush(64 << 20);
        // Writes one byte in every 64 of the 64 MB buffer, about a million writes, to push the
        // rungs out of the caches. Time() runs it before the clock starts, so its cost is not in
        // the figure.
        auto cool = [&] {
            for (size_t i = 0; i < flush.size(); i += 64)
                flush[i] = static_cast<char>(flush[i] + 1);
        };
        Fill(*networks, 100);
        const double warm100 = Time([&] { LadderCanvas_LayoutAll(*networks, style); }, 101);
        const double layout100 = Time([&] { LadderCanvas_LayoutAll(*networks, style); }, 51, cool);
        Fill(*networks, 1000);
        const double warm1000 = Time([&] { LadderCanvas_LayoutAll(*networks, style); }, 51);
        const double layout1000 = Time([&] { LadderCanvas_LayoutAll(*networks, style); }, 51, cool);
        // The list was refilled and laid out without the canvas, so the canvas is told that its
        // own layout is out of date.
        canvas->MarkLayoutDirty();
        canvas->UpdateVirtualSize(false);

        const wxSize client = canvas->GetClientSize();
        wxBitmap bitmap(client.x, client.y, 24);
        wxMemoryDC dc(bitmap);
        // Scrolling is left out of the timing. The origin is set back before each paint because
        // wxWidgets' DoPrepareDC() shifts the origin it finds, and the shifts would add up over
        // the 15 runs.
        auto paintAt = [&](int unitY) {
            canvas->Scroll(0, unitY);
            return Time(
                [&] {
                    dc.SetDeviceOrigin(0, 0);
                    canvas->DoPrepareDC(dc);
                    canvas->OnDraw(dc);
                },
                15);
        };
        int vw = 0, vh = 0;
        canvas->GetVirtualSize(&vw, &vh);
        const int units = vh / CanvasScrollUnit;
        const double paintTop = paintAt(0);
        const double paintMiddle = paintAt(units / 2);
        const double paintEnd = paintAt(units);
        // Only printed, not part of the verdict: a layout still dirty here would mean that the
        // paint times may include layout work.
        std::printf("layout dirty after the paints: %s\n", canvas->IsLayoutDirty() ? "yes" : "no");

        // The page-down walk: real scroll events, each followed by the paint.
        canvas->Scroll(0, 0);
        canvas->Update();
        std::vector<double> steps;
        // No view starts at -1, so the first pass cannot end the loop. The walk ends when a
        // page-down leaves the position unchanged, and that last step without movement is among
        // the timed ones.
        int last = -1, y = 0;
        while (true) {
            canvas->GetViewStart(nullptr, &y);
            if (y == last)
                break;
            last = y;
            const auto start = Clock::now();
            wxScrollWinEvent page(wxEVT_SCROLLWIN_PAGEDOWN, 0, wxVERTICAL);
            page.SetEventObject(canvas);
            canvas->GetEventHandler()->ProcessEvent(page);
            // Update() paints at once instead of leaving it to a later paint event, so the step's
            // time covers both the scroll and the paint.
            canvas->Update();
            steps.push_back(Ms(Clock::now() - start));
        }

        // A 10-rung block painted into the same view.
        Fill(*networks, 10);
        canvas->MarkLayoutDirty();
        canvas->Scroll(0, 0);
        canvas->DoPrepareDC(dc);
        // This first paint takes the new layout upon itself, so that paintAt() times painting
        // alone.
        canvas->OnDraw(dc);
        const double paint10 = paintAt(0);

        const double stepMedian = Median(steps);
        std::printf("layout, warm caches: 100 rungs %.3f ms, 1000 rungs %.3f ms (ratio %.2f)\n", warm100, warm1000,
                    warm1000 / warm100);
        std::printf("layout 100 rungs: %.3f ms\n", layout100);
        std::printf("layout 1000 rungs: %.3f ms (ratio %.2f, limit 12)\n", layout1000, layout1000 / layout100);
        std::printf("paint of the view, 1000 rungs: top %.3f ms, middle %.3f ms, end %.3f ms\n", paintTop,
                    paintMiddle, paintEnd);
        std::printf("paint of the view, 10 rungs: %.3f ms (middle / 10-rung ratio %.2f, limit 1.5)\n", paint10,
                    paintMiddle / paint10);
        std::printf("page-down walk: %zu steps, median %.3f ms, max %.3f ms (limit 16.7 ms)\n", steps.size(),
                    stepMedian, steps.empty() ? 0.0 : *std::max_element(steps.begin(), steps.end()));
        // Ten times the rungs may take at most twelve times as long: with 0.5 ms for 100 rungs the
        // limit is 6 ms for 1,000. Of the walk only the median counts, and the slowest step is
        // just printed.
        const bool ok = layout1000 <= 12 * layout100 && paintMiddle <= 1.5 * paint10 && stepMedian <= 16.7;
        std::printf("%s\n", ok ? "figures met" : "figures NOT met");
        rc = ok ? 0 : 1;
        dc.SelectObject(wxNullBitmap);
        // The style is a local object, so both installations are taken back before it goes. The
        // yield then lets the frame be deleted while the document still exists.
        InstallLadderViewStyle(nullptr);
        CLadderViewStyle::Uninstall();
        frame->Destroy();
        wxTheApp->Yield();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
