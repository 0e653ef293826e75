/*
 * Shows one ladder element as a small window, with text fields laid over a drawing of its body and
 * a tool bar at the top right. The constructor measures controls and fonts into metrics_, fits the
 * window, creates the fields and lays them out, in that order, because each step uses the figures
 * of the earlier ones. Enter and Esc, typed in a field or in the dialog, meet in HandleKey and end
 * in the same OnOK and OnCancel that the tools call. OnPaint uses the drawing top that the layout
 * left in drawTop_.
 */
#include "editor/gui/ElementPropDlg.h"

#include <algorithm>
#include <functional>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/toolbar.h>

#include "editor/gui/drawing/LadderViewStyle.h"
#include "editor/style/LadderCellDraw.h"
#include "support/gui/CanvasColours.h"
#include "support/gui/ToolBarPictures.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"

// Commands of the dialog's tools are bound with EVT_MENU in the second table because a wxToolBar
// reports its clicks as menu events.
wxBEGIN_EVENT_TABLE(CElemTextCtrl, wxTextCtrl)
    EVT_SET_FOCUS(CElemTextCtrl::OnSetFocus)
    EVT_CHAR(CElemTextCtrl::OnChar)
    EVT_TEXT_ENTER(wxID_ANY, CElemTextCtrl::OnEnter)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(CElementPropDlg, DialogBase)
    EVT_PAINT(CElementPropDlg::OnPaint)
    EVT_MENU(wxID_OK, CElementPropDlg::OnOK)
    EVT_MENU(wxID_CANCEL, CElementPropDlg::OnCancel)
    EVT_MENU(ElementPropBrowseId, CElementPropDlg::OnBrowse)
    EVT_CHAR(CElementPropDlg::OnChar)
    EVT_MOTION(CElementPropDlg::OnMotion)
    EVT_LEFT_DOWN(CElementPropDlg::OnLeftDown)
    EVT_LEFT_UP(CElementPropDlg::OnLeftUp)
    EVT_SIZE(CElementPropDlg::OnSize)
wxEND_EVENT_TABLE()

CElemTextCtrl::CElemTextCtrl(CElementPropDlg* editor, wxWindowID id, const wxString& value, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxTextCtrl(editor, id, value, pos, size, style, wxDefaultValidator, "text"), editor_(editor)
{
}

void CElemTextCtrl::OnSetFocus(wxFocusEvent& event)
{
    if (editor_)
        editor_->FieldFocused(this);
    // Focus events have to be skipped so that the native control can finish its own focus
    // handling.
    event.Skip();
}

void CElemTextCtrl::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Both Enter keys are passed on as WXK_RETURN, the only form HandleKey knows. These keys are
    // not skipped, so the text control does not act on them as well.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) && editor_) {
        editor_->HandleKey(key == WXK_ESCAPE ? WXK_ESCAPE : WXK_RETURN);
        return;
    }
    event.Skip();
}

// Covers platforms where Enter arrives as a text command, which wxTE_PROCESS_ENTER asks for, and
// not as a character.
void CElemTextCtrl::OnEnter(wxCommandEvent& /*event*/)
{
    if (editor_)
        editor_->HandleKey(WXK_RETURN);
}

namespace {

// A small tool picture drawn at run time, 12 x 11 device-independent pixels,
// as it shows on the bar.
wxBitmap ToolBitmap(const wxWindow* bar, const std::function<void(wxDC&)>& paint)
{
    wxBitmap bitmap(12, 11, 24);
    {
        // The inner scope ends the memory DC, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        paint(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    // Magenta is the background cleared above, so whatever the paint function leaves untouched
    // becomes transparent. A picture must not draw in that colour.
    image.SetMaskColour(255, 0, 255);
    const wxSize s = bar->FromDIP(wxSize(12, 11));
    // Nearest-neighbour scaling keeps pure colours. Smoothing would mix magenta into the edges of
    // the strokes, and those pixels would no longer match the mask.
    image.Rescale(s.x, s.y, wxIMAGE_QUALITY_NEAREST);
    return ToolBarPicture(wxBitmap(image), *bar);
}

} // namespace

CElementPropDlg::CElementPropDlg(CElement* element, wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : DialogBase(parent, wxID_ANY, "Properties...", wxDefaultPosition, size,
               wxSYSTEM_MENU | wxCLOSE_BOX | wxFULL_REPAINT_ON_RESIZE, "dialog"),
      element_(element)
{
    // wxGTK centres a dialog created at a position on its parent as it shows
    // it; a move after the creation is what opens the editor at the cell.
    if (pos != wxDefaultPosition)
        Move(pos);
    elementType_ = ElemId::FREE;
    {
        // A throwaway field gives the height that the current font and theme need; it is gone
        // before the real fields are made.
        auto* probe = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        metrics_.fieldHeight = probe->GetBestSize().y;
        probe->Destroy();
    }
    metrics_.rowHeight = std::max(metrics_.fieldHeight, FromDIP(20));
    metrics_.toolStrip = FromDIP(16);
    metrics_.margin = FromDIP(5);
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        metrics_.titleHeight = dc.GetTextExtent("XXXX").y;
    }
    if (CLadderViewStyle* style = GetLadderViewStyle())
        metrics_.band = style->bandHeight;
    // A provisional value, so that a dialog without an element still has one. With an element it
    // is computed again once the tool bar's height is known, and LayoutFields then sets the final
    // one.
    drawTop_ = metrics_.margin + metrics_.toolStrip;
    // Without an element there are no tool bar and no fields, which is why the other methods test
    // toolBar_, element_ and fields_ before using them.
    if (!element_)
        return;
    elementType_ = element_->GetType();
    toolBar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL, "toolBar");
    toolBar_->SetToolBitmapSize(FromDIP(wxSize(12, 11)));
    toolBar_->SetMargins(2, 2);
    toolBar_->AddTool(ElementPropBrowseId, wxString::FromUTF8("Browse elements元件例表"),
                      ToolBitmap(toolBar_, [](wxDC& dc) {
                          dc.SetPen(*wxBLACK_PEN);
                          // Draws four lines, at y = 1, 4, 7 and 10.
                          for (int y = 1; y < 11; y += 3)
                              dc.DrawLine(1, y, 11, y);
                      }),
                      wxString::FromUTF8("Browse elements元件例表"));
    toolBar_->AddTool(wxID_OK, wxString::FromUTF8("Save changes保存"), ToolBitmap(toolBar_, [](wxDC& dc) {
                          dc.SetPen(wxPen(wxColour(0, 128, 0), 2));
                          dc.DrawLine(1, 6, 4, 9);
                          dc.DrawLine(4, 9, 11, 1);
                      }),
                      wxString::FromUTF8("Save changes保存"));
    toolBar_->AddTool(wxID_CANCEL, wxString::FromUTF8("Cancel取消"), ToolBitmap(toolBar_, [](wxDC& dc) {
                          dc.SetPen(wxPen(*wxRED, 2));
                          dc.DrawLine(1, 1, 10, 10);
                          dc.DrawLine(10, 1, 1, 10);
                      }),
                      wxString::FromUTF8("Cancel取消"));
    toolBar_->Realize();
    // The tool bar takes its best size; the strip above the fields and the
    // editor's width make room for it.
    toolBar_->SetSize(toolBar_->GetBestSize());
    metrics_.toolBarHeight = toolBar_->GetSize().y;
    // The strip only ever grows here: 16 against a tool bar of 30 gives 30, and with a margin of 5
    // the drawing then starts at 35.
    metrics_.toolStrip = std::max(metrics_.toolStrip, metrics_.toolBarHeight);
    drawTop_ = metrics_.margin + metrics_.toolStrip;
    // Needs the tool bar at its final size, because LeastWidth takes it into account.
    FitToElement();
    PlaceToolBar();
    // Fields are made in parameter order, so fields_[i] edits parameter i. OnOK relies on this
    // when it writes the texts back.
    for (int i = 0; i < element_->GetParamCount(); ++i)
        fields_.push_back(new CElemTextCtrl(this, wxID_ANY, element_->GetParam(i)->GetText()));
    LayoutFields();
    PlaceToolBar();
}

CElementPropDlg::~CElementPropDlg()
{
    if (toolBar_)
        toolBar_->Destroy();
    // The fields keep a plain pointer to this dialog, so they are destroyed here, while its
    // members still exist.
    for (CElemTextCtrl* field : fields_)
        field->Destroy();
    fields_.clear();
}

void CElementPropDlg::PlaceToolBar()
{
    // Keeps the bar against the right edge: a client width of 200 and a bar of 70 put it at x =
    // 130.
    if (toolBar_)
        toolBar_->SetSize(GetClientSize().x - toolBar_->GetBestSize().x, 0, toolBar_->GetBestSize().x,
                          toolBar_->GetBestSize().y);
}

int CElementPropDlg::LeastWidth() const
{
    // The tool bar, and the fields at their best width within the layout's
    // margins (the two fixed fields of a coil keep their width).
    auto* probe = new wxTextCtrl(const_cast<CElementPropDlg*>(this), wxID_ANY, "XXXXXX");
    const int field = probe->GetBestSize().x;
    probe->Destroy();
    const int category = static_cast<int>(ElemDesc_GetCategory(elementType_));
    const int operands = element_ ? element_->GetParamCount() : 0;
    const ElementPropMetrics& m = metrics_;
    // With a field width of 80, a band of 10 and a margin of 5, category 2 or more than two
    // operands needs 80 + 40 + 10 = 130, at most one operand 90, and two operands in category 0
    // need 160 + 15 = 175. Two operands in another category leave 0, so the tool bar alone
    // decides.
    int fields = 0;
    if (category == 2 || operands > 2)
        fields = field + 4 * m.band + 2 * m.margin;
    else if (operands <= 1)
        fields = field + 2 * m.margin;
    else if (category == 0)
        fields = 2 * field + 3 * m.margin;
    return std::max(fields, toolBar_ ? toolBar_->GetSize().x : 0);
}

void CElementPropDlg::FitToElement()
{
    if (!element_)
        return;
    // The minimum for the element's type is in device-independent pixels and is scaled before it
    // is compared with LeastWidth, which is already in real pixels.
    const ElementPropSize s =
        ElementProp_Size(element_->GetPosition().GetWidth(), std::max(FromDIP(ElementProp_MinWidthDip(elementType_)), LeastWidth()),
                         element_->GetParamCount(), FromDIP(5), metrics_.rowHeight, metrics_.toolStrip);
    SetClientSize(s.width, s.height);
}

void CElementPropDlg::LayoutFields()
{
    if (!element_)
        return;
    const int category = static_cast<int>(ElemDesc_GetCategory(elementType_));
    const ElementPropFields layout =
        ElementProp_LayoutFields(category, element_->GetParamCount(), GetClientSize().x, metrics_);
    // fields_ is empty here only if the element has no parameters, so OnOK never reads the
    // placeholder's text. Once added, it also stops a second call from adding another.
    if (layout.placeholder && fields_.empty()) {
        auto* field = new CElemTextCtrl(this, wxID_ANY, "sssss");
        fields_.push_back(field);
        field->Disable();
    }
    for (size_t i = 0; i < fields_.size() && i < layout.fields.size(); ++i) {
        CElemTextCtrl* field = fields_[i];
        const ModelRect& r = layout.fields[i];
        // Clearing the centre bit does the work, since wxTE_LEFT is zero and could not override
        // it.
        if (layout.leftAligned)
            field->SetWindowStyleFlag((field->GetWindowStyleFlag() & ~wxTE_CENTRE) | wxTE_LEFT);
        field->SetSize(r.x, r.y, r.width, r.height);
    }
    drawTop_ = layout.drawTop;
    if (!fields_.empty()) {
        // A disabled field cannot take the focus; the record says it has it.
        fields_.front()->SetFocus();
        fields_.front()->SelectAll();
        focused_ = fields_.front();
    }
}

bool CElementPropDlg::HandleKey(int key)
{
    if (key == WXK_RETURN) {
        wxCommandEvent save(wxEVT_MENU, wxID_OK);
        OnOK(save);
        return true;
    }
    if (key == WXK_ESCAPE) {
        wxCommandEvent cancel(wxEVT_MENU, wxID_CANCEL);
        OnCancel(cancel);
        return true;
    }
    // The false answer makes OnChar skip the event, so other keys keep their normal handling.
    return false;
}

void CElementPropDlg::OnPaint(wxPaintEvent& /*event*/)
{
    // Created before the early return because a paint handler has to construct a wxPaintDC even
    // when it draws nothing.
    wxPaintDC dc(this);
    CLadderViewStyle* style = GetLadderViewStyle();
    if (!style || !element_)
        return;
    dc.SetFont(style->GetTextFont());
    const wxSize client = GetClientSize();
    LadderCellDraw cell;
    cell.x = 0;
    cell.y = drawTop_;
    cell.w = client.x - metrics_.margin;
    cell.h = client.y - drawTop_;
    cell.type = elementType_;
    // A box also takes in the band above the fields while its bottom edge stays put: top 35 and
    // height 65 with a band of 12 become top 23 and height 77, both ending at 100.
    if (ElemType_IsBox(static_cast<uint32_t>(elementType_))) {
        cell.y -= style->bandHeight;
        cell.h += style->bandHeight;
    }
    if (CanvasOnDarkSystem()) {
        // Drawn as on the canvas: black on its light window.
        const wxColour window = CanvasColour(wxSYS_COLOUR_WINDOW);
        dc.SetPen(wxPen(window));
        dc.SetBrush(wxBrush(window));
        dc.DrawRectangle(0, cell.y, client.x, cell.h);
    }
    style->SetDrawingTextColour(dc);
    dc.SetPen(style->wirePen);
    style->DrawElementBody(dc, cell);
}

void CElementPropDlg::OnOK(wxCommandEvent& /*event*/)
{
    // Reset on each save, so IsModified tells about this save alone.
    modified_ = false;
    if (element_) {
        for (int i = 0; i < element_->GetParamCount() && i < static_cast<int>(fields_.size()); ++i) {
            CElementParam* operand = element_->GetParam(i);
            const wxString text = fields_[static_cast<size_t>(i)]->GetValue();
            // Unchanged operands are neither written nor parsed, and a save without edits leaves
            // modified_ false.
            if (text != operand->GetText()) {
                modified_ = true;
                operand->SetText(text);
                operand->Parse();
            }
        }
    }
    // EndModal is valid only inside ShowModal. Shown otherwise, the dialog just records the code
    // and stays open, so its owner has to read the code and close it.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CElementPropDlg::OnCancel(wxCommandEvent& /*event*/)
{
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}

void CElementPropDlg::OnBrowse(wxCommandEvent& /*event*/) {}

void CElementPropDlg::OnChar(wxKeyEvent& event)
{
    if (!HandleKey(event.GetKeyCode() == WXK_NUMPAD_ENTER ? WXK_RETURN : event.GetKeyCode()))
        event.Skip();
}

void CElementPropDlg::OnLeftDown(wxMouseEvent& event)
{
    // The capture keeps motion and button-up events coming when the pointer leaves this small
    // window during a drag.
    if (!HasCapture())
        CaptureMouse();
    SetCursor(wxCursor(wxCURSOR_HAND));
    dragStart_ = event.GetPosition();
    dragging_ = true;
}

void CElementPropDlg::OnMotion(wxMouseEvent& event)
{
    if (dragging_ && event.LeftIsDown()) {
        // The remembered client point stays under the mouse.
        const wxPoint screen = ClientToScreen(event.GetPosition());
        // dragStart_ is a client point but Move places the outer corner, so the frame's offset is
        // taken off too. Pointer (500, 300), start (40, 20) and offset (8, 31) move the window to
        // (452, 249).
        const wxPoint clientOffset = ClientToScreen(wxPoint(0, 0)) - GetScreenPosition();
        Move(screen - dragStart_ - clientOffset);
    }
}

void CElementPropDlg::OnLeftUp(wxMouseEvent& /*event*/)
{
    // Releasing a capture the window does not hold trips a wxWidgets assertion, so it is tested
    // first.
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxCursor(wxCURSOR_ARROW));
    dragging_ = false;
}

void CElementPropDlg::OnSize(wxSizeEvent& /*event*/)
{
    // Not skipped: the dialog has no sizer, and the default handling would
    // stretch a lone child (the tool bar, before the fields exist) over the
    // whole client area.
    PlaceToolBar();
}
