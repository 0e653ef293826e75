/*
 * Carries what the parameter pages have in common: block access goes through requests against the
 * live parameter image, and edits are tracked in one bit of m_Flags. A control's handler calls
 * MarkModified, the next UI update enables Apply from that bit, and a click on Apply runs
 * ApplyButton.
 */
#include "config/controller/gui/ControllerPage.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "support/gui/OwnLabelButton.h"

ControllerPage::ControllerPage(wxWindow* parent, int id, int32_t blockId, int32_t param, const wxString& name)
    : _WidgetsPage(parent, id, nullptr)
{
    InitPage(blockId, param, name);
}

void ControllerPage::SetModified(bool on)
{
    // Only the modified bit is set or cleared, so the other flags kept in m_Flags survive.
    if (on)
        m_Flags |= WidgetsPage_Modified;
    else
        m_Flags &= ~static_cast<uint32_t>(WidgetsPage_Modified);
}

void ControllerPage::OnApplyClick(wxCommandEvent&)
{
    ApplyButton();
}

void ControllerPage::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable(IsModified());
}

bool ControllerPage::ReadBlock(uint8_t* buffer)
{
    // The request carries no length, so the buffer must be big enough for the whole block.
    DevParamOpReq req(m_BlockId, DevOp::ap_r, buffer);
    return DevParam_Operate(DevParam_LiveImage(), req);
}

bool ControllerPage::WriteBlock(uint8_t* buffer)
{
    DevParamOpReq req(m_BlockId, DevOp::ap_w, buffer);
    return DevParam_Operate(DevParam_LiveImage(), req);
}

void ControllerPage::MarkModified(wxEvent& event, bool passOn)
{
    SetModified(true);
    // Skip(true) lets the event travel on to further handlers; Skip(false) ends it here.
    event.Skip(passOn);
}

wxSizer* ControllerPage::TitleRow(const wxString& text, int width,
                                  std::initializer_list<std::pair<int, const char*>> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The title wraps at its width rather than widen the page.
    auto* title = new wxStaticText(this, wxID_STATIC, text, wxDefaultPosition, FromDIP(wxSize(width, -1)));
    title->Wrap(FromDIP(width));
    row->Add(title, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (const auto& [id, key] : buttons)
        row->Add(new OwnLabelButton(this, id, key), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return row;
}
