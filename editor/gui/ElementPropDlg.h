// The element properties editor: a small modal window at an element's cell
// with the element's body drawn as on the canvas, one borderless field per
// operand and save and cancel tools. It works on a copy the caller hands in;
// save writes the changed texts into that copy and parses them again.
#pragma once

#include <vector>

#include <wx/textctrl.h>

#include "editor/props/ElementPropLayout.h"
#include "support/gui/DialogBase.h"

class CElement;
class CElementPropDlg;
class wxToolBar;

// An operand field: hands Enter and Esc to its editor, tells it when it gets
// the focus.
class CElemTextCtrl : public wxTextCtrl
{
public:
    CElemTextCtrl(CElementPropDlg* editor, wxWindowID id, const wxString& value, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE | wxTE_CENTRE | wxTE_PROCESS_ENTER);

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnEnter(wxCommandEvent& event);

    CElementPropDlg* editor_;

    wxDECLARE_EVENT_TABLE();
};

class CElementPropDlg : public DialogBase
{
public:
    CElementPropDlg(CElement* element, wxWindow* parent, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CElementPropDlg() override;

    bool IsModified() const { return modified_; }
    const std::vector<CElemTextCtrl*>& GetFields() const { return fields_; }
    CElemTextCtrl* GetFocusedField() const { return focused_; }
    wxToolBar* GetToolBar() const { return toolBar_; }
    const ElementPropMetrics& GetMetrics() const { return metrics_; }
    int GetDrawTop() const { return drawTop_; }

    void FitToElement();
    // The least client width: the tool bar's and a field's.
    int LeastWidth() const;
    void LayoutFields();
    void FieldFocused(CElemTextCtrl* field) { focused_ = field; }
    // Enter (13) saves, Esc (27) cancels; false for another key.
    bool HandleKey(int key);

private:
    void OnPaint(wxPaintEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void PlaceToolBar();

    CElement* element_;
    int elementType_ = 0;
    wxToolBar* toolBar_ = nullptr;
    std::vector<CElemTextCtrl*> fields_;
    CElemTextCtrl* focused_ = nullptr;
    bool modified_ = false;
    bool dragging_ = false;
    wxPoint dragStart_;
    ElementPropMetrics metrics_;
    int drawTop_ = 0;

    wxDECLARE_EVENT_TABLE();
};

// The browse tool of the editor.
constexpr int ElementPropBrowseId = 10083;
