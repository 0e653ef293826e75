// The controls of the upload folder dialog.
#include "comm/gui/FsUploadDirectionDlg.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

void dlg_fs_UploadDirectionSet::CreateControls()
{
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    main->Add(new wxStaticText(this, wxID_STATIC, _("directory")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row, 0, wxEXPAND | wxALL, 5);
    m_dir = new wxTextCtrl(this, FsUploadDirId::Directory, wxEmptyString);
    // Proportion 1 gives the text field the spare width of the row, while the browse button keeps
    // its own size.
    row->Add(m_dir, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(new wxButton(this, FsUploadDirId::Browse, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
             wxALIGN_CENTER_VERTICAL);
    main->Add(new wxStaticText(this, wxID_STATIC, _("subdirectory Name")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // Its id is the one the constructor binds to OnSubdirectoryText, so each edit refreshes the
    // path shown below.
    m_name = new wxTextCtrl(this, FsUploadDirId::Subdirectory, wxEmptyString);
    main->Add(m_name, 0, wxEXPAND | wxALL, 5);
    wxStaticText* note = new wxStaticText(
        this, wxID_STATIC,
        _("If the subdirectory is empty, the subdirectory name automatically defaults to the controller's hostname at "
          "upload time."));
    main->Add(note, 0, wxEXPAND | wxALL, 5);
    // Breaks the note into lines of at most 380 DIP; unwrapped, its one long line would set the
    // minimum width of the layout.
    note->Wrap(FromDIP(380));
    m_path = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    main->Add(m_path, 0, wxEXPAND | wxALL, 5);
    // Takes up the spare height, keeping the OK and Cancel row at the bottom when the dialog is
    // resized.
    main->AddStretchSpacer();
    main->Add(CreateOkCancelRow(), 0, wxALIGN_RIGHT | wxALL, 5);
}
