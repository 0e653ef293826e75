// KavelStudio run as a program on one project under GTK's light and dark
// Adwaita themes, its screen taken by ImageMagick's import each time: every
// mark the ladder and monitor canvases draw dark on the light theme's white
// stands out as much on the dark theme's canvas, the block tabs under the
// canvas and the local symbol strip above it stay readable, and the tool bars'
// pictures stay visible on the dark tool bar.
#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/image.h>

#include "comm/modbus/ModbusTypes.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/gui/CanvasColours.h"
#include "tests/app/common/ShellHome.h"
#include "tests/comm/ShippedModels.h"
#include "tests/comm/sim/Simulator.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/ImageColours.h"
#include "tests/common/gui/WindowManager.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

template <class F>
bool PollUntil(F done, int seconds = 120)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A window the program wrote in its report: its class, name and rectangles on the screen.
struct ReportedWindow {
    std::string className, name;
    wxRect outer, client;
};

std::vector<ReportedWindow> ReadReport(const std::string& path)
{
    std::vector<ReportedWindow> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        ReportedWindow w;
        fields >> w.className >> w.name >> w.outer.x >> w.outer.y >> w.outer.width >> w.outer.height >> w.client.x >>
            w.client.y >> w.client.width >> w.client.height;
        if (fields)
            out.push_back(w);
    }
    return out;
}

// The screen as ImageMagick's import takes it from the X server.
wxImage TakeScreen(const std::string& png)
{
    std::string out;
    if (testutil::Run("import -window root " + testutil::ShellQuote(png) + " 2>&1", &out) != 0) {
        ADD_FAILURE() << "import failed: " << out;
        return wxImage();
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return wxImage(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
}

// One screen of a program run, with the report the program wrote for it.
struct Shot {
    wxImage screen;
    std::vector<ReportedWindow> windows;
};

// The colour a mark at (x, y) is drawn on: the most frequent one of the
// 9-pixel square around it.
wxColour LocalBackgroundAt(const wxImage& img, int x, int y)
{
    return guitest::MostFrequentColour(img, wxRect(x - 4, y - 4, 9, 9));
}

const ReportedWindow* FindWindow(const Shot& shot, const std::string& className, const wxRect& within = wxRect())
{
    for (const ReportedWindow& w : shot.windows)
        if (w.className == className && (within.IsEmpty() || within.Contains(w.outer)))
            return &w;
    return nullptr;
}

std::vector<const ReportedWindow*> FindWindows(const Shot& shot, const std::string& className)
{
    std::vector<const ReportedWindow*> out;
    for (const ReportedWindow& w : shot.windows)
        if (w.className == className)
            out.push_back(&w);
    return out;
}

// Where the lost marks are: the first few positions.
struct LostMarks {
    int marks = 0, lost = 0;
    std::string where;
    void Add(int x, int y)
    {
        if (++lost <= 8)
            where += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
};

// Every dark pixel of the light canvas stands out (3 : 1 or more) from the dark
// theme's canvas. A dark pixel stands out 3.5 : 1 from the light canvas: the
// margin takes the edges of texts smoothed into fills whose shade differs a
// little between the themes (the symbol rows' heading).
LostMarks CanvasMarks(const wxImage& light, const wxImage& dark, const wxRect& r)
{
    LostMarks m;
    const wxColour backLight = guitest::MostFrequentColour(light, r), backDark = guitest::MostFrequentColour(dark, r);
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x) {
            if (ColourContrast(guitest::PixelAt(light, x, y), backLight) < 3.5)
                continue;
            ++m.marks;
            if (ColourContrast(guitest::PixelAt(dark, x, y), backDark) < 3)
                m.Add(x, y);
        }
    return m;
}

// Every core pixel of the dark labels on the light tabs or strip (darker than
// what it is drawn on, 7 : 1) stands out (3 : 1) from what it is drawn on in
// the dark. The theme draws some labels light on dark there, whose smoothed
// edges keep less contrast than dark on light: the cores are compared.
LostMarks TabMarks(const wxImage& light, const wxImage& dark, const wxRect& r)
{
    LostMarks m;
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x) {
            const wxColour mark = guitest::PixelAt(light, x, y), back = LocalBackgroundAt(light, x, y);
            if (RelativeLuminance(mark) >= RelativeLuminance(back) || ColourContrast(mark, back) < 7)
                continue;
            ++m.marks;
            if (ColourContrast(guitest::PixelAt(dark, x, y), LocalBackgroundAt(dark, x, y)) < 3)
                m.Add(x, y);
        }
    return m;
}

// The pictures of a tool bar, one column span each: the light screen's
// columns holding pixels that stand out from the bar, joined over gaps of up
// to eight columns, wider than a separator or a grip.
std::vector<wxRect> ToolPictures(const wxImage& light, const wxRect& bar)
{
    const wxColour back = guitest::MostFrequentColour(light, bar);
    std::vector<wxRect> out;
    int start = -1, last = -1;
    auto close = [&] {
        if (start >= 0 && last - start + 1 >= 6)
            out.emplace_back(start, bar.y, last - start + 1, bar.height);
        start = -1;
    };
    for (int x = bar.x; x <= bar.GetRight(); ++x) {
        bool mark = false;
        for (int y = bar.y; y <= bar.GetBottom() && !mark; ++y)
            mark = ColourContrast(guitest::PixelAt(light, x, y), back) >= 3;
        if (!mark)
            continue;
        if (start >= 0 && x - last > 8)
            close();
        if (start < 0)
            start = x;
        last = x;
    }
    close();
    return out;
}

int PixelsStandingOut(const wxImage& img, const wxRect& r, const wxColour& back)
{
    int n = 0;
    for (int y = r.y; y <= r.GetBottom(); ++y)
        for (int x = r.x; x <= r.GetRight(); ++x)
            n += ColourContrast(guitest::PixelAt(img, x, y), back) >= 3;
    return n;
}

class ThemeContrast : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A window manager, so that the main frame is maximised as on a desktop.
        ASSERT_TRUE(manager.Start()) << "openbox did not start";
        port = sim.ServeTcp(0);
        ASSERT_GT(port, 0);
        project = dir.path() + "/Pump.devx";
        ShippedModels models;
        CLadderDoc doc;
        doc.SetPlcType(8);
        ASSERT_TRUE(doc.InitNew());
        CProgramBlocks& blocks = *doc.GetBlocks();
        CNetworkList& list = *blocks.MainList().front()->GetNetworks();
        compilertest::FillRungs(list, {{"||:I0.0 |/|:M0.1 OUT:Q0.0"},
                                       {"||:I0.1 CTU:C5,10", "||:I0.2 PIN"},
                                       {"||:SM0.0 ADD_I:VW0,1,VW2"},
                                       {"|/|:I0.3 MOV_B:VB4,VB6"}});
        list.GetRung(0)->GetTitleText().SetText("Pump start");
        list.GetRung(1)->GetTitleText().SetText(wxString::FromUTF8("计数"));
        // A symbol is found by the operand text and shown by its display text.
        CSymbolTables& tables = *doc.GetSymbolTables();
        tables.GetTable(1)->Symbols().Append("I0.0", "Start", wxString::FromUTF8("启动"));
        tables.GetTable(1)->Symbols().Append("Q0.0", "Pump", "pump on");
        tables.AfterLoad();
        list.Renumber();
        list.LayoutRungs();
        ASSERT_TRUE(doc.SaveFile(wxString::FromUTF8(project)));
    }

    // The program on the project under a theme, its link at the simulator;
    // each report its script writes is taken with a screen.
    std::vector<Shot> Run(const std::string& theme, const std::string& script, size_t reports)
    {
        shelltest::ShellHome home;
        home.Write(home.editUnicode() + "/Run.dat", "[commSel]\neMode=" + std::to_string(MB_MODE_TCP) +
                                                        "\nm_sHost=127.0.0.1\nm_wPort=" + std::to_string(port) +
                                                        "\nTimerOutRec=3000\n");
        const std::string report = home.path() + "/windows.txt";
        const std::string log = home.path() + "/program.log";
        testutil::ShellProgram program(shelltest::KavelStudioEnv(home) + "GTK_THEME=" + theme + " KAVEL_SCRIPT=" + script +
                            " KAVEL_SCRIPT_REPORT=" + testutil::ShellQuote(report) + " exec " +
                            testutil::BuildDir() + "/bin/ScriptedKavelStudio " + testutil::ShellQuote(project) +
                            " >" + testutil::ShellQuote(log) + " 2>&1");
        std::vector<Shot> shots;
        const std::string name = theme.find(":dark") != std::string::npos ? "dark" : "light";
        while (shots.size() < reports) {
            PollUntil([&] { return std::filesystem::exists(report) || !program.Running(); });
            if (!std::filesystem::exists(report)) {
                std::string text;
                testutil::ReadFile(log, text);
                ADD_FAILURE() << theme << ": no report " << shots.size() << "\n" << text;
                return shots;
            }
            Shot shot;
            shot.windows = ReadReport(report);
            // The screens and reports stay in the screenshots folder for review.
            const std::string kept = "theme-contrast-" + name + "-" + std::to_string(shots.size());
            std::filesystem::copy_file(report, guitest::ScreenshotDir() + "/" + kept + ".txt",
                                       std::filesystem::copy_options::overwrite_existing);
            shot.screen = TakeScreen(dir.path() + "/screen.png");
            guitest::SaveScreenshot(wxBitmap(shot.screen), kept);
            shots.push_back(shot);
            std::filesystem::remove(report);
        }
        program.Signal(SIGTERM);
        EXPECT_NE(program.Wait(60), -1) << theme << ": the program did not end";
        return shots;
    }

    void ExpectCanvasMarksKept(const Shot& light, const Shot& dark, const std::string& canvasClass)
    {
        SCOPED_TRACE(canvasClass);
        const ReportedWindow* l = FindWindow(light, canvasClass);
        const ReportedWindow* d = FindWindow(dark, canvasClass);
        ASSERT_TRUE(l && d) << "no " << canvasClass << " on the screen";
        ASSERT_EQ(l->client, d->client) << "the two themes place the canvas alike";
        const wxRect r = l->client.Intersect(wxRect(light.screen.GetSize()));
        ASSERT_GT(r.width * r.height, 20000);
        EXPECT_GT(RelativeLuminance(guitest::MostFrequentColour(dark.screen, r)), 0.9)
            << "the canvas keeps its light window";
        const LostMarks m = CanvasMarks(light.screen, dark.screen, r);
        EXPECT_GT(m.marks, 2000) << "the light canvas shows the rungs";
        EXPECT_EQ(m.lost, 0) << m.lost << " of the light canvas's " << m.marks
                             << " dark pixels do not stand out on the dark theme's canvas, at" << m.where;
    }

    // The canvas's tabs and strips: the block tabs under it (the tab strip of
    // the ladder view's block notebook) and the local symbol strip above it.
    void ExpectTabsAndStripReadable(const Shot& light, const Shot& dark)
    {
        const ReportedWindow* view = FindWindow(light, "LadderwxAuiNotebook");
        ASSERT_NE(view, nullptr);
        for (const char* part : {"wxAuiTabCtrl", "CLocalVarGrid"}) {
            SCOPED_TRACE(part);
            const ReportedWindow* l = FindWindow(light, part, view->outer);
            const ReportedWindow* d = FindWindow(dark, part, view->outer);
            ASSERT_TRUE(l && d) << "not on the screen";
            EXPECT_EQ(d->client, l->client);
            const wxRect r = l->client.Intersect(wxRect(light.screen.GetSize()));
            const LostMarks m = TabMarks(light.screen, dark.screen, r);
            EXPECT_GT(m.marks, 100) << "the light one shows its labels";
            EXPECT_EQ(m.lost, 0) << m.lost << " of the light one's " << m.marks
                                 << " label pixels do not stand out on the dark one, at" << m.where;
        }
    }

    // Each tool bar picture keeps at least half as many pixels standing out
    // (3 : 1) from the dark bar as from the light one.
    void ExpectToolPicturesVisible(const Shot& light, const Shot& dark)
    {
        const std::vector<const ReportedWindow*> bars = FindWindows(light, "wxToolBar");
        ASSERT_GE(bars.size(), 3u);
        int pictures = 0;
        for (const ReportedWindow* bar : bars) {
            const wxRect r = bar->client.Intersect(wxRect(light.screen.GetSize()));
            const wxColour backLight = guitest::MostFrequentColour(light.screen, r);
            const wxColour backDark = guitest::MostFrequentColour(dark.screen, r);
            EXPECT_LT(RelativeLuminance(backDark), 0.1) << "the tool bar follows the dark theme";
            for (const wxRect& picture : ToolPictures(light.screen, r)) {
                ++pictures;
                const int seen = PixelsStandingOut(light.screen, picture, backLight);
                const int seenDark = PixelsStandingOut(dark.screen, picture, backDark);
                EXPECT_GE(2 * seenDark, seen) << "the picture at (" << picture.x << ", " << picture.y << ") shows "
                                              << seenDark << " pixels on the dark bar, " << seen << " on the light";
            }
        }
        EXPECT_GT(pictures, 20);
    }

    testutil::TempDir dir;
    guitest::WindowManager manager;
    std::string project;
    ctrlsim::Simulator sim;
    int port = 0;
};

} // namespace

TEST_F(ThemeContrast, CanvasesTabsAndToolPicturesStayVisibleUnderADarkTheme)
{
    const char* script = "report:CLadderCanvas,monitor,report:CLadderDebugCanvas";
    const std::vector<Shot> light = Run("Adwaita", script, 2);
    const std::vector<Shot> dark = Run("Adwaita:dark", script, 2);
    ASSERT_EQ(light.size(), 2u);
    ASSERT_EQ(dark.size(), 2u);
    {
        SCOPED_TRACE("editing");
        ExpectCanvasMarksKept(light[0], dark[0], "CLadderCanvas");
        ExpectTabsAndStripReadable(light[0], dark[0]);
        ExpectToolPicturesVisible(light[0], dark[0]);
    }
    {
        SCOPED_TRACE("monitoring");
        ExpectCanvasMarksKept(light[1], dark[1], "CLadderDebugCanvas");
        ExpectTabsAndStripReadable(light[1], dark[1]);
    }
}
