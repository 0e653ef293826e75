// The small builders the broker dialogs lay out their rows with: a label, a
// text field and a spin control added to a row's sizer.
#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxSizer;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace mqttctl {

wxStaticText* Label(wxWindow* parent, const wxString& text, wxSizer* row, int align = wxALIGN_RIGHT);
// A text field `width` device-independent pixels wide (the default size for
// 0), at most `maxLength` characters (0: no limit).
wxTextCtrl* Field(wxWindow* parent, int id, int width, unsigned maxLength, wxSizer* row, long style = 0,
                  int proportion = 0);
wxSpinCtrl* Spin(wxWindow* parent, int id, int width, int low, int high, int initial, wxSizer* row);

} // namespace mqttctl
