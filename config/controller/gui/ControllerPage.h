// What the controller parameter pages share: their block in the live parameter
// image, the modified flag, the Apply button and reloads that keep the flag.
#pragma once

#include <cstdint>

#include "config/doc/catalogue/PageRegistry.h"
#include "config/gui/WidgetsPage.h"

class wxButton;
class wxSizer;

class ControllerPage : public _WidgetsPage
{
public:
    ControllerPage(wxWindow* parent, int id, int32_t blockId, int32_t param, const wxString& name);

    bool IsModified() const { return (m_Flags & WidgetsPage_Modified) != 0; }
    void SetModified(bool on);

    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);

protected:
    // The page's block copied out of or into the live image.
    bool ReadBlock(uint8_t* buffer);
    bool WriteBlock(uint8_t* buffer);
    // Runs `fill` on the controls, then puts the flags back as they were before
    // and resets the refused page switches.
    template <class Fill>
    void Reload(Fill fill)
    {
        const uint32_t flags = m_Flags;
        fill();
        m_Flags = flags;
        g_PageVetoCount = 0;
    }
    // Marks the page modified; the event goes on when `passOn`.
    void MarkModified(wxEvent& event, bool passOn);
    // A first row: a fixed-width text, then buttons (ids with the catalogue keys
    // of their labels, shown in the program's own texts).
    wxSizer* TitleRow(const wxString& text, int width, std::initializer_list<std::pair<int, const char*>> buttons);
};
