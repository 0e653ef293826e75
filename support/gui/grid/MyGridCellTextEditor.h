// A text editor whose first keystroke is applied by fixed rules: a key code
// above 127 clears the text, Backspace and Delete remove one character, any
// other key is inserted at the insertion point.
#pragma once

#include <wx/grid.h>

class MyGridCellTextEditor : public wxGridCellTextEditor
{
public:
    MyGridCellTextEditor();
    ~MyGridCellTextEditor() override;

    bool IsAcceptedKey(wxKeyEvent& event) override;
    void StartingKey(wxKeyEvent& event) override;
    wxGridCellEditor* Clone() const override { return new MyGridCellTextEditor; }
};
