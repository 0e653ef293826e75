/*
 * Lets the user edit the ladder's colours, element widths and address display on two pages. The
 * pages load the style into copies of their own, the controls and Reset All change only those
 * copies, and OK writes them back to the style. The preview draws a sample rung with the style's
 * own drawing methods. That rung and the current metrics are shared by the whole process, so the
 * preview updates them at once, before OK.
 */
#include "app/gui/frame/LadderOptionsDialog.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/style/LadderMetrics.h"
#include "support/gui/CanvasColours.h"
#include "support/gui/FitSize.h"
#include "support/gui/FitToSizer.h"
#include "support/text/SourceText.h"

namespace {

// The preview's background is the canvas's.
wxColour WindowColour()
{
    return CanvasColour(wxSYS_COLOUR_WINDOW);
}

wxColour DefaultColour(int id)
{
    const LadderRgb c = LadderColour_Default(id);
    return wxColour(c.r, c.g, c.b);
}

// The process' drawing scale follows the page's.
void StoreDrawingScale(double scale)
{
    // The exact comparison only spares a needless write. The metrics are replaced as a whole, so
    // the other fields are carried over from the current ones.
    if (CurrentLadderMetrics().contentScale == scale)
        return;
    LadderMetrics metrics = CurrentLadderMetrics();
    metrics.contentScale = scale;
    SetCurrentLadderMetrics(metrics);
}

} // namespace

// ---- colour page

LadderColorPage::LadderColorPage(wxWindow* parent, CLadderViewStyle* style)
    : wxPanel(parent, wxID_ANY), style_(style)
{
    // Filled with defaults first, because LoadFromStyle returns early without a style and the
    // arrays must hold valid colours even then.
    for (int i = 0; i < COLOR_ID_Count; ++i) {
        foreground_[i] = DefaultColour(i);
        background_[i] = WindowColour();
    }
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, U8("Category颜色组"), wxDefaultPosition, FromDIP(wxSize(150, -1))),
              0, wxALL, 5);
    // The texts are added in the order of the colour ids, so a row's index is also its index into
    // foreground_ and background_. Sorting the list would break that.
    wxArrayString texts;
    for (int i = 0; i < COLOR_ID_Count; ++i)
        texts.Add(LadderColourCategory_Text(i));
    list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(250, 300)), texts, wxLB_SINGLE);
    left->Add(list_, 1, wxALL, 5);
    columns->Add(left, 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    // wxST_NO_AUTORESIZE keeps the sample at its size when ShowCategory gives it a label of
    // another length.
    sample_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(250, 200)),
                               wxBORDER_SIMPLE | wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    sample_->SetBackgroundColour(*wxWHITE);
    wxFont big = sample_->GetFont();
    big.SetPointSize(22);
    sample_->SetFont(big);
    right->Add(sample_, 0, wxALL, 5);

    auto* foreRow = new wxBoxSizer(wxHORIZONTAL);
    foreRow->Add(new wxStaticText(this, wxID_ANY, U8("ForceGround前景")), 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    // Red is only a starting value, replaced once LoadFromStyle shows the selected category.
    fore_ = new wxColourPickerCtrl(this, wxID_ANY, *wxRED, wxDefaultPosition, wxDefaultSize, wxCLRP_SHOW_LABEL);
    foreRow->Add(fore_, 0, wxALL, 5);
    right->Add(foreRow);

    auto* backRow = new wxBoxSizer(wxHORIZONTAL);
    backRow->Add(new wxStaticText(this, wxID_ANY, U8("BackGround背景")), 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    back_ = new wxColourPickerCtrl(this, wxID_ANY, *wxRED, wxDefaultPosition, FromDIP(wxSize(100, -1)),
                                   wxCLRP_SHOW_LABEL);
    backRow->Add(back_, 0, wxALL, 5);
    right->Add(backRow);
    columns->Add(right, 1, wxEXPAND);
    SetSizer(columns);

    list_->Bind(wxEVT_LISTBOX, &LadderColorPage::OnCategorySelected, this);
    fore_->Bind(wxEVT_COLOURPICKER_CHANGED, &LadderColorPage::OnColourChanged, this);
    back_->Bind(wxEVT_COLOURPICKER_CHANGED, &LadderColorPage::OnColourChanged, this);

    // A row has to be selected before LoadFromStyle, since ShowCategory does nothing without one.
    list_->SetSelection(0);
    // The user cannot pick a background; it stays at the canvas colour.
    back_->Disable();
    LoadFromStyle();
}

void LadderColorPage::LoadFromStyle()
{
    if (!style_)
        return;
    // Only the foreground comes from the style. The background is set to the canvas colour,
    // whatever the style holds in elemBackColour.
    for (int i = 0; i < COLOR_ID_Count; ++i) {
        foreground_[i] = style_->GetColour(i);
        background_[i] = WindowColour();
    }
    ShowCategory();
}

void LadderColorPage::ShowCategory()
{
    // Without a selection the index is wxNOT_FOUND, which is -1, and the controls keep what they
    // show.
    const int i = list_->GetSelection();
    if (i < 0 || i >= COLOR_ID_Count)
        return;
    fore_->SetColour(foreground_[i]);
    sample_->SetForegroundColour(foreground_[i]);
    back_->SetColour(background_[i]);
    sample_->SetBackgroundColour(background_[i]);
    sample_->SetLabel(list_->GetString(static_cast<unsigned>(i)));
    sample_->Refresh();
}

void LadderColorPage::OnCategorySelected(wxCommandEvent& /*event*/)
{
    ShowCategory();
}

void LadderColorPage::OnColourChanged(wxColourPickerEvent& event)
{
    const int i = list_->GetSelection();
    if (i < 0 || i >= COLOR_ID_Count)
        return;
    // Both pickers share this handler, so the sender decides which array changes. The new colour
    // goes to the page's copy and the sample, not to the style.
    if (event.GetEventObject() == back_) {
        background_[i] = back_->GetColour();
        sample_->SetBackgroundColour(background_[i]);
    } else {
        foreground_[i] = fore_->GetColour();
        sample_->SetForegroundColour(foreground_[i]);
    }
    sample_->Refresh();
}

void LadderColorPage::ResetDefaults()
{
    // Resets all categories, not just the selected one; the style keeps its colours until
    // ApplyToStyle.
    for (int i = 0; i < COLOR_ID_Count; ++i) {
        foreground_[i] = DefaultColour(i);
        background_[i] = WindowColour();
    }
    ShowCategory();
}

void LadderColorPage::ApplyToStyle()
{
    // Writes every category, changed or not. Foregrounds go through the style's setter,
    // backgrounds straight into its array.
    if (!style_)
        return;
    for (int i = 0; i < COLOR_ID_Count; ++i) {
        style_->SetColour(i, foreground_[i]);
        style_->elemBackColour[i] = background_[i];
    }
}

// ---- preview

LadderPreviewPanel::LadderPreviewPanel(wxWindow* parent, CLadderViewStyle* style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(610, 150))), style_(style)
{
    SetBackgroundColour(*wxWHITE);
    // Without a style the height comes from the process' current metrics.
    elementHeight_ = style_ ? style_->Metrics().rowHeight : CurrentLadderMetrics().rowHeight;
    Bind(wxEVT_PAINT, &LadderPreviewPanel::OnPaint, this);
}

// Lays out the shared sample rung for the panel's scale and address mode. The rung must have been
// built and given its widths before, as its first record is read for the left margin.
void LadderPreviewPanel::PlaceElements()
{
    SampleRung& rung = LadderSampleRung();
    symbolRowHeight_ = LadderSampleRung_Place(rung, showSymbol_, scale_);
    leftMargin_ = rung[0].x;
}

wxRect LadderPreviewPanel::SelectionFrame() const
{
    const ElementDrawRecord& r = LadderSampleRung()[static_cast<size_t>(LadderSampleRung_RecordOfKind(selectedKind_))];
    // The frame is drawn inside the cell, moved in by halfBand on all four sides: with halfBand 4,
    // a cell at x 10 of width 80 gets a frame at x 14 of width 72.
    const int k = style_ ? style_->halfBand : 0;
    return wxRect(r.x + k, r.y + k, r.width - 2 * k, r.height - 2 * k);
}

void LadderPreviewPanel::OnPaint(wxPaintEvent& /*event*/)
{
    // A paint handler has to create its wxPaintDC even when it draws nothing, so this stands
    // before the check for a style.
    wxPaintDC dc(this);
    if (!style_)
        return;
    dc.SetFont(style_->GetTextFont());
    style_->SetDrawingTextColour(dc);
    dc.SetPen(style_->wirePen);
    // The wires are drawn first in a cell, so the element's body lies on top of them.
    for (const ElementDrawRecord& record : LadderSampleRung()) {
        const LadderCellDraw cell = record.ToCell();
        style_->DrawWireCell(dc, cell);
        style_->DrawElementBody(dc, cell);
    }
    // The frame's pen and brush are set between SaveDC and RestoreDC to keep them apart from the
    // style's own drawing state.
    style_->SaveDC(dc);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Works on a copy: wxPen separates its shared data when changed, so the style's wirePen stays
    // as it was.
    wxPen dotted = style_->wirePen;
    dotted.SetStyle(wxPENSTYLE_DOT);
    dc.SetPen(dotted);
    dc.DrawRectangle(SelectionFrame());
    style_->RestoreDC(dc);
}

// ---- ladder page

LadderDisplayPage::LadderDisplayPage(wxWindow* parent, CLadderViewStyle* style)
    : wxPanel(parent, wxID_ANY), style_(style)
{
    auto* page = new wxBoxSizer(wxVERTICAL);

    auto* previewBox = new wxStaticBoxSizer(wxVERTICAL, this, U8("Preview预览"));
    preview_ = new LadderPreviewPanel(previewBox->GetStaticBox(), style_);
    previewBox->Add(preview_, 0, wxALL, 5);
    page->Add(previewBox, 0, wxEXPAND | wxALL, 5);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* kindBox = new wxStaticBoxSizer(wxVERTICAL, this, U8("LogicBlock逻辑组件"));
    // As on the colour page, the row index is the element kind and indexes widths_.
    wxArrayString kinds;
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        kinds.Add(LadderElementKind_Text(i));
    kinds_ = new wxListBox(kindBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(180, 75)), kinds,
                           wxLB_SINGLE);
    kindBox->Add(kinds_, 1, wxEXPAND | wxALL, 5);
    row->Add(kindBox, 0, wxEXPAND | wxALL, 5);

    auto* gridBox = new wxStaticBoxSizer(wxVERTICAL, this, U8("Grid视图"));
    wxWindow* box = gridBox->GetStaticBox();
    auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
    widthRow->Add(new wxStaticText(box, wxID_ANY, U8("Width宽度"), wxDefaultPosition, FromDIP(wxSize(140, -1)),
                                   wxALIGN_RIGHT | wxST_NO_AUTORESIZE),
                  0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    // The range starts as the contact's, the kind selected first; ShowKind sets it anew for the
    // selected kind.
    spin_ = new wxSpinCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(180, -1)),
                           wxSP_ARROW_KEYS, LadderWidth_Min(LADDER_WIDTH_Contact), LadderWidth_Max(LADDER_WIDTH_Contact));
    widthRow->Add(spin_, 0, wxALL, 5);
    gridBox->Add(widthRow);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(new wxStaticText(box, wxID_ANY, U8("Symbol Adress符号和地址"), wxDefaultPosition,
                                  FromDIP(wxSize(140, -1)), wxALIGN_RIGHT | wxST_NO_AUTORESIZE),
                 0, wxALIGN_CENTRE_VERTICAL | wxALL, 5);
    // Index 1 is the mode that shows symbols, index 0 the one that does not; the handlers rely on
    // this order.
    const wxString modes[] = {LadderAddressMode_Text(0), LadderAddressMode_Text(1)};
    // A choice rather than a read-only combo box: under GTK the combo box
    // knows its whole width only once shown.
    mode_ = new wxChoice(box, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(180, -1)), 2, modes);
    mode_->SetSelection(1);
    modeRow->Add(mode_, 0, wxALL, 5);
    gridBox->Add(modeRow);
    row->Add(gridBox, 1, wxEXPAND | wxALL, 5);
    page->Add(row, 0, wxEXPAND);
    SetSizer(page);

    kinds_->Bind(wxEVT_LISTBOX, &LadderDisplayPage::OnElementKindSelected, this);
    spin_->Bind(wxEVT_SPINCTRL, &LadderDisplayPage::OnWidthChanged, this);
    mode_->Bind(wxEVT_CHOICE, &LadderDisplayPage::OnAddressModeChanged, this);

    // The element height is the row height less a band above and below: a row of 60 with bands of
    // 10 leaves 40. The rung must be built before LoadFromStyle, whose last step sets the rung's
    // widths and places its elements.
    const int metric = style_ ? style_->Metrics().rowHeight : CurrentLadderMetrics().rowHeight;
    const int spacing = style_ ? style_->bandHeight : 0;
    LadderSampleRung_Build(LadderSampleRung(), metric - 2 * spacing);
    LoadFromStyle();
}

int LadderDisplayPage::SelectedKind() const
{
    // With no valid selection the contact stands in, so the result can be used as an index into
    // widths_ without a further check.
    const int i = kinds_->GetSelection();
    return i >= 0 && i < LADDER_WIDTH_Count ? i : LADDER_WIDTH_Contact;
}

void LadderDisplayPage::ShowKind()
{
    const int kind = SelectedKind();
    // The range goes first, because a spin control holds its value within the current range. In
    // the other order a width allowed for this kind could be cut to the limits of the previous
    // one.
    spin_->SetRange(LadderWidth_Min(kind), LadderWidth_Max(kind));
    spin_->SetValue(widths_[kind]);
}

void LadderDisplayPage::LoadFromStyle()
{
    if (style_) {
        const LadderStyleSettings& s = style_->Settings();
        for (int i = 0; i < LADDER_WIDTH_Count; ++i)
            widths_[i] = s.widths[i];
        showSymbol_ = style_->showSymbolSetting;
    }
    // Loading moves the selection back to the contact. SetSelection sends no event, so the spin
    // control and the preview are updated by the calls below.
    kinds_->SetSelection(LADDER_WIDTH_Contact);
    mode_->SetSelection(showSymbol_ ? 1 : 0);
    ShowKind();
    UpdatePreview();
}

void LadderDisplayPage::OnElementKindSelected(wxCommandEvent& /*event*/)
{
    ShowKind();
    UpdatePreview();
}

void LadderDisplayPage::OnWidthChanged(wxSpinEvent& /*event*/)
{
    // The width is kept per kind, so changing to another kind and back does not lose it.
    widths_[SelectedKind()] = spin_->GetValue();
    UpdatePreview();
}

void LadderDisplayPage::OnAddressModeChanged(wxCommandEvent& /*event*/)
{
    // A missing selection, -1, counts as the mode without symbols.
    showSymbol_ = mode_->GetSelection() > 0;
    UpdatePreview();
}

void LadderDisplayPage::ResetDefaults()
{
    // The default width of a kind is its minimum. The selected kind stays selected, and ShowKind
    // puts its new width into the spin control.
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        widths_[i] = LadderWidth_Min(i);
    showSymbol_ = true;
    ShowKind();
    mode_->SetSelection(1);
    UpdatePreview();
}

void LadderDisplayPage::ApplyToStyle()
{
    // Widths go in by kind through SetWidth, then the address mode; without a style the page's
    // values are simply dropped.
    if (!style_)
        return;
    for (int i = 0; i < LADDER_WIDTH_Count; ++i)
        style_->SetWidth(i, widths_[i]);
    style_->SetShowSymbol(showSymbol_);
}

// Brings the shared metrics, the rung and the panel in line with the page's values. The order
// matters: PlaceElements uses the panel's scale and address mode and the rung's widths, so it runs
// after all of them are set.
void LadderDisplayPage::UpdatePreview()
{
    // Asked again at each update, so a window moved to a display with another scale is followed at
    // the next change.
    const double scale = GetContentScaleFactor();
    StoreDrawingScale(scale);
    preview_->SetScale(scale);
    preview_->SetShowSymbol(showSymbol_);
    LadderSampleRung_SetWidths(LadderSampleRung(), widths_, scale);
    preview_->SetSelectedKind(SelectedKind());
    preview_->PlaceElements();
    Refresh();
    preview_->Refresh();
}

// ---- dialog

dlg_LadderOptions::dlg_LadderOptions(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     CLadderViewStyle* style)
    : DialogBase(parent, id, caption)
{
    // A null style means the application's current one. That can be null as well, which both pages
    // allow for.
    if (!style)
        style = GetLadderViewStyle();
    auto* top = new wxBoxSizer(wxVERTICAL);
    notebook_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(610, 330)), wxNB_FIXEDWIDTH);
    colors_ = new LadderColorPage(notebook_, style);
    display_ = new LadderDisplayPage(notebook_, style);
    notebook_->AddPage(colors_, U8("Colors颜色"));
    notebook_->AddPage(display_, U8("Ladder梯形图"));
    top->Add(notebook_, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, LadderOptionsId::ResetAll, U8("Reset All默认")));
    const wxSize gap = FromDIP(wxSize(200, 20));
    buttons->Add(gap.x, gap.y);
    buttons->Add(new wxButton(this, LadderOptionsId::Ok, U8("OK确定")));
    buttons->Add(new wxButton(this, LadderOptionsId::Cancel, U8("Cancel取消")));
    top->Add(buttons, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 5);
    SetSizer(top);
    // The sizes above are where the controls and the book start; each grows
    // to what its texts and pages need.
    GrowControlsToBestSize(this);
    // Runs after the controls have grown, because the book's best size depends on its pages, and
    // before the dialog is fitted around the book.
    GrowToBestSize(notebook_);
    FitToSizer(this);
    // Escape and the close box press Cancel.
    SetEscapeId(LadderOptionsId::Cancel);

    Bind(wxEVT_BUTTON, &dlg_LadderOptions::OnOk, this, LadderOptionsId::Ok);
    Bind(wxEVT_BUTTON, &dlg_LadderOptions::OnCancel, this, LadderOptionsId::Cancel);
    Bind(wxEVT_BUTTON, &dlg_LadderOptions::OnResetAll, this, LadderOptionsId::ResetAll);
}

void dlg_LadderOptions::Finish(int code)
{
    // EndModal is valid only during ShowModal. Shown without it, the dialog only records the code
    // and stays open.
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

void dlg_LadderOptions::OnOk(wxCommandEvent& /*event*/)
{
    // The one place where the pages' copies are written to the style, both before the dialog ends,
    // so a caller that gets wxID_OK finds it updated.
    colors_->ApplyToStyle();
    display_->ApplyToStyle();
    Finish(wxID_OK);
}

void dlg_LadderOptions::OnCancel(wxCommandEvent& /*event*/)
{
    // Nothing has to be undone in the style, as the edits exist only in the pages.
    Finish(wxID_CANCEL);
}

void dlg_LadderOptions::OnResetAll(wxCommandEvent& /*event*/)
{
    // Resets both pages, also the one not in view, and leaves the dialog open; the defaults take
    // effect with OK and are dropped by Cancel.
    colors_->ResetDefaults();
    display_->ResetDefaults();
}

// Blocks until the dialog is closed. True means that the choices were applied; false leaves the
// style's settings as they were.
bool ShowLadderOptionsDialog(wxWindow* parent)
{
    dlg_LadderOptions dlg(parent, wxID_ANY, "Options...");
    return dlg.ShowModal() == wxID_OK;
}
