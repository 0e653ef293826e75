/*
 * Moves a page's parameter blocks between the live image and the clipboard. A copy looks up the
 * record member for the format, reads the blocks, lets a hook adjust them and wraps them in a
 * record. A paste takes the same path backwards, then reloads the page and marks it modified.
 * Neither applies the page first, so edits still held only in its controls do not go into a copy,
 * and the reload after a paste replaces them.
 */
#include "config/datalog/gui/PageCopy.h"

#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "config/datalog/PageClipRecord.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/gui/WidgetsPage.h"
#include "support/gui/ClipboardOffers.h"

bool LiveBlock_Read(uint32_t block, uint8_t* bytes)
{
    DevParamOpReq req(block, DevOp::ap_r, bytes);
    return DevParam_Operate(DevParam_LiveImage(), req);
}

bool LiveBlock_Write(uint32_t block, uint8_t* bytes)
{
    DevParamOpReq req(block, DevOp::ap_w, bytes);
    return DevParam_Operate(DevParam_LiveImage(), req);
}

bool PrivateClip_Put(int format, const std::string& bytes)
{
    auto* object = new wxCustomDataObject(Clipboard_ProgramFormat(format));
    object->SetData(bytes.size(), bytes.data());
    return Clipboard_Put(object) == ClipboardPut::Put;
}

bool PrivateClip_Has(int format)
{
    return Clipboard_OffersLastHeard(Clipboard_ProgramFormat(format));
}

PrivateClipFetch PrivateClip_Get(int format, std::string& bytes)
{
    wxCustomDataObject object(Clipboard_ProgramFormat(format));
    switch (Clipboard_Read(object)) {
    case ClipboardRead::NotOpened:
        return PrivateClipFetch::NotOpened;
    case ClipboardRead::NotOffered:
        return PrivateClipFetch::NotOffered;
    case ClipboardRead::Failed:
        return PrivateClipFetch::Failed;
    case ClipboardRead::Read:
        break;
    }
    // The length is given explicitly, so zero bytes inside the record are kept.
    bytes.assign(static_cast<const char*>(object.GetData()), object.GetSize());
    return PrivateClipFetch::Fetched;
}

bool PageCopy_Copy(_WidgetsPage& page, int format, const PageCopyHooks& hooks)
{
    const PageClipMember* member = PageClipRecord_Member(format);
    if (!member)
        return false;
    std::string blocks;
    if (!PageClipRecord_Read(*member, page.m_BlockId, DevParam_LiveImage(), blocks))
        return false;
    if (hooks.afterRead)
        hooks.afterRead(blocks);
    PrivateClip_Put(format, PageClipRecord_Build(*member, blocks));
    return true;
}

bool PageCopy_CanPaste(int format)
{
    return PrivateClip_Has(format);
}

bool PageCopy_Paste(_WidgetsPage& page, int format, const PageCopyHooks& hooks)
{
    const PageClipMember* member = PageClipRecord_Member(format);
    if (!member)
        return false;
    std::string record, blocks;
    const PrivateClipFetch got = PrivateClip_Get(format, record);
    // A clipboard without this format counts as success: nothing is written, reloaded or marked,
    // and no warning appears.
    if (got == PrivateClipFetch::NotOffered)
        return true;
    if (got == PrivateClipFetch::NotOpened) {
        if (!hooks.quiet)
            wxLogWarning(wxGetTranslation(wxString::FromUTF8("无法打开剪贴板！")));
        return false;
    }
    // A record that does not parse ends here like a failed fetch, before any block is written.
    if (got != PrivateClipFetch::Fetched || !PageClipRecord_Parse(*member, record, blocks)) {
        if (!hooks.quiet)
            wxLogWarning(wxGetTranslation(wxString::FromUTF8("剪贴板获取数据错误！")));
        return false;
    }
    if (hooks.beforeWrite)
        hooks.beforeWrite(blocks);
    const bool result = PageClipRecord_Write(*member, page.m_BlockId, DevParam_LiveImage(), blocks);
    // Reloads even when the write reports failure, so the controls follow what the image now
    // holds.
    page.LoadFromDoc();
    page.m_Flags |= WidgetsPage_Modified;
    if (page.m_pDoc)
        page.m_pDoc->SetModified(true);
    return result;
}
