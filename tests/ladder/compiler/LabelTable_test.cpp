// The label table: region checks of jumps and labels, the end-of-block check
// and the patching of jump sites.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ladder/compiler/LabelTable.h"
#include "ladder/model/rungs/Element.h"

namespace {

// Exercises a label table that records jumps and labels by number, together with the MCS, FOR and
// SCR regions they stand in. Uses and definitions come first, because jump sites are kept only for
// labels already registered; Label_Check then reports unmatched labels, and Label_Link passes each
// site and its label's address to a patch callback. The elements in Regions are never initialised
// and serve only as distinct addresses that identify a region, so they must outlive the scopes
// pointing at them.
struct Regions {
    CElement mcs, mcs2, forLoop, scr;
    LabelScope outside;
    // The scope's members run MCS, FOR, SCR. Each helper sets just one, so a refusal can be traced
    // to a single kind of region.
    LabelScope inMcs() const { return {&mcs, nullptr, nullptr}; }
    LabelScope inMcs2() const { return {&mcs2, nullptr, nullptr}; }
    LabelScope inFor() const { return {nullptr, &forLoop, nullptr}; }
    LabelScope inScr() const { return {nullptr, nullptr, &scr}; }
};

} // namespace

TEST(LabelTable, JumpsAndLabelsMustShareTheirRegion)
{
    Regions r;
    enum Op { Jmp, Lbl };
    // A result of 0 means accepted. 24 is a second definition; a label whose MCS, FOR or SCR
    // differs gives 25, 26 or 27, and a jump gives 28, 29 or 30. The second jump in the list gets
    // 30 with no label defined, so jumps are also held to the region of the first one.
    struct Step {
        Op op;
        LabelScope scope;
        int result;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"same region, jump first", {{Jmp, r.outside, 0}, {Lbl, r.outside, 0}, {Jmp, r.outside, 0}}},
        {"same region inside an MCS", {{Lbl, r.inMcs(), 0}, {Jmp, r.inMcs(), 0}}},
        {"defined twice", {{Lbl, r.outside, 0}, {Lbl, r.outside, 24}}},
        {"label in an MCS after a jump outside", {{Jmp, r.outside, 0}, {Lbl, r.inMcs(), 25}}},
        {"label in another MCS", {{Jmp, r.inMcs(), 0}, {Lbl, r.inMcs2(), 25}}},
        {"label outside the FOR of its jump", {{Jmp, r.inFor(), 0}, {Lbl, r.outside, 26}}},
        {"label outside the SCR of its jump", {{Jmp, r.inScr(), 0}, {Lbl, r.outside, 27}}},
        {"jump outside after a label in an MCS", {{Lbl, r.inMcs(), 0}, {Jmp, r.outside, 28}}},
        {"jump outside after a label in a FOR", {{Lbl, r.inFor(), 0}, {Jmp, r.outside, 29}}},
        {"jump outside after a label in an SCR", {{Lbl, r.inScr(), 0}, {Jmp, r.outside, 30}}},
        {"second jump from another region", {{Jmp, r.outside, 0}, {Jmp, r.inScr(), 30}}},
        // MCS is tested before FOR and SCR.
        {"MCS first", {{Jmp, {&r.mcs, &r.forLoop, &r.scr}, 0}, {Lbl, r.outside, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The title must outlive the table, which reads it again whenever it builds a key.
        const wxString title = "Main(OB0)";
        CLabelTable t(title);
        // All steps use label 3, so each result depends only on the earlier steps of the same
        // case.
        for (const Step& s : c.steps)
            EXPECT_EQ(s.op == Jmp ? t.Label_UseNo(3, s.scope) : t.Label_DefineNo(3, s.scope), s.result);
    }
}

TEST(LabelTable, RefusedStepsLeaveTheEntryAsItWas)
{
    Regions r;
    const wxString title = "Main(OB0)";
    CLabelTable t(title);
    // This first jump fixes the region; the two refused steps after it must neither count as a use
    // nor mark the label as defined.
    ASSERT_EQ(t.Label_UseNo(3, r.inMcs()), 0);
    EXPECT_EQ(t.Label_UseNo(3, r.outside), 28);
    EXPECT_EQ(t.Label_DefineNo(3, r.outside), 25);
    const LabelEntry* e = t.Find("3");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->useCount, 1);
    EXPECT_FALSE(e->isDefined);
    EXPECT_EQ(e->firstUse.mcsTop, &r.mcs);
    // Had the refused definition been kept, this one would return 24 as a duplicate.
    EXPECT_EQ(t.Label_DefineNo(3, r.inMcs()), 0);
    EXPECT_TRUE(t.Find("3")->isDefined);
}

TEST(LabelTable, CheckListsWarningsAndErrorsInOrder)
{
    Regions r;
    wxString title = "Main(OB0)";
    CLabelTable t(title);
    EXPECT_EQ(t.Key("5"), "lbl-Main(OB0)-5");
    t.Label_DefineNo(9, r.outside);   // defined, never used
    t.Label_UseNo(7, r.outside);      // used, never defined
    t.Label_UseNo(2, r.outside);      // used and defined
    t.Label_DefineNo(2, r.outside);
    wxArrayString lines;
    // Label 9 is listed before 7, so the lines are not sorted by number. Label 2 is complete and
    // adds no line. One error is enough for 44, whatever the number of warnings.
    EXPECT_EQ(t.Label_Check(lines), 44);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "warring:label lbl-Main(OB0)-9 defined, but not use.");
    EXPECT_EQ(lines[1], "error: label lbl-Main(OB0)-7 not defined, but use.");

    // Warnings alone do not fail.
    CLabelTable warnOnly(title);
    warnOnly.Label_DefineNo(9, r.outside);
    lines.clear();
    EXPECT_EQ(warnOnly.Label_Check(lines), 0);
    EXPECT_EQ(lines.size(), 1u);

    // The key follows the title of the block being compiled.
    title = "SBR-3(SBR3)";
    EXPECT_EQ(t.Key("5"), "lbl-SBR-3(SBR3)-5");
    // Find now looks for "lbl-SBR-3(SBR3)-9", while the label was stored under "lbl-Main(OB0)-9".
    // Entries of an earlier block therefore become unreachable by number once the title changes,
    // until the table is cleared.
    EXPECT_EQ(t.Find("9"), nullptr);
    t.LabelMap_Clear();
    EXPECT_EQ(t.Count(), 0u);
    lines.clear();
    EXPECT_EQ(t.Label_Check(lines), 0);
    EXPECT_TRUE(lines.empty());
}

TEST(LabelTable, LinkPatchesEveryJumpSiteOfUsedLabels)
{
    Regions r;
    const wxString title = "Main(OB0)";
    CLabelTable t(title);
    // Label 3 is jumped to from both sides: site 10 lies before its address 40 and site 50 after
    // it. Both must receive 40.
    t.Label_UseNo(3, r.outside);
    t.Label_AddJumpSiteNo(3, 10);
    t.Label_DefineNo(3, r.outside);
    t.Label_SetAddressNo(3, 40);
    t.Label_UseNo(3, r.outside);
    t.Label_AddJumpSiteNo(3, 50);
    t.Label_DefineNo(4, r.outside); // defined only: not patched
    t.Label_SetAddressNo(4, 60);
    t.Label_UseNo(5, r.outside); // used only: not patched
    t.Label_AddJumpSiteNo(5, 70);
    t.Label_UseNo(6, r.outside); // its address never set: patched with -1
    t.Label_DefineNo(6, r.outside);
    t.Label_AddJumpSiteNo(6, 80);
    t.Label_AddJumpSiteNo(8, 90); // not registered by the emitter: nothing recorded
    t.Label_SetAddressNo(8, 99);
    EXPECT_EQ(t.Find("8"), nullptr);

    std::vector<std::pair<int, int>> patched;
    // The callback receives the position of the jump and the address to write there, and returns
    // whether the write succeeded.
    EXPECT_EQ(t.Label_Link([&](int pos, int value) {
        patched.emplace_back(pos, value);
        return true;
    }),
              0);
    EXPECT_EQ(patched, (std::vector<std::pair<int, int>>{{10, 40}, {50, 40}, {80, -1}}));

    // An empty function is answered with 45 and is not called.
    EXPECT_EQ(t.Label_Link(LabelPatchFn()), 45);
    // A patch the target refuses fails the link, after every site was tried.
    patched.clear();
    // The refused site is the first of three, so the count of 3 shows that the loop goes on after
    // a failure. It also shows that the earlier link did not use up the recorded sites.
    EXPECT_EQ(t.Label_Link([&](int pos, int value) {
        patched.emplace_back(pos, value);
        return pos != 10;
    }),
              45);
    EXPECT_EQ(patched.size(), 3u);
}
