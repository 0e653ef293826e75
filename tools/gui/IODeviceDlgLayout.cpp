// The control layout of the device dialog, built once.
#include <algorithm>
#include <climits>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tools/gui/IODeviceDlg.h"
#include "tools/gui/IOConfigIds.h"

namespace {

// An address byte's field: as wide as three digits need, not the width of an
// ordinary text field.
class OctetField : public wxTextCtrl
{
public:
    OctetField(wxWindow* parent, wxWindowID id) : wxTextCtrl(parent, id) {}

protected:
    // wxWidgets asks this hook for the natural size; only the width is replaced, the height stays
    // that of a normal text field.
    wxSize DoGetBestSize() const override
    {
        wxSize best = wxTextCtrl::DoGetBestSize();
        // The text extent covers the digits alone in the current font; GetSizeFromTextSize adds
        // the borders and margins of the control.
        best.x = GetSizeFromTextSize(GetTextExtent("000").x).x;
        return best;
    }
};

} // namespace

// Runs once, before ShowDevice, which uses the control pointers set here without checking them.
// Controls inside a titled group have its static box as parent, not the dialog. The order of
// creation is also the order of the Tab key.
void CIODeviceDlg::CreateControls()
{
    namespace Id = IOConfigId;
    // From top to bottom: the two columns in the upper sizer, a line, then the buttons.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    top->Add(upper, 0, wxALL, 5);

    auto* left = new wxBoxSizer(wxVERTICAL);
    upper->Add(left, 0, wxALL, 5);

    auto* typeBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Device Type"));
    wxArrayString names;
    // The names must go in type order, since the dialog turns a row into a type by adding 1.
    for (int t = IODEVICE_First; t <= IODEVICE_Last; ++t)
        names.Add(IODevice_TypeName(t));
    type_ = new wxChoice(typeBox->GetStaticBox(), Id::TypeChoice, wxDefaultPosition, wxDefaultSize, names);
    typeBox->Add(type_, 0, wxEXPAND | wxALL, 5);
    left->Add(typeBox, 0, wxEXPAND | wxBOTTOM, 5);

    // The controller number is shown, never edited: the range covers any number a file gives.
    auto* controllerBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Controller"));
    controller_ = new wxSpinCtrl(controllerBox->GetStaticBox(), Id::ControllerSpin, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, 0, INT_MIN, INT_MAX, 1);
    controllerBox->Add(controller_, 0, wxEXPAND | wxALL, 5);
    left->Add(controllerBox, 0, wxEXPAND | wxBOTTOM, 5);

    auto* scanBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Scan Interval (ms)"));
    // The starting 200 is replaced as soon as ShowDevice runs.
    scan_ = new wxSpinCtrl(scanBox->GetStaticBox(), Id::ScanSpin, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                           CIODevice::MinScanInterval, CIODevice::MaxScanInterval, 200);
    scanBox->Add(scan_, 0, wxEXPAND | wxALL, 5);
    left->Add(scanBox, 0, wxEXPAND);

    auto* mapping = new wxStaticBoxSizer(wxVERTICAL, this, _("Device Mapping"));
    wxWindow* box = mapping->GetStaticBox();
    upper->Add(mapping, 0, wxALL, 5);

    auto* ipRow = new wxBoxSizer(wxHORIZONTAL);
    mapping->Add(ipRow, 0, wxALL, 5);
    ipRow->Add(new wxStaticText(box, Id::PlainLabel, _("IP address:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    for (int i = 0; i < 4; ++i) {
        // A dot goes before each field but the first, which gives three dots for four octets.
        if (i)
            ipRow->Add(new wxStaticText(box, Id::PlainLabel, "."), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
        // 30 pixels, or what three digits need on this display.
        octets_[i] = new OctetField(box, Id::Octet1 + i);
        // The -1 leaves the height to the control.
        octets_[i]->SetMinSize(wxSize(std::max(FromDIP(30), octets_[i]->GetBestSize().x), -1));
        ipRow->Add(octets_[i], 0, wxALIGN_CENTER_VERTICAL);
    }

    // Two columns, filled row by row: each label must be added just before its spin control, or
    // the pairs shift. The four pairs below make four rows.
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    mapping->Add(grid, 0, wxALL, 5);
    // 150 and 80 pixels, or what the longest label and a spin control with its
    // buttons need on this display.
    int labelWidth = FromDIP(150);
    // All four texts are measured although only two show at a time, so a change of type can swap
    // them without a new layout. Each is measured as translated.
    for (const wxString& t : {_("Starting Logical Input: AI?"), _("Starting Logical Output: AO?"),
                              _("Starting Logical Input: X?"), _("Starting Logical Output: Y?")})
        labelWidth = std::max(labelWidth, GetTextExtent(t).x + FromDIP(4));
    const wxSize labelSize(labelWidth, -1);
    auto label = [&](int id, const wxString& text) {
        // Without wxST_NO_AUTORESIZE the label would resize to its new text on SetLabel and lose
        // the common width and right alignment.
        auto* l = new wxStaticText(box, id, text, wxDefaultPosition, labelSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        grid->Add(l, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
        return l;
    };
    // Each spin control runs from 0 to the given maximum, both included, and is added to the grid
    // at once, so the order of calls is the order of cells.
    auto spin = [&](int id, int max) {
        auto* s = new wxSpinCtrl(box, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, 0, max, 0);
        s->SetMinSize(wxSize(std::max(FromDIP(80), s->GetBestSize().x), -1));
        grid->Add(s, 0, wxALIGN_CENTER_VERTICAL);
        return s;
    };
    // The X and Y texts only stand in until ShowAddressLabels sets those for the device's type.
    startInputLabel_ = label(Id::StartInputLabel, _("Starting Logical Input: X?"));
    startInput_ = spin(Id::StartInputSpin, 8000);
    label(Id::PlainLabel, _("Number of Inputs:"));
    inputs_ = spin(Id::InputCountSpin, 255);
    startOutputLabel_ = label(Id::StartOutputLabel, _("Starting Logical Output: Y?"));
    startOutput_ = spin(Id::StartOutputSpin, 8000);
    label(Id::PlainLabel, _("Number of Outputs:"));
    outputs_ = spin(Id::OutputCountSpin, 255);

    top->Add(new wxStaticLine(this, Id::Separator), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddOkCancel(buttons, wxALL, 5, {.okIsDefault = true});
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // The dialog now owns the whole sizer tree and deletes it. The constructor fits the window
    // afterwards, once the device is shown.
    SetSizer(top);
}
