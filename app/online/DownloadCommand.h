// The download command: opens the link, learns which kind of controller
// answered, tests its lock (asking for the online password), asks which objects
// to send, builds the source image, compiles, asks before stopping the
// controller, sends, and offers to run it again. A ladder controller takes
// device parameters, controller parameters, program and source; a controller
// that describes itself by its information block takes its program with a
// configuration block.
#pragma once

#include "app/online/PlcTransfers.h"

struct DownloadObjSelRec;
class CLadderDoc;
class IOnlineFrame;

class CDownloadCommand
{
public:
    explicit CDownloadCommand(IOnlineFrame& frame) : frame_(frame), transfers_(frame) {}
    virtual ~CDownloadCommand() = default;

    void OnPlcDownload();

protected:
    // The source image of the project into the source buffer; true when built.
    virtual bool PrepareSource(CLadderDoc& doc);
    // The whole-project compile for the code-generation target `target` (CodeGen);
    // 0 without errors.
    virtual int CompileProject(int target);

private:
    void LadderRoad(DownloadObjSelRec& sel);
    void InfoBlockRoad(DownloadObjSelRec& sel);
    // The project and its controller's lock: the record's project and forced flags.
    void TestProjectAndLock(DownloadObjSelRec& sel);
    // False when the selection was cancelled or chose nothing.
    bool Select(DownloadObjSelRec& sel);
    // The stop question and the stop; false when either refused.
    bool StopController();
    void OfferRun();

    IOnlineFrame& frame_;
    CPlcTransfers transfers_;
};
