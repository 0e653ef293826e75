// The system block frame's rules without windows: pages and block ids of a
// device model, the node order, the selection commands and the refusals.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "editor/views/SysBlockPlan.h"

namespace {

// A device model as instance counts per (category, sub-block).
struct FakeModel {
    // Instances keyed by category and sub-block. An entry of 0 is a sub-block that is listed but
    // has no instance.
    std::map<std::pair<int, int>, int> counts;
    std::set<uint32_t> registered;

    // The callable keeps a pointer to this model, which must outlive it. It writes only the
    // sub-blocks listed for the category, leaves the other slots as the caller set them, and
    // returns true only if some count is above 0.
    SysBlockCounts Counts() const
    {
        return [this](int category, int (&out)[SysBlock_SubBlocks]) {
            bool any = false;
            for (const auto& [at, k] : counts)
                if (at.first == category) {
                    out[at.second] = k;
                    any = any || k > 0;
                }
            return any;
        };
    }
    // Looks for the exact code, so a block id that carries instance bits would not be found. It
    // also captures the model by pointer.
    SysBlockHasPage HasPage() const
    {
        return [this](uint32_t code) { return registered.count(code) > 0; };
    }
};

// The low byte stays 0 and is left for the instance: Code(3, 2) is 0x30200.
uint32_t Code(int category, int sub)
{
    return static_cast<uint32_t>(category << 16 | sub << 8);
}

TEST(SysBlockPlan, PagesNodesAndBlockIds)
{
    FakeModel model;
    model.counts = {{{1, 0}, 1}, {{1, 2}, 1}, {{3, 2}, 3}, {{3, 0}, 0}, {{5, 0}, 2}};
    // Category 5 has instances but no registered page; sub-block 3/0 no instances.
    model.registered = {Code(1, 0), Code(1, 2), Code(3, 2), Code(3, 0)};
    const std::vector<SysBlockPageSpec> pages = SysBlock_PagePlan(model.Counts(), model.HasPage());
    std::vector<uint32_t> ids;
    for (const SysBlockPageSpec& page : pages)
        ids.push_back(page.blockId);
    // A single instance uses the plain code as its id. Several instances add 0x80 plus their index
    // to it, so the three of 3/2 become 0x30280, 0x30281 and 0x30282.
    EXPECT_EQ(ids, (std::vector<uint32_t>{Code(1, 0), Code(1, 2), Code(3, 2) | 0x80, Code(3, 2) | 0x81,
                                          Code(3, 2) | 0x82}));
    EXPECT_EQ(pages[3].code, Code(3, 2));
    EXPECT_EQ(pages[3].category, 3);

    // The titles run parallel to the pages, one each. A category node is put before the first page
    // of its category, so five pages become seven nodes.
    const std::vector<SysBlockNode> nodes = SysBlock_NodePlan(pages, {"MCU", "Filter", "TCP1", "TCP2", "TCP3"});
    std::vector<std::string> labels;
    for (const SysBlockNode& node : nodes)
        labels.push_back(std::string(node.label.utf8_str()) + (node.category ? "/" : ""));
    EXPECT_EQ(labels, (std::vector<std::string>{"System/", "MCU", "Filter", "Communication/", "TCP1", "TCP2", "TCP3"}));
    EXPECT_EQ(nodes[3].number, 3);
    EXPECT_EQ(nodes[5].number, 3);
    EXPECT_TRUE(SysBlock_UnreachableNodes(nodes).empty());

    // A model without pages.
    FakeModel empty;
    EXPECT_TRUE(SysBlock_PagePlan(empty.Counts(), empty.HasPage()).empty());
    EXPECT_TRUE(SysBlock_NodePlan({}, {}).empty());
}

TEST(SysBlockPlan, NodesBeyondTheLastCommandAreNamed)
{
    FakeModel model;
    model.counts = {{{3, 0}, 120}};
    model.registered = {Code(3, 0)};
    const std::vector<SysBlockPageSpec> pages = SysBlock_PagePlan(model.Counts(), model.HasPage());
    ASSERT_EQ(pages.size(), 120u);
    std::vector<wxString> titles;
    for (int i = 0; i < 120; ++i)
        titles.push_back(wxString::Format("COM%d", i + 1));
    // Node 0 is the category: pages COM101 .. COM120 are nodes 101 .. 120.
    const std::vector<wxString> lost = SysBlock_UnreachableNodes(SysBlock_NodePlan(pages, titles));
    // With the category there are 121 nodes, 0 to 120, and the commands end at node 100, which
    // leaves 20 without one.
    ASSERT_EQ(lost.size(), 20u);
    EXPECT_EQ(lost.front(), "COM101");
    EXPECT_EQ(lost.back(), "COM120");
}

TEST(SysBlockPlan, SelectionCommandsAndSwitchRefusals)
{
    // The node is the command id less 6402, so 6502 is node 100 and the last one. Ids on either
    // side of that span give -1.
    for (auto [id, node] : {std::pair{6402, 0}, {6403, 1}, {6502, 100}, {6503, -1}, {6401, -1}})
        EXPECT_EQ(SysBlock_NodeOfCommand(id), node) << id;

    int32_t vetoes = 0;
    // A false first argument refuses whatever the second one says, and the counter is left alone.
    EXPECT_EQ(SysBlock_Switch(false, false, vetoes), SysBlockSwitch::RefuseQuietly);
    EXPECT_EQ(SysBlock_Switch(false, true, vetoes), SysBlockSwitch::RefuseQuietly);
    EXPECT_EQ(SysBlock_Switch(true, false, vetoes), SysBlockSwitch::Allow);
    // Neither quiet refusals nor an allowed switch count; only the refusals below raise the
    // counter.
    EXPECT_EQ(vetoes, 0);
    EXPECT_EQ(SysBlock_Switch(true, true, vetoes), SysBlockSwitch::RefuseWithLog);
    EXPECT_EQ(SysBlock_Switch(true, true, vetoes), SysBlockSwitch::RefuseWithLog);
    // The first two counted refusals only log; from the third on a message is shown.
    EXPECT_EQ(SysBlock_Switch(true, true, vetoes), SysBlockSwitch::RefuseWithMessage);
    EXPECT_EQ(SysBlock_Switch(true, true, vetoes), SysBlockSwitch::RefuseWithMessage);
    EXPECT_EQ(vetoes, 4);
    // An applied page resets the count: the next refusal only logs.
    vetoes = 0;
    EXPECT_EQ(SysBlock_Switch(true, true, vetoes), SysBlockSwitch::RefuseWithLog);
}

} // namespace
