// The "stlv" view on real windows: a page per block with the instruction list
// of the last compile, tab clicks that bring the ladder page forward, the text
// after a recompile or a failed one, and pages that go with their blocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/gui/views/StlChildFrame.h"
#include "tests/editor/gui/views/ViewsGuiEnv.h"

using namespace viewstest;

namespace {

// The block's instruction list as the page shows it: one line per entry.
wxString ExpectedText(CProgramBlock& block)
{
    wxString all;
    for (const wxString& line : block.GetNetworks()->IlLines())
        all << line << "\n";
    return all;
}

CStlPanel* PageOf(CStlChildFrame* frame, CProgramBlock& block)
{
    MonwxAuiNotebook* book = frame->GetNotebook();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CStlPanel*>(book->GetPage(i)))
            if (panel->GetProgramBlock() == &block)
                return panel;
    return nullptr;
}

bool HasCall(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST(StlView, OpeningForOneBlockShowsEveryBlockAndSelectsIt)
{
    ViewsEnv env;
    env.project->Fill(env.project->Main(), {{"||:I0.0 OUT:Q0.0"}});
    env.project->Fill(env.project->Sbr(), {{"||:I0.1 OUT:Q0.1"}});
    ASSERT_EQ(env.project->Compile(), 0);
    env.Doc().GetBlocks()->ShowBlockStl(&env.project->Sbr());
    guitest::Yield(30);
    CStlChildFrame* frame = env.Host().Stl();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetName(), "stlv");
    ASSERT_EQ(frame->GetNotebook()->GetPageCount(), 3u);
    EXPECT_EQ(frame->ShownBlock(), &env.project->Sbr());
    for (CProgramBlock* block : {&env.project->Main(), &env.project->Int(), &env.project->Sbr()}) {
        CStlPanel* page = PageOf(frame, *block);
        ASSERT_NE(page, nullptr) << block->GetName();
        EXPECT_EQ(block->GetStlPage(), page);
        EXPECT_EQ(page->GetText()->GetValue(), ExpectedText(*block));
        EXPECT_EQ(page->GetText()->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
    }
    EXPECT_NE(PageOf(frame, env.project->Sbr())->GetText()->GetValue().Find("I0.1"), wxNOT_FOUND);
    // Opening again for Main selects its page in the same frame.
    env.Doc().GetBlocks()->ShowBlockStl(&env.project->Main());
    EXPECT_EQ(env.Host().Stl(), frame);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 3u);
    EXPECT_EQ(frame->ShownBlock(), &env.project->Main());
    guitest::SaveScreenshot(guitest::Capture(frame), "stl_view");
}

TEST(StlView, TabClickBringsTheLadderPageForwardWhileItIsOpen)
{
    ViewsEnv env;
    env.Doc().GetBlocks()->ShowBlockStl(&env.project->Main());
    CStlChildFrame* frame = env.Host().Stl();
    ASSERT_NE(frame, nullptr);
    MonwxAuiNotebook* book = frame->GetNotebook();
    wxAuiTabCtrl* tabs = nullptr;
    for (wxWindow* w : book->GetChildren())
        if ((tabs = dynamic_cast<wxAuiTabCtrl*>(w)))
            break;
    ASSERT_NE(tabs, nullptr);
    CStlPanel* sbrPage = PageOf(frame, env.project->Sbr());
    ASSERT_NE(sbrPage, nullptr);
    const int sbrIndex = tabs->GetIdxFromWindow(sbrPage);
    ASSERT_NE(sbrIndex, wxNOT_FOUND);

    auto click = [&] {
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CHANGING, tabs->GetId());
        event.SetSelection(sbrIndex);
        event.SetOldSelection(book->GetSelection());
        event.SetEventObject(tabs);
        tabs->GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    };
    // Without the ladder view: only the page changes.
    env.Host().Take();
    EXPECT_TRUE(click());
    EXPECT_EQ(frame->ShownBlock(), &env.project->Sbr());
    EXPECT_FALSE(HasCall(env.Host().Take(), "page ld SBR0 select"));
    // With it: the block's ladder page comes forward too.
    book->SetSelection(0);
    env.Host().openViews.insert("ld");
    EXPECT_TRUE(click());
    EXPECT_EQ(frame->ShownBlock(), &env.project->Sbr());
    EXPECT_TRUE(HasCall(env.Host().Take(), "page ld SBR0 select"));
}

TEST(StlView, TextFollowsTheLastCompileAndTypingIsNeverStored)
{
    ViewsEnv env;
    CProgramBlock& main = env.project->Main();
    env.project->Fill(main, {{"||:I0.0 OUT:Q0.0"}});
    ASSERT_EQ(env.project->Compile(), 0);
    env.Doc().GetBlocks()->ShowBlockStl(&main);
    CStlChildFrame* frame = env.Host().Stl();
    ASSERT_NE(frame, nullptr);
    CStlTextCtrl* text = PageOf(frame, main)->GetText();
    EXPECT_NE(text->GetValue().Find("I0.0"), wxNOT_FOUND);

    // Recompile, then the views' refresh: the new lines replace the old.
    env.project->Fill(main, {{"||:I0.5 OUT:Q0.3"}, {"||:M1.0 OUT:Q0.4"}});
    ASSERT_EQ(env.project->Compile(), 0);
    main.RefreshViews(true);
    EXPECT_EQ(text->GetValue(), ExpectedText(main));
    EXPECT_EQ(text->GetValue().Find("I0.0"), wxNOT_FOUND);
    EXPECT_NE(text->GetValue().Find("I0.5"), wxNOT_FOUND);
    EXPECT_NE(text->GetValue().Find("M1.0"), wxNOT_FOUND);

    // A compile that stops on an error: the lines up to it and the error line.
    env.project->Fill(main, {{"||:I0.0 OUT:Q0.0"}, {"||:I0.1 OUT:QX1"}});
    EXPECT_NE(env.project->Compile(), 0);
    main.RefreshViews(false);
    EXPECT_EQ(text->GetValue(), ExpectedText(main));
    EXPECT_NE(text->GetValue().Find("NETWORK 2         Error!!!! Compile abert at this Network"), wxNOT_FOUND);

    // Typed text stays in the control only: the next refresh shows the compile's lines.
    const wxArrayString before = main.GetNetworks()->IlLines();
    text->SetInsertionPointEnd();
    text->WriteText("typed by hand");
    main.RefreshViews(false);
    EXPECT_EQ(main.GetNetworks()->IlLines(), before);
    EXPECT_EQ(text->GetValue(), ExpectedText(main));
}

TEST(StlView, PagesGoWithTheirBlocksAndTheLastClosesTheView)
{
    ViewsEnv env;
    env.Doc().GetBlocks()->ShowBlockStl(&env.project->Main());
    CStlChildFrame* frame = env.Host().Stl();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetNotebook()->GetPageCount(), 3u);

    // Deleting a block closes its page.
    CProgramBlock& sbr = env.project->Sbr();
    ASSERT_TRUE(env.Doc().GetBlocks()->DeleteBlock(&sbr));
    guitest::Yield(30);
    ASSERT_EQ(env.Host().Stl(), frame);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 2u);
    // Closing a page (6131) lets go of its block.
    CProgramBlock& interrupt = env.project->Int();
    wxCommandEvent close(wxEVT_MENU, BlockPageCloseCommand);
    close.SetClientData(PageOf(frame, interrupt));
    frame->GetEventHandler()->ProcessEvent(close);
    guitest::Yield(30);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(interrupt.GetStlPage(), nullptr);
    // The last page closes the view.
    close.SetClientData(PageOf(frame, env.project->Main()));
    frame->GetEventHandler()->ProcessEvent(close);
    guitest::Yield(30);
    EXPECT_EQ(env.Host().Stl(), nullptr);
    EXPECT_EQ(env.project->Main().GetStlPage(), nullptr);
}
