// The instruction picker: three pages (contacts, output coils, function
// instructions), each with its classes, the instructions of the chosen class
// that the project's controller model enables and the description of the one
// highlighted. OK hands back one element type id.
#pragma once

#include "support/gui/DialogBase.h"

class wxListBox;
class wxNotebook;
class wxTextCtrl;

class CInsNavigateDlg : public DialogBase
{
public:
    // model: the controller model; -1 reads the open project's.
    explicit CInsNavigateDlg(wxWindow* parent, int model = -1);

    void SelectPage(int page);
    void ShowInstruction(int id);
    // The chosen element type id after OK.
    int GetResult() const { return result_; }
    int GetModel() const { return model_; }

    void FillContactList(int position);
    void FillCoilList(int position);
    void FillBoxList(int position);

    wxNotebook* GetNotebook() const { return notebook_; }

private:
    void CreateControls();
    void FillList(int page, int position);
    void OnContactClass(wxCommandEvent& event);
    void OnCoilClass(wxCommandEvent& event);
    void OnBoxClass(wxCommandEvent& event);
    void OnContactSel(wxCommandEvent& event);
    void OnCoilSel(wxCommandEvent& event);
    void OnBoxSel(wxCommandEvent& event);
    void OnInstructionSel(int page);
    void OnOK(wxCommandEvent& event);

    int model_;
    int result_ = 0;
    wxNotebook* notebook_ = nullptr;
    wxListBox* classList_[3] = {};
    wxListBox* instList_[3] = {};
    wxTextCtrl* selected_[3] = {}; // no field on the contact page
    wxTextCtrl* description_[3] = {};

    wxDECLARE_EVENT_TABLE();
};

// Control ids of the picker.
namespace PickerId {
enum : int {
    Notebook = 10035,
    ContactClass = 10036,
    ContactList = 10037,
    ContactText = 10038,
    CoilSelected = 10031,
    CoilClass = 10032,
    CoilList = 10033,
    CoilText = 10034,
    BoxSelected = 10027,
    BoxClass = 10028,
    BoxList = 10029,
    BoxText = 10030,
};
}
