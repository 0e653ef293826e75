// The tag editor page on real windows: the grid of the configuration's tags,
// the Apply rules into the tag area, applied tags in a saved and reopened
// project, CSV import and export, the tag-name expression dialog, and the
// printed pages.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/dcps.h>
#include <wx/print.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "config/InstallPoints.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/blocks/TagArea.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"
#include "config/gui/tagedit/DlgHashTest.h"
#include "config/gui/tagedit/DlgTagRegex.h"
#include "config/gui/tagedit/TagEditGrid.h"
#include "config/gui/tagedit/TagEditPage.h"
#include "config/gui/tagedit/TagGridTable.h"
#include "config/gui/tagedit/TagPrintout.h"
#include "config/shell/ConfigShell.h"
#include "config/tag/RunDat.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "editor/style/EditorShellValues.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProjectConfig.h"
#include "tests/common/LogRecorder.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"
#include "tests/common/gui/GtkPrintToFile.h"
#include "tests/common/gui/PrintPreviewPages.h"
#include "tests/config/gui/PageTestEnv.h"

namespace {

using guitest::Enabled;

using guitest::Click;

// Exercises the tag editor page from the stored tag area to the grid and back, and on to files,
// clipboard, printer and preview. The fixture's Page() creates a configuration, stores a tag list
// and builds the page on a main window that counts applied changes; edits reach the tag area only
// through Apply. Modal dialogs are answered by steps queued before the click that opens them.
// Printing is checked on a bitmap, in a PostScript file, in a PDF file and in the preview. The
// list below is shared by several tests and holds T1 twice, in rows 0 and 2.
const char kFive[] = "T1,vw0,first\r\nT2,vw2,second\r\nT1,vw4,again\r\nT4,v0.1,\r\nT5,vd8,fifth\r\n";

class TagEditTest : public ModelTest
{
protected:
    // Each test starts without a configuration and with a fresh shell record whose run.dat lies in
    // the test's own home directory. The main window is installed here because Page() builds the
    // page on it.
    void SetUp() override
    {
        ModelTest::SetUp();
        ConfigDoc_Release();
        TagName_Reset();
        ConfigShellRecord() = CConfigShellRecord();
        ConfigShellRecord().runDatPath = wxString::FromUTF8(home.file("run.dat"));
        TagEditPage_Register();
        main = new pagetest::AppliedFrame(wxDefaultSize);
        InstallWidgetsPageMainWindow([this] { return main; });
        main->Show();
    }
    // The installed functions go first: one of them returns `main`, which is destroyed right
    // after. The yield then completes the deletion of the window and its page before the
    // configuration is released.
    void TearDown() override
    {
        InstallTagEditFileChooser(nullptr);
        InstallWidgetsPageMainWindow(nullptr);
        main->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
        TagName_Reset();
        ConfigShellRecord() = CConfigShellRecord();
        ModelTest::TearDown();
    }
    // A configuration of a model (with or without a tag-hash size) and the
    // page built on the main stub.
    tagedit* Page(const char* tags, bool tagHash = true)
    {
        // Without the [taghash] section the model gives no tag-hash size, which is the case that
        // the refused Apply needs.
        WriteModel("S", "T", std::string("[NAME]\nDevice=D\n") + (tagHash ? "[taghash]\nsize=8192\n" : ""));
        cfgMachine_LoadAll();
        EXPECT_NE(ConfigDoc_Create("T"), nullptr);
        // The tags are stored before the page exists, so CreateControls finds them in the area. A
        // null list skips this and leaves the area as the new configuration made it.
        if (tags)
            EXPECT_TRUE(DevPm_TagHash_make(nullptr, tags, nullptr));
        const PageRegistry* r = PageRegistry_Find(0xA0000);
        EXPECT_NE(r, nullptr);
        EXPECT_EQ(r->name, "tagedit");
        auto* page = dynamic_cast<tagedit*>(r->factory(main, 0, 0xA0000, 0));
        EXPECT_NE(page, nullptr);
        // The document must be set before CreateControls, which fills the grid from the
        // configuration.
        page->m_pDoc = ConfigDoc_Get();
        page->CreateControls();
        main->SetSize(900, 600);
        main->Layout();
        guitest::Yield();
        return page;
    }
    // Gives the first n bytes of the live tag region as hex text, so that a difference is readable
    // in the test output.
    static std::string Area(size_t n)
    {
        return testutil::Hex(DevParam_LiveImage() + DevParamRegion::Tag, n);
    }
    pagetest::AppliedFrame* main = nullptr;
};

} // namespace

TEST_F(TagEditTest, GridOfTheConfigurationsTags)
{
    tagedit* page = Page(kFive);
    CTagEditGrid* grid = page->Grid();
    ASSERT_NE(grid, nullptr);
    // The grid adds ten blank rows to the tags: 5 + 10 = 15 here, and likewise 11 for one tag and
    // 12 for two in the tests below.
    EXPECT_EQ(grid->GetNumberRows(), 15);
    EXPECT_EQ(grid->GetNumberCols(), 4);
    EXPECT_EQ(grid->GetName(), "tagedit");
    const int widths[] = {30, 100, 120, 380};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->GetColSize(c), grid->FromDIP(widths[c])) << c;
    EXPECT_EQ(grid->GetCellTextColour(0, 1), wxColour(128, 128, 255));
    EXPECT_EQ(grid->GetCellTextColour(0, 3), wxColour(0, 128, 0));
    EXPECT_EQ(grid->GetColLabelValue(1), "tag name");
    // Both T1 carry the duplicate mark, the others none.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(grid->GetTable()->GetValue(r, 0) == "Y", r == 0 || r == 2) << r;
    // The address was stored as "vd8"; the grid shows it in capitals.
    EXPECT_EQ(grid->GetCellValue(4, 2), "VD8");
    // Nothing enables Apply but a change.
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_TRUE(Enabled(page, tagedit::ID_CSV_READ));
    EXPECT_TRUE(Enabled(page, tagedit::ID_CSV_WRITE));
    // "test" opens the test dialog on the page's tags.
    std::vector<std::string> keys;
    // The click below returns only when the test dialog has closed, so the step that reads and
    // closes it is queued beforehand and finds the dialog among the top-level windows.
    wxTheApp->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<dlghashtest*>(w)) {
                // The dialog's rows include some without a key, which are left out.
                for (const HashListRow& r : d->Rows())
                    if (!r.key.empty())
                        keys.push_back(r.key);
                d->EndModal(wxID_CANCEL);
            }
    });
    Click(page, tagedit::ID_TEST);
    guitest::Yield();
    // Comparing sets ignores the order of the keys and merges the repeated T1, so five tags give
    // four names.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), (std::set<std::string>{"T1", "T2", "T4", "T5"}));
    guitest::SaveScreenshot(guitest::Capture(main), "tagedit_page");
}

TEST_F(TagEditTest, ApplyIntoTheTagArea)
{
    tagedit* page = Page(kFive);
    CTagEditGrid* grid = page->Grid();
    grid->SetCellValue(1, 1, "T9");
    guitest::Yield();
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    // A value other than zero is planted so that the reset by a successful Apply can be seen
    // below.
    g_PageVetoCount = 3;
    Click(page, wxID_APPLY);
    guitest::Yield();
    EXPECT_EQ(main->applied, 1);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_EQ(g_PageVetoCount, 0);
    // The caller owns the returned text and releases it with free.
    char* text = DevPm_TagText_get(nullptr);
    ASSERT_NE(text, nullptr);
    // Row 1 was "T2,vw2,second". The stored line has the new name and the address in capitals,
    // while the description is unchanged.
    EXPECT_NE(std::string(text).find("T9,VW2,second\r\n"), std::string::npos) << text;
    std::free(text);

    // A tag area written underneath (an upload): LoadFromDoc shows it, unmodified.
    grid->SetCellValue(0, 3, "changed");
    guitest::Yield();
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "U1,vw10,up\r\n", nullptr));
    // The grid still holds the edit "changed" at this point. Loading has to drop it, show the
    // single new tag and leave Apply disabled.
    page->LoadFromDoc();
    guitest::Yield();
    EXPECT_EQ(grid->GetNumberRows(), 11);
    EXPECT_EQ(grid->GetCellValue(0, 1), "U1");
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // An empty list stores the 20-byte empty area.
    grid->DeleteRows(0, 1);
    // The only tag is deleted, so the following Apply stores a list without tags.
    guitest::Yield();
    Click(page, wxID_APPLY);
    guitest::Yield();
    EXPECT_EQ(Area(20), "74 61 67 30 14 00 08 00 00 00 00 00 08 00 00 00 6B 76 00 00");
    // Two applied commands for two clicks on Apply; loading from the document sent none.
    EXPECT_EQ(main->applied, 2);
}

TEST_F(TagEditTest, RefusedApplyKeepsTheArea)
{
    // Each case names the model variant, the text put into the name cell of row 1, and pieces of
    // text that the log must contain after Apply.
    struct Case {
        const char* what;
        bool tagHash;
        const char* edit;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a model without a tag-hash size", false, "T9",
         {"error, Tags hash all bytes > 0 !",
          "One of the parameters of the current page is not configured correctly, please check!"}},
        {"a character the code page cannot hold", true, "T\xF0\x9F\x98\x80",
         {"The tag \"T\xF0\x9F\x98\x80\" holds the character \"\xF0\x9F\x98\x80\", which the device's code page cannot store.",
          "One of the parameters of the current page is not configured correctly, please check!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagedit* page = Page(c.tagHash ? kFive : nullptr, c.tagHash);
        // The comparison covers the first 64 bytes of the region, taken before the edit.
        const std::string before = Area(64);
        page->Grid()->SetCellValue(1, 1, wxString::FromUTF8(c.edit));
        guitest::Yield();
        // The recorder is created after the edit, so it holds just the lines that the click on
        // Apply produces.
        testutil::LogRecorder log;
        Click(page, wxID_APPLY);
        guitest::Yield();
        std::vector<std::string> lines;
        for (const wxString& l : log.lines)
            lines.push_back(l.utf8_string());
        for (const std::string& want : c.lines)
            EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(want) != std::string::npos; }),
                      lines.end())
                << want;
        // A refused Apply writes nothing and sends no applied command. It also stays enabled, so
        // the user can correct the cell and try again.
        EXPECT_EQ(Area(64), before);
        EXPECT_TRUE(Enabled(page, wxID_APPLY));
        EXPECT_EQ(main->applied, 0);
        // The page has to be gone before its configuration is released, and the configuration
        // before the next case creates another one.
        page->Destroy();
        guitest::Yield();
        ConfigDoc_Release();
    }
}

TEST_F(TagEditTest, CsvReadAndWrite)
{
    tagedit* page = Page(kFive);
    const std::string utf8 = "温度,vw20,室内\r\nP2,\"vw22\",\"a, b\"\r\n";
    std::string cp936;
    // The page reads and writes code page 936, so the UTF-8 sample is converted by an outside tool
    // and the Chinese text tests the page's own conversion.
    ASSERT_EQ(testutil::Run("iconv -f UTF-8 -t CP936", &cp936, &utf8), 0);
    ASSERT_TRUE(testutil::WriteFile(home.file("in.csv"), cp936));
    // The name given for saving has no extension; the check for out.csv further down shows that
    // the page adds it.
    InstallTagEditFileChooser([&](bool save) { return wxString::FromUTF8(home.file(save ? "out" : "in.csv")); });
    Click(page, tagedit::ID_CSV_READ);
    guitest::Yield();
    CTagEditGrid* grid = page->Grid();
    // Reading replaces the five former tags instead of appending to them: 2 + 10 = 12 rows.
    EXPECT_EQ(grid->GetNumberRows(), 12);
    EXPECT_EQ(grid->GetCellValue(0, 1), wxString::FromUTF8("温度"));
    // The comma stands inside quotes, so it belongs to the description and does not start a new
    // field.
    EXPECT_EQ(grid->GetCellValue(1, 3), "a, b");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    Click(page, tagedit::ID_CSV_WRITE);
    ASSERT_TRUE(wxFileExists(wxString::FromUTF8(home.file("out.csv"))));
    std::string rows;
    // The file is parsed by Python's csv module rather than compared byte by byte, so the test
    // depends on the meaning of the fields and not on the way they are quoted.
    ASSERT_EQ(testutil::Run("iconv -f CP936 -t UTF-8 " + home.file("out.csv") + " | " + testutil::Python() +
                                " -c 'import csv,sys\nfor r in csv.reader(sys.stdin): print(\"|\".join(r))'",
                            &rows),
              0);
    EXPECT_EQ(rows, "温度|VW20|室内\nP2|VW22|a, b\n");
}

TEST_F(TagEditTest, ExpressionDialog)
{
    // The name "a b" holds a blank, which one name rule refuses and another accepts, so a change
    // of rule shows in its flag.
    tagedit* page = Page("a b,vw0\r\nT2,vw2\r\n");
    RunDat_LoadTagRegEx();
    {
        // The dialog is never shown; its handlers are called directly with events, so no modal run
        // is needed in this part.
        dlg_tag_regex dialog(page, 10000, "Tags RegEX Edior");
        EXPECT_EQ(dialog.ChoiceBox()->GetSelection(), 1);
        EXPECT_EQ(dialog.SetBox()->GetValue(), TagName_LiteSet());
        EXPECT_EQ(dialog.NowBox()->GetValue(), TagName_LiteSet());
        // The set box is enabled only on "User".
        for (int choice = 0; choice < 5; ++choice) {
            // SetSelection sends no event, so the radio box event with the new index is built by
            // hand. Without it the dialog would not learn of the change.
            dialog.ChoiceBox()->SetSelection(choice);
            wxCommandEvent changed(wxEVT_RADIOBOX, dlg_tag_regex::ID_CHOICE);
            changed.SetInt(choice);
            dialog.ProcessWindowEvent(changed);
            wxUpdateUIEvent update(dlg_tag_regex::ID_SET);
            dialog.ProcessWindowEvent(update);
            // The handler must both have set a state and have set it to enabled; index 3 is the
            // "User" choice.
            EXPECT_EQ(update.GetSetEnabled() && update.GetEnabled(), choice == 3) << choice;
        }
        // Cancel leaves run.dat as it was.
        ASSERT_TRUE(testutil::WriteFile(home.file("run.dat"), "[MqttTagRegEx_PatternChar]\ng_RegEx_Sel=1\n"));
        // The file was given known content just before, so anything written on Cancel would show
        // as a difference.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        dialog.ProcessWindowEvent(cancel);
        std::string after;
        ASSERT_TRUE(testutil::ReadFile(home.file("run.dat"), after));
        EXPECT_EQ(after, "[MqttTagRegEx_PatternChar]\ng_RegEx_Sel=1\n");
    }
    // The page's "...": confirming "Default" re-checks every name, Apply stays off.
    EXPECT_EQ(page->TagList()->GetTagFlag(0, 1), 1); // "a b" is no Lite name
    // This is queued before the click because the dialog runs modally inside it. It selects the
    // first choice, tells the dialog so and confirms.
    wxTheApp->CallAfter([] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<dlg_tag_regex*>(w)) {
                d->ChoiceBox()->SetSelection(0);
                wxCommandEvent changed(wxEVT_RADIOBOX, dlg_tag_regex::ID_CHOICE);
                d->ProcessWindowEvent(changed);
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                d->ProcessWindowEvent(ok);
            }
    });
    Click(page, tagedit::ID_REGEX);
    guitest::Yield();
    EXPECT_EQ(g_RegEx_Sel, 0);
    // The blank in "a b" is allowed by the new rule, so its flag went from 1 to 0 without an edit
    // of the cell. The tags themselves have not changed, and Apply stays disabled.
    EXPECT_EQ(page->TagList()->GetTagFlag(0, 1), 0);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
}

TEST_F(TagEditTest, KeyboardReachesAndEditsTheGrid)
{
    tagedit* page = Page(kFive);
    CTagEditGrid* grid = page->Grid();
    ASSERT_NE(grid, nullptr);
    wxUIActionSimulator sim;
    // Keys go to the window under the pointer on a display without a window manager.
    sim.MouseMove(page->GetScreenPosition() + wxPoint(10, 10));
    EXPECT_TRUE(guitest::SettleInput(sim));
    // The focus sits on a window inside the grid rather than on the grid itself, so the search
    // climbs through the parents.
    auto inGrid = [grid] {
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == grid)
                return true;
        return false;
    };
    // Tab from the buttons reaches the grid.
    page->FindWindow(tagedit::ID_CSV_WRITE)->SetFocus();
    guitest::Yield(50);
    ASSERT_FALSE(inGrid());
    // Up to three Tabs are allowed and the loop stops at the first that lands in the grid, so the
    // test does not fix how many controls lie between.
    for (int i = 0; i < 3 && !inGrid(); ++i) {
        sim.Char(WXK_TAB);
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    EXPECT_TRUE(inGrid());

    // A key press opens the cell's editor, Enter stores the name: the page is modified.
    auto keys = [&](std::initializer_list<int> chars, int modifiers = wxMOD_NONE) {
        // Cell keys are handled by the grid's inner window, so that is what gets the focus. Each
        // key is settled before the next one, as the first character opens the editor that the
        // following ones go to.
        grid->GetGridWindow()->SetFocus();
        guitest::Yield(30);
        for (int c : chars) {
            sim.Char(c, modifiers);
            EXPECT_TRUE(guitest::SettleInput(sim));
        }
        guitest::Yield(80);
    };
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    // Row 5 is the first blank row after the five tags, so the typed name creates a sixth tag.
    grid->SetGridCursor(5, 1);
    keys({'q', '9', WXK_RETURN});
    EXPECT_EQ(grid->GetCellValue(5, 1), "q9");
    EXPECT_TRUE(Enabled(page, wxID_APPLY));

    // Copy, delete, paste and cut from the keyboard: the copied row T1 is
    // deleted, pasted over T2, and the second T1 cut.
    grid->SetGridCursor(0, 1);
    grid->SelectRow(0);
    keys({'C'}, wxMOD_CONTROL);
    std::string copied;
    // The clipboard is read by another process while this one owns it, so events must be pumped
    // meanwhile or the request would go unanswered.
    EXPECT_EQ(guitest::RunPumping("xclip -o -selection clipboard", &copied), 0);
    EXPECT_NE(copied.find("T1"), std::string::npos) << copied;
    EXPECT_NE(copied.find("first"), std::string::npos) << copied;
    keys({WXK_DELETE});
    // With the first row deleted the names are T2, T1, T4, T5, q9.
    EXPECT_EQ(grid->GetCellValue(0, 1), "T2");
    grid->ClearSelection();
    grid->SetGridCursor(0, 0);
    keys({'V'}, wxMOD_CONTROL);
    // Pasting writes over T2 in row 0 and inserts no row, which gives T1, T1, T4, T5, q9.
    EXPECT_EQ(grid->GetCellValue(0, 1), "T1");
    EXPECT_EQ(grid->GetCellValue(0, 3), "first");
    grid->SetGridCursor(1, 0);
    grid->SelectRow(1);
    keys({'X'}, wxMOD_CONTROL);
    // Cutting row 1 leaves T1, T4, T5, q9, hence T4 in row 1 and q9 in row 3. Had the paste
    // inserted a row, q9 would stand in row 4.
    EXPECT_EQ(grid->GetCellValue(1, 1), "T4");
    EXPECT_EQ(grid->GetCellValue(3, 1), "q9");
}

TEST_F(TagEditTest, PrintedPageOnABitmap)
{
    std::string tags = kFive;
    // The long description belongs to row 5, outside the rows checked on the bitmap, so the column
    // width has to be measured beyond the rows drawn.
    tags += "T6,vw6," + std::string(120, 'd') + "\r\n";
    tagedit* page = Page(tags.c_str());
    CTagEditGrid* grid = page->Grid();
    wxBitmap bitmap(2000, 1200);
    wxMemoryDC dc(bitmap);
    // The white background makes the later search for dark pixels meaningful.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    grid->DrawPrintPage(dc, nullptr, TagPrintSlice{0, 3});
    // The long description on a later row widens its column on this page.
    const std::vector<int>& w = grid->PrintColumnWidths();
    ASSERT_EQ(w.size(), 4u);
    // A printed column is as wide as its widest text plus 15. Column 0 has no such text and keeps
    // the grid's width.
    EXPECT_EQ(w[3], dc.GetTextExtent(wxString(120, 'd')).GetWidth() + 15);
    EXPECT_EQ(w[0], grid->GetColSize(0));
    // Image 97 in column 0 of both duplicate rows, none in the others.
    const int h = TagPrint_TextHeight();
    // The bitmap is taken out of the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    auto inked = [&](int row) {
        // The first row starts h + 4 below the top and each row takes h + 3. With h = 16, rows 0,
        // 1 and 2 start at 20, 39 and 58.
        const int y = h + 4 + row * (h + 3);
        int dark = 0;
        // Counts pixels whose colour parts add up to less than 600 of 765, in a box of at most 16
        // by 16 pixels at the left of the row.
        for (int yy = y; yy < y + std::min(16, h + 1); ++yy)
            for (int xx = 5; xx < 5 + 16; ++xx)
                if (image.GetRed(xx, yy) + image.GetGreen(xx, yy) + image.GetBlue(xx, yy) < 600)
                    ++dark;
        return dark;
    };
    EXPECT_GT(inked(0), 10);
    EXPECT_EQ(inked(1), 0);
    EXPECT_GT(inked(2), 10);
    // The printout's slices over the grid's rows.
    CTagPrintout printout(grid, "Ladder [tagedit]");
    EXPECT_EQ(printout.GetTitle(), "Ladder [tagedit]");
}

TEST_F(TagEditTest, PrintedToAPostScriptFile)
{
    std::string tags;
    // The tags run from T0 at vw0 to T199 at vw398, enough rows for at least two pages.
    for (int i = 0; i < 200; ++i)
        tags += "T" + std::to_string(i) + ",vw" + std::to_string(2 * i) + ",d" + std::to_string(i) + "\r\n";
    tagedit* page = Page(tags.c_str());
    InstallTagPrintProjectTitle([] { return wxString("plant"); });
    const std::string path = home.file("tags.ps");
    wxPrintData data;
    data.SetFilename(wxString::FromUTF8(path));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetPaperId(wxPAPER_A4);
    int pages = 0;
    {
        // The device context lives in this block so that it is closed before the file is read.
        wxPostScriptDC dc(data);
        ASSERT_TRUE(dc.IsOk());
        CTagPrintout printout(page->Grid(), "Ladder [tagedit]");
        // No wxPrinter is involved, so the test itself supplies the device context, resolutions
        // and page sizes that one would set. This has to come before GetPageInfo, which works out
        // the pages.
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        const wxSize ppi = dc.GetPPI();
        printout.SetPPIPrinter(ppi.x, ppi.y);
        const wxSize size = dc.GetSize();
        printout.SetPageSizePixels(size.x, size.y);
        printout.SetPageSizeMM(210, 297);
        printout.SetPaperRectPixels(wxRect(0, 0, size.x, size.y));
        // The PostScript DC writes from the start of the document on.
        dc.StartDoc("tags");
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        ASSERT_GE(to, 2);
        for (int p = from; p <= to && printout.HasPage(p); ++p) {
            dc.StartPage();
            ASSERT_TRUE(printout.OnPrintPage(p));
            dc.EndPage();
            ++pages;
        }
        dc.EndDoc();
        // Past the last page, both the question whether a page exists and the request to print it
        // must be refused.
        EXPECT_FALSE(printout.HasPage(to + 1));
        EXPECT_FALSE(printout.OnPrintPage(to + 1));
    }
    InstallTagPrintProjectTitle(nullptr);
    std::string ps;
    ASSERT_TRUE(testutil::ReadFile(path, ps));
    // Every page holds the title line, the three labels and its number.
    std::vector<std::string> bodies;
    // The text is cut at each "%%Page:" mark, and the last piece runs to the end of the file. The
    // colon keeps the "%%Pages:" comment from matching.
    for (size_t at = ps.find("%%Page:"); at != std::string::npos;) {
        const size_t next = ps.find("%%Page:", at + 1);
        bodies.push_back(ps.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(static_cast<int>(bodies.size()), pages);
    for (int p = 0; p < pages; ++p) {
        const std::string& body = bodies[static_cast<size_t>(p)];
        // PostScript writes strings in parentheses, and the search includes them, so "Page: 1"
        // cannot be satisfied by "Page: 10".
        for (const std::string& text : {std::string("plant / tagedit"), std::string("tag name"),
                                        std::string("value name"), std::string("description"),
                                        "Page: " + std::to_string(p + 1)})
            EXPECT_NE(body.find("(" + text + ")"), std::string::npos) << "page " << p + 1 << ": " << text;
    }
}

TEST_F(TagEditTest, PrintedThroughTheGtkPrintDialogToAPdfFile)
{
    // T1 twice (rows 0 and 2), then enough tags for several pages; the last
    // holds a description longer than its column.
    std::string tags = "T1,vw0,first\r\nT2,vw2,second\r\nT1,vw4,again\r\n";
    // The loop adds 147 tags, U3 to U149. With the three before and Z after them the list has 151
    // rows.
    for (int i = 3; i < 150; ++i)
        tags += "U" + std::to_string(i) + ",vw" + std::to_string(2 * i) + ",d" + std::to_string(i) + "\r\n";
    // The text has no blank, so it can be found in the PDF as a single word with one position.
    const std::string longText = "widest" + std::string(60, 'w');
    tags += "Z,vw400," + longText + "\r\n";
    tagedit* page = Page(tags.c_str());
    InstallTagPrintProjectTitle([] { return wxString("plant"); });
    const std::string pdf = home.file("tags.pdf");
    // Printing through the dialog changes the shared print settings, so they are kept here and put
    // back afterwards.
    const wxPrintData saved = ViewPrintData();
    // The main frame's measured text height, unlike the printer font's 16.
    const int shellTextHeight = 22;
    // The height is replaced for the time of the printing; the distances measured below then show
    // which height was used.
    const int savedTextHeight = std::exchange(guiTextHeight, shellTextHeight);
    // The page's Print goes through GTK's print dialog, answered with Print.
    EXPECT_TRUE(gtkprint::PrintedThroughTheDialog(ViewPrintData(), pdf, [&] {
        wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
        page->ProcessWindowEvent(print);
    }));
    ViewPrintData() = saved;
    InstallTagPrintProjectTitle(nullptr);
    guiTextHeight = savedTextHeight;

    const std::vector<guitest::PdfPage> pages = guitest::PdfWords(pdf, home.file("tags.html"));
    ASSERT_GE(pages.size(), 2u);
    std::string text;
    ASSERT_EQ(testutil::Run("pdftotext " + testutil::ShellQuote(pdf) + " -", &text), 0);
    std::vector<std::string> pageTexts;
    // pdftotext ends each page with a form feed, so the text is cut at these characters to get one
    // piece per page.
    for (size_t at = 0; at < text.size();) {
        const size_t next = text.find('\f', at);
        pageTexts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next == std::string::npos ? text.size() : next + 1;
    }
    ASSERT_GE(pageTexts.size(), pages.size());
    for (size_t p = 0; p < pages.size(); ++p)
        for (const std::string& expected : {std::string("plant / tagedit"), std::string("tag name"),
                                            std::string("value name"), std::string("description"),
                                            "Page: " + std::to_string(p + 1)})
            EXPECT_NE(pageTexts[p].find(expected), std::string::npos) << "page " << p + 1 << ": " << expected;

    // Column 0 of both T1 rows holds the duplicate mark, T2's row none: the
    // cell lies between the left margin and the tag name's text.
    const int dpi = 150;
    // Word positions are in points of 1/72 inch, so at 150 dpi one point is about 2.08 pixels. The
    // 15 mm margin comes to 88 pixels.
    const double px = dpi / 72.0;
    const int margin = static_cast<int>(15 / 25.4 * dpi);
    const wxImage first = guitest::PdfPageImage(pdf, 1, dpi, home.file("page1"));
    ASSERT_TRUE(first.IsOk());
    // Counts inked pixels left of a name at the height of its text. The area is drawn in by a few
    // pixels so that neither the table's lines nor the name itself are counted.
    auto markInk = [&](const guitest::PdfWord& name) {
        int dark = 0;
        for (int y = static_cast<int>(name.y0 * px) + 1; y < static_cast<int>(name.y1 * px) - 1; ++y)
            for (int x = margin + 4; x < static_cast<int>(name.x0 * px) - 8; ++x)
                dark += guitest::Inked(first, x, y);
        return dark;
    };
    const guitest::PdfWord* t1 = pages[0].Find("T1");
    // The second argument picks a later occurrence: 1 is the second T1, which stands in row 2.
    const guitest::PdfWord* t1again = pages[0].Find("T1", 1);
    const guitest::PdfWord* t2 = pages[0].Find("T2");
    ASSERT_TRUE(t1 && t1again && t2);
    EXPECT_GT(markInk(*t1), 20);
    EXPECT_GT(markInk(*t1again), 20);
    EXPECT_EQ(markInk(*t2), 0);

    // Rows and title stand at the shell's text height t, in the printout's
    // units (the tag-name column's printed width gives their size in points):
    // rows t + 3 apart, the first row t + 4 below the table's top and the
    // title 3t / 2 above it.
    const guitest::PdfWord* tagLabel = pages[0].Find("tag");
    const guitest::PdfWord* valueLabel = pages[0].Find("value");
    const guitest::PdfWord* title = pages[0].Find("plant");
    ASSERT_TRUE(tagLabel && valueLabel && title);
    // The two header labels are one tag-name column apart, so their distance in points divided by
    // the column's width in printout units gives the points per unit.
    const double unit = (valueLabel->x0 - tagLabel->x0) / page->Grid()->PrintColumnWidths()[1];
    const int t = shellTextHeight;
    EXPECT_NEAR(t2->y0 - t1->y0, (t + 3) * unit, 0.5);
    EXPECT_NEAR(t1again->y0 - t2->y0, (t + 3) * unit, 0.5);
    // With t = 22, rows lie 25 units apart, and the title stands 26 + 33 = 59 units above the
    // first row.
    EXPECT_NEAR(t1->y0 - title->y0, (t + 4 + 3 * t / 2) * unit, 0.5);
    // The printed text fits its row.
    EXPECT_LT(t1->y1 - t1->y0, (t + 3) * unit);

    // The long description on the last page widens its column on every
    // page: the table's right border stands as far right on each page, just
    // past the long text (widest text + 15).
    const guitest::PdfPage& lastPage = pages.back();
    const guitest::PdfWord* widest = lastPage.Find(longText);
    ASSERT_NE(widest, nullptr);
    int border = -1;
    for (size_t p = 0; p < pages.size(); ++p) {
        const wxImage image = p == 0 ? first : guitest::PdfPageImage(pdf, static_cast<int>(p) + 1, dpi, home.file("page"));
        ASSERT_TRUE(image.IsOk()) << p + 1;
        const guitest::PdfWord* header = pages[p].Find("description");
        ASSERT_NE(header, nullptr) << p + 1;
        const int y = static_cast<int>((header->y0 + header->y1) / 2 * px);
        // Going left from the paper's edge at the height of the header text, the first inked pixel
        // is the table's right border.
        int x = image.GetWidth() - 1;
        while (x > 0 && !guitest::Inked(image, x, y))
            --x;
        // The first page sets the reference, and later pages may differ from it by one pixel.
        if (border < 0)
            border = x;
        EXPECT_NEAR(x, border, 1) << "page " << p + 1;
    }
    // The widened table is fitted to the paper: nothing passes the right margin.
    const double right = lastPage.width * px - margin;
    EXPECT_LE(border, right + 2);
    EXPECT_GT(border, widest->x1 * px);
    // This is the scale, in pixels per unit, at which a ladder page fills the printable width. The
    // border may stand at most 15 units of that scale beyond the long text.
    const double ladderScale = (right - margin) / TagPrint_LadderPageWidth();
    EXPECT_LE(border - widest->x1 * px, 15 * ladderScale);
}

// The preview pages are the printed pages made smaller or larger: the tags
// printed through GTK's print dialog to a PDF file, and the preview's first
// page painted at 70, 120 and 200 % agree.
TEST_F(TagEditTest, PreviewPagesShowWhatPrints)
{
    std::string tags;
    for (int i = 0; i < 120; ++i)
        tags += "T" + std::to_string(i) + ",vw" + std::to_string(2 * i) + ",d" + std::to_string(i) + "\r\n";
    tagedit* page = Page(tags.c_str());
    InstallTagPrintProjectTitle([] { return wxString("plant"); });
    const std::string pdf = home.file("tags.pdf");
    const wxPrintData saved = ViewPrintData();
    ViewPrintData().SetPaperId(wxPAPER_A4);
    ViewPrintData().SetOrientation(wxPORTRAIT);
    ASSERT_TRUE(gtkprint::PrintedThroughTheDialog(ViewPrintData(), pdf, [&] {
        wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
        page->ProcessWindowEvent(print);
    }));
    ViewPrintData() = saved;
    // Restoring the saved settings also took back the A4 paper, so it is set again; the preview
    // must use the same paper as the printed file.
    ViewPrintData().SetPaperId(wxPAPER_A4);

    Click(page, wxID_PREVIEW);
    wxPreviewFrame* frame = nullptr;
    // The frame is picked up inside the condition, so the variable is set as soon as the wait
    // succeeds.
    ASSERT_TRUE(guitest::YieldUntil([&] { return (frame = guitest::ShownPreviewFrame()) != nullptr; }));
    guitest::PreviewCloser closer(frame);
    // The differences come back as a list of texts, and comparing it with an empty list prints
    // them when the test fails.
    EXPECT_EQ(guitest::PreviewDiffersFromPrint(frame, pdf, home.path(), "tag_preview"), std::vector<std::string>{});
    InstallTagPrintProjectTitle(nullptr);
}

TEST_F(TagEditTest, PreviewFrameShowsEveryPage)
{
    std::string tags;
    for (int i = 0; i < 200; ++i)
        tags += "T" + std::to_string(i) + ",vw" + std::to_string(2 * i) + ",d" + std::to_string(i) + "\r\n";
    tagedit* page = Page(tags.c_str());
    Click(page, wxID_PREVIEW);
    guitest::Yield(50);
    wxPreviewFrame* frame = nullptr;
    // The page does not hand out its preview frame, so it is looked up among the top-level
    // windows.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* f = dynamic_cast<wxPreviewFrame*>(w))
            frame = f;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Ladder [tagedit]");
    EXPECT_EQ(frame->GetParent(), page);
    wxPreviewControlBar* bar = nullptr;
    // The preview object is reached through the control bar, which is a child of the frame.
    for (wxWindow* child : frame->GetChildren())
        if (auto* b = dynamic_cast<wxPreviewControlBar*>(child))
            bar = b;
    ASSERT_NE(bar, nullptr);
    wxPrintPreviewBase* preview = bar->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetMinPage(), 1);
    EXPECT_GE(preview->GetMaxPage(), 2);
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    // Every page is drawn; none after the last.
    for (int p = 2; p <= preview->GetMaxPage(); ++p) {
        EXPECT_TRUE(preview->SetCurrentPage(p)) << p;
        guitest::Yield();
    }
    EXPECT_FALSE(preview->GetPrintout()->HasPage(preview->GetMaxPage() + 1));
    // Closing the frame frees the preview and its printouts.
    frame->Close(true);
    // The frame is deleted in the event loop after Close, so the search for a remaining frame
    // comes after a yield.
    guitest::Yield(50);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxPreviewFrame*>(w), nullptr);
}

TEST_F(TagEditTest, AppliedTagsComeBackWithTheReopenedProject)
{
    tagedit* page = Page(kFive);
    page->Grid()->SetCellValue(1, 1, "T9");
    guitest::Yield();
    Click(page, wxID_APPLY);
    guitest::Yield();
    ASSERT_EQ(main->applied, 1);
    // The services connect the configuration with the project document and must be installed
    // before saving, or the project would not carry the tags.
    ConfigDoc_InstallServices();
    const std::string path = home.file("tags.devx");
    {
        CLadderDoc project;
        ASSERT_TRUE(project.SaveFile(wxString::FromUTF8(path)));
    }
    page->Destroy();
    guitest::Yield();
    ProjectConfig_Release();
    // The configuration is released and the tag area emptied, so the names found after reopening
    // have to come from the file.
    ASSERT_TRUE(DevPm_TagHash_make(nullptr, "", nullptr));

    CLadderDoc reopened;
    ASSERT_TRUE(reopened.OpenFile(wxString::FromUTF8(path)));
    ASSERT_NE(ConfigDoc_Get(), nullptr);
    const PageRegistry* r = PageRegistry_Find(0xA0000);
    ASSERT_NE(r, nullptr);
    // The page is built here by hand in the same order as in Page(), which cannot be used because
    // it would create a new configuration in place of the loaded one.
    auto* again = dynamic_cast<tagedit*>(r->factory(main, 0, 0xA0000, 0));
    ASSERT_NE(again, nullptr);
    again->m_pDoc = ConfigDoc_Get();
    again->CreateControls();
    guitest::Yield();
    CTagEditGrid* grid = again->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 15);
    // Row 1 holds the applied T9 instead of T2, and the repeated T1 in row 2 is kept.
    const char* names[] = {"T1", "T9", "T1", "T4", "T5"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->GetCellValue(row, 1), names[row]) << row;
    EXPECT_EQ(grid->GetCellValue(1, 3), "second");
    EXPECT_FALSE(Enabled(again, wxID_APPLY));
    // The services are removed again so that the tests that follow run without them.
    ConfigDoc_RemoveServices();
}
