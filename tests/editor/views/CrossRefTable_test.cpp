// The cross reference: usage marks from operand lists and from projects
// compiled by the real compiler, the index with its grid texts, validity
// across changes and compiles, and going to an entry's element.
#include <gtest/gtest.h>

#include "editor/views/CrossGridText.h"
#include "editor/views/CrossRefTable.h"
#include "tests/editor/views/CrossTestEnv.h"

using namespace crosstest;

namespace {

wxArrayString Texts(const std::vector<std::string>& texts)
{
    wxArrayString a;
    for (const std::string& t : texts)
        a.Add(wxString::FromUTF8(t));
    return a;
}

struct MarkCase {
    const char* name;
    std::vector<std::string> operands;      // used operands, in this order
    std::vector<std::string> areas;         // row label prefixes checked
    std::vector<std::string> byteRows;      // expected rows of those areas
    std::vector<std::string> bitRows;
};

const std::vector<MarkCase>& MarkCases()
{
    static const std::vector<MarkCase> cases = {
        {"double word at 7", {"MD7"}, {"MB", "M"}, {"MB0   |       DDD|", "MB10  |D         |"}, {}},
        {"double word at 9", {"MD9"}, {"MB", "M"}, {"MB0   |         D|", "MB10  |DDD       |"}, {}},
        {"word at 9", {"MW9"}, {"MB", "M"}, {"MB0   |         W|", "MB10  |W         |"}, {}},
        {"word over double word", {"MD0", "MW0"}, {"MB"}, {"MB0   |WWDD      |"}, {}},
        {"byte over word", {"MD0", "MW0", "MB1"}, {"MB"}, {"MB0   |WBDD      |"}, {}},
        {"bit of a byte", {"MB5", "M5.3"}, {"MB", "M"}, {"MB0   |     b    |"}, {"M5.0  |BBBbBBBB  |"}},
        {"earlier mark kept per byte",
         {"MB5", "M5.3", "M7.0", "M5.4"},
         {"MB", "M"},
         {"MB0   |     b b  |"},
         {"M5.0  |BBBbbBBB  |", "M7.0  |b         |"}},
        {"timers", {"T37", "T38"}, {"T"}, {"T30   |       YY |"}, {}},
        {"analogue input word", {"AIW2"}, {"AIW"}, {"AIW0  |  Y       |"}, {}},
        {"special memory, never area S", {"SM0.1"}, {"SMB", "SM", "SB", "S"}, {"SMB0  |b         |"},
         {"SM0.0 | b        |"}},
        {"accumulator in no list", {"AC0"}, {"AC"}, {}, {}},
        {"labels pad to six", {"VB100", "V100.1", "C9"}, {"VB", "V", "C"}, {"C0    |         Y|", "VB100 |b         |"},
         {"V100.0|BbBBBBBB  |"}},
    };
    return cases;
}

} // namespace

TEST(CrossRefTable, UsageMarksFromOperandLists)
{
    for (const MarkCase& c : MarkCases()) {
        SCOPED_TRACE(c.name);
        CCrossRefTable table(nullptr);
        wxArrayString used = Texts(c.operands);
        table.Rebuild(used);
        EXPECT_EQ(Only(ByteRows(table), c.areas), c.byteRows);
        EXPECT_EQ(Only(BitRows(table), c.areas), c.bitRows);
        // Everything dispatched leaves the list; a second build adds nothing.
        EXPECT_TRUE(used.empty());
        const size_t bytes = ByteRows(table).size(), bits = BitRows(table).size();
        table.Rebuild(used);
        EXPECT_EQ(ByteRows(table).size(), bytes);
        EXPECT_EQ(BitRows(table).size(), bits);
    }
}

TEST(CrossRefTable, RowsFollowTheAreaOrderAndAscend)
{
    CCrossRefTable table(nullptr);
    wxArrayString used = Texts({"V0.0", "SM0.0", "AQW0", "AIW0", "HC0", "C0", "T0", "LB0", "S0.0", "MB20", "MB0",
                                "Q0.0", "I0.0", "*VD0", "&VB0"});
    table.Rebuild(used);
    EXPECT_EQ(ByteRows(table),
              (std::vector<std::string>{"IB0   |b         |", "QB0   |b         |", "MB0   |B         |",
                                        "MB20  |B         |", "SB0   |b         |", "LB0   |B         |",
                                        "T0    |Y         |", "C0    |Y         |", "HC0   |Y         |",
                                        "AIW0  |Y         |", "AQW0  |Y         |", "SMB0  |b         |",
                                        "VB0   |b         |"}));
    EXPECT_EQ(BitRows(table).size(), 5u); // I, Q, S, SM, V
    // Indirect and address-of texts match no prefix and stay in the list.
    EXPECT_EQ(used, Texts({"*VD0", "&VB0"}));
}

TEST(CrossRefTable, CompiledProjectsGiveTheMarks)
{
    // Each operand in a rung of its own: a contact for bits, timers and
    // counters, a comparison with a constant for bytes, words and double words.
    auto rung = [](const std::string& op) -> Rows {
        std::string contact = "||:" + op;
        if (op.rfind("AIW", 0) == 0 || op.find('W') != std::string::npos)
            contact = "|=W|:" + op + ",0";
        else if (op.find('D') != std::string::npos || op.rfind("AC", 0) == 0)
            contact = "|=D|:" + op + ",0";
        else if (op.find('B') != std::string::npos)
            contact = "|=B|:" + op + ",0";
        return {contact + " OUT:Q0.0"};
    };
    ProjectEnv<> env;
    for (const MarkCase& c : MarkCases()) {
        SCOPED_TRACE(c.name);
        std::vector<Rows> rungs;
        for (const std::string& op : c.operands)
            rungs.push_back(rung(op));
        env.Fill(env.Main(), rungs);
        ASSERT_EQ(env.Compile(), 0) << env.LastLine();
        CCrossRefTable& t = env.Table();
        EXPECT_TRUE(t.IsValid());
        EXPECT_EQ(Only(ByteRows(t), c.areas), c.byteRows);
        EXPECT_EQ(Only(BitRows(t), c.areas), c.bitRows);
        EXPECT_EQ(Only(ByteRows(t), {"QB"}), std::vector<std::string>{"QB0   |b         |"});
        // Every operand is in the index, the constants are not.
        std::vector<std::string> index;
        for (int i = 0; i < t.GetEntryCount(); ++i)
            index.push_back(std::string(t.GetEntry(i)->text.utf8_str()));
        for (const std::string& op : c.operands)
            EXPECT_NE(std::find(index.begin(), index.end(), op), index.end()) << op;
        EXPECT_EQ(std::find(index.begin(), index.end(), "0"), index.end());
    }
}

TEST(CrossRefTable, IndexTextsOfACompiledProject)
{
    ProjectEnv<> env;
    env.Fill(env.Main(), {{"||:I0.0 |=D|:AC0,0 OUT:Q0.0"}, {"||:M0.1 OUT:Q0.1"}});
    env.Fill(env.Sbr(), {{"||:I0.2 OUT:Q0.2"}});
    ASSERT_EQ(env.Compile(), 0) << env.LastLine();
    const CCrossRefTable& t = env.Table();
    using K = std::vector<std::string>;
    std::vector<K> rows;
    for (int r = 0; r < CrossGrid_RowCount(&t, CrossPage::Index); ++r) {
        K row{std::string(CrossGrid_RowLabel(&t, CrossPage::Index, r).utf8_str())};
        for (int c = 0; c < 4; ++c)
            row.push_back(std::string(CrossGrid_Value(&t, CrossPage::Index, r, c).utf8_str()));
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<K>{
                        {"1", "I0.0", "Main:(OB0)", "块1, 行1,列1", "||"},
                        {"2", "AC0", "Main:(OB0)", "块1, 行1,列2", "|=D|"},
                        {"3", "Q0.0", "Main:(OB0)", "块1, 行1,列3", "OUT"},
                        {"4", "M0.1", "Main:(OB0)", "块2, 行1,列1", "||"},
                        {"5", "Q0.1", "Main:(OB0)", "块2, 行1,列2", "OUT"},
                        {"6", "I0.2", "SBR-0:(SBR0)", "块1, 行1,列1", "||"},
                        {"7", "Q0.2", "SBR-0:(SBR0)", "块1, 行1,列2", "OUT"},
                    }));
    // AC0 is in the index only.
    for (const std::string& r : ByteRows(t))
        EXPECT_EQ(r.rfind("AC", 0), std::string::npos) << r;
    // Labels and values of the usage pages: "+0" is the row's first address.
    EXPECT_EQ(CrossGrid_ColLabel(CrossPage::Bytes, 0), "+9");
    EXPECT_EQ(CrossGrid_ColLabel(CrossPage::Bytes, 9), "+0");
    EXPECT_EQ(CrossGrid_ColLabel(CrossPage::Bits, 0), "+7");
    EXPECT_EQ(CrossGrid_ColLabel(CrossPage::Index, 2), wxString::FromUTF8("位置"));
    const int ib = 0; // IB0 is the first byte row
    EXPECT_EQ(CrossGrid_RowLabel(&t, CrossPage::Bytes, ib), "IB0   ");
    EXPECT_EQ(CrossGrid_Value(&t, CrossPage::Bytes, ib, 9), "b");
    EXPECT_EQ(CrossGrid_Value(&t, CrossPage::Bytes, ib, 8), " ");
    EXPECT_EQ(CrossGrid_RowLabel(&t, CrossPage::Bits, 0), "I0.0  ");
    EXPECT_EQ(CrossGrid_Value(&t, CrossPage::Bits, 0, 7), "b"); // bit 0
    EXPECT_EQ(CrossGrid_Value(&t, CrossPage::Bits, 0, 5), "b"); // bit 2
    // Past the end: empty values, the index still numbers its rows.
    EXPECT_EQ(CrossGrid_Value(&t, CrossPage::Index, 99, 0), "");
    EXPECT_EQ(CrossGrid_RowLabel(&t, CrossPage::Index, 99), "100");
    EXPECT_EQ(CrossGrid_RowLabel(&t, CrossPage::Bytes, 99), "");
}

TEST(CrossRefTable, OperandWithAParseErrorIsInTheIndexOnly)
{
    CCrossRefTable table(nullptr);
    CCrossRefEntry* e = table.NewEntry();
    e->text = "MX9";
    table.AddEntry();
    table.AddEntry(); // nothing pending
    wxArrayString used; // the compiler collects valid operands only
    table.Rebuild(used);
    EXPECT_EQ(table.GetEntryCount(), 1);
    EXPECT_EQ(table.GetByteRowCount() + table.GetBitRowCount(), 0);

    // Through the compiler the bad operand stops the compile at its network:
    // the networks before it are in the index, the table stays out of date
    // and no page shows a row.
    ProjectEnv<> env;
    env.Fill(env.Main(), {{"||:I0.0 OUT:Q0.0"}, {"||:I0.1 OUT:QX1"}});
    EXPECT_NE(env.Compile(), 0);
    const CCrossRefTable& t = env.Table();
    EXPECT_FALSE(t.IsValid());
    ASSERT_EQ(t.GetEntryCount(), 2);
    EXPECT_EQ(t.GetEntry(1)->text, "Q0.0");
    EXPECT_EQ(t.GetByteRowCount() + t.GetBitRowCount(), 0);
    for (int kind : {CrossPage::Index, CrossPage::Bytes, CrossPage::Bits})
        EXPECT_EQ(CrossGrid_RowCount(&t, kind), 0);
}

TEST(CrossRefTable, ValidUntilTheProjectChanges)
{
    ProjectEnv<> env;
    // An empty project: valid, no rows on any page.
    ASSERT_EQ(env.Compile(), 0) << env.LastLine();
    CCrossRefTable& t = env.Table();
    EXPECT_TRUE(t.IsValid());
    for (int kind : {CrossPage::Index, CrossPage::Bytes, CrossPage::Bits})
        EXPECT_EQ(CrossGrid_RowCount(&t, kind), 0);

    env.Fill(env.Main(), {{"||:M5.3 OUT:Q0.0"}});
    env.doc->SetModified(true);
    EXPECT_FALSE(t.IsValid());
    ASSERT_EQ(env.Compile(), 0) << env.LastLine();
    EXPECT_TRUE(t.IsValid());
    const std::vector<std::string> bytes = ByteRows(t), bits = BitRows(t);
    EXPECT_EQ(CrossGrid_RowCount(&t, CrossPage::Index), 2);
    EXPECT_EQ(CrossGrid_RowCount(&t, CrossPage::Bytes), 2);

    // Update(true) again adds no duplicate rows.
    t.Update(true);
    EXPECT_EQ(ByteRows(t), bytes);
    EXPECT_EQ(BitRows(t), bits);

    // Any change: all three pages show no rows, until the next compile.
    env.doc->SetModified(true);
    for (int kind : {CrossPage::Index, CrossPage::Bytes, CrossPage::Bits}) {
        EXPECT_EQ(CrossGrid_RowCount(&t, kind), 0);
        EXPECT_EQ(CrossGrid_Value(&t, kind, 0, 0), "");
    }
    // Update(false) on a table that is not valid changes nothing.
    const int entries = t.GetEntryCount();
    t.Update(false);
    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(t.GetEntryCount(), entries);
    EXPECT_EQ(ByteRows(t), bytes);

    // A failed compile leaves the table alone (not valid).
    env.Fill(env.Main(), {{"||:M5.3 OUT:Q0.0"}, {"||:I0.0 JMP:5"}});
    EXPECT_NE(env.Compile(), 0);
    EXPECT_FALSE(t.IsValid());
    env.Fill(env.Main(), {{"||:M5.3 OUT:Q0.0"}});
    ASSERT_EQ(env.Compile(), 0) << env.LastLine();
    EXPECT_EQ(ByteRows(t), bytes);
    EXPECT_EQ(BitRows(t), bits);
}

TEST(CrossRefTable, GoToEntryShowsTheElementInTheLadderView)
{
    ProjectEnv<> env;
    env.Fill(env.Main(), {{"||:I0.0 OUT:Q0.0"}});
    env.Fill(env.Sbr(), {{"||:I0.1 OUT:Q0.1"}});
    doctest::RecordingPage mainPage, sbrPage;
    env.Main().SetLadderPage(&mainPage);
    env.Sbr().SetLadderPage(&sbrPage);
    CCrossRefTable& t = env.Table();
    EXPECT_FALSE(t.GoToEntry(0)); // not valid yet
    ASSERT_EQ(env.Compile(), 0) << env.LastLine();
    env.docHost.openViews.insert("ld");
    env.docHost.Take();
    mainPage.calls.clear();
    sbrPage.calls.clear();

    ASSERT_EQ(t.GetEntry(3)->text, "Q0.1");
    EXPECT_TRUE(t.GoToEntry(3));
    const std::vector<std::string> calls = env.docHost.Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "activate ld");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "page ld SBR0 select"), calls.end());
    EXPECT_EQ(sbrPage.calls, std::vector<std::string>{"show element"});
    EXPECT_TRUE(mainPage.calls.empty());

    // Out of range, and a row whose element has gone since: nothing happens.
    EXPECT_FALSE(t.GoToEntry(4));
    EXPECT_FALSE(t.GoToEntry(-1));
    env.Sbr().GetNetworks()->GetRung(0)->ClearGrid();
    EXPECT_FALSE(t.GoToEntry(3));
    EXPECT_TRUE(env.docHost.Take().empty());
    EXPECT_TRUE(sbrPage.calls.size() == 1);
    env.Main().SetLadderPage(nullptr);
    env.Sbr().SetLadderPage(nullptr);
}

TEST(CrossRefTable, ShowViewOpensAttachesOrRaises)
{
    struct View : ICrossView {
        std::vector<CCrossRefTable*> attached;
        int closes = 0;
        void AttachTable(CCrossRefTable* table) override { attached.push_back(table); }
        void RequestClose() override { ++closes; }
    };
    ProjectEnv<> env;
    CCrossRefTable& t = env.Table();
    View view;
    CrossView_Register(&view);
    env.docHost.Take();

    auto viewCalls = [&env] {
        std::vector<std::string> calls;
        for (const std::string& c : env.docHost.Take())
            if (c.find("cross") != std::string::npos)
                calls.push_back(c);
        return calls;
    };
    t.ShowView();
    EXPECT_EQ(viewCalls(), std::vector<std::string>{"open cross"});
    EXPECT_EQ(view.attached, std::vector<CCrossRefTable*>{&t});
    EXPECT_EQ(t.GetView(), &view);
    t.ShowView();
    EXPECT_EQ(viewCalls(), std::vector<std::string>{"activate cross"});

    // Every update refreshes the view; the project's close detaches it.
    ASSERT_EQ(env.Compile(), 0);
    EXPECT_EQ(view.attached.size(), 2u);
    env.doc->SetModified(true);
    EXPECT_EQ(view.attached.size(), 3u);
    t.Detach();
    EXPECT_EQ(view.attached.back(), nullptr);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(t.GetView(), nullptr);
    EXPECT_EQ(t.GetEntryCount(), 0);

    // A locked project only opens the view (the locked frame) and attaches nothing.
    env.docHost.openViews.clear();
    env.doc->SetLocked(true);
    view.attached.clear();
    t.ShowView();
    EXPECT_EQ(viewCalls(), std::vector<std::string>{"open cross"});
    EXPECT_TRUE(view.attached.empty());
    t.ShowView();
    EXPECT_TRUE(viewCalls().empty());
    CrossView_Unregister(&view);
}
