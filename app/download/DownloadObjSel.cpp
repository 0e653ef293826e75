/*
 * Turns the record's inputs into the opening states of the check boxes, keeps those states
 * consistent as boxes are clicked, and copies the ticks back. Nothing is kept here between calls:
 * the caller owns both the boxes and the record.
 */
#include "app/download/DownloadObjSel.h"

#include <wx/intl.h>

DownloadObjBoxes DownloadObjSel_ApplyInputs(DownloadObjSelRec& rec)
{
    rec.anySelected = 0;
    rec.sysParam = rec.plcParam = rec.plcRunPrg = rec.plcSrc = 0;
    DownloadObjBoxes boxes;
    if (rec.sysParamAvail)
        boxes.sysParam.ticked = true;
    else
        boxes.sysParam.enabled = false;
    if (rec.plcAvail) {
        boxes.plcParam.ticked = boxes.plcRunPrg.ticked = boxes.plcSrc.ticked = true;
        // Ticked but greyed: DownloadObjSel_Ok copies ticks without looking at enabled, so
        // parameters and program still go, while the source stays a free choice.
        if (rec.forceDownload)
            boxes.plcParam.enabled = boxes.plcRunPrg.enabled = false;
    } else {
        boxes.plcParam.enabled = boxes.plcRunPrg.enabled = boxes.plcSrc.enabled = false;
    }
    return boxes;
}

void DownloadObjSel_Couple(DownloadObjBoxes& boxes, bool fromParam)
{
    // Parameters and run program travel together; the source only with the program.
    if (fromParam)
        boxes.plcRunPrg.ticked = boxes.plcParam.ticked;
    else
        boxes.plcParam.ticked = boxes.plcRunPrg.ticked;
    if (boxes.plcRunPrg.ticked) {
        boxes.plcSrc.enabled = true;
    } else {
        // Unticking the program loses the source's tick: ticking the program again enables the
        // source box but leaves it unticked.
        boxes.plcSrc.ticked = false;
        boxes.plcSrc.enabled = false;
    }
}

void DownloadObjSel_Ok(const DownloadObjBoxes& boxes, DownloadObjSelRec& rec)
{
    rec.sysParam = boxes.sysParam.ticked;
    rec.plcParam = boxes.plcParam.ticked;
    rec.plcRunPrg = boxes.plcRunPrg.ticked;
    rec.plcSrc = boxes.plcSrc.ticked;
    rec.anySelected = rec.sysParam || rec.plcParam || rec.plcRunPrg || rec.plcSrc;
}

wxString DownloadObjSel_ForcedText()
{
    return wxGetTranslation(wxString::FromUTF8(
        "控制器已加锁：强制下载先擦除控制器中的程序、源程序和参数。\n"
        "The controller is locked: a forced download first erases its program, source and parameters."));
}
