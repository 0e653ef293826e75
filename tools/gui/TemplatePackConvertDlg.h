// The developer dialog that packs chosen files of a folder into a code-template
// package of one chip family, and unpacks packages into folders. Registered by
// class name; nothing in the program opens it.
#pragma once

#include "support/gui/DialogBase.h"

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxGauge;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

namespace TemplatePackId {
enum : int {
    SourceText = 10001,
    SourceBrowse = 10002,
    DatzText = 10003,
    DatzBrowse = 10004,
    FileList = 10005,
    SecondList = 10006,
    Convert = 10007,
    ToData = 10008,
    Gauge = 10009,
    ToDatz = 10010,
    FamilyText = 10011,
    UpdateFamilies = 10012,
    FamilyChoice = 10013,
    FilterText = 10014,
    UpdateFiles = 10015,
    AllFamilies = 10016,
};
}

class dlg_c_plc_dataz_convert : public DialogBase
{
public:
    dlg_c_plc_dataz_convert() { Init(); }
    dlg_c_plc_dataz_convert(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = wxString(),
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE);
    ~dlg_c_plc_dataz_convert() override = default;

    // The field texts normalized, stored and written back.
    void NormalizeSrcPath();
    void NormalizeDatzPath();
    // Refills the family choice from the family list, keeping the selection
    // while it is listed.
    void UpdateMcuChoice();
    // Lists the source folder's files matching the filter patterns, all checked.
    void ListSrcFiles();
    // Lists the source folder's packages, none checked.
    void ListDatzFiles();

    const wxString& SourceFolder() const { return src_; }
    const wxString& DatzFolder() const { return datz_; }
    const wxString& ChipFamily() const { return family_; }

private:
    void Init();
    void CreateControls();
    void OnSrcBrowseClick(wxCommandEvent& event);
    void OnDatzBrowseClick(wxCommandEvent& event);
    void OnUpdataClick(wxCommandEvent& event);
    void OnExtUpdataClick(wxCommandEvent& event);
    void On2datzChecked(wxCommandEvent& event);
    void OnConvertClick(wxCommandEvent& event);
    void OnPassOn(wxCommandEvent& event);
    void OnPassOnUpdate(wxUpdateUIEvent& event);

    wxTextCtrl* srcText_;
    wxButton* srcBrowse_;
    wxTextCtrl* datzText_;
    wxButton* datzBrowse_;
    wxTextCtrl* familyText_;
    wxButton* updateFamilies_;
    wxTextCtrl* filterText_;
    wxButton* updateFiles_;
    wxCheckListBox* fileList_;
    wxListBox* secondList_;
    wxCheckBox* toDatz_;
    wxCheckBox* allFamilies_;
    wxChoice* familyChoice_;
    wxStaticText* status_;
    wxGauge* gauge_;
    wxString src_;
    wxString datz_;
    wxString family_;

    wxDECLARE_DYNAMIC_CLASS(dlg_c_plc_dataz_convert);
    wxDECLARE_EVENT_TABLE();
};
