// The question before a download: which objects go to the controller. The
// download command fills the inputs of the selection record, the selection
// dialog shows four boxes whose states follow the rules below, and OK writes
// the choice back into the record.
#pragma once

#include <cstdint>

#include <wx/string.h>

// The eight one-byte flags the download command and the selection exchange
// (0 false, 1 true), in this order.
struct DownloadObjSelRec {
    uint8_t anySelected = 0;   // out: at least one object chosen on OK
    uint8_t forceDownload = 0; // in: the controller stays locked: parameters and program always go, after a full erase
    uint8_t sysParam = 0;      // out: "sys param", the device configuration parameters
    uint8_t plcParam = 0;      // out: "plc param", the controller parameters of the project
    uint8_t plcRunPrg = 0;     // out: "plc run prg", the compiled run program
    uint8_t plcSrc = 0;        // out: "plc src(for upload edit)", the packed project source
    uint8_t sysParamAvail = 0; // in: a device configuration document exists
    uint8_t plcAvail = 0;      // in: a project is open and not locked by its password
};
static_assert(sizeof(DownloadObjSelRec) == 8, "eight one-byte flags");

// One check box of the dialog.
struct DownloadObjBox {
    bool ticked = false;
    bool enabled = true;
};

// The four boxes in the dialog's order.
struct DownloadObjBoxes {
    DownloadObjBox sysParam;
    DownloadObjBox plcParam;
    DownloadObjBox plcRunPrg;
    DownloadObjBox plcSrc;
};

// The opening states from the record's inputs; the record's outputs are cleared.
DownloadObjBoxes DownloadObjSel_ApplyInputs(DownloadObjSelRec& rec);
// "plc param" (fromParam) or "plc run prg" was clicked: the other takes its
// value, and the source box is enabled only while the program goes.
void DownloadObjSel_Couple(DownloadObjBoxes& boxes, bool fromParam);
// OK: the boxes' values (disabled ones too) and anySelected into the record.
void DownloadObjSel_Ok(const DownloadObjBoxes& boxes, DownloadObjSelRec& rec);

// What the dialog says when the download is forced: the controller's program,
// source and parameters are erased first.
wxString DownloadObjSel_ForcedText();
