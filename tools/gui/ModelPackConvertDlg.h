// The developer dialog that packs folders of model tables into model packages
// and unpacks packages into folders. Registered by class name; nothing in the
// program opens it.
#pragma once

#include "support/gui/DialogBase.h"

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxGauge;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

// The folder picker of the converter dialogs; tests install their own.
class IPackFolderChooser
{
public:
    virtual ~IPackFolderChooser() = default;
    // An existing folder, or "" when cancelled.
    virtual wxString ChooseFolder(const wxString& title, const wxString& start) = 0;
};
// The picker used from now on (null: the real directory dialog). The caller keeps it.
// Installed with InstallPackFolderChooser (tools/InstallPoints.h).
IPackFolderChooser& PackConvert_FolderChooser();

namespace ModelPackId {
enum : int {
    SourceText = 10001,
    SourceBrowse = 10002,
    OutputText = 10003,
    OutputBrowse = 10004,
    PackList = 10005,
    MemberList = 10006,
    Convert = 10007,
    ToData = 10008,
    Gauge = 10009,
    ToDatz = 10010,
};
}

class dlg_plc_dataz_convert : public DialogBase
{
public:
    dlg_plc_dataz_convert() { Init(); }
    dlg_plc_dataz_convert(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = wxString(),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE);
    ~dlg_plc_dataz_convert() override = default;

    // Fills the folder/package list from the stored source folder.
    void ListSrcFolder();

    const wxString& SourceFolder() const { return src_; }
    const wxString& OutputFolder() const { return out_; }

private:
    void Init();
    void CreateControls();
    void OnSrcBrowseClick(wxCommandEvent& event);
    void OnOutBrowseClick(wxCommandEvent& event);
    void OnPackListSelected(wxCommandEvent& event);
    void On2datzChecked(wxCommandEvent& event);
    void OnConvertClick(wxCommandEvent& event);
    void On2dataClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);

    wxTextCtrl* srcText_;
    wxTextCtrl* outText_;
    wxCheckListBox* packList_;
    wxListBox* memberList_;
    wxCheckBox* toDatz_;
    wxStaticText* status_;
    wxGauge* gauge_;
    wxString src_;
    wxString out_;

    wxDECLARE_DYNAMIC_CLASS(dlg_plc_dataz_convert);
    wxDECLARE_EVENT_TABLE();
};

// Keeps the converter dialogs' class records in a program that names them only
// by text (a static library drops what nothing refers to); the application
// calls it once at start.
void PackConvert_RegisterClasses();
