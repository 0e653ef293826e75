// The retentive ranges page on real windows, with an open project on test
// models (V = 1000, M = 256, C = 64, and a second with V = 1001): the row
// limits, edits that apply at once, the block and the project's record, a
// refused check, loads that write only what changed, and no project at all.
#include <cstring>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include "config/controller/gui/RetentiveRangePage.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/compiler/RetentiveRanges.h"
#include "tests/config/controller/gui/ControllerPageFixture.h"

namespace {

constexpr uint32_t kBlock = 0x10100;

struct RetentiveRow {
    int type, offset, quantity;
    bool operator==(const RetentiveRow& o) const { return type == o.type && offset == o.offset && quantity == o.quantity; }
};
std::ostream& operator<<(std::ostream& os, const RetentiveRow& r)
{
    return os << "{" << r.type << "," << r.offset << "," << r.quantity << "}";
}

class RetentivePageTest : public ProjectPageTest
{
protected:
    retentiverange* Page()
    {
        auto* page = Make<retentiverange>(kBlock);
        guitest::Yield();
        return page;
    }
    static RetentiveRow Shown(retentiverange* page, int r)
    {
        return {page->TypeChoice(r)->GetSelection(), page->OffsetSpin(r)->GetValue(),
                page->QuantitySpin(r)->GetValue()};
    }
    static RetentiveRow Stored(const BlockBytes& block, int r)
    {
        const RetentiveRangeEntry e = RetentiveEntry_Read(block.data() + 5 * r);
        return {e.type, e.start, e.count};
    }
    static BlockBytes BlockOf(std::initializer_list<RetentiveRow> rows)
    {
        RetentiveRows entries{};
        size_t r = 0;
        for (const RetentiveRow& row : rows)
            entries[r++] = {static_cast<uint8_t>(row.type), static_cast<uint16_t>(row.offset),
                            static_cast<uint16_t>(row.quantity)};
        BlockBytes block(Retentive_BlockBytes, 0);
        RetentiveRows_Write(entries, block.data());
        return block;
    }
    // What the compiler makes of the block's rows for the project's model.
    static BlockBytes Computed(const BlockBytes& block)
    {
        BlockBytes out(block.begin(), block.begin() + 30);
        out.resize(Retentive_BlockBytes, 0);
        EXPECT_TRUE(compile_RetentiveRanges(out.data(), nullptr));
        return out;
    }
    void ExpectRecordMirrors(const BlockBytes& block)
    {
        EXPECT_EQ(Record(ParamRecOfs::Entries, ParamRec_EntryBytes), BlockBytes(block.begin(), block.begin() + 30));
        EXPECT_EQ(Record(ParamRecOfs::Segments, ParamRec_SegmentBytes), BlockBytes(block.begin() + 30, block.end()));
    }
    int Applied()
    {
        guitest::Yield();
        return main->applied;
    }
    static void Type(retentiverange* page, int r, int type) { Pick(page->TypeChoice(r), type); }
};

} // namespace

TEST_F(RetentivePageTest, LimitsAndEditsApplyAtOnce)
{
    ASSERT_TRUE(models.ok());
    // A new configuration: VB 156/100, then MB 20/12, and no segments yet.
    EXPECT_EQ(Block(kBlock, Retentive_BlockBytes), BlockOf({{0, 156, 100}, {3, 20, 12}}));
    OpenProject(kV1000);
    auto* page = Page();
    EXPECT_EQ(page->m_Title, "retentiverange");
    ASSERT_TRUE(page->HasLimits());
    EXPECT_EQ(Shown(page, 0), (RetentiveRow{0, 156, 100}));
    EXPECT_EQ(Shown(page, 1), (RetentiveRow{3, 20, 12}));
    EXPECT_EQ(Shown(page, 2), (RetentiveRow{0, 0, 0}));
    // The load computed the missing segments, so it stored them once.
    BlockBytes block = Block(kBlock, Retentive_BlockBytes);
    EXPECT_EQ(block, Computed(block));
    EXPECT_NE(block[Retentive_SaveOffset], 0);
    ExpectRecordMirrors(block);
    EXPECT_EQ(Applied(), 1);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    // An unchanged, consistent block is not written again.
    doc->SetModified(false);
    page->LoadFromDoc();
    EXPECT_EQ(Applied(), 1);
    EXPECT_FALSE(doc->IsModified());

    // Each edit applies: VW at offset 3 allows 498, which the check accepts.
    Type(page, 2, RetentiveType::VW);
    Spin(page->OffsetSpin(2), 3);
    EXPECT_EQ(page->QuantitySpin(2)->GetMax(), 498);
    Spin(page->QuantitySpin(2), 498);
    block = Block(kBlock, Retentive_BlockBytes);
    EXPECT_EQ(Stored(block, 2), (RetentiveRow{1, 3, 498}));
    EXPECT_EQ(block, Computed(block));
    ExpectRecordMirrors(block);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
    EXPECT_TRUE(doc->IsModified());

    // C at offset 63 allows one counter.
    Type(page, 3, RetentiveType::C);
    Spin(page->OffsetSpin(3), 63);
    EXPECT_EQ(page->OffsetSpin(3)->GetMax(), 63);
    EXPECT_EQ(page->QuantitySpin(3)->GetMax(), 1);
    Spin(page->QuantitySpin(3), 1);
    EXPECT_EQ(Stored(Block(kBlock, Retentive_BlockBytes), 3), (RetentiveRow{6, 63, 1}));

    // VB to VD keeps offset and quantity as far as the new maxima allow.
    const struct {
        int offset, quantity;
        RetentiveRow after;
    } changes[] = {
        {500, 300, {2, 500, 125}},  // 250 - ceil(500 / 4)
        {998, 2, {2, 996, 1}},      // offset to V - 4, then 250 - 249
        {8, 10, {2, 8, 10}},
    };
    for (const auto& c : changes) {
        Type(page, 4, RetentiveType::VB);
        Spin(page->OffsetSpin(4), c.offset);
        Spin(page->QuantitySpin(4), c.quantity);
        Type(page, 4, RetentiveType::VD);
        EXPECT_EQ(Shown(page, 4), c.after) << c.offset;
        EXPECT_EQ(Stored(Block(kBlock, Retentive_BlockBytes), 4), c.after) << c.offset;
    }

    // Clear gives VB 0 0; Default gives MB 20/12, then VB 156/100, the rest clear.
    Click(page, RetentiveRangeId::Clear[4]);
    EXPECT_EQ(Shown(page, 4), (RetentiveRow{0, 0, 0}));
    EXPECT_EQ(Stored(Block(kBlock, Retentive_BlockBytes), 4), (RetentiveRow{0, 0, 0}));
    Click(page, wxID_DEFAULT);
    block = Block(kBlock, Retentive_BlockBytes);
    const BlockBytes defaults = BlockOf({{3, 20, 12}, {0, 156, 100}});
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.begin() + 30, block.begin()));
    EXPECT_EQ(block, Computed(block));
    ExpectRecordMirrors(block);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
}

TEST_F(RetentivePageTest, RefusedCheckWritesNothingAndStaysModified)
{
    ASSERT_TRUE(models.ok());
    OpenProject(kV1001);
    auto* page = Page();
    // The offset spin offers V - 2 for VW; at 999 no word is left, so the row is empty.
    Type(page, 2, RetentiveType::VW);
    Spin(page->OffsetSpin(2), 999);
    EXPECT_EQ(page->OffsetSpin(2)->GetValue(), 999);
    EXPECT_EQ(page->QuantitySpin(2)->GetMax(), 0);
    // VB at 1000 fits this model; the project then moves to V = 1000 under the page.
    Type(page, 3, RetentiveType::VB);
    Spin(page->OffsetSpin(3), 1000);
    Spin(page->QuantitySpin(3), 1);
    const BlockBytes before = Block(kBlock, Retentive_BlockBytes);
    EXPECT_EQ(Stored(before, 3), (RetentiveRow{0, 1000, 1}));
    const auto record = project->PlcParam().bytes;
    const int applied = Applied();

    project->SetPlcType(kV1000);
    log.lines.clear();
    Spin(page->QuantitySpin(1), 10);
    EXPECT_EQ(log.Count(wxLOG_Info, "---plcParamSet_Check-- \r\nrage3, error\r\n"), 1);
    EXPECT_EQ(log.Count(wxLOG_Warning, kNotConfigured), 1);
    EXPECT_EQ(Block(kBlock, Retentive_BlockBytes), before);
    EXPECT_EQ(project->PlcParam().bytes, record);
    EXPECT_EQ(Applied(), applied);
    EXPECT_TRUE(Enabled(page, wxID_APPLY));
    // Clearing the bad row applies.
    Click(page, RetentiveRangeId::Clear[3]);
    const BlockBytes after = Block(kBlock, Retentive_BlockBytes);
    EXPECT_EQ(Stored(after, 3), (RetentiveRow{0, 0, 0}));
    EXPECT_EQ(Stored(after, 1), (RetentiveRow{3, 20, 10}));
    EXPECT_EQ(after, Computed(after));
    EXPECT_EQ(Applied(), applied + 1);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));
}

TEST_F(RetentivePageTest, StoredRowsAboveTheModelArePulledDownAndStored)
{
    ASSERT_TRUE(models.ok());
    OpenProject(kV1000);
    Put(kBlock, BlockOf({{0, 2000, 50}, {4, 100, 200}, {6, 70, 9}, {2, 996, 5}}));
    auto* page = Page();
    const RetentiveRow want[] = {{0, 999, 1}, {4, 100, 78}, {6, 63, 1}, {2, 996, 1}};
    const BlockBytes block = Block(kBlock, Retentive_BlockBytes);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Shown(page, r), want[r]) << r;
        EXPECT_EQ(Stored(block, r), want[r]) << r;
    }
    EXPECT_EQ(block, Computed(block));
    ExpectRecordMirrors(block);
    EXPECT_EQ(Applied(), 1);
    EXPECT_FALSE(Enabled(page, wxID_APPLY));

    // A type the list lacks is kept, and the check refuses it: nothing is written.
    BlockBytes odd = block;
    odd[5 * 4] = 9;
    odd[5 * 4 + 3] = 1;
    Put(kBlock, odd);
    page->LoadFromDoc();
    EXPECT_EQ(page->TypeChoice(4)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(log.Count(wxLOG_Warning, kNotConfigured), 1);
    EXPECT_EQ(Block(kBlock, Retentive_BlockBytes), odd);
    EXPECT_EQ(Applied(), 1);
}

TEST_F(RetentivePageTest, WithoutAProjectTheStoredRowsShowUnchanged)
{
    const BlockBytes stored = BlockOf({{1, 3000, 700}, {6, 90, 4}});
    Put(kBlock, stored);
    auto* page = Page();
    EXPECT_FALSE(page->HasLimits());
    EXPECT_EQ(Shown(page, 0), (RetentiveRow{1, 3000, 700}));
    EXPECT_EQ(Shown(page, 1), (RetentiveRow{6, 90, 4}));
    for (int r = 0; r < Retentive_EntryCount; ++r) {
        EXPECT_FALSE(page->TypeChoice(r)->IsEnabled());
        EXPECT_FALSE(page->OffsetSpin(r)->IsEnabled());
        EXPECT_FALSE(page->FindWindow(RetentiveRangeId::Clear[r])->IsEnabled());
    }
    EXPECT_FALSE(page->FindWindow(wxID_DEFAULT)->IsEnabled());
    EXPECT_EQ(Block(kBlock, Retentive_BlockBytes), stored);
    EXPECT_EQ(Applied(), 0);
    EXPECT_FALSE(doc->IsModified());
}
