// The RAM-resource block of a project ("RamRes={" .. "}"): the memory sizes, call
// depth, controller core name, C output path and link flags a project is built
// with, produced from and applied to a model of the model table; and the two
// texts that generated controller-core sources carry.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// The block of model `index` (empty without a model). For model 240 the
// user-model flag is set in the model's link flags first.
void plc_RamResBlockText(wxString& out, int index);
// Applies a block to model `index`: for model 240 its RAM sizes (and the layout
// is recomputed); for every model the C output path, the link flags and the core
// name. A missing field leaves the model's value, except the link flags, which
// become 0.
void plc_RamResApply(const wxString& block, int index);
// The comment summary of the model's RAM resources (empty without a model).
void plc_RamResText(wxString& out, int index);
// Appends the "#define" lines of the model's types, RAM offsets and area counts.
void plc_RamResDefines(wxString& out, int index);
// "link: " and the names of the set flags, each followed by ", ".
void plc_LinkFlagsText(uint32_t flags, wxString& out);

// The block text helpers the project's own block operations share.
// Position of `key` where it starts a line of `text` (at or after `from`); npos when none.
size_t plc_RamResFindKey(const wxString& text, const wxString& key, size_t from = 0);
// The link flags as a block writes them: eight binary digits, bit 7 first.
wxString plc_LinkFlagsDigits(uint32_t flags);
// Reads 1 to 32 binary digits; false (and `flags` unchanged) for any other text.
bool plc_LinkFlagsParse(const wxString& text, uint32_t& flags);
