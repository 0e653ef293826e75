// The about dialog: the library's generic dialog, fixed in size, with an optional banner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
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
#include "tests/common/ScopedEnvironment.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/common/gui/LayoutCheck.h"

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

    // Same controls with the same texts, in the same order, and the same
    // width; the height of the title as it shows, in its larger font, which
    // the library's dialog measures in the normal one.
    const auto outline = Outline(mine);
    EXPECT_EQ(outline, Outline(lib));
    ASSERT_GE(outline.size(), 6u);
    EXPECT_EQ(outline[0], "wxStaticText:KavelStudio 2.4.1");
    EXPECT_EQ(outline[1], wxString::FromUTF8("wxStaticText:\xC2\xA9 2024 The Kavel developers"));
    EXPECT_EQ(mine->GetSize().x, lib->GetSize().x);
    EXPECT_GE(mine->GetSize().y, lib->GetSize().y);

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

// A title wider than every text below it, a description wider than the title
// and than a third of the display, texts with the characters of markup.
struct LongTextCase {
    const char* what;
    const char* name;
    const char* description;
};
const LongTextCase kLongTexts[] = {
    {"long title", "KavelStudio ladder programming and device configuration", "Ladder programming."},
    {"long description", "KavelStudio",
     "This software interface is simple and convenient to use, and this line of the description is longer than "
     "a third of the display and than the title, so that it wraps at the one of them that is wider."},
    {"markup characters", "Kavel <Studio> & 'Tools' \"R&D\"", "Uses <b> & &amp; as they are."},
};

// The dialog takes the size its texts need when made, in the font it shows
// them in: showing it neither grows it nor cuts a text, and a long text wraps
// at the title's width or at a third of the display's, without losing a word;
// GTK takes the title's markup without a warning.
TEST(AboutDialog, TakesItsSizeWhenMadeAndWrapsLongTexts)
{
    for (double scale : {1.0, 1.5})
        for (const LongTextCase& c : kLongTexts) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale) + " times the default font");
            guitest::SetFontScale(scale);
            guitest::StderrCatcher catcher;
            wxAboutDialogInfo info;
            info.SetName(c.name);
            info.SetVersion("12.34.56");
            info.SetCopyright("(c) 2024 The Kavel developers");
            info.SetDescription(c.description);
            auto* dlg = new wxGenericAboutDialog_my;
            const std::unique_ptr<wxWindow, void (*)(wxWindow*)> gone(dlg, [](wxWindow* w) {
                w->Destroy();
                guitest::Yield();
            });
            ASSERT_TRUE(dlg->Create(info, nullptr, nullptr));
            const wxSize made = dlg->GetClientSize();
            dlg->Show();
            guitest::WaitLaidOut(dlg);
            EXPECT_EQ(dlg->GetClientSize(), made);
            EXPECT_EQ(guitest::CutControls(dlg), std::vector<std::string>());

            wxStaticText* title = nullptr;
            wxStaticText* description = nullptr;
            for (wxWindow* w : dlg->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(w)) {
                    if (!title)
                        title = text;
                    wxString words = text->GetLabelText();
                    words.Replace("\n", " ");
                    if (words == wxString::FromUTF8(c.description))
                        description = text;
                }
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->GetLabelText(), wxString::FromUTF8(c.name) + " 12.34.56");
            ASSERT_NE(description, nullptr) << "no label shows the whole description";
            const int wrap = std::max(title->GetSize().x, wxGetDisplaySize().x / 3);
            EXPECT_LE(description->GetSize().x, wrap);
            if (description->GetTextExtent(wxString::FromUTF8(c.description)).x > wrap)
                EXPECT_TRUE(description->GetLabelText().Contains("\n"));
            else
                EXPECT_EQ(description->GetLabelText(), wxString::FromUTF8(c.description));
            EXPECT_EQ(catcher.GtkMessages(), std::vector<std::string>());
        }
    guitest::SetFontScale(1.0);
}

TEST(AboutDialog, ShowsModallyAndClosesWithOk)
{
    const wxBitmap banner = Banner(320, 48);
    bool seen = false, modal = false, resizable = true;
    std::string shot;
    wxTimer guard;  // ends the dialog should the click never arrive (a hang guard, not a wait)
    guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                d->EndModal(wxID_CANCEL);
    });
    guard.StartOnce(120000);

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
        guitest::WaitLaidOut(dlg);
        shot = guitest::SaveScreenshot(guitest::Capture(dlg), "about_dialog_banner");
        auto* ok = dynamic_cast<wxButton*>(dlg->FindWindow(wxID_OK));
        if (!ok)
            return;
        const wxPoint centre = ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        EXPECT_TRUE(guitest::SettleInput(sim));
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

// A click on the web site starts the browser in the user's own environment, not
// in the one set for the toolkit: here the desktop has no handler of the address
// (empty XDG folders), so xdg-open, first on PATH, records what it was given.
TEST(AboutDialog, TheWebSiteOpensInTheUsersOwnEnvironment)
{
    testutil::TempDir dir;
    const std::string record = dir.file("xdg-open.env");
    ASSERT_TRUE(testutil::WriteEnvironmentRecorder(dir.file("xdg-open"), record));
    ASSERT_EQ(mkdir(dir.file("empty").c_str(), 0700), 0);
    const char* path = std::getenv("PATH");
    // As a program in Chinese runs: the toolkit's values, the user's kept aside.
    const testutil::ScopedEnvironment environment({{"PATH", dir.path() + ":" + (path ? path : "/usr/bin:/bin")},
                                                   {"XDG_DATA_DIRS", dir.file("empty")},
                                                   {"XDG_DATA_HOME", dir.file("empty")},
                                                   {"XDG_CONFIG_DIRS", dir.file("empty")},
                                                   {"XDG_CONFIG_HOME", dir.file("empty")},
                                                   {"LANGUAGE", "zh_CN"},
                                                   {"LC_ALL", "C.UTF-8"},
                                                   {"KAVEL_USER_ENVIRONMENT", "LANGUAGE=de_DE:de\nLC_ALL"}});

    wxGenericAboutDialog_my* dlg = new wxGenericAboutDialog_my;
    ASSERT_TRUE(dlg->Create(Info(), nullptr, nullptr));
    dlg->Show();
    guitest::WaitLaidOut(dlg);
    wxHyperlinkCtrl* link = nullptr;
    for (wxWindow* w : dlg->GetChildren())
        if (auto* l = dynamic_cast<wxHyperlinkCtrl*>(w))
            link = l;
    ASSERT_NE(link, nullptr);
    wxUIActionSimulator sim;
    sim.MouseMove(link->GetScreenRect().GetPosition() + link->GetSize() / 2);
    ASSERT_TRUE(guitest::SettleInput(sim));
    sim.MouseClick();
    ASSERT_TRUE(guitest::SettleInput(sim));
    struct stat st;
    EXPECT_TRUE(guitest::YieldUntil([&] { return stat(record.c_str(), &st) == 0; }));
    dlg->Destroy();

    std::string text;
    ASSERT_TRUE(testutil::ReadFile(record, text));
    text = "\n" + text;
    EXPECT_NE(text.find("\nLANGUAGE=de_DE:de\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nLC_ALL="), std::string::npos) << text;
    EXPECT_EQ(text.find("KAVEL_USER_ENVIRONMENT"), std::string::npos) << text;
}
