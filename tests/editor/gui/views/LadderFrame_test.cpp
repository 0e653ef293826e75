// The "ld" view on real windows: the block notebook, the command routing,
// the find and replace window over a project that changes under it, and the
// ladder printout read back from PDF files, also while monitoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "editor/InstallPoints.h"
#include "editor/editing/LadderCommands.h"
#include "editor/editing/LadderEditor.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderChildFrame.h"
#include "editor/gui/LadderFindDialog.h"
#include "editor/gui/LadderPanel.h"
#include "editor/gui/LadderPrintout.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/common/TestUtil.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "tests/common/gui/GtkPrintToFile.h"
#include "tests/common/gui/PrintPreviewPages.h"
#include "tests/editor/gui/views/ViewsGuiEnv.h"

using namespace viewstest;

namespace {

// A project whose "ld" view is the real frame, opened on the main block.
struct LadderViewEnv {
    LadderViewEnv()
    {
        env.Host().realLadder = true;
        env.project->Fill(env.project->Main(), {{"||:M0.1 |/|:M0.1 OUT:Q0.0"}, {"|DP|:M0.10 |/|:M0.1 OUT:M0.1"}});
        env.project->Fill(env.project->Sbr(), {{"|/|:M0.1 OUT:Q0.1"}});
        env.project->Fill(env.project->Int(), {{"||:I0.0 OUT:M0.1"}});
        env.Doc().SetTitle("demo.devx");
        env.Doc().GetBlocks()->ShowBlock(&env.project->Main());
        guitest::Yield(30);
        frame = env.Host().Ladder();
    }
    void Command(int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(20);
    }
    CladderFindReplaceDialog* Find() const { return frame ? frame->GetFindDialog() : nullptr; }
    void Press(int id)
    {
        auto* button = dynamic_cast<wxButton*>(Find()->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        Find()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        if (!button->IsEnabled())
            return;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(10);
    }
    bool Enabled(int id)
    {
        Find()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Find()->FindWindow(id)->IsEnabled();
    }
    void Enter(wxComboBox* box, const wxString& text)
    {
        box->ChangeValue(text);
        wxCommandEvent e(wxEVT_TEXT_ENTER, box->GetId());
        e.SetEventObject(box);
        e.SetString(text);
        box->GetEventHandler()->ProcessEvent(e);
        guitest::Yield(10);
    }
    CElement* At(CProgramBlock& block, int rung, int row, int column)
    {
        return block.GetNetworks()->GetRung(rung)->GetElementAt(row, column);
    }

    ViewsEnv env;
    CLadderChildFrame* frame = nullptr;
};

} // namespace

TEST(LadderFrame, PagesOfTheBlocks)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    EXPECT_EQ(v.frame->GetName(), "ld");
    LadderwxAuiNotebook* book = v.frame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 3u);
    CProgramBlock& sbr = v.env.project->Sbr();
    CProgramBlock& main = v.env.project->Main();
    EXPECT_EQ(v.frame->ShownBlock(), &main);
    CLadderPanel* sbrPanel = v.frame->PanelOf(sbr);
    ASSERT_NE(sbrPanel, nullptr);
    EXPECT_EQ(sbr.GetLadderPage(), sbrPanel);
    EXPECT_NE(sbr.GetLadderCanvas(), nullptr);

    // A block with a page, not activated: the same panel, nothing else changes.
    sbr.SetUserName("Motor");
    const int selected = book->GetSelection();
    const wxString oldText = book->GetPageText(static_cast<size_t>(book->GetPageIndex(sbrPanel)));
    EXPECT_EQ(v.frame->AddBlockPage(sbr, false), sbrPanel);
    EXPECT_EQ(book->GetSelection(), selected);
    EXPECT_EQ(book->GetPageText(static_cast<size_t>(book->GetPageIndex(sbrPanel))), oldText);
    // Activated: selected, with the block's new name on the tab.
    EXPECT_EQ(v.frame->AddBlockPage(sbr, true), sbrPanel);
    EXPECT_EQ(v.frame->GetCurrentPanel(), sbrPanel);
    EXPECT_EQ(book->GetPageText(static_cast<size_t>(book->GetPageIndex(sbrPanel))), "Motor");

    // A new block's page is appended without being selected.
    CProgramBlock* sbr1 = v.env.Doc().GetBlocks()->CreateBlock(BlockType::Subroutine);
    sbr1->CreateNetworks();
    CLadderPanel* added = v.frame->AddBlockPage(*sbr1, false);
    EXPECT_EQ(book->GetPageIndex(added), 3);
    EXPECT_EQ(v.frame->GetCurrentPanel(), sbrPanel);

    // 6131 closes a page of ours and ignores one already gone.
    wxCommandEvent close(wxEVT_MENU, LadderCommand::ClosePage);
    close.SetClientData(added);
    v.frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(sbr1->GetLadderPage(), nullptr);
    v.frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(book->GetPageCount(), 3u);

    // Editing commands reach the current page later; Undo/Copy follow its rules.
    wxUpdateUIEvent copy(LadderCommand::Copy);
    copy.Enable(true);
    v.frame->GetEventHandler()->ProcessEvent(copy);
    EXPECT_FALSE(copy.GetEnabled()); // no current element yet

    // The document's close: pages go, the frame stays until it is destroyed.
    v.frame->DestroyPages();
    EXPECT_EQ(v.frame->GetNotebook(), nullptr);
    EXPECT_EQ(main.GetLadderPage(), nullptr);
    EXPECT_EQ(v.frame->GetCurrentPanel(), nullptr);
    v.Command(LadderCommand::Undo); // nothing without a page
    EXPECT_NE(v.frame->AddBlockPage(main, true), nullptr);
    EXPECT_EQ(v.frame->GetNotebook()->GetTabCtrlHeight(), v.frame->FromDIP(17));
}

TEST(LadderFrame, FindDialogPagesAndClosing)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    v.Command(LadderCommand::Replace);
    CladderFindReplaceDialog* dialog = v.Find();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetNotebook()->GetSelection(), 1);
    EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("Ladder 查找/替换"));
    dialog->GetFindBox(1)->ChangeValue("M0.1");
    // Find while it shows the replace page: the find page, with the text.
    v.Command(LadderCommand::Find);
    EXPECT_EQ(v.Find(), dialog);
    EXPECT_EQ(dialog->GetNotebook()->GetSelection(), 0);
    EXPECT_EQ(dialog->GetFindBox(0)->GetValue(), "M0.1");
    EXPECT_TRUE(dialog->IsShown());

    // The close box hides it; it keeps its state.
    dialog->Close();
    EXPECT_EQ(v.Find(), dialog);
    EXPECT_FALSE(dialog->IsShown());
    v.Command(LadderCommand::Find);
    EXPECT_TRUE(dialog->IsShown());

    // View code 15 ends it; the next Find makes a new one.
    v.frame->OnViewHint(ViewCode::CloseFind);
    EXPECT_EQ(v.Find(), nullptr);
    guitest::Yield(30);
    v.Command(LadderCommand::Find);
    ASSERT_NE(v.Find(), nullptr);
    EXPECT_EQ(v.Find()->GetNotebook()->GetSelection(), 0);
}

TEST(LadderFrame, FindNextReplaceAndContacts)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    v.Command(LadderCommand::Find);
    CladderFindReplaceDialog* d = v.Find();
    ASSERT_NE(d, nullptr);
    CLadderFindGrid* grid = d->GetGrid();
    EXPECT_FALSE(grid->searchBuilt);
    EXPECT_EQ(grid->GetNumberRows(), 0);

    // Enter searches; the first hit is shown in the ladder.
    v.Enter(d->GetFindBox(0), " m0.1 ");
    ASSERT_EQ(grid->GetNumberRows(), 6);
    EXPECT_EQ(d->GetStatusLine()->GetValue(), wxString::FromUTF8("找到6个元件"));
    EXPECT_EQ(d->GetFindBox(0)->GetString(0), "m0.1");
    EXPECT_EQ(v.env.project->Main().GetSelectedElement(), v.At(v.env.project->Main(), 0, 0, 0));
    EXPECT_EQ(v.env.Host().calls.back(), "activate ld");
    // "下一个": the first hit first, then on, wrapping from the last.
    CProgramBlock& sbr = v.env.project->Sbr();
    for (int row : {0, 1, 2, 3, 4}) {
        v.Press(LadderFindId::NextFind);
        EXPECT_EQ(grid->GetGridCursorRow(), row);
    }
    EXPECT_EQ(sbr.GetSelectedElement(), v.At(sbr, 0, 0, 0));
    for (int row : {5, 0}) {
        v.Press(LadderFindId::NextFind);
        EXPECT_EQ(grid->GetGridCursorRow(), row);
    }
    // A new text typed and "下一个": searched first.
    d->GetFindBox(0)->ChangeValue("Q0.0");
    v.Press(LadderFindId::NextFind);
    EXPECT_EQ(grid->GetNumberRows(), 1);
    EXPECT_EQ(d->GetFindBox(0)->GetString(0), "Q0.0");

    // Replace page: disabled while the texts are equal in any case or while monitoring.
    d->SelectPage(1);
    guitest::Yield(10);
    d->GetFindBox(1)->ChangeValue("q0.0");
    d->GetReplaceBox()->ChangeValue("Q0.0");
    EXPECT_FALSE(v.Enabled(LadderFindId::Replace));
    EXPECT_FALSE(v.Enabled(LadderFindId::ReplaceAll));
    d->GetReplaceBox()->ChangeValue("Q0.7");
    EXPECT_TRUE(v.Enabled(LadderFindId::ReplaceAll));
    GetLadderViewStyle()->monitorMode = true;
    EXPECT_FALSE(v.Enabled(LadderFindId::ReplaceAll));
    GetLadderViewStyle()->monitorMode = false;
    v.env.Doc().SetModified(false);
    v.Press(LadderFindId::ReplaceAll);
    EXPECT_EQ(grid->GetCellValue(0, 0), "Q0.7");
    EXPECT_TRUE(v.env.Doc().IsModified());
    EXPECT_EQ(d->GetStatusLine()->GetValue(), wxString::FromUTF8("找到1个元件"));
    EXPECT_EQ(d->GetReplaceBox()->GetString(0), "Q0.7");

    // Contact page: "常闭" to "常开" changes the three closed contacts among the hits.
    d->GetNotebook()->SetSelection(2);
    guitest::Yield(10);
    v.Enter(d->GetFindBox(0), "M0.1");
    ASSERT_EQ(grid->GetNumberRows(), 6);
    d->GetContactFindChoice()->SetSelection(1);
    d->GetContactReplaceChoice()->SetSelection(0);
    ASSERT_TRUE(v.Enabled(LadderFindId::ContactReplaceAll));
    v.Press(LadderFindId::ContactReplaceAll);
    EXPECT_EQ(d->GetStatusLine()->GetValue(), wxString::FromUTF8("修改了3个元件"));
    EXPECT_EQ(v.At(v.env.project->Main(), 0, 0, 1)->GetType(), ElemType_FromName("||"));
    EXPECT_EQ(v.At(sbr, 0, 0, 0)->GetType(), ElemType_FromName("||"));
    // "全部": every contact hit, counted even when already of the new kind.
    d->GetContactFindChoice()->SetSelection(4);
    d->GetContactReplaceChoice()->SetSelection(2);
    v.Press(LadderFindId::ContactReplaceAll);
    EXPECT_EQ(d->GetStatusLine()->GetValue(), wxString::FromUTF8("修改了4个元件"));

    // A column-label click shows the first hit.
    grid->SetGridCursor(3, 0);
    wxGridEvent label(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, -1, 1);
    grid->GetEventHandler()->ProcessEvent(label);
    EXPECT_EQ(grid->GetGridCursorRow(), 0);
    EXPECT_EQ(v.env.project->Main().GetSelectedElement(), v.At(v.env.project->Main(), 0, 0, 0));
}

TEST(LadderFrame, FindButtonsAfterTheProjectChangedUnderTheDialog)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    v.Command(LadderCommand::Replace);
    CladderFindReplaceDialog* d = v.Find();
    ASSERT_NE(d, nullptr);
    v.Enter(d->GetFindBox(1), "M0.1");
    ASSERT_EQ(d->GetGrid()->GetNumberRows(), 6);
    CProgramBlock& main = v.env.project->Main();
    CLadderCanvas* canvas = main.GetLadderCanvas();
    ASSERT_NE(canvas, nullptr);

    auto everyButton = [&] {
        d->GetReplaceBox()->ChangeValue("M3.3");
        for (int page : {0, 1, 2}) {
            d->GetNotebook()->SetSelection(static_cast<size_t>(page));
            guitest::Yield(5);
            for (int id = LadderFindId::NextFind; id <= LadderFindId::ContactReplaceAll; ++id)
                if (d->FindWindow(id))
                    v.Press(id);
            d->GetGrid()->DoGoTo(0);
            d->GetGrid()->ForceRefresh();
            guitest::Yield(5);
        }
    };
    // Rungs deleted, brought back and pasted through the editor: the search
    // follows every change, and no button reaches a freed element.
    canvas->Editor().SelectRung(main.GetNetworks()->GetRung(0));
    canvas->Editor().DeleteAtCursor();
    EXPECT_EQ(d->GetGrid()->GetNumberRows(), 4);
    everyButton();
    ASSERT_TRUE(canvas->Editor().Undo());
    everyButton();
    canvas->Editor().ClearRungSelection(false);
    canvas->Editor().SelectRung(main.GetNetworks()->GetRung(0));
    canvas->Editor().SetCurrentElement(nullptr);
    canvas->Editor().Copy();
    canvas->Editor().ClearRungSelection(false);
    canvas->Editor().SetCurrentElement(v.At(main, 0, 0, 0));
    canvas->Editor().Paste();
    everyButton();
    // A block deleted while the dialog holds its hits.
    d->SelectPage(0);
    v.Enter(d->GetFindBox(0), "M3.3");
    const int before = d->GetGrid()->GetNumberRows();
    v.env.Doc().GetBlocks()->DeleteBlock(&v.env.project->Sbr());
    guitest::Yield(20);
    EXPECT_LE(d->GetGrid()->GetNumberRows(), before);
    everyButton();
    SUCCEED();
}

TEST(LadderFrame, PrintoutPagesTitlesAndScale)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    // Enough rungs in Main for several pages, one rung taller than a page.
    std::vector<crosstest::Rows> rungs;
    for (int i = 0; i < 30; ++i)
        rungs.push_back({"||:I0." + std::to_string(i % 8) + " OUT:Q0." + std::to_string(i % 8)});
    crosstest::Rows tall;
    for (int r = 0; r < 40; ++r)
        tall.push_back(r == 0 ? "||:M1.0 OUT:Q1.0" : "+||:M1." + std::to_string(r % 8));
    rungs.insert(rungs.begin() + 10, tall);
    v.env.project->Fill(v.env.project->Main(), rungs);
    v.env.Doc().NotifyAllBlocks(ViewCode::Refresh);
    testutil::TempDir dir;
    const std::string pdf = dir.file("ladder.pdf");

    CLadderPrintout printout(&v.env.Doc(), v.frame->PrintTitle());
    const int printed = PrintToPdf(printout, pdf);
    ASSERT_GE(printout.GetPageCount(), 4);
    EXPECT_EQ(printed, printout.GetPageCount());
    EXPECT_EQ(PdfPages(pdf), printout.GetPageCount());
    const auto& objects = printout.GetObjects();
    ASSERT_EQ(objects.size(), 3u);
    // The tall rung starts a page of its own and the next rung the page after.
    const std::vector<int>& starts = objects[0]->pageStarts;
    EXPECT_NE(std::find(starts.begin(), starts.end(), 10), starts.end());
    EXPECT_NE(std::find(starts.begin(), starts.end(), 11), starts.end());
    EXPECT_EQ(objects[1]->pageStarts, std::vector<int>{0});
    EXPECT_EQ(objects[2]->pageStarts, std::vector<int>{0});
    // The widest rung here is narrower than the reference width: it sets the scale.
    CLadderViewStyle& s = *GetLadderViewStyle();
    EXPECT_DOUBLE_EQ(printout.GetScale(),
                     static_cast<double>(printout.GetPrintRect().width) / (s.LeftMargin() + s.Metrics().pageWidth));

    // Titles in block order, each page numbered.
    const std::string text = Text(pdf);
    size_t at = 0;
    int page = 1;
    for (const auto& obj : objects)
        for (size_t p = 0; p < obj->pageStarts.size(); ++p, ++page) {
            const size_t h = text.find(std::string(obj->title.utf8_str()), at);
            ASSERT_NE(h, std::string::npos) << page << "\n" << text;
            const size_t f = text.find("Page: " + std::to_string(page), h);
            ASSERT_NE(f, std::string::npos) << page;
            at = f;
        }
    EXPECT_EQ(std::string(objects[0]->title.utf8_str()), "demo.devx / Main");
    EXPECT_EQ(std::string(objects[1]->title.utf8_str()), "demo.devx / SBR-0");
    EXPECT_EQ(std::string(objects[2]->title.utf8_str()), "demo.devx / INT-0");
    EXPECT_NE(text.find("Page: 3"), std::string::npos);
    EXPECT_FALSE(printout.PageFailed());
    EXPECT_FALSE(printout.OnPrintPage(printout.GetPageCount() + 1));
    EXPECT_TRUE(printout.PageFailed());
}

TEST(LadderFrame, WideProgramsEmptyProgramsAndMonitoring)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    CLadderViewStyle& s = *GetLadderViewStyle();
    // A rung wider than the reference: the printout spans it.
    crosstest::Rows wide{"||:I0.0 ||:I0.1 ||:I0.2 ||:I0.3 ||:I0.4 ||:I0.5 ||:I0.6 ||:I0.7 ||:I1.0 ||:I1.1 "
                         "||:I1.2 ||:I1.3 ||:I1.4 ||:I1.5 OUT:Q0.0"};
    v.env.project->Fill(v.env.project->Int(), {wide});
    testutil::TempDir dir;
    {
        CLadderPrintout printout(&v.env.Doc(), "");
        EXPECT_GE(PrintToPdf(printout, dir.file("wide.pdf")), 3);
        const int right = v.env.project->Int().GetNetworks()->GetRung(0)->GetRightEdge();
        ASSERT_GT(right, s.LeftMargin() + s.Metrics().pageWidth);
        EXPECT_DOUBLE_EQ(printout.GetScale(), static_cast<double>(printout.GetPrintRect().width) / right);
    }

    // While monitoring the pages hold no editor canvas; printing and preview still work.
    v.env.Doc().SetViewMode(true);
    guitest::Yield(20);
    EXPECT_EQ(v.env.project->Main().GetLadderCanvas(), nullptr);
    {
        CLadderPrintout printout(&v.env.Doc(), "");
        const int printed = PrintToPdf(printout, dir.file("monitor.pdf"));
        EXPECT_EQ(printed, printout.GetPageCount());
        EXPECT_NE(Text(dir.file("monitor.pdf")).find("Page: 1"), std::string::npos);
    }
    v.frame->PrintPreview();
    guitest::Yield(50);
    // Closed as the user closes it: the close ends the preview's window disabler.
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxPreviewFrame*>(w))
            w->Close(true);
    guitest::Yield(20);
    v.env.Doc().SetViewMode(false);
    guitest::Yield(20);

    // A program without blocks prints one empty page.
    CLadderPrintout none(nullptr, "");
    EXPECT_EQ(PrintToPdf(none, dir.file("none.pdf")), 1);
    EXPECT_EQ(PdfPages(dir.file("none.pdf")), 1);
}

// The print command through an installed printer: a cancel, a printer error
// and a page that cannot be drawn each leave the print settings as they were
// and tell the user why; only a print that went through keeps the settings
// chosen in its dialog.
TEST(LadderFrame, PrintSettingsKeptOnlyAfterASuccessfulPrint)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    testutil::TempDir dir;
    RecordingHost& host = v.env.project->out;
    ViewPrintData().SetOrientation(wxPORTRAIT);
    ViewPrintData().SetNoCopies(1);

    struct Case {
        const char* name;
        ViewPrintResult result;
        bool breakPage; // the printer asks for a page beyond the last
        bool kept;
        const char* message;
    };
    const Case cases[] = {
        {"cancel", ViewPrintResult::Cancelled, false, false, "You canceled printing"},
        {"printer error", ViewPrintResult::PrinterError, false, false,
         "There was a problem printing.\nPerhaps your current printer is not set correctly?"},
        {"page not drawn", ViewPrintResult::Printed, true, false,
         "There was a problem printing.\nPerhaps your current printer is not set correctly?"},
        {"printed", ViewPrintResult::Printed, false, true, nullptr},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        bool prompted = false;
        int pages = 0;
        InstallViewPrinter([&](wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt) {
            prompted = prompt;
            EXPECT_EQ(parent, v.frame);
            // The user's choices in the dialog, then the pages.
            data.GetPrintData().SetOrientation(wxLANDSCAPE);
            data.GetPrintData().SetNoCopies(3);
            if (c.result != ViewPrintResult::Printed)
                return c.result;
            pages = PrintToPdf(printout, dir.file(std::string(c.name) + ".pdf"));
            if (c.breakPage)
                printout.OnPrintPage(pages + 5);
            return c.result;
        });
        v.Command(LadderCommand::Print);
        InstallViewPrinter(nullptr);
        EXPECT_TRUE(prompted) << c.name;
        if (c.result == ViewPrintResult::Printed)
            EXPECT_GE(pages, 1) << c.name;
        EXPECT_EQ(ViewPrintData().GetOrientation(), c.kept ? wxLANDSCAPE : wxPORTRAIT) << c.name;
        EXPECT_EQ(ViewPrintData().GetNoCopies(), c.kept ? 3 : 1) << c.name;
        if (c.message) {
            ASSERT_EQ(host.messages.size(), 1u) << c.name;
            EXPECT_EQ(host.messages[0].text, c.message);
            EXPECT_EQ(host.messages[0].caption, "Printing");
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.name;
        }
    }
    ViewPrintData().SetOrientation(wxPORTRAIT);
    ViewPrintData().SetNoCopies(1);
}

// The preview pages are the printed pages made smaller or larger: the page
// printed through GTK's print dialog to a PDF file, and the preview's first
// page painted at 70, 120 and 200 % agree; on paper and in the preview at each
// zoom every rung of the page has ink where the page layout puts it.
TEST(LadderFrame, PreviewPagesShowWhatPrints)
{
    LadderViewEnv v;
    ASSERT_NE(v.frame, nullptr);
    // Main's rungs of one, two and three rows, the widest setting the scale.
    v.env.project->Fill(v.env.project->Main(),
                        {{"||:I0.0 ||:I0.1 ||:I0.2 ||:I0.3 ||:I0.4 ||:I0.5 ||:I0.6 ||:I0.7 ||:I1.0 ||:I1.1 "
                          "||:I1.2 ||:I1.3 ||:I1.4 ||:I1.5 OUT:Q0.0"},
                         {"||:M0.1 OUT:Q0.1", "+||:M0.2"},
                         {"|/|:M0.3 OUT:Q0.2", "+||:M0.4", "+||:M0.5"},
                         {"||:I0.0 OUT:Q0.3"}});
    v.env.Doc().NotifyAllBlocks(ViewCode::Refresh);
    testutil::TempDir dir;
    const std::string pdf = dir.file("ladder.pdf");
    const wxPrintData saved = ViewPrintData();
    ViewPrintData().SetPaperId(wxPAPER_A4);
    ViewPrintData().SetOrientation(wxPORTRAIT);
    ASSERT_TRUE(gtkprint::PrintedThroughTheDialog(ViewPrintData(), pdf, [&] { v.Command(LadderCommand::Print); }));
    ViewPrintData() = saved;
    ViewPrintData().SetPaperId(wxPAPER_A4);
    const std::vector<guitest::PdfPage> words = guitest::PdfWords(pdf, dir.file("words.html"));
    ASSERT_FALSE(words.empty());
    ASSERT_NE(words[0].Find("demo.devx"), nullptr);
    ASSERT_NE(words[0].Find("004"), nullptr);

    v.Command(LadderCommand::PrintPreview);
    wxPreviewFrame* frame = nullptr;
    ASSERT_TRUE(guitest::YieldUntil([&] { return (frame = guitest::ShownPreviewFrame()) != nullptr; }));
    guitest::PreviewCloser closer(frame);
    EXPECT_EQ(guitest::PreviewDiffersFromPrint(frame, pdf, dir.path(), "ladder_preview"), std::vector<std::string>{});

    // Where the page layout puts the rungs of page 1, in fractions of the page.
    auto* shown = dynamic_cast<CLadderPrintout*>(guitest::PreviewControlBar(frame)->GetPrintPreview()->GetPrintout());
    ASSERT_NE(shown, nullptr);
    const CLadderPrintout::LadderPrintOjb& main = *shown->GetObjects().at(0);
    CNetworkList& networks = *v.env.project->Main().GetNetworks();
    ASSERT_EQ(main.pageStarts.size() > 1 ? main.pageStarts[1] : networks.GetRungCount(), 4);
    int pageWidth = 0, pageHeight = 0;
    shown->GetPageSizePixels(&pageWidth, &pageHeight);
    const PrintRect& area = shown->GetPrintRect();
    const int t0 = networks.GetRung(0)->GetTop();
    auto rungsInked = [&](const wxImage& page) {
        std::vector<int> missing;
        for (int i = 0; i < 4; ++i) {
            CRung& r = *networks.GetRung(i);
            const double top = area.y + (main.gridHeight + r.GetTop() - t0) * shown->GetScale();
            if (!guitest::InkWithin(page, top / pageHeight, (top + r.GetHeight() * shown->GetScale()) / pageHeight,
                                    static_cast<double>(area.x) / pageWidth,
                                    (area.x + r.GetRightEdge() * shown->GetScale()) / pageWidth))
                missing.push_back(i + 1);
        }
        return missing;
    };
    EXPECT_EQ(rungsInked(guitest::PdfPageImage(pdf, 1, 100, dir.file("page1"))), std::vector<int>{});
    for (int zoom : {70, 120, 200})
        EXPECT_EQ(rungsInked(guitest::PaintedPreviewPage(frame, zoom)), std::vector<int>{}) << zoom << " %";
}
