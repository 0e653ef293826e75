// The ladder display options: a colour page, a ladder page with a preview of a
// sample rung, Reset All, OK and Cancel. The pages edit copies; only OK writes
// them into the display style.
#pragma once

#include <wx/colour.h>
#include <wx/panel.h>

#include "app/shell/LadderSampleRung.h"
#include "support/gui/DialogBase.h"

class CLadderViewStyle;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

namespace LadderOptionsId {
// These ids differ from wxID_OK and wxID_CANCEL, so the stock handling that wxWidgets gives those
// two does not cover these buttons; the dialog has to bind its own handlers to them.
enum : int {
    Ok = 5100,
    Cancel = 5101,
    ResetAll = 5999,
};
}

class LadderColorPage : public wxPanel
{
public:
    LadderColorPage(wxWindow* parent, CLadderViewStyle* style);

    void LoadFromStyle();
    void ResetDefaults();
    void ApplyToStyle();

    wxListBox* CategoryList() const { return list_; }
    wxStaticText* Sample() const { return sample_; }
    wxColourPickerCtrl* ForegroundPicker() const { return fore_; }
    wxColourPickerCtrl* BackgroundPicker() const { return back_; }
    // The id indexes the array directly, so it must lie between 0 and COLOR_ID_Count - 1. The
    // reference points into the page and ends with it.
    const wxColour& Foreground(int id) const { return foreground_[id]; }
    const wxColour& Background(int id) const { return background_[id]; }

private:
    void ShowCategory();
    void OnCategorySelected(wxCommandEvent& event);
    void OnColourChanged(wxColourPickerEvent& event);

    wxColour foreground_[COLOR_ID_Count];
    wxColour background_[COLOR_ID_Count];
    // This member has no initialiser, unlike the control pointers below it, so the constructor
    // must set it.
    CLadderViewStyle* style_;
    wxListBox* list_ = nullptr;
    wxStaticText* sample_ = nullptr;
    wxColourPickerCtrl* fore_ = nullptr;
    wxColourPickerCtrl* back_ = nullptr;
};

class LadderPreviewPanel : public wxPanel
{
public:
    LadderPreviewPanel(wxWindow* parent, CLadderViewStyle* style);

    // The setters only store their value. They neither place the elements again nor repaint, so a
    // caller that changes several of them follows up once with PlaceElements and a refresh.
    void SetShowSymbol(bool show) { showSymbol_ = show; }
    void SetSelectedKind(int kind) { selectedKind_ = kind; }
    int SelectedKind() const { return selectedKind_; }
    void SetScale(double scale) { scale_ = scale; }
    void PlaceElements();
    int SymbolRowHeight() const { return symbolRowHeight_; }
    // The rectangle framed around the selected kind's element.
    wxRect SelectionFrame() const;

private:
    void OnPaint(wxPaintEvent& event);

    int symbolRowHeight_ = 0;
    int leftMargin_ = 10;
    int elementHeight_ = 0;
    bool showSymbol_ = true;
    int selectedKind_ = 0;
    // A factor of 1.0 stands for the unscaled size.
    double scale_ = 1.0;
    CLadderViewStyle* style_;
};

class LadderDisplayPage : public wxPanel
{
public:
    LadderDisplayPage(wxWindow* parent, CLadderViewStyle* style);

    void LoadFromStyle();
    void ResetDefaults();
    void ApplyToStyle();
    void UpdatePreview();

    wxSpinCtrl* WidthSpin() const { return spin_; }
    wxChoice* AddressMode() const { return mode_; }
    wxListBox* KindList() const { return kinds_; }
    LadderPreviewPanel* Preview() const { return preview_; }
    // The kind must lie between 0 and LADDER_WIDTH_Count - 1, as it is not checked here. The value
    // is the page's own copy, which can differ from the style until ApplyToStyle runs.
    int Width(int kind) const { return widths_[kind]; }
    bool ShowSymbol() const { return showSymbol_; }

private:
    int SelectedKind() const;
    void ShowKind();
    void OnElementKindSelected(wxCommandEvent& event);
    void OnWidthChanged(wxSpinEvent& event);
    void OnAddressModeChanged(wxCommandEvent& event);

    wxSpinCtrl* spin_ = nullptr;
    wxChoice* mode_ = nullptr;
    wxListBox* kinds_ = nullptr;
    LadderPreviewPanel* preview_ = nullptr;
    CLadderViewStyle* style_;
    bool showSymbol_ = true;
    // The entries are in the order of the LADDER_WIDTH indices, so kind 1 starts at 120.
    // LADDER_WIDTH_Count must be at least 4 for this list to compile, and further kinds would
    // start at 0.
    int widths_[LADDER_WIDTH_Count] = {50, 120, 100, 140};
};

class dlg_LadderOptions : public DialogBase
{
public:
    // style: the display style edited (null: the application's).
    dlg_LadderOptions(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = "Options...",
                      CLadderViewStyle* style = nullptr);

    // The page and notebook pointers are for use while the dialog exists; callers must not delete
    // them or keep them longer.
    LadderColorPage* ColorPage() const { return colors_; }
    LadderDisplayPage* DisplayPage() const { return display_; }
    wxNotebook* Notebook() const { return notebook_; }

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnResetAll(wxCommandEvent& event);
    void Finish(int code);

    wxNotebook* notebook_ = nullptr;
    LadderColorPage* colors_ = nullptr;
    LadderDisplayPage* display_ = nullptr;
};

// Shows the dialog modally over parent; true when it closed with OK (the
// style then holds the choices).
bool ShowLadderOptionsDialog(wxWindow* parent);
