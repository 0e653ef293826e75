// The RAM-resource block of the open project as the compile uses it: pushing it
// into the controller model before a compile, the decision on C output, and the
// check of C output against the program structure.
#pragma once

#include <cstdint>

#include <wx/string.h>

class CLadderDoc;

// The document's block, from its first "RamRes" to the end; empty without one.
void RamRes_GetDocBlock(CLadderDoc& doc, wxString& block);
// The link flags of the document's block (0 without a block).
uint32_t RamRes_GetDocLinkFlags(CLadderDoc& doc);

// For the C-core controller (type 240) only: applies the document's block to that
// model, sets `mcu` (when given) to the block's chip family and answers true. False,
// and nothing changed, for other types or a project without a block.
bool c_plc_RamRes_updata_formDoc(CLadderDoc& doc, wxString* mcu = nullptr);
// For other controllers, at compile time: sets `mcu` to the block's chip family
// (empty when the block has no mcu line) and answers whether the block asks for C
// output; when it does, the block is applied to model `plcType` (the compile's
// controller type). False, and `mcu` unchanged, for a project without a block.
bool is_to_c_out_formDoc_RamRes_when_Copile(CLadderDoc& doc, int plcType, wxString& mcu);
// The check of C output (RamRes_c_n_Chk) on the document's link flags and block
// counts. With C output on, the block's C folder must also stay below the project
// folder. On failure `message` tells why.
bool RamRes_c_n_Chk_formDoc(CLadderDoc& doc, wxString& message);
