/*
 * Runs a download to the controller from the question of what to send to the offer to run it
 * again. One DownloadObjSelRec travels through all steps: TestProjectAndLock marks what is
 * available, the dialog what is chosen, and the two roads clear what cannot go. The link must open
 * first, and the controller is stopped only after a successful compile.
 */
#include "app/online/DownloadCommand.h"

#include <wx/translation.h>

#include "app/download/DownloadObjSel.h"
#include "app/online/OnlineConfigDoc.h"
#include "app/online/OnlineFrame.h"
#include "app/online/OnlinePasswordPrompt.h"
#include "comm/device/DevParamTransfer.h"
#include "comm/link/CommandSet.h"
#include "comm/link/Rs232.h"
#include "comm/link/VirtualPlc.h"
#include "comm/transfer/Transfer.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderSrcMrg.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "support/host/Host.h"
#include "app/online/OnlineOutput.h"

namespace {

const char* const kCaption = "Download(下载程序)";
// The pause between the stop and the first transfer.
constexpr int kAfterStopMs = 300;

// Leaves sysParam alone, so device parameters chosen with the project can still be sent.
void ClearProjectObjects(DownloadObjSelRec& sel)
{
    sel.plcParam = 0;
    sel.plcRunPrg = 0;
    sel.plcSrc = 0;
}

} // namespace

bool CDownloadCommand::PrepareSource(CLadderDoc& doc) { return LadderSrcMrg().DownLoadPrepare(&doc); }

int CDownloadCommand::CompileProject(int target) { return Compile_AllForTarget(target); }

void CDownloadCommand::OnPlcDownload()
{
    if (!GetRS232().TryOpen()) {
        Online_Line(_("Communication Error"));
        return;
    }
    DownloadObjSelRec sel;
    // Mode 3 takes the info block road, every other mode the ladder road.
    if (GetVirtualPlc().GetPlcMode() == 3)
        InfoBlockRoad(sel);
    else
        LadderRoad(sel);
}

void CDownloadCommand::TestProjectAndLock(DownloadObjSelRec& sel)
{
    CLadderDoc* doc = frame_.Document();
    // Without an open, unlocked project its objects are not offered, and the controller's lock is
    // not queried.
    if (!doc || !doc->IsOpen() || doc->IsLocked()) {
        sel.plcAvail = 0;
        sel.forceDownload = 0;
        return;
    }
    sel.plcAvail = 1;
    const CVirtualPlc& plc = GetVirtualPlc();
    comm_PlcDevInfoRead();
    int lock = plc.CheckPlcLockForTransfer(true);
    // The second check runs only after the password prompt succeeded; otherwise the first result
    // stands.
    if (lock == CVirtualPlc::LOCK_UNLOCK_CHOSEN && PromptOnlinePassword(frame_))
        lock = plc.CheckPlcLockForTransfer(false);
    // A controller that stays locked takes a forced download.
    sel.forceDownload = lock > 0 ? 1 : 0;
}

bool CDownloadCommand::Select(DownloadObjSelRec& sel)
{
    // A cancelled dialog and one with nothing chosen both end the download.
    return frame_.SelectDownloadObjects(sel, wxString::FromUTF8("选择下载对象")) && sel.anySelected;
}

bool CDownloadCommand::StopController()
{
    // The stop command is sent only after the user agrees, and a failed stop counts like a
    // refusal.
    if (!Online_AskOk("Place PLC to Stop Mode!\n置Controller到停止状态，然后下载程序，继续吗!", kCaption) || !comm_PlcStop())
        return false;
    frame_.Pause(kAfterStopMs);
    return true;
}

void CDownloadCommand::OfferRun()
{
    if (Online_AskOk("Place Controller to Stop Mode!\n程序下载完毕，将Controller切换到运行方式吗!", kCaption))
        comm_PlcRun();
}

void CDownloadCommand::LadderRoad(DownloadObjSelRec& sel)
{
    // A failed read is reported, but the download goes on.
    if (comApp_DevParamReadFails())
        Online_Line(_("DevParamFactory updata Error"));
    sel.sysParamAvail = OnlineConfigDoc().Exists() ? 1 : 0;
    TestProjectAndLock(sel);
    if (!Select(sel))
        return;
    if (sel.plcAvail) {
        CLadderDoc* doc = frame_.Document();
        // If the source cannot be prepared, only the source is dropped; the other choices stay.
        if (sel.plcSrc && !(doc && PrepareSource(*doc))) {
            Online_Line(_("download src Prepare error "));
            sel.plcSrc = 0;
        }
        if (sel.plcParam || sel.plcRunPrg) {
            // Compiled before the stop, so a project with errors leaves the controller running.
            // With sysParam and plcRunPrg both 1, a failed compile clears plcRunPrg, the device
            // parameters still go, and the project transfer below is skipped.
            if (CompileProject(doc ? doc->CodeGenTarget() : CodeGen::Default) != 0) {
                // The device parameters may still go.
                Online_Line("梯形图有错误，请检查！");
                ClearProjectObjects(sel);
            } else if (!StopController()) {
                // Ends the whole download, device parameters included.
                return;
            }
        }
    }
    if (sel.sysParam)
        transfers_.sysParam_download();
    // Running is offered only when the transfer succeeded.
    if ((sel.plcParam || sel.plcRunPrg) && sel.plcAvail && transfers_.plc_download(sel))
        OfferRun();
}

void CDownloadCommand::InfoBlockRoad(DownloadObjSelRec& sel)
{
    comm_PlcInfoRead();
    Host().OutputLine(wxString::Format("plc_compile_normal, %s", PlcInfoBlockText()));
    // Device parameters are not offered on this road, so a compile error below leaves nothing to
    // send and ends it.
    sel.sysParamAvail = 0;
    TestProjectAndLock(sel);
    if (!Select(sel))
        return;
    // Compiles whatever was chosen and always for the normal target, where LadderRoad takes the
    // target from the document.
    if (CompileProject(CodeGen::Normal) != 0) {
        Online_Line("梯形图有错误，请检查！");
        ClearProjectObjects(sel);
        return;
    }
    if (!(sel.plcParam || sel.plcRunPrg))
        return;
    if (!StopController())
        return;
    if (sel.plcAvail && UserPrg_DownloadCfg())
        OfferRun();
}
