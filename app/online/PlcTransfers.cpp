/*
 * Moves programs, parameters and source between the project and the connected controller. An
 * upload starts in file_upload_open, which opens the link and picks a road by controller mode;
 * both roads pass the lock, close or make the project, fill the frame's device fields, load the
 * configuration and the source, and end in Finish. plc_download erases what the selection names
 * before it sends anything. The steps hand data on through shared buffers and the virtual
 * controller, so their order matters.
 */
#include "app/online/PlcTransfers.h"

#include <cstring>
#include <string>

#include <wx/translation.h>

#include "app/download/DownloadObjSel.h"
#include "app/online/OnlineConfigDoc.h"
#include "app/online/OnlineFrame.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "comm/device/DevParamTransfer.h"
#include "comm/image/BlockStore.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/transfer/Transfer.h"
#include "config/doc/model/DevSeries.h"
#include "ladder/codegen/ImageBuffers.h"
#include "ladder/compiler/ParamHead.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/doc/files/ProjectFileNames.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"
#include "app/online/OnlineOutput.h"

namespace {

void MismatchLine(const wxString& device, const wxString& doc)
{
    Host().OutputLine(wxString::Format(_("error, down type %s not match doc type %s"), device, doc));
}

// The error lines of the last device-parameter transfer, or `none` when there are none.
void ListOr(const wxString& none)
{
    const std::vector<wxString> lines = DevParamErrorList();
    if (lines.empty())
        Online_Line(none);
    for (const wxString& l : lines)
        Host().OutputLine(l);
}

} // namespace

wxString PlcInfoBlockText()
{
    uint8_t area[CVirtualPlc::kInfoAreaLength] = {};
    GetVirtualPlc().GetPlcInfoBlock(area);
    // The text ends at its zero, and at the latest where the controller's name begins.
    const char* text = reinterpret_cast<const char*>(area + CVirtualPlc::kBlockLength);
    const size_t n = strnlen(text, CVirtualPlc::kInfoName);
    wxString out;
    // A failed decode gives "", never a partly converted name.
    if (!Cp936_Decode(text, n, out))
        out.clear();
    return out;
}

wxString CPlcTransfers::DeviceTypeName() { return comApp_DevParamStateText(); }

bool CPlcTransfers::plc_download(const DownloadObjSelRec& sel)
{
    // Tested before anything else because the steps below erase: a controller of the wrong type
    // must not lose its contents.
    if (!GetVirtualPlc().IsOnlinePlcTypeMatch(true))
        return false;
    if (!sel.anySelected) {
        Online_Line(_("plc download Obj Selected None"));
        return true;
    }
    // One erase call stands in for the separate ones below. What is sent afterwards still follows
    // the flags: forced with only plcParam set erases, then sends the parameters and no program.
    if (sel.forceDownload) {
        Online_Line(_("plc download Obj Selected Force download"));
        if (!comm_EraseProgram()) {
            Online_Line(_("plc download delete Force Obj error"));
            return false;
        }
        Online_Line(_("plc download delete Force Obj ok"));
    } else {
        if (sel.plcParam) {
            if (!comm_EraseParam1() || !comm_EraseParam2()) {
                Online_Line(_("plc download delete Param Obj error"));
                return false;
            }
            Online_Line(_("plc download delete Param Obj ok"));
        }
        if (sel.plcRunPrg) {
            // The source goes with the program, also when it is not sent again.
            if (!comm_EraseSrcArea() || !comm_ErasePrgArea()) {
                Online_Line(_("plc download delete prg Obj error"));
                return false;
            }
            Online_Line(_("plc download delete prg Obj ok"));
        }
    }
    // Everything has been erased by now. A failure from here on returns with those areas empty, as
    // nothing is put back.
    if (sel.plcParam) {
        if (!Param1_Download() || !Param2_Download()) {
            Online_Line(_("plc download plc param download error"));
            return false;
        }
        Online_Line(_("plc download plc param download ok"));
    }
    // The source travels only with the program: plcSrc set without plcRunPrg sends no source, and
    // the result is still true.
    if (!sel.plcRunPrg)
        return true;
    if (!UserPrg_Download()) {
        Online_Line(_("plc download plc prg download error"));
        return false;
    }
    if (sel.plcSrc && !Src_Download()) {
        Online_Line(_("plc download plc src download error"));
        return false;
    }
    Online_Line(_("plc download plc prg download ok"));
    return true;
}

bool CPlcTransfers::sysParam_download()
{
    IOnlineConfigDoc& cfg = OnlineConfigDoc();
    const wxString device = DeviceTypeName();
    // Without a configuration the name is "", which matches no named device, so only a starred
    // device gets past the comparison below.
    const wxString doc = cfg.Exists() ? cfg.PlcTypeName() : wxString();
    if (device != doc) {
        if (!cfg.DeviceIsStarred()) {
            MismatchLine(device, doc);
            return false;
        }
        Online_Line(_("Simulate version ..."));
    }
    DevParamErrorList_Clear();
    // True means failure here, the reverse of the functions in this class.
    const bool failed = comApp_DevParamDownload();
    // A transfer that sent nothing is not reported as done.
    ListOr(failed ? _("sysParam download fault") : _("sysParam download ok"));
    // True says that the type check let the transfer start; a fault in the transfer itself shows
    // only in the output lines.
    return true;
}

bool CPlcTransfers::sysParam_upload()
{
    IOnlineConfigDoc& cfg = OnlineConfigDoc();
    const wxString device = DeviceTypeName();
    // An open configuration must be of the device's type, because the upload writes into its
    // image. Without one, a configuration of that type is made.
    if (cfg.Exists()) {
        const wxString doc = cfg.PlcTypeName();
        if (doc != device) {
            MismatchLine(device, doc);
            return false;
        }
    } else if (!cfg.Create(device)) {
        Online_Line(_("sysParam upload sysParam Doc error"));
        return false;
    }
    DevParamErrorList_Clear();
    // The configuration keeps what it had unless the whole upload succeeds.
    const std::vector<uint8_t> before = cfg.CopyImage();
    if (comApp_DevParamUpload()) {
        cfg.RestoreImage(before);
        ListOr(_("sysParam upload fault"));
        return false;
    }
    ListOr(_("sysParam upload ok"));
    // Only a complete upload becomes the reference copy, and it does so before the pages are
    // refreshed from it.
    cfg.SaveRef();
    cfg.RefreshViews();
    return true;
}

bool CPlcTransfers::file_upload_open()
{
    // Nothing of an earlier upload or another controller enters the project.
    UploadedParamBlock_Clear();
    if (!GetRS232().TryOpen()) {
        Online_Line(_("Communication Error"));
        return false;
    }
    return GetVirtualPlc().GetPlcMode() == 3 ? UploadInfoBlockRoad() : UploadLadderRoad();
}

bool CPlcTransfers::UploadLadderRoad()
{
    // A failed read is reported but does not end the upload; sysParam_upload still compares the
    // types before it loads anything.
    if (comApp_DevParamReadFails())
        Online_Line(_("DevParamFactory updata Error"));
    if (GetVirtualPlc().CheckPlcLockForTransfer(false) != CVirtualPlc::LOCK_FREE && !PromptOnlinePassword(frame_)) {
        Online_Line(_("Password Error"));
        return false;
    }
    CLadderDoc* doc = frame_.Document();
    if (doc) {
        if (!doc->CloseProject())
            return false;
    } else {
        doc = frame_.MakeDocument();
    }
    OnlineDeviceFields& dev = frame_.Device();
    // Cleared before the transfer, so a failed upload leaves no names of an earlier device in the
    // frame.
    dev.cfgTypeName.clear();
    dev.plcCoreName.clear();
    if (!sysParam_upload())
        return false;
    // Each field is looked up from the one before: the type name gives the core name, and the core
    // name gives the controller type.
    dev.cfgTypeName = OnlineConfigDoc().PlcTypeName();
    dev.plcCoreName = cfgMachine_FindPlcCore(dev.cfgTypeName);
    dev.plcType = PlcModule_FindIdByName(dev.plcCoreName);
    if (dev.plcType >= PlcModule_IdNotSet()) {
        // The device carries no ladder program: the document stays empty.
        Finish(*doc);
        return true;
    }
    // A missing or unreadable program does not fail the upload. The device parameters are already
    // in, so the project falls back to an empty one of the same model.
    if (UploadProgramPart(*doc)) {
        Online_Line(_("plc upload ok"));
    } else {
        // The empty project of the device's model.
        doc->SetPlcType(static_cast<uint32_t>(dev.plcType));
        // InitNew runs with the model already set. The type is set again after either outcome, so
        // the document carries the device's type whatever InitNew did to it.
        if (!doc->InitNew()) {
            doc->SetOpen(false);
            doc->SetPlcType(static_cast<uint32_t>(dev.plcType));
            Finish(*doc);
            return true;
        }
        doc->SetPlcType(static_cast<uint32_t>(dev.plcType));
    }
    // Done after the source is loaded, so the parameters read from the controller replace those
    // that came with the source.
    TakeOverControllerParams(*doc);
    Finish(*doc);
    return true;
}

bool CPlcTransfers::UploadProgramPart(CLadderDoc& doc)
{
    // The steps below form a chain in which the source head is read before the source itself. The
    // first failure reports its own line and returns false, which sends the caller to the empty
    // project.
    if (!Param_Upload()) {
        Online_Line(_("PlcParam upload Error"));
        return false;
    }
    if (!comm_PlcSrcHeadRead()) {
        Online_Line(_("Read PlcSrcHead Error"));
        return false;
    }
    CLadderSrcMrg& src = LadderSrcMrg();
    if (!src.ReleaseImage()) {
        Online_Line(_("No Plc Src, Error "));
        return false;
    }
    if (!Src_Upload()) {
        Online_Line(_("PlcSrc upload Error"));
        return false;
    }
    // The project's bytes stay in memory: no temporary file.
    std::string dev;
    if (!src.UnpackUpload(dev)) {
        Online_Line(_("PlcSrc data Error"));
        return false;
    }
    // Set before the load, so the bytes are read under the connected device's type and not that of
    // the project just closed.
    doc.SetPlcType(static_cast<uint32_t>(frame_.Device().plcType));
    if (!doc.LoadKeepViews(dev)) {
        Online_Line(_("PlcSrc data open Error"));
        return false;
    }
    return true;
}

void CPlcTransfers::TakeOverControllerParams(CLadderDoc& doc)
{
    const std::vector<uint8_t>& block = UploadedParamBlock();
    doc.LoadPlcParam(block.data(), block.size());
    // Both marks are set after the load, so nothing the load did to them remains: the project
    // counts as not yet saved, but also as unchanged.
    doc.SetSaved(false);
    doc.SetModified(false);
    compile_CopyDevParamHead();
}

void CPlcTransfers::Finish(CLadderDoc& doc)
{
    // The same title serves as file name and caption. The frame is told last, when both are in
    // place.
    const wxString title = MakeUploadTitle();
    doc.SetFileName(title);
    doc.SetTitle(title);
    frame_.DocChanged();
}

bool CPlcTransfers::UploadInfoBlockRoad()
{
    const bool read = comm_PlcInfoRead();
    const wxString infoText = PlcInfoBlockText();
    Host().OutputLine(wxString::Format("plc_compile_normal, %s", infoText));
    // With a free lock the information read decides; otherwise the answer to the password takes
    // its place.
    bool ok = read;
    if (GetVirtualPlc().CheckPlcLockForTransfer(false) != CVirtualPlc::LOCK_FREE)
        ok = PromptOnlinePassword(frame_);
    if (!ok) {
        Online_Line(_("Password Error"));
        return false;
    }
    // Zero means success here. All data is fetched before the open project is closed, so a broken
    // transfer leaves that project untouched.
    if (DevPm_All_Src_Upload() != 0) {
        Online_Line(_("DevPm upload fault"));
        return false;
    }
    CLadderDoc* doc = frame_.Document();
    if (doc) {
        const bool closed = doc->CloseProject();
        Online_Line(_("close ladder doc "));
        if (!closed)
            return false;
    } else {
        doc = frame_.MakeDocument();
        Online_Line(_("creat ladder doc "));
    }
    OnlineDeviceFields& dev = frame_.Device();
    // On this road the type name comes from the controller's information block, and the
    // configuration is then checked against it or made from it.
    dev.cfgTypeName = infoText;
    dev.plcCoreName = cfgMachine_FindPlcCore(dev.cfgTypeName);
    dev.plcType = PlcModule_FindIdByName(dev.plcCoreName);

    IOnlineConfigDoc& cfg = OnlineConfigDoc();
    if (cfg.Exists()) {
        const wxString type = cfg.PlcTypeName();
        if (type != dev.cfgTypeName) {
            MismatchLine(dev.cfgTypeName, type);
            return false;
        }
    } else {
        Host().OutputLine(wxString::Format(_("creat doc type %s"), dev.cfgTypeName));
        if (!cfg.Create(dev.cfgTypeName))
            Online_Line(_("sysParam upload sysParam Doc error"));
    }
    // Asked again because Create may just have failed; the upload then goes on without a
    // configuration.
    if (cfg.Exists()) {
        const ByteBuf& packet = GetDevParamBuf();
        cfg.LoadPacket(std::vector<uint8_t>(packet.begin(), packet.end()));
    }

    bool opened = false;
    std::string bytes;
    // Unpacking and loading can each fail. Either way `opened` stays false and the upload goes on
    // with a document that is not open.
    if (!LadderSrcMrg().UnpackUpload(bytes)) {
        Online_Line(_("PlcSrc data Error"));
    } else {
        doc->SetPlcType(static_cast<uint32_t>(dev.plcType));
        opened = doc->LoadKeepViews(bytes);
        if (!opened)
            Online_Line(_("PlcSrc data open Error"));
    }
    if (opened) {
        // This road reads no controller parameters: nothing is taken over.
        doc->SetSaved(false);
        doc->SetModified(false);
        compile_CopyDevParamHead();
    } else {
        // The document stays closed but carries the device's type. Finish still gives it the
        // upload title, and the upload counts as done.
        doc->SetOpen(false);
        doc->SetPlcType(static_cast<uint32_t>(dev.plcType));
    }
    Finish(*doc);
    return true;
}
