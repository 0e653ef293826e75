/*
 * Plans the pages of the system block and the nodes that lead to them, and decides whether the
 * current page may be left. SysBlock_PagePlan asks the callbacks which pages exist, and
 * SysBlock_NodePlan puts a heading before each run of pages of one category. A node's position
 * also ties it to a command id, so headings use up ids too.
 */
#include "editor/views/SysBlockPlan.h"

#include <wx/translation.h>

#include "comm/device/ConfigCategories.h"

static_assert(SysBlock_Categories == ConfigCategory_Count);

const char* SysBlock_CategoryName(int category)
{
    return ConfigCategory_Name(category);
}

std::vector<SysBlockPageSpec> SysBlock_PagePlan(const SysBlockCounts& counts, const SysBlockHasPage& hasPage)
{
    std::vector<SysBlockPageSpec> pages;
    if (!counts || !hasPage)
        return pages;
    for (int category = 1; category <= SysBlock_Categories; ++category) {
        // Zeroed for each category, so entries the callback leaves alone count as no pages.
        int count[SysBlock_SubBlocks] = {};
        if (!counts(category, count))
            continue;
        for (int sub = 0; sub < SysBlock_SubBlocks; ++sub) {
            const int k = count[sub];
            // Category 2, sub-block 1 gives 0x20100. A single page keeps that code, while three
            // pages get 0x20180, 0x20181 and 0x20182.
            const uint32_t code = (static_cast<uint32_t>(category) << 16) | (static_cast<uint32_t>(sub) << 8);
            if (k <= 0 || !hasPage(code))
                continue;
            // The index byte has seven bits; bit 7 marks one of several.
            for (int j = 0; j < k && j < 0x80; ++j)
                pages.push_back({category, code, code | static_cast<uint32_t>(j) | (k > 1 ? 0x80u : 0u)});
        }
    }
    return pages;
}

std::vector<SysBlockNode> SysBlock_NodePlan(const std::vector<SysBlockPageSpec>& pages,
                                            const std::vector<wxString>& titles)
{
    std::vector<SysBlockNode> nodes;
    // Categories start at 1, so the first page always opens a heading.
    int current = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].category != current) {
            current = pages[i].category;
            nodes.push_back({true, current, wxString(SysBlock_CategoryName(current))});
        }
        // The number is a page index here but a category in a heading, so check the flag first.
        nodes.push_back({false, static_cast<int>(i), i < titles.size() ? titles[i] : wxString()});
    }
    return nodes;
}

std::vector<wxString> SysBlock_UnreachableNodes(const std::vector<SysBlockNode>& nodes)
{
    std::vector<wxString> labels;
    for (size_t n = SysBlock_SelectLast - SysBlock_SelectFirst + 1; n < nodes.size(); ++n)
        labels.push_back(nodes[n].label);
    return labels;
}

int SysBlock_NodeOfCommand(int id)
{
    return id >= SysBlock_SelectFirst && id <= SysBlock_SelectLast ? id - SysBlock_SelectFirst : -1;
}

SysBlockSwitch SysBlock_Switch(bool targetIsPage, bool currentModified, int32_t& vetoCount)
{
    if (!targetIsPage)
        return SysBlockSwitch::RefuseQuietly;
    if (!currentModified)
        return SysBlockSwitch::Allow;
    // The caller keeps the count and must reset it; from 0, two refusals are logged and later ones
    // show the message.
    ++vetoCount;
    return vetoCount >= 3 ? SysBlockSwitch::RefuseWithMessage : SysBlockSwitch::RefuseWithLog;
}
