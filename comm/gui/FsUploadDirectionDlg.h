// The dialog that sets the local folder the SD files are uploaded into: the
// directory, the subdirectory name and the target path they make.
#pragma once

#include "comm/device/FsUpload.h"
#include "support/gui/DialogBase.h"

class wxStaticText;
class wxTextCtrl;

namespace FsUploadDirId {
enum : int {
    Dialog = 10039,
    Directory = 10047,
    Browse = 10048,
    Subdirectory = 10049,
};
}

// The "..." button asks the installed folder chooser (InstallFsFolderChooser,
// comm/InstallPoints.h).
using FsFolderChooser = wxString (*)(wxWindow* parent, const wxString& message, const wxString& start);

class dlg_fs_UploadDirectionSet : public DialogBase
{
public:
    explicit dlg_fs_UploadDirectionSet(wxWindow* parent, wxWindowID id = FsUploadDirId::Dialog,
                                       const wxString& caption = _("Directory settings for uploading files"),
                                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                                       long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    // The working copy (the settings after OK).
    const FsUploadFolder& Working() const { return m_work; }
    wxString TargetPath() const { return m_work.path; }
    wxString ShownPath() const;

    void OnBrowse(wxCommandEvent& event);
    void OnSubdirectoryText(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

private:
    // Builds the controls (FsUploadDirectionDlgControls.cpp).
    void CreateControls();

    FsUploadFolder m_work;
    wxTextCtrl* m_dir = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxStaticText* m_path = nullptr;
};
