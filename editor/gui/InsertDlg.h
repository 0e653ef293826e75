// The insert dialog: what to insert (rungs, rows, columns), on which side of
// the cursor and how many. It changes nothing itself; the caller reads the
// three answers after OK.
#pragma once

#include "support/gui/DialogBase.h"

class wxRadioBox;
class wxSpinCtrl;

class CInsertDlg : public DialogBase
{
public:
    explicit CInsertDlg(wxWindow* parent);

    wxRadioBox* objectBox = nullptr;
    wxRadioBox* positionBox = nullptr;
    wxSpinCtrl* countCtrl = nullptr;
    int object = 0;   // 0 rung, 1 row, 2 column
    int position = 0; // 0 before the cursor, 1 after it
    int count = 1;

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
