/*
 * Creates a label, text field or spin control and adds it to the caller's sizer with a border of 5
 * on all sides. The parent window owns the control and the sizer only places it, so callers must
 * not delete the returned pointer.
 */
#include "config/gui/mqtt/MqttBrokerControls.h"
#include "support/gui/FitSize.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace mqttctl {

wxStaticText* Label(wxWindow* parent, const wxString& text, wxSizer* row, int align)
{
    auto* label = new wxStaticText(parent, wxID_STATIC, text);
    row->Add(label, 0, align | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return label;
}

wxTextCtrl* Field(wxWindow* parent, int id, int width, unsigned maxLength, wxSizer* row, long style,
                  int proportion)
{
    auto* field = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition,
                                 width > 0 ? parent->FromDIP(wxSize(width, -1)) : wxDefaultSize, style);
    if (maxLength)
        field->SetMaxLength(maxLength);
    // A field with a proportion expands instead of being centred, so that it fills its cell. The
    // casts give both branches one type, as the flags come from different enums.
    row->Add(field, proportion, (proportion ? int(wxEXPAND) : int(wxALIGN_CENTER_VERTICAL)) | wxALL, 5);
    return field;
}

wxSpinCtrl* Spin(wxWindow* parent, int id, int width, int low, int high, int initial, wxSizer* row)
{
    auto* spin = new wxSpinCtrl(parent, id, wxString(), wxDefaultPosition,
                                width > 0 ? parent->FromDIP(wxSize(width, -1)) : wxDefaultSize,
                                wxSP_ARROW_KEYS, low, high, initial);
    // Done before Add, because a sizer takes a window's size at that moment as its minimum.
    GrowToBestSize(spin);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return spin;
}

} // namespace mqttctl
