// The label table of the block being compiled: every jump and label the emitter
// meets, the code addresses and jump sites the target reports, the end-of-block
// check and the patching of every jump with its label's address.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class CElement;

// The region a jump or label stands in: the innermost open MCS and FOR and the
// open LSCR (none where absent).
struct LabelScope {
    const CElement* mcsTop = nullptr;
    const CElement* forTop = nullptr;
    const CElement* scr = nullptr;
};

struct LabelEntry {
    LabelScope defined;  // where the label was defined
    LabelScope firstUse; // where the first jump to it was
    uint8_t isDefined = 0;
    int useCount = 0;
    std::vector<int> jumpSites; // code positions of the jumps' address fields
    int address = -1;           // the label's code address
};

// Writes a 16-bit value at a code position; false when the target cannot.
using LabelPatchFn = std::function<bool(int position, int value)>;

class CLabelTable
{
public:
    // Keys carry the title of the block being compiled, read at every call.
    explicit CLabelTable(const wxString& blockTitle) : title_(blockTitle) {}
    CLabelTable(const CLabelTable&) = delete;
    CLabelTable& operator=(const CLabelTable&) = delete;

    // "lbl-<block title>-<label>".
    wxString Key(const wxString& label) const;

    // A jump to `label` in region `now`: 0, or 28 / 29 / 30 when the label's
    // region (its definition, else its first jump) has another MCS / FOR / SCR.
    int Label_Use(const wxString& label, const LabelScope& now);
    int Label_UseNo(int label, const LabelScope& now) { return Label_Use(wxString::Format("%d", label), now); }
    // The label itself in region `now`: 0; 24 when defined twice; 25 / 26 / 27
    // when an earlier jump to it stands in another MCS / FOR / SCR region.
    int Label_Define(const wxString& label, const LabelScope& now);
    int Label_DefineNo(int label, const LabelScope& now) { return Label_Define(wxString::Format("%d", label), now); }

    // From the target: a label's code address and the position of a jump's
    // address field; nothing for a label the table does not hold.
    void Label_SetAddress(const wxString& label, int address);
    void Label_SetAddressNo(int label, int address) { Label_SetAddress(wxString::Format("%d", label), address); }
    void Label_AddJumpSite(const wxString& label, int position);
    void Label_AddJumpSiteNo(int label, int position) { Label_AddJumpSite(wxString::Format("%d", label), position); }

    // After the block: a warning line for each label defined but not used, an
    // error line for each used but not defined; 44 when there was an error.
    // Entries are listed in the order they were made.
    int Label_Check(wxArrayString& messages) const;
    // Patches every jump site of every defined and used label with its address:
    // 0; 45 without a patch function or when the target refused a patch.
    int Label_Link(const LabelPatchFn& patch) const;

    void LabelMap_Clear();

    const LabelEntry* Find(const wxString& label) const;
    size_t Count() const { return order_.size(); }

private:
    LabelEntry* Lookup(const wxString& key) const;

    const wxString& title_;
    std::unordered_map<wxString, std::unique_ptr<LabelEntry>> map_;
    std::vector<wxString> order_;
};
