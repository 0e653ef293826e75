// The about dialog: the library's generic dialog, fixed in size, with an optional banner.
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include <wx/button.h>
#include <wx/collpane.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "support/gui/AboutDialog.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

wxAboutDialogInfo Info()
{
    wxAboutDialogInfo info;
    info.SetName("KavelStudio");
    info.SetVersion("2.4.1");
    info.SetCopyright("(c) 2024 The Kavel developers");
    info.SetDescription("Ladder programming for Kavel controllers");
    info.SetWebSite("https://kavel.example/", "Kavel on the web");
    info.SetLicence("Free to use.");
    info.AddDeveloper("A. Developer");
    info.AddDeveloper("B. Developer");
    info.AddTranslator("C. Translator");
    return info;
}

wxBitmap Banner(int w, int h)
{
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    return bmp;
}

// Class and label of every child, in creation order.
std::vector<wxString> Outline(wxWindow* dlg)
{
    std::vector<wxString> out;
    for (wxWindow* w : dlg->GetChildren()) {
        if (dynamic_cast<wxStaticBitmap*>(w))
            continue;
        out.push_back(wxString(w->GetClassInfo()->GetClassName()) + ":" + w->GetLabel());
    }
    return out;
}

wxStaticBitmap* BitmapOfSize(wxWindow* dlg, const wxSize& size)
{
    for (wxWindow* w : dlg->GetChildren())
        if (auto* sb = dynamic_cast<wxStaticBitmap*>(w))
            if (sb->GetBitmap().GetSize() == size)
                return sb;
    return nullptr;
}

} // namespace

TEST(AboutDialog, IsTheLibraryDialogButNotResizable)
{
    const wxAboutDialogInfo info = Info();
    wxGenericAboutDialog_my* mine = new wxGenericAboutDialog_my;
    ASSERT_TRUE(mine->Create(info, nullptr, nullptr));
    wxGenericAboutDialog* lib = new wxGenericAboutDialog(info);

    EXPECT_EQ(mine->GetTitle(), "About KavelStudio");
    EXPECT_FALSE(mine->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(mine->HasFlag(wxCAPTION));
    EXPECT_TRUE(mine->HasFlag(wxSYSTEM_MENU));
    EXPECT_TRUE(mine->HasFlag(wxCLOSE_BOX));
    EXPECT_TRUE(lib->HasFlag(wxRESIZE_BORDER));

    // Same controls with the same texts, in the same order, and the same size.
    const auto outline = Outline(mine);
    EXPECT_EQ(outline, Outline(lib));
    ASSERT_GE(outline.size(), 6u);
    EXPECT_EQ(outline[0], "wxStaticText:KavelStudio 2.4.1");
    EXPECT_EQ(outline[1], wxString::FromUTF8("wxStaticText:\xC2\xA9 2024 The Kavel developers"));
    EXPECT_EQ(mine->GetSize(), lib->GetSize());

    mine->Destroy();
    lib->Destroy();
    guitest::Yield(50);
}

TEST(AboutDialog, BannerStandsCentredAboveTheTexts)
{
    const wxAboutDialogInfo info = Info();
    wxGenericAboutDialog_my plain;
    ASSERT_TRUE(plain.Create(info, nullptr, nullptr));
    const wxSize plainSize = plain.GetClientSize();

    struct Case {
        const char* what;
        wxSize banner;
    };
    const Case cases[] = {{"wide", wxSize(plainSize.x + 200, 60)}, {"narrow", wxSize(48, 30)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxBitmap banner = Banner(c.banner.x, c.banner.y);
        wxGenericAboutDialog_my dlg;
        ASSERT_TRUE(dlg.Create(info, nullptr, &banner));
        wxStaticBitmap* pic = BitmapOfSize(&dlg, c.banner);
        ASSERT_NE(pic, nullptr);

        const wxRect r = pic->GetRect();
        const wxSize client = dlg.GetClientSize();
        EXPECT_NEAR(r.x + r.width / 2, client.x / 2, 1);
        EXPECT_GE(client.x, std::max(plainSize.x, c.banner.x));
        EXPECT_GE(client.y, plainSize.y + c.banner.y);
        for (wxWindow* w : dlg.GetChildren())
            if (w != pic) {
                EXPECT_GE(w->GetPosition().y, r.GetBottom()) << w->GetLabel();
            }
        if (c.banner.x < plainSize.x) {
            EXPECT_EQ(client.x, plainSize.x);
        }
    }
}

TEST(AboutDialog, ShowsModallyAndClosesWithOk)
{
    const wxBitmap banner = Banner(320, 48);
    bool seen = false, modal = false, resizable = true;
    std::string shot;
    wxTimer guard;  // ends the dialog should the click not arrive
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                d->EndModal(wxID_CANCEL);
    });
    guard.StartOnce(8000);

    wxTheApp->CallAfter([&] {
        wxGenericAboutDialog_my* dlg = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxGenericAboutDialog_my*>(w))
                dlg = d;
        if (!dlg)
            return;
        seen = true;
        modal = dlg->IsModal();
        resizable = dlg->HasFlag(wxRESIZE_BORDER);
        guitest::Yield(200);
        shot = guitest::SaveScreenshot(guitest::Capture(dlg), "about_dialog_banner");
        auto* ok = dynamic_cast<wxButton*>(dlg->FindWindow(wxID_OK));
        if (!ok)
            return;
        const wxPoint centre = ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        guitest::Yield(100);
        sim.MouseClick();
        sim.MouseMove(centre);  // sends the click out
    });
    wxGenericAboutBox_my(Info(), nullptr, &banner);
    const bool closedByOk = guard.IsRunning();
    guard.Stop();

    EXPECT_TRUE(seen);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(resizable);
    EXPECT_TRUE(closedByOk);
    EXPECT_FALSE(shot.empty());
    guitest::Yield(50);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxGenericAboutDialog_my*>(w), nullptr);
}
