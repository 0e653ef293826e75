// The find and replace rules over a small project: matching, the histories,
// the next row, the replacements and their enable rules, go-to, and hits whose
// elements went away.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/find/LadderFind.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/editor/views/CrossTestEnv.h"
#include "tests/common/WxText.h"

namespace {

using testutil::Utf8;

// Runs a find session over a small project in which near misses such as M0.10 and M0.11 sit beside
// real uses of M0.1. The fixture fills three blocks afresh for every test; a test then calls
// Search to build the rows, and reads them through CellText and Entry or changes the elements
// behind them. Rows follow the live elements: a replacement shows in them without a new search,
// and a row whose element was deleted stays in the count but has no entry. The history and
// next-row helpers are checked on plain lists and numbers.
class LadderFind : public ::testing::Test
{
protected:
    LadderFind()
    {
        // Row numbers in the tests depend on this layout. A search for M0.1 gives rows 0 and 1 in
        // the first rung, 2 and 3 in the second, 4 in the SBR block and 5 in the INT block. Rows 3
        // and 5 are coils, the others contacts, so adding or moving an operand here shifts the
        // expected values below.
        project.Fill(project.Main(), {{"||:M0.1 |/|:m0.1 OUT:Q0.0"}, {"|DP|:M0.10 |DF|:M0.1 OUT:M0.1"}});
        project.Fill(project.Sbr(), {{"|/|:M0.1 OUT:Q0.1"}});
        project.Fill(project.Int(), {{"||:M0.11 OUT:M0.1"}});
    }
    // Reads the cells again on each call, so calling it after a replacement gives the current
    // texts, not those of the search.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        for (int r = 0; r < session.GetCount(); ++r)
            texts.push_back(Utf8(session.CellText(r, column)));
        return texts;
    }

    crosstest::ProjectEnv<> project;
    // Declared after the project because the lambda reads project.doc: members are built in order
    // and destroyed in reverse, so the project outlives the session.
    CLadderFindSession session{[this] { return project.doc.get(); }};
};

TEST_F(LadderFind, WholeOperandsInAnyCaseInBlockOrder)
{
    EXPECT_FALSE(session.IsBuilt());
    EXPECT_EQ(session.GetCount(), 0);
    ASSERT_TRUE(session.Search("  m0.1 \t"));
    EXPECT_EQ(Utf8(session.SearchText()), "m0.1");
    // Main, then SBR, then INT; M0.10 is not a hit.
    ASSERT_EQ(session.GetCount(), 6);
    for (const std::string& text : Column(0))
        EXPECT_EQ(wxString::FromUTF8(text).CmpNoCase("M0.1"), 0) << text;
    EXPECT_EQ(Column(1)[0], "Main:(OB0)");
    EXPECT_EQ(Column(1)[4], Utf8(project.Sbr().GetName() + ":(" + project.Sbr().GetShortName() + ")"));
    // Block, row and column numbers count from 1, and the block number here is that of the rung:
    // row 2 is the second element of the second rung of Main, hence 块2, 行1,列2. The numbering
    // starts again in the next program block.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"块1, 行1,列1", "块1, 行1,列2", "块2, 行1,列2", "块2, 行1,列3",
                                                   "块1, 行1,列1", "块1, 行1,列2"}));
    EXPECT_EQ(Utf8(session.CellText(0, 3)), Utf8(ElemType_GetDescription(ElemType_FromName("||"))));
    // Outside the table: empty texts.
    for (auto [row, column] : {std::pair{-1, 0}, {6, 0}, {0, 4}, {0, -1}})
        EXPECT_EQ(session.CellText(row, column), "") << row << "," << column;
    // Trimmed in the history too.
    ASSERT_EQ(session.findHistory.size(), 1u);
    EXPECT_EQ(Utf8(session.findHistory[0]), "m0.1");

    // A search of blanks does nothing; an invalidated search shows no rows.
    EXPECT_FALSE(session.Search("   "));
    // The refused search leaves the six earlier rows as they were; it does not clear them.
    EXPECT_EQ(session.GetCount(), 6);
    session.Invalidate();
    EXPECT_EQ(session.GetCount(), 0);
    EXPECT_EQ(session.CellText(0, 0), "");
    EXPECT_FALSE(session.GoTo(0));
}

TEST_F(LadderFind, HistoriesKeepFifteenTextsMostRecentFirst)
{
    std::vector<wxString> list;
    LadderFind_AddHistory(list, "M0.1");
    LadderFind_AddHistory(list, "Q0.0");
    // Differs from the first entry only in case, so it replaces that entry and moves to the front
    // with the new spelling, leaving two texts, not three.
    LadderFind_AddHistory(list, "m0.1");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "m0.1");
    EXPECT_EQ(list[1], "Q0.0");
    for (int i = 0; i < 14; ++i)
        LadderFind_AddHistory(list, wxString::Format("V%d", i));
    // The 16th distinct text pushed the oldest out.
    ASSERT_EQ(list.size(), 15u);
    EXPECT_EQ(list[0], "V13");
    EXPECT_EQ(list[14], "m0.1");
    // The list is full, so m0.1 drops off the end and V0 moves from index 13 to 14.
    LadderFind_AddHistory(list, "T1");
    EXPECT_EQ(list.size(), 15u);
    EXPECT_EQ(list[14], "V0");

    // Without a project a search records the text and builds nothing.
    CLadderFindSession none{[] { return static_cast<CLadderDoc*>(nullptr); }};
    // False means that no search could run. A search that runs and finds nothing returns true, as
    // X0.0 shows further down.
    EXPECT_FALSE(none.Search(" I0.0 "));
    EXPECT_FALSE(none.IsBuilt());
    ASSERT_EQ(none.findHistory.size(), 1u);
    EXPECT_EQ(none.findHistory[0], "I0.0");
}

TEST(LadderFindNext, WrapsFromTheLastRow)
{
    struct Case {
        int current, count, next;
    };
    // A current row past the end, such as 7 of 3, starts again at 0 like the last row does; an
    // empty table gives -1, and a single row follows itself.
    for (const Case& c : {Case{-1, 3, 0}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}, {7, 3, 0}, {-1, 0, -1}, {0, 1, 0}})
        EXPECT_EQ(LadderFind_NextRow(c.current, c.count), c.next) << c.current << " of " << c.count;
}

TEST_F(LadderFind, ReplacementsAndTheirEnableRules)
{
    EXPECT_FALSE(session.CanReplace("M0.1", "M0.2", false)); // no results yet
    ASSERT_TRUE(session.Search("X0.0"));
    EXPECT_EQ(session.GetCount(), 0);
    EXPECT_FALSE(session.CanReplace("X0.0", "M0.2", false));
    ASSERT_TRUE(session.Search("q0.0"));
    ASSERT_EQ(session.GetCount(), 1);
    struct Case {
        const char* find;
        const char* replace;
        bool monitoring;
        bool enabled;
    };
    // The first two pairs differ only in case, the third has no replacement text and the fourth is
    // refused because monitoring is on. Only a different, non-empty text with monitoring off is
    // enabled.
    for (const Case& c : {Case{"q0.0", "Q0.0", false, false}, {"x0.0", "X0.0", false, false},
                          {"q0.0", "", false, false}, {"q0.0", "Q0.5", true, false}, {"q0.0", "Q0.5", false, true}})
        EXPECT_EQ(session.CanReplace(c.find, c.replace, c.monitoring), c.enabled) << c.find << " " << c.replace;

    // Cleared first so that the check after Changed proves the replacement left the document
    // modified, not the filling of the project.
    project.doc->SetModified(false);
    ASSERT_TRUE(session.ReplaceOne(0, "q0.5"));
    // The hit shows the operand's own text; the search is not rebuilt.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Q0.5"}));
    session.Changed();
    EXPECT_TRUE(project.doc->IsModified());
    wxString text;
    project.Main().GetNetworks()->GetRung(0)->GetElementAt(0, 2)->GetParamText(0, text);
    EXPECT_EQ(Utf8(text), "Q0.5");

    ASSERT_TRUE(session.Search("M0.1"));
    EXPECT_EQ(session.ReplaceAll("V0.0"), 6);
    EXPECT_EQ(Column(0), std::vector<std::string>(6, "V0.0"));
    // All six uses are now V0.0, so the search runs but lists nothing. M0.10 is still found
    // because the replacement touched only the hits, not texts that merely begin with M0.1.
    EXPECT_TRUE(session.Search("m0.1"));
    EXPECT_EQ(session.GetCount(), 0);
    EXPECT_TRUE(session.Search("M0.10"));
    EXPECT_EQ(session.GetCount(), 1);
}

TEST_F(LadderFind, ContactKindsOfTheHits)
{
    const int no = ElemType_FromName("||"), nc = ElemType_FromName("|/|"), up = ElemType_FromName("|DP|"),
              down = ElemType_FromName("|DF|");
    ASSERT_EQ(LadderFind_ContactFindKinds().size(), 5u);
    ASSERT_EQ(LadderFind_ContactReplaceKinds().size(), 4u);
    // The find list has one entry more than the replace list, and its type equals the number of
    // element types, which keeps it apart from the real types below that number.
    EXPECT_EQ(LadderFind_ContactFindKinds().back().type, ElemType_Count());
    EXPECT_EQ(LadderFind_ContactReplaceKinds()[1].type, nc);
    ASSERT_TRUE(session.Search("M0.1"));
    auto types = [&] {
        std::vector<int> t;
        for (int r = 0; r < session.GetCount(); ++r)
            t.push_back(session.Entry(r)->element->GetType());
        return t;
    };
    const int out = ElemType_FromName("OUT");
    ASSERT_EQ(types(), (std::vector<int>{no, nc, down, out, nc, out}));

    // Single replacement: only a contact of another kind.
    EXPECT_FALSE(session.CanReplaceContact(0, true, no, false));
    EXPECT_TRUE(session.CanReplaceContact(0, true, up, false));
    EXPECT_FALSE(session.CanReplaceContact(0, false, up, false));
    EXPECT_FALSE(session.CanReplaceContact(0, true, up, true));
    EXPECT_FALSE(session.CanReplaceContact(3, true, up, false)); // a coil
    EXPECT_TRUE(session.CanReplaceContactAll(false));
    EXPECT_FALSE(session.CanReplaceContactAll(true));

    // Normally closed to normally open: the two closed contacts, operands kept.
    EXPECT_EQ(session.ReplaceContactAll(nc, no), 2);
    EXPECT_EQ(types(), (std::vector<int>{no, no, down, out, no, out}));
    for (const std::string& text : Column(0))
        EXPECT_EQ(wxString::FromUTF8(text).CmpNoCase("M0.1"), 0) << text;
    EXPECT_EQ(session.ReplaceContactAll(nc, no), 0);
    // Rows 0, 1 and 4 are normally open by now, yet equal old and new kinds count as no change.
    EXPECT_EQ(session.ReplaceContactAll(no, no), 0);
    // "全部": every contact hit is changed and counted, also those of the new kind.
    EXPECT_EQ(session.ReplaceContactAll(LadderFind_AllContacts(), up), 4);
    EXPECT_EQ(types(), (std::vector<int>{up, up, up, out, up, out}));
    EXPECT_TRUE(session.ReplaceContactOne(2, down));
    EXPECT_FALSE(session.ReplaceContactOne(3, down));
    wxString text;
    ASSERT_TRUE(session.Entry(2)->element->GetParamText(0, text));
    EXPECT_EQ(text.CmpNoCase("M0.1"), 0);

    // Without contacts among the hits the replace-all stays disabled.
    ASSERT_TRUE(session.Search("Q0.1"));
    EXPECT_FALSE(session.CanReplaceContactAll(false));
}

TEST_F(LadderFind, GoToShowsTheBlockAndTheElement)
{
    doctest::RecordingPage page;
    project.Sbr().SetLadderPage(&page);
    ASSERT_TRUE(session.Search("M0.1"));
    // Cleared after the search so that the calls examined below come from GoTo alone.
    project.docHost.calls.clear();
    EXPECT_TRUE(session.GoTo(4));
    EXPECT_NE(std::find(project.docHost.calls.begin(), project.docHost.calls.end(),
                        "page ld " + Utf8(project.Sbr().GetShortName()) + " select"),
              project.docHost.calls.end());
    EXPECT_EQ(project.docHost.calls.back(), "activate ld");
    EXPECT_EQ(page.calls.back(), "show element");
    EXPECT_FALSE(session.GoTo(6));
    EXPECT_FALSE(session.GoTo(-1));
    // The page is local to this test while the block lives on in the fixture, so the block must
    // let go of it before the page is destroyed.
    project.Sbr().SetLadderPage(nullptr);
}

TEST_F(LadderFind, HitsWhoseElementsWentAwayAreNeverUsed)
{
    ASSERT_TRUE(session.Search("M0.1"));
    ASSERT_EQ(session.GetCount(), 6);
    // The second rung of the main block goes (hits 2 and 3), and the SBR block (hit 4).
    CNetworkList& main = *project.Main().GetNetworks();
    // Rungs are numbered from 1 here, whereas GetRung counts from 0.
    main.DeleteRungByNumber(2);
    project.doc->GetBlocks()->DeleteBlock(&project.Sbr());
    EXPECT_EQ(session.GetCount(), 6);
    for (int r : {2, 3, 4}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(session.Entry(r), nullptr);
        EXPECT_EQ(session.CellText(r, 1), "");
        EXPECT_FALSE(session.GoTo(r));
        EXPECT_FALSE(session.ReplaceOne(r, "M1.1"));
        EXPECT_FALSE(session.ReplaceContactOne(r, ElemType_FromName("||")));
    }
    EXPECT_NE(session.Entry(0), nullptr);
    EXPECT_NE(session.Entry(5), nullptr);
    // Rows 0, 1 and 5 are left. All three take the new operand, but only rows 0 and 1 are
    // contacts, so the next call changes two.
    EXPECT_EQ(session.ReplaceAll("M2.2"), 3);
    EXPECT_EQ(session.ReplaceContactAll(LadderFind_AllContacts(), ElemType_FromName("|DF|")), 2);
    // The search again finds what is there now.
    ASSERT_TRUE(session.Search("m2.2"));
    EXPECT_EQ(session.GetCount(), 3);
    main.Clear();
    // Repeats the last search, m2.2, on the project as it is now. With the main block emptied,
    // only the coil in the INT block still matches.
    EXPECT_TRUE(session.Redo());
    ASSERT_EQ(session.GetCount(), 1);
    EXPECT_EQ(session.Entry(0)->block, &project.Int());
}

} // namespace
