/*
 * Connects the RAM-resource text stored in the open project with the controller model and the
 * compile. Each function extracts the block afresh through RamRes_GetDocBlock, so nothing is
 * cached and edits to the project text take effect on the next call. An empty block is the common
 * sign that the project has none.
 */
#include "ladder/doc/RamResDoc.h"

#include <wx/log.h>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/PlcModule.h"
#include "ladder/model/catalogue/PlcRamRes.h"
#include "ladder/model/catalogue/RamResText.h"
#include "support/file/StoredPath.h"
#include "support/text/Cp936.h"

void RamRes_GetDocBlock(CLadderDoc& doc, wxString& block)
{
    block.clear();
    wxString text;
    const char* bytes = doc.GetRamResText();
    // The stored bytes are code page 936 and must be decoded before searching. Missing or
    // undecodable text leaves the block empty, like text without the marker.
    if (!bytes || !Cp936_Decode(bytes, std::char_traits<char>::length(bytes), text))
        return;
    const size_t at = text.find("RamRes");
    if (at != wxString::npos)
        block = text.Mid(at);
}

uint32_t RamRes_GetDocLinkFlags(CLadderDoc& doc)
{
    wxString block;
    RamRes_GetDocBlock(doc, block);
    return block.empty() ? 0 : RamRes_GetLinkFlags(block);
}

bool c_plc_RamRes_updata_formDoc(CLadderDoc& doc, wxString* mcu)
{
    if (doc.GetPlcType() != static_cast<uint32_t>(PlcModule_UserModelType))
        return false;
    wxString block;
    RamRes_GetDocBlock(doc, block);
    if (block.empty()) {
        wxLogInfo("c_plc lost RamRes");
        return false;
    }
    plc_RamResApply(block, PlcModule_UserModelType);
    wxString family;
    RamRes_GetKeyValue("mcu", family, block);
    if (mcu)
        *mcu = family;
    wxLogInfo("c_plc mcu: %s", family);
    return true;
}

bool is_to_c_out_formDoc_RamRes_when_Copile(CLadderDoc& doc, int plcType, wxString& mcu)
{
    wxString block;
    RamRes_GetDocBlock(doc, block);
    if (block.empty())
        return false;
    wxString family;
    RamRes_GetKeyValue("mcu", family, block);
    // Set before the C output decision, so the caller learns the chip family even when the answer
    // is false; the model is only changed when it is true.
    mcu = family;
    const bool out = RamRes_IsCOut(block);
    if (out) {
        plc_RamResApply(block, plcType);
        wxLogInfo("to_c_out, c_plc mcu: %s", family);
    }
    return out;
}

bool RamRes_c_n_Chk_formDoc(CLadderDoc& doc, wxString& message)
{
    wxString block;
    RamRes_GetDocBlock(doc, block);
    const uint32_t flags = block.empty() ? 0 : RamRes_GetLinkFlags(block);
    size_t count = 0;
    // Main blocks are left out of the count, and a document without blocks counts as 0.
    if (const CProgramBlocks* blocks = doc.GetBlocks())
        count = blocks->SubroutineList().size() + blocks->InterruptList().size();
    if (!RamRes_c_n_Chk(flags, count, message))
        return false;
    // The folder matters when the flags ask for C output or the controller is the user model,
    // which is checked even with no flag set.
    if ((flags & RamRes_COutFlag) || doc.GetPlcType() == static_cast<uint32_t>(PlcModule_UserModelType)) {
        wxString cpath;
        RamRes_GetKeyValue("cpath", cpath, block);
        if (!RamRes_IsCPathInside(cpath)) {
            message = wxString::Format("RamRes cpath refused: %s", cpath);
            wxString local, why;
            // The local conversion is run only for its reason, which is added to the message; the
            // converted path is discarded.
            if (!StoredPath_ToLocal(cpath, local, &why))
                message += " (" + why + ")";
            return false;
        }
    }
    return true;
}
