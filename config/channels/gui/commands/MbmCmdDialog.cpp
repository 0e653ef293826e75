/*
 * Lets the user edit one Modbus master command in a modal dialog whose fields change with the
 * chosen function. Create builds the controls once, UpdateLayout puts the ones the function needs
 * into a new grid, and ShowRecord fills them from the record. The MbmCmdForm functions translate
 * between the record and the texts in the controls. The record is written when OK is pressed, and
 * the dialog closes only if every field could be built. MbmCmdDialog_Edit wraps all this around a
 * copy, so the caller's command changes on OK alone.
 */
#include "config/channels/gui/commands/MbmCmdDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "comm/codes/FunctionCodes.h"
#include "comm/link/CommNames.h"
#include "config/InstallPoints.h"
#include "config/channels/gui/commands/CmdListCtrls.h"
#include "config/channels/gui/commands/ScanTriggerDialog.h"
#include "config/doc/model/RomMap.h"
#include "support/gui/EnterPressesOk.h"
#include "support/gui/FitSize.h"
#include "support/gui/FitToSizer.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlg_mbmcmd, DialogBase);

wxBEGIN_EVENT_TABLE(dlg_mbmcmd, DialogBase)
    EVT_BUTTON(wxID_OK, dlg_mbmcmd::OnOkClick)
    EVT_BUTTON(MbmCmdId::Trigger, dlg_mbmcmd::OnTriggerClick)
    EVT_CHAR_HOOK(dlg_mbmcmd::OnCharHook)
wxEND_EVENT_TABLE()

namespace {
constexpr int kStatic = 5105;
// The position in this table is the area number in both choices, 0 to 7, so the order must not
// change. The "Const" entry that UpdateLayout may append to the first choice becomes number 8.
const char* const kAreas[] = {"IB", "QB", "MB", "VB", "AIW", "AQW", "TIM", "CNT"};
constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;
} // namespace

// Makes no window yet; Create has to be called before the dialog is shown. The dynamic class macro
// needs this constructor without arguments.
dlg_mbmcmd::dlg_mbmcmd() = default;

bool dlg_mbmcmd::Create(_mbmcmdShortStd* record, wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos, const wxSize& size, long style, int32_t vbBase)
{
    // Only the pointer is kept, so the record must live as long as the dialog.
    record_ = record;
    // A negative base asks for the one in the memory map; 0 and above are used as given.
    vbBase_ = vbBase < 0 ? RomMap_GetVBHregBase() : vbBase;
    return CreateFromSizer(parent, id, caption, pos, size, style, [&] {
        CreateControls();
        // The order matters: UpdateLayout picks the grid by the selected function, and ShowRecord
        // comes after it because the record may select "Const", which exists only once the layout
        // has appended it. SetSelection sends no event, so the layout is called by hand.
        function_->SetSelection(MbmCmdForm_Show(*record_, vbBase_).function);
        UpdateLayout();
        ShowRecord();
        function_->Bind(wxEVT_CHOICE, &dlg_mbmcmd::OnFunctionSelected, this);
        area1_->Bind(wxEVT_CHOICE, &dlg_mbmcmd::OnSourceSelected, this);
    });
}

void dlg_mbmcmd::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* head = new wxFlexGridSizer(0, 2, 0, 0);
    top->Add(head, 0, wxALL, 5);
    auto label = [this](const wxString& text) { return new wxStaticText(this, kStatic, text); };
    auto text = [this](int id, int width) { return new wxTextCtrl(this, id, wxString(), wxDefaultPosition,
                                                                  FromDIP(wxSize(width, -1))); };
    head->Add(label(_("Slave ID")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    slave_ = text(MbmCmdId::Slave, 100);
    head->Add(slave_, 0, wxALL, 5);
    head->Add(label(_("Fuction")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    function_ = new wxChoice(this, MbmCmdId::Function, wxDefaultPosition, FromDIP(wxSize(250, -1)));
    // The index in this choice is what ModbusIndexToFunc turns into a function code, so the names
    // must stay in table order.
    for (int i = 0; i < 9; ++i)
        function_->Append(wxGetTranslation(ModbusFuncNames[i]));
    head->Add(function_, 0, wxALL, 5);

    // The controls of every field grid, in tab order; UpdateLayout places them.
    addressLabel_ = label(_("Address"));
    address_ = text(MbmCmdId::Address, 100);
    quantityLabel_ = label(_("Quantity"));
    quantity_ = text(MbmCmdId::Quantity, 100);
    area1Label_ = label(_("Save to"));
    area1_ = new wxChoice(this, MbmCmdId::FirstArea, wxDefaultPosition, FromDIP(wxSize(60, -1)));
    value1Label_ = label(_("Val"));
    value1_ = text(MbmCmdId::FirstValue, 100);
    area2Label_ = label(_("Read form"));
    area2_ = new wxChoice(this, MbmCmdId::SecondArea, wxDefaultPosition, FromDIP(wxSize(60, -1)));
    value2Label_ = label(_("Val"));
    value2_ = new wxTextCtrl(this, MbmCmdId::SecondValue);
    scanLabel_ = label(_("Scan(ms)"));
    scan_ = text(MbmCmdId::Scan, 140);
    trigger_ = new wxButton(this, MbmCmdId::Trigger, "T.", wxDefaultPosition, FromDIP(wxSize(40, -1)));
    for (const char* a : kAreas) {
        area1_->Append(a);
        area2_->Append(a);
    }
    GrowToBestSize({function_, area1_, area2_, trigger_});
    // These controls belong to no sizer yet; left visible, they would lie on top of each other in
    // the corner of the dialog.
    for (wxWindow* w : std::initializer_list<wxWindow*>{addressLabel_, address_, quantityLabel_, quantity_, area1Label_,
                                                        area1_, value1Label_, value1_, area2Label_, area2_,
                                                        value2Label_, value2_, scanLabel_, scan_, trigger_})
        w->Hide();

    // The literal is not ASCII, so it is converted from UTF-8 explicitly. It tells the user that
    // the "T." button sets up the trigger.
    top->Add(new wxStaticText(this, kStatic, wxString::FromUTF8("点击“T.”按钮配置触发方式")), 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    AddOkCancel(buttons, wxALL, 5, {.okIsDefault = true});
}

// Moves the existing controls into a grid for the selected function. Their contents are not
// touched, so typed values survive a change of function, except for a selected "Const".
void dlg_mbmcmd::UpdateLayout()
{
    wxSizer* top = GetSizer();
    // The old controls are hidden first, since the next function may not use them and they would
    // stay visible outside any sizer.
    if (grid_) {
        for (wxSizerItem* item : grid_->GetChildren())
            if (wxWindow* w = item->GetWindow())
                w->Hide();
        top->Remove(grid_); // deletes the sizer, not the windows
        grid_ = nullptr;
    }
    // Nine entries mean that the last layout had appended "Const". It is taken out before the new
    // layout decides on it again, so it cannot appear twice. If it was selected, the choice is
    // left empty; areas 0 to 7 keep their selection.
    if (area1_->GetCount() == 9) {
        const bool wasConst = area1_->GetSelection() == 8;
        area1_->Delete(8);
        if (wasConst)
            area1_->SetSelection(wxNOT_FOUND);
    }
    area1Label_->SetLabel(_("Save to"));
    area2Label_->SetLabel(_("Read form"));
    const MbmCmdLayout l = MbmCmdForm_Layout(function_->GetSelection());
    // Zero columns means that the selection has no fields, and the dialog then shows no grid.
    if (l.columns) {
        grid_ = new wxFlexGridSizer(0, l.columns, 0, 0);
        auto put = [this](wxWindow* w) {
            grid_->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            w->Show();
        };
        auto blank = [this](int n) {
            for (int i = 0; i < n; ++i)
                grid_->AddSpacer(0);
        };
        if (l.constOffered)
            area1_->Append(_("Const"));
        value1Label_->SetLabel(l.bitValue ? _("Val.bit") : _("Val"));
        area1Label_->SetLabel(wxGetTranslation(l.firstAreaLabel));
        area2Label_->SetLabel(wxGetTranslation(l.secondAreaLabel));
        put(addressLabel_);
        put(address_);
        // Fills up the first row so that the next label starts a new one: with four columns, label
        // and text are followed by two spacers, with two columns by none.
        blank(l.columns - 2);
        if (l.quantity) {
            put(quantityLabel_);
            put(quantity_);
        }
        put(area1Label_);
        put(area1_);
        put(value1Label_);
        put(value1_);
        if (l.secondArea) {
            put(area2Label_);
            put(area2_);
            put(value2Label_);
            put(value2_);
        }
        put(scanLabel_);
        put(scan_);
        put(trigger_);
        // The scan row holds three items, so four columns need one spacer. Two columns give -1,
        // and the loop in blank then adds nothing.
        blank(l.columns - 3);
        // Position 1 lies between the slave and function rows and the hint text, so the grid
        // returns to the same place each time.
        top->Insert(1, grid_, 0, wxALL, 5);
    }
    Layout();
    FitToSizer(this);
}

// Needs the layout of the record's function to be in place already. ChangeValue fills the fields
// without sending text events.
void dlg_mbmcmd::ShowRecord()
{
    const MbmCmdTexts t = MbmCmdForm_Show(*record_, vbBase_);
    slave_->ChangeValue(t.slave);
    function_->SetSelection(t.function);
    address_->ChangeValue(t.address);
    quantity_->ChangeValue(t.quantity);
    // A record may name "Const" while the function does not offer it; an index past the end is not
    // valid for the choice, so nothing is selected then.
    area1_->SetSelection(t.firstArea < static_cast<int>(area1_->GetCount()) ? t.firstArea : wxNOT_FOUND);
    value1_->ChangeValue(t.firstValue);
    area2_->SetSelection(t.secondArea);
    value2_->ChangeValue(t.secondValue);
    SetScan(record_->scan);
    // UpdateLayout has labelled the value as a bit address, but a constant has no bit.
    // OnSourceSelected makes the same switch, yet it does not run when the selection is set from
    // code.
    if (MbmCmdForm_Layout(t.function).bitValue && t.firstArea == MbmArea::Const)
        value1Label_->SetLabel(_("Val"));
}

// One word holds either a scan time or a trigger. For a trigger the field becomes read-only, so
// that it is changed through the button and not by typing; a time makes it editable again.
void dlg_mbmcmd::SetScan(uint16_t word)
{
    wxString text;
    const bool trigger = ScanWord_Format(word, text, vbBase_);
    scan_->ChangeValue(text);
    scan_->SetEditable(!trigger);
    scanLabel_->SetLabel(trigger ? _("trigger:") : _("Scan(ms)"));
}

// Gathers the raw contents without checking them. A choice with nothing selected gives -1, which
// is left for MbmCmdForm_Build to judge.
MbmCmdTexts dlg_mbmcmd::Texts() const
{
    MbmCmdTexts t;
    t.slave = slave_->GetValue();
    t.function = function_->GetSelection();
    t.address = address_->GetValue();
    t.quantity = quantity_->GetValue();
    t.firstArea = area1_->GetSelection();
    t.firstValue = value1_->GetValue();
    t.secondArea = area2_->GetSelection();
    t.secondValue = value2_->GetValue();
    t.scan = scan_->GetValue();
    return t;
}

// Gives null when the id is not found or belongs to a control that is not a text field.
wxTextCtrl* dlg_mbmcmd::Field(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

void dlg_mbmcmd::OnFunctionSelected(wxCommandEvent&) { UpdateLayout(); }

void dlg_mbmcmd::OnSourceSelected(wxCommandEvent&)
{
    const int f = function_->GetSelection();
    // The test for f >= 0 comes first because an empty selection is -1 and must not be used as an
    // index.
    if (f >= 0 && ModbusIndexToFunc(f) == FC_WRITE_SINGLE_COIL)
        value1Label_->SetLabel(area1_->GetSelection() == MbmArea::Const ? _("Val") : _("Val.bit"));
}

bool dlg_mbmcmd::BuildRecord()
{
    // The result is kept in failed_, which names the field that stopped the build, or None after a
    // success.
    failed_ = MbmCmdForm_Build(Texts(), *record_);
    return failed_ == MbmCmdField::None;
}

void dlg_mbmcmd::OnOkClick(wxCommandEvent& event)
{
    // Skip lets the standard dialog handler close with wxID_OK. Without it the dialog stays open
    // and the entries can be corrected.
    if (BuildRecord())
        event.Skip();
}

void dlg_mbmcmd::OnTriggerClick(wxCommandEvent&)
{
    // A scan text that does not parse starts the trigger dialog from the word
    // the dialog opened with.
    uint16_t word = record_->scan;
    // The text is read and not the record, so a scan time typed since the dialog opened is carried
    // into the trigger dialog.
    ScanWord_Parse(scan_->GetValue(), word);
    dlg_mbmcmdtrig trig(this, word, ScanTriggerId::WindowId, _("dlg_mbmcmdtrig"), wxDefaultPosition,
                        wxSize(400, 300), kStyle, vbBase_);
    if (trig.ShowModal() != wxID_OK)
        return;
    // The new word goes into the field only; the record takes it over when OK builds it. The label
    // and text may have changed their width, so the dialog is fitted again.
    SetScan(trig.ScanWord());
    FitToSizerAndCentre(this);
}

void dlg_mbmcmd::OnCharHook(wxKeyEvent& event)
{
    if (!PressOkOnEnter(this, event, EnterWithoutOk::Swallow))
        event.Skip();
}

// Has the signature of the installable editor and is the one the lists use by default. False means
// cancelled, and the caller's record is then unchanged, even if an OK that failed had already
// written to the copy.
bool MbmCmdDialog_Edit(wxWindow* parent, _mbmcmdShortStd& record)
{
    _mbmcmdShortStd edited = record;
    dlg_mbmcmd dlg;
    dlg.Create(&edited, parent, CmdListId::MbmCmdEditWindowId, _("modbus command"), wxDefaultPosition,
               wxSize(400, 300), kStyle);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    record = edited;
    return true;
}
