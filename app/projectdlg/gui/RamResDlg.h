// The RAM-resource dialog: the project's RAM-resource block as text, its seven
// link bits as check boxes, and a choice that is the chip family of the
// generated C core (C output on) or the code-generation target (C output off).
// Nothing reaches the project, the model or the target before OK.
#pragma once

#include "support/gui/DialogBase.h"

class CLadderDoc;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxUpdateUIEvent;

class dlg_RamRes : public DialogBase
{
    wxDECLARE_DYNAMIC_CLASS(dlg_RamRes);
    wxDECLARE_EVENT_TABLE();

public:
    enum {
        ID_Dialog = 10000,
        ID_Text = 10001,
        ID_Choice = 10002,
        ID_RevByte = 10003,
        ID_Demo = 10004,
        ID_ReadComment = 10005,
        ID_ReadModule = 10006,
        ID_Param = 10007,
        ID_ApiOffRam = 10008,
        ID_Const = 10009,
        ID_PrgHead = 10010,
        ID_CInst = 10012,
        ID_DevPm = 10013,
        ID_COut = 10014,
    };
    static constexpr int LinkBoxCount = 7;

    dlg_RamRes();
    dlg_RamRes(wxWindow* parent, CLadderDoc& doc, wxWindowID id = ID_Dialog, const wxString& caption = wxString(),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool Create(wxWindow* parent, CLadderDoc& doc, wxWindowID id = ID_Dialog, const wxString& caption = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    wxTextCtrl* Text() const { return m_text; }
    wxChoice* Choice() const { return m_choice; }
    // Box n shows link bit n (0 param .. 6 _c_out).
    wxCheckBox* LinkBox(int bit) const { return m_boxes[bit]; }
    wxButton* DemoButton() const { return m_demo; }
    int RememberedTarget() const { return m_target; }

    // The key's value in the text box, as RamRes_GetKeyValue reads it.
    void GetTextValue(const wxString& key, wxString& value) const;
    // Writes the line key + "," + value + "\n" into the text box.
    void SetTextValue(const wxString& key, const wxString& value);
    void RefreshFromText(const wxString& text);

private:
    void Init();
    void CreateControls();
    void FillChoice(bool chipFamilies);
    void SetLinkFromBoxes(wxString& text) const;
    void SetBoxesFromLink(uint32_t flags);
    bool COut() const;

    void OnReadModuleClick(wxCommandEvent& event);
    void OnReadCommentClick(wxCommandEvent& event);
    void OnCInstClick(wxCommandEvent& event);
    void OnDemoClick(wxCommandEvent& event);
    void OnDemoUpdate(wxUpdateUIEvent& event);
    void OnChoiceSelected(wxCommandEvent& event);
    void OnChoiceUpdate(wxUpdateUIEvent& event);
    void OnCOutUpdate(wxUpdateUIEvent& event);
    void OnChkParamClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnOkUpdate(wxUpdateUIEvent& event);
    // The check-box handling as if `box` had been clicked.
    void LinkBoxClicked(wxCheckBox* box);

    CLadderDoc* m_doc;
    wxTextCtrl* m_text;
    wxButton* m_readModule;
    wxButton* m_readComment;
    wxButton* m_cInst;
    wxButton* m_demo;
    wxChoice* m_choice;
    wxCheckBox* m_boxes[LinkBoxCount];
    int m_target;
};

// The chip families of the generated C core, in the order the dialog offers them.
extern const char* const RamResDlg_ChipFamilies[5];
