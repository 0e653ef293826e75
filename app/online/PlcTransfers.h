// The main frame's transfer bodies: the controller objects of a download
// (erases, parameters, program, source), the device parameters in both
// directions, and the upload that rebuilds a whole project from what a
// controller holds and opens it as a new untitled project. Every step reports
// through an output line; the operations show no message box of their own.
#pragma once

#include <wx/string.h>

struct DownloadObjSelRec;
class CLadderDoc;
class IOnlineFrame;

class CPlcTransfers
{
public:
    explicit CPlcTransfers(IOnlineFrame& frame) : frame_(frame) {}

    // True when every chosen step succeeded (also when nothing or no program was chosen).
    bool plc_download(const DownloadObjSelRec& sel);
    // False only when the device and the configuration are of different types.
    bool sysParam_download();
    // True when the device parameters were read and the configuration took them.
    bool sysParam_upload();
    // False when the upload stopped before a project was built; true once a
    // project (possibly empty) stands under an upload title.
    bool file_upload_open();

    // The device's type: its product name, "" when the product block cannot be read.
    static wxString DeviceTypeName();

private:
    bool UploadLadderRoad();
    bool UploadInfoBlockRoad();
    // The steps that read program, parameters and source; false at the first that fails.
    bool UploadProgramPart(CLadderDoc& doc);
    void TakeOverControllerParams(CLadderDoc& doc);
    void Finish(CLadderDoc& doc);

    IOnlineFrame& frame_;
};

// The leading text of the controller's information block.
wxString PlcInfoBlockText();
