// Typing and clicking into the project dialogs with wxUIActionSimulator. There
// is no window manager on the test display: the keyboard follows the pointer.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/common/gui/GuiTestUtil.h"

namespace projectdlgtest {

class Driver
{
public:
    void Point(wxWindow* w)
    {
        sim.MouseMove(w->ClientToScreen(wxPoint(w->GetSize().x / 2, w->GetSize().y / 2)));
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    void Click(wxWindow* w)
    {
        Point(w);
        sim.MouseClick();
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    // Clicks a check box on its box (on GTK a click on the label of a box drawn
    // right of its label does not reach it).
    void ClickCheck(wxCheckBox* box)
    {
        const int x = box->HasFlag(wxALIGN_RIGHT) ? box->GetSize().x - 7 : 7;
        sim.MouseMove(box->ClientToScreen(wxPoint(x, box->GetSize().y / 2)));
        EXPECT_TRUE(guitest::SettleInput(sim));
        sim.MouseClick();
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    // Clicks the dialog's own button with that id.
    void ClickButton(wxDialog& dlg, int id) { Click(dlg.FindWindow(id)); }
    // Puts the caret at the end of the field and types.
    void Type(wxTextCtrl* field, const wxString& text)
    {
        Point(field);
        field->SetFocus();
        field->SetInsertionPointEnd();
        guitest::Yield(60);
        sim.Text(text.utf8_str());
        sim.MouseMove(wxGetMousePosition());
        EXPECT_TRUE(guitest::SettleInput(sim));
    }
    void Key(wxTextCtrl* field, int key, int modifiers = 0)
    {
        Point(field);
        field->SetFocus();
        field->SetInsertionPointEnd();
        guitest::Yield(40);
        sim.Char(key, modifiers);
        sim.MouseMove(wxGetMousePosition());
        EXPECT_TRUE(guitest::SettleInput(sim));
    }

    wxUIActionSimulator sim;
};

} // namespace projectdlgtest
