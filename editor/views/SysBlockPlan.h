// The rules of the system block frame without its windows: which pages a
// device model gives (category, block id), the node order of the frame's book,
// which node a selection command names, and whether a page switch is allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

constexpr int SysBlock_Categories = 10;
constexpr int SysBlock_SubBlocks = 16;
// Commands 6402 .. 6502 select node (id - 6402).
constexpr int SysBlock_SelectFirst = 6402;
constexpr int SysBlock_SelectLast = 6502;

// The instance count of each sub-block of a category; false when the model
// has none of them.
using SysBlockCounts = std::function<bool(int category, int (&counts)[SysBlock_SubBlocks])>;
// Whether a page is registered for a block code.
using SysBlockHasPage = std::function<bool(uint32_t code)>;

struct SysBlockPageSpec {
    int category = 0;
    uint32_t code = 0;    // (category << 16) | (sub-block << 8)
    uint32_t blockId = 0; // code | index, with 0x80 when the sub-block has several instances
};

// The pages to create, in category and sub-block order.
std::vector<SysBlockPageSpec> SysBlock_PagePlan(const SysBlockCounts& counts, const SysBlockHasPage& hasPage);

struct SysBlockNode {
    bool category = false;
    int number = 0; // the category of a category node, the page's index in the plan otherwise
    wxString label;
};

// Category nodes for the categories that have pages, each followed by its
// pages; `titles` holds the pages' titles in plan order.
std::vector<SysBlockNode> SysBlock_NodePlan(const std::vector<SysBlockPageSpec>& pages,
                                            const std::vector<wxString>& titles);
// The untranslated name of category 1..10 ("System" .. "Tags"); "" for others.
const char* SysBlock_CategoryName(int category);
// Labels of the nodes no selection command reaches (beyond node 100).
std::vector<wxString> SysBlock_UnreachableNodes(const std::vector<SysBlockNode>& nodes);

// The node a selection command names; -1 outside 6402 .. 6502.
int SysBlock_NodeOfCommand(int id);

enum class SysBlockSwitch {
    Allow,
    RefuseQuietly,       // the target is a category node
    RefuseWithLog,       // the current page has unapplied changes
    RefuseWithMessage,   // ... the third refusal since the last reset, and every one after it
};

// Decides a page switch; a refusal for unapplied changes counts in `vetoCount`.
SysBlockSwitch SysBlock_Switch(bool targetIsPage, bool currentModified, int32_t& vetoCount);
