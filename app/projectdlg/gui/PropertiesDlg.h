// The project properties dialog: the project's location and times (read-only),
// its version, author, company and comment. The comment's RAM-resource block
// and the I/O configuration text pass through it unseen and unchanged.
#pragma once

#include <cstdint>

#include "support/gui/DialogBase.h"

class wxTextCtrl;

class CPropertiesDlg : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(CPropertiesDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_CreatedOn = 10000,
        ID_LastSaved = 10001,
        ID_Version = 10002,
        ID_Author = 10004,
        ID_Company = 10005,
        ID_Location = 10006,
        ID_Comment = 10007,
    };

    CPropertiesDlg();
    CPropertiesDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    void SetLocation(const wxString& path);
    void SetCreatedOn(int64_t seconds);
    void SetLastSaved(int64_t seconds);
    void SetVersion(const wxString& text);
    void SetAuthor(const wxString& text);
    void SetCompany(const wxString& text);
    void SetComment(const wxString& text);
    void SetExtraText(const wxString& text) { m_extraText = text; }
    // The RAM-resource block the comment is stored with: OK is refused while the
    // comment and the block do not fit the header's comment field together.
    void SetKeptBlock(const wxString& block) { m_keptBlock = block; }

    wxString GetVersion() const;
    wxString GetAuthor() const;
    wxString GetCompany() const;
    // The comment as typed, with a typed "RamRes={" line broken up.
    wxString GetComment() const;
    wxString GetExtraText() const { return m_extraText; }

    wxTextCtrl* Field(int id) const;

private:
    void Init();
    void CreateControls();
    void OnOkClick(wxCommandEvent& event);

    wxString m_extraText;
    wxString m_keptBlock;
    wxTextCtrl* m_location;
    wxTextCtrl* m_createdOn;
    wxTextCtrl* m_lastSaved;
    wxTextCtrl* m_version;
    wxTextCtrl* m_author;
    wxTextCtrl* m_company;
    wxTextCtrl* m_comment;
};
