// GTK's display backend and the windows the programs place. With an X server
// reachable the programs run on X11 even beside a Wayland compositor, and the
// element editor opens at the cell's bottom-left corner; without one, GTK takes
// Wayland. The runs beside a compositor start this program again with weston's
// headless backend.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/uiaction.h>

#include "editor/gui/ElementPropDlg.h"
#include "editor/InstallPoints.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderPanel.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/platform/GtkBackend.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/WaylandCompositor.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

// Last: Xlib's macros (None, Bool, Status) would replace names of the headers above.
#include <X11/Xlib.h>

using namespace editortest;

namespace {

template <typename F> F Gtk(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The class of GDK's display: "GdkX11Display", "GdkWaylandDisplay".
std::string DisplayClass()
{
    const auto display = Gtk<void* (*)()>("gdk_display_get_default")();
    return display ? Gtk<const char* (*)(void*)>("g_type_name_from_instance")(display) : "";
}

// Where the X server has put a top-level window's origin.
wxPoint XPosition(wxWindow* top)
{
    const auto window = Gtk<void* (*)(void*)>("gtk_widget_get_window")(top->GetHandle());
    const auto xid = Gtk<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    if (!window || !xid)
        return wxDefaultPosition;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return wxDefaultPosition;
    int x = INT_MIN, y = INT_MIN;
    ::Window child;
    XTranslateCoordinates(display, xid(window), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XCloseDisplay(display);
    return wxPoint(x, y);
}

// Once the element editor's modal loop runs: where the X server put it (waiting a
// while for `expected`), then Cancel.
class EditorPlacement : public wxModalDialogHook
{
public:
    explicit EditorPlacement(const wxPoint& expected) : expected_(expected) { Register(); }
    ~EditorPlacement() override { Unregister(); }
    wxPoint placed = wxDefaultPosition;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* editor = dynamic_cast<CElementPropDlg*>(dialog))
            wxTheApp->CallAfter([this, editor] {
                guitest::YieldUntil([&] {
                    placed = XPosition(editor);
                    return placed == expected_;
                }, 20);
                editor->EndModal(wxID_CANCEL);
            });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxPoint expected_;
};

} // namespace

// Run by the test beside a compositor: says which backend GTK took; skipped on its own.
TEST(DisplayBackend, ShowsWhichOneGtkTook)
{
    if (!std::getenv("KAVEL_TEST_SAY_BACKEND"))
        GTEST_SKIP() << "run by X11BesideAWaylandCompositorWhileAnXServerIsReachable";
    std::printf("display backend: %s\n", DisplayClass().c_str());
}

TEST(ElementEditorOnTheDisplay, OpensAtTheCellsBottomLeftCorner)
{
    std::printf("display backend: %s\n", DisplayClass().c_str());
    ASSERT_TRUE(GtkBackend_XServerReachable(std::getenv("DISPLAY")));
    ASSERT_EQ(DisplayClass(), "GdkX11Display");

    StyleEnv env;
    env.style->Install();
    InstallLadderViewStyle(env.style.get());
    doctest::ProjectEnv project;
    std::unique_ptr<CLadderDoc> doc = doctest::ProjectEnv::NewProject(8);
    CProgramBlock* block = doc->GetBlocks()->MainList().front();
    CNetworkList& list = *block->GetNetworks();
    list.DeleteRungs(1, list.GetRungCount());
    doctest::FillBlockRung(*block, 0, {"K F O"}, {"I0.0", "Q0.0"}, "");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "ld", wxPoint(40, 30), wxSize(900, 500));
    auto* panel = new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, doc.get());
    panel->SetProgramBlock(block);
    frame->Show();
    frame->SendSizeEvent();
    guitest::Yield(100);
    CLadderCanvas* canvas = panel->GetEditCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->Refresh();
    canvas->Update();
    guitest::Yield(50);

    // A double click on the contact opens its editor, as a hand opens it.
    CElement* contact = list.GetRung(0)->GetElementAt(0, 0);
    const CElementPostion& p = contact->GetPosition();
    ASSERT_GT(p.GetWidth(), 0);
    const wxPoint middle(p.GetX() + p.GetWidth() / 2, p.GetBodyTop() + env.style->RowHeight() / 2);
    const wxPoint body = canvas->ClientToScreen(canvas->CalcScrolledPosition(middle));
    const wxPoint corner =
        canvas->ClientToScreen(canvas->CalcScrolledPosition(wxPoint(p.GetX(), p.GetY() + p.GetHeight())));
    EditorPlacement editor(corner);
    wxUIActionSimulator sim;
    sim.MouseMove(body);
    ASSERT_TRUE(guitest::SettleInput(sim));
    sim.MouseDblClick();
    ASSERT_TRUE(guitest::SettleInput(sim));
    EXPECT_TRUE(guitest::YieldUntil([&] { return editor.placed != wxDefaultPosition; }));
    EXPECT_EQ(editor.placed, corner) << "where the X server put the editor";

    frame->Destroy();
    guitest::Yield();
    InstallLadderViewStyle(nullptr);
}

// Beside a live compositor: X11 while the X server is reachable (the editor where
// the cell is), Wayland when DISPLAY is unset or names no server.
TEST(DisplayBackend, X11BesideAWaylandCompositorWhileAnXServerIsReachable)
{
    guitest::WaylandCompositor weston;
    ASSERT_TRUE(weston.Start()) << weston.Log();
    const std::string program = testutil::ShellQuote(testutil::SelfProgram());
    // The children choose for themselves: no GDK_BACKEND.
    const std::string env = weston.Environment() + "ASAN_OPTIONS=detect_leaks=0 ";
    std::string out;
    EXPECT_EQ(
        testutil::Run("env -u GDK_BACKEND " + env + program + " --gtest_filter=ElementEditorOnTheDisplay.* 2>&1", &out),
        0)
        << out;
    EXPECT_NE(out.find("display backend: GdkX11Display"), std::string::npos) << out;

    const struct {
        const char* what;
        const char* display;
    } wayland[] = {{"DISPLAY unset", "-u DISPLAY "}, {"no X server there", "DISPLAY=:31999 "}};
    for (const auto& c : wayland) {
        out.clear();
        EXPECT_EQ(testutil::Run("env -u GDK_BACKEND " + std::string(c.display) + env + "KAVEL_TEST_SAY_BACKEND=1 " +
                                    program + " --gtest_filter=DisplayBackend.ShowsWhichOneGtkTook 2>&1",
                                &out),
                  0)
            << c.what << "\n" << out;
        EXPECT_NE(out.find("display backend: GdkWaylandDisplay"), std::string::npos) << c.what << "\n" << out;
    }
}
