// The modal question of the download command: which objects go to the
// controller. The caller fills the inputs of its selection record, shows the
// dialog and reads the outputs.
#pragma once

#include "app/download/DownloadObjSel.h"
#include "support/gui/DialogBase.h"

class wxCheckBox;
class wxStaticText;

namespace DownloadObjSelId {
enum : int {
    Dialog = 10000,
    SysParam = 10001,
    PlcParam = 10002,
    PlcRunPrg = 10003,
    PlcSrc = 10004,
};
}

class dlg_downloadObjSel : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(dlg_downloadObjSel);

public:
    dlg_downloadObjSel();
    // The download command passes the caption "选择下载对象".
    dlg_downloadObjSel(wxWindow* parent, DownloadObjSelRec* rec, const wxString& caption);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    void CreateControls();

    void OnPlcCheck(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    wxCheckBox* GetBox(int id) const;
    // The warning shown above the boxes for a forced download (null otherwise).
    wxStaticText* GetForcedWarning() const { return forcedWarning_; }

private:
    void Init();
    DownloadObjBoxes ReadBoxes() const;
    void ShowBoxes(const DownloadObjBoxes& boxes);

    wxCheckBox* sysParam_ = nullptr;
    wxCheckBox* plcParam_ = nullptr;
    wxCheckBox* plcRunPrg_ = nullptr;
    wxCheckBox* plcSrc_ = nullptr;
    DownloadObjSelRec* rec_ = nullptr;
    wxStaticText* forcedWarning_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
