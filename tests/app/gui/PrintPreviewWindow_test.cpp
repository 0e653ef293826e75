// File > "Pre&view(打印预览)" in the real main frame under a window manager,
// chosen with the keys a hand presses: the preview frame comes up at its size
// without toolkit messages, and the canvas on the screen shows the ladder on
// the page, at the zoom the preview opens with and at 200 % after clicks on
// its zoom-in button. Then the same in KavelStudio run as a program, whose
// first preview frame is the first frame of its own size it shows: it comes
// up at its size too, not as a strip with squeezed buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <wx/print.h>
#include <wx/uiaction.h>

#include "app/gui/frame/MainFrame.h"
#include "ladder/doc/LadderDoc.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/gui/AppRunFixture.h"
#include "tests/app/gui/online/LampRungs.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/PrintPreviewPages.h"
#include "tests/common/gui/WindowManager.h"
// Xlib last: its macros would change the names of the headers above.
#include "tests/common/gui/ProgramWindows.h"

namespace {

// The program under openbox, as on a desktop: a window manager that tells
// the frames' decoration sizes only once asked.
class PreviewWindow : public AppRun
{
protected:
    // A saved project of the shipped model 8 with two rungs in Main.
    void MakeLampProject(const std::string& path)
    {
        CLadderDoc doc;
        doc.SetPlcType(8);
        ASSERT_TRUE(doc.InitNew());
        onlinetest::FillLampRungs(doc);
        ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(path)));
    }
    void Click(wxWindow* button)
    {
        sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        sim.MouseClick();
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    guitest::WindowManager manager;
    wxUIActionSimulator sim;
};

// The part of the paper the preview canvas shows on the screen, from the
// paper's top left, found in a capture of the canvas: the paper lies inside a
// black line, one pixel off on the left and the top, on the canvas's
// background. `paper` is the page's size at the zoom shown. An invalid image
// when no paper is seen.
wxImage ShownPaper(const wxImage& capture, const wxSize& paper)
{
    const int w = capture.GetWidth(), h = capture.GetHeight();
    if (w < 60 || h < 60)
        return wxImage();
    auto background = [&](int x, int y) {
        return capture.GetRed(x, y) == capture.GetRed(2, 2) && capture.GetGreen(x, y) == capture.GetGreen(2, 2) &&
               capture.GetBlue(x, y) == capture.GetBlue(2, 2);
    };
    int border = 0;
    while (border < w && background(border, 50))
        ++border;
    int top = 0;
    while (top < h && background(border + 30, top))
        ++top;
    const wxPoint origin(border + 2, top + 1);
    const int right = std::min(w, origin.x + paper.x), bottom = std::min(h, origin.y + paper.y);
    if (right <= origin.x || bottom <= origin.y)
        return wxImage();
    return capture.GetSubImage(wxRect(origin, wxPoint(right - 1, bottom - 1)));
}

} // namespace

TEST_F(PreviewWindow, FilePreviewShowsTheLadderOnThePage)
{
    ASSERT_TRUE(manager.Start()) << "openbox did not start";
    const std::string path = home.path() + "/lamp.devx";
    MakeLampProject(path);
    Start({path});
    ASSERT_NE(frame->GetDocument(), nullptr);
    ASSERT_NE(frame->FindChildView("ld"), nullptr);
    guitest::WaitLaidOut(frame);

    guitest::StderrCatcher toolkit;
    // File (Alt+F), then its item's mnemonic once the menu is open.
    bool menuOpen = false;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        menuOpen = true;
        e.Skip();
    });
    sim.MouseMove(frame->GetScreenRect().GetPosition() + frame->GetSize() / 2);
    ASSERT_TRUE(guitest::SettleInput(sim));
    sim.Char('f', wxMOD_ALT);
    ASSERT_TRUE(guitest::YieldUntil([&] { return menuOpen; })) << "the File menu did not open";
    sim.Char('v');
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(guitest::YieldUntil([&] {
        preview = guitest::ShownPreviewFrame();
        return preview && preview->IsShownOnScreen();
    })) << "no preview frame";
    guitest::PreviewCloser closer(preview);
    guitest::WaitLaidOut(preview);
    EXPECT_EQ(preview->GetTitle(), "Ladder [" + wxString::FromUTF8(path) + "]");

    // The size asked for, its buttons at their size and the page's canvas below them.
    const wxSize asked = frame->FromDIP(wxSize(600, 650));
    EXPECT_GE(preview->GetSize().x, asked.x);
    EXPECT_GE(preview->GetSize().y, asked.y);
    wxPreviewControlBar* bar = guitest::PreviewControlBar(preview);
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->GetSize().y, bar->GetBestSize().y);
    wxPreviewCanvas* canvas = bar->GetPrintPreview()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->GetClientSize().y, asked.y / 2);

    // The ladder on the page as the screen shows it: the ink starts at the
    // printed page's left margin (15 of 210 mm) and is what the preview paints.
    auto shown = [&](int zoom) {
        guitest::WaitLaidOut(preview);
        const wxBitmap capture = guitest::Capture(canvas);
        guitest::SaveScreenshot(capture, "preview_window_" + std::to_string(zoom));
        const wxImage painted = guitest::PaintedPreviewPage(preview, zoom);
        ASSERT_TRUE(painted.IsOk()) << zoom;
        const wxImage seen = ShownPaper(capture.ConvertToImage(), painted.GetSize());
        ASSERT_TRUE(seen.IsOk()) << "no paper on the screen at " << zoom << " %";
        const guitest::InkBox ink = guitest::PageInk(seen);
        ASSERT_FALSE(ink.Empty()) << "a blank page at " << zoom << " %";
        EXPECT_NEAR(ink.left * seen.GetWidth() / painted.GetWidth(), 15.0 / 210, 0.015) << zoom << " %";
        const guitest::InkBox expected = guitest::PageInk(painted.GetSubImage(wxRect(wxPoint(0, 0), seen.GetSize())));
        EXPECT_NEAR(ink.left * seen.GetWidth(), expected.left * seen.GetWidth(), 2) << zoom;
        EXPECT_NEAR(ink.top * seen.GetHeight(), expected.top * seen.GetHeight(), 2) << zoom;
        EXPECT_NEAR(ink.bottom * seen.GetHeight(), expected.bottom * seen.GetHeight(), 2) << zoom;
    };
    EXPECT_EQ(bar->GetZoomControl(), 70);
    shown(70);

    // Zoom in as a hand does, to 200 %: the page grows as a whole.
    wxWindow* zoomIn = bar->FindWindow(wxID_PREVIEW_ZOOM_IN);
    ASSERT_NE(zoomIn, nullptr);
    for (int i = 0; i < 20 && bar->GetZoomControl() < 200; ++i)
        Click(zoomIn);
    ASSERT_EQ(bar->GetZoomControl(), 200);
    EXPECT_EQ(bar->GetPrintPreview()->GetZoom(), 200);
    shown(200);

    EXPECT_EQ(toolkit.GtkMessages(), std::vector<std::string>{});
    // Close, as a hand does.
    wxWindow* close = bar->FindWindow(wxID_PREVIEW_CLOSE);
    ASSERT_NE(close, nullptr);
    Click(close);
    EXPECT_TRUE(guitest::YieldUntil([] { return guitest::ShownPreviewFrame() == nullptr; }));
}

namespace {

// What `command` writes, its last line ending dropped; "" when it fails.
std::string Answer(const std::string& command)
{
    std::string out;
    if (testutil::Run(command, &out) != 0)
        return std::string();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// The first window shown whose name matches `pattern`, searched again until one
// is there or `seconds` have gone; "" when none came. A search fails when a
// window goes while xdotool walks the tree (the splash closing), so one failed
// search is not the answer.
std::string FindShownWindow(const std::string& pattern, int seconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const std::string id =
            Answer("xdotool search --onlyvisible --name " + testutil::ShellQuote(pattern) + " 2>/dev/null | head -n 1");
        if (!id.empty() || std::chrono::steady_clock::now() > limit)
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// A window's size as xdotool reads it ("WIDTHxHEIGHT" of its geometry line).
wxSize WindowSize(const std::string& id)
{
    const std::string line = Answer("xdotool getwindowgeometry " + id + " | sed -n 's/ *Geometry: //p'");
    int w = 0, h = 0;
    return std::sscanf(line.c_str(), "%dx%d", &w, &h) == 2 ? wxSize(w, h) : wxSize();
}

} // namespace

TEST_F(PreviewWindow, TheProgramsFirstPreviewComesUpAtItsSize)
{
    ASSERT_TRUE(manager.Start()) << "openbox did not start";
    const std::string path = home.path() + "/lamp.devx";
    MakeLampProject(path);
    started = false;  // the program runs as a process of its own here
    const std::string errors = home.path() + "/stderr.txt";
    const std::string pidFile = home.path() + "/program.pid";
    int rc = -1;
    std::thread program([&] {
        rc = testutil::Run("echo $$ >" + testutil::ShellQuote(pidFile) + "; " + shelltest::KavelStudioEnv(home) +
                           "exec timeout -k 5 300 " + shelltest::KavelStudioPath() + " " + testutil::ShellQuote(path) +
                           " >/dev/null 2>" + testutil::ShellQuote(errors));
    });
    guitest::XWatch display;
    std::string main, preview;
    [&] {
        main = FindShownWindow("^KavelStudio - ", 120);
        ASSERT_FALSE(main.empty()) << "no main window";
        // File (Alt+F) over the main window, then the item's mnemonic once the menu is mapped.
        testutil::Run("xdotool windowactivate --sync " + main + " mousemove --window " + main + " 400 300");
        display.Mapped();
        testutil::Run("xdotool key alt+f");
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (display.Mapped() == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        testutil::Run("xdotool key v");
        preview = FindShownWindow("^Ladder \\[", 60);
        ASSERT_FALSE(preview.empty()) << "no preview frame";
        // At least the size asked for (600 by 650), bounded against a frame that never gets there.
        wxSize size;
        for (int i = 0; i < 300; ++i) {
            size = WindowSize(preview);
            if (size.x >= 600 && size.y >= 650)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_GE(size.x, 600);
        EXPECT_GE(size.y, 650);
        const std::string shot = guitest::ScreenshotDir() + "/preview_program_first.png";
        ASSERT_EQ(testutil::Run("import -window " + preview + " " + testutil::ShellQuote(shot)), 0);
        // The page below the buttons: white paper with ink from its left margin (15 of 210 mm) on.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wxImage image(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        int left = image.GetWidth(), right = -1, top = image.GetHeight(), bottom = -1;
        for (int y = 60; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GT(right - left, 300) << "no paper";
        const wxImage paper = image.GetSubImage(wxRect(left + 2, top + 2, right - left - 4, bottom - top - 4));
        const guitest::InkBox ink = guitest::PageInk(paper);
        ASSERT_FALSE(ink.Empty()) << "a blank page";
        EXPECT_NEAR((ink.left * paper.GetWidth() + 2) / (right - left + 1), 15.0 / 210, 0.015);
    }();
    // Escape closes the preview; the project is unchanged: the main window
    // closes without a question.
    if (!preview.empty())
        testutil::Run("xdotool windowactivate --sync " + preview + " key Escape");
    if (!main.empty())
        display.Close(std::strtoul(main.c_str(), nullptr, 10));
    else
        testutil::Run("kill \"$(cat " + testutil::ShellQuote(pidFile) + ")\"");
    program.join();
    EXPECT_EQ(rc, 0);
    std::string text;
    ASSERT_TRUE(testutil::ReadFile(errors, text));
    EXPECT_EQ(guitest::GtkMessageLines(text), std::vector<std::string>{}) << text;
}
