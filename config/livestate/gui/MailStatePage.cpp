/*
 * Fills its page with a single label and reads nothing from the controller or the document.
 */
#include "config/livestate/gui/MailStatePage.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

eMailState::eMailState(wxWindow* parent, int id, int32_t blockId, int32_t param) : _WidgetsPage(parent, id, nullptr)
{
    InitPage(blockId, param, wxTRANSLATE("eMailState"));
}

_WidgetsPage* eMailState::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new eMailState(parent, id, blockId, param);
}

void eMailState::CreateControls()
{
    // The sizer doubles as the mark for a built page, as no pointer to a control is kept.
    if (GetSizer())
        return;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, 5105, _("eMail service state....")), 0, wxALL, 5);
}
