// What the communication settings dialog asks of the panel of each link: it
// shows the working copy (g_ComSelSettings) and writes its controls back.
#pragma once

#include <wx/panel.h>

class CLinkPanel : public wxPanel
{
    wxDECLARE_ABSTRACT_CLASS(CLinkPanel);

public:
    // Shows the working copy in the controls.
    virtual void ShowSettings() = 0;
    // Writes the controls into the working copy, the link type included;
    // false (with a message naming the field) when a field cannot be stored.
    virtual bool ApplySettings() = 0;
};
