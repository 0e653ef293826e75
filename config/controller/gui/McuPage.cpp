/*
 * Builds the page that edits the MCU block with three spin controls: low-power level, scan time
 * and watchdog time. CreateControls makes the controls, fits the low-power limits to the
 * configured machine and then calls LoadFromDoc, which decodes the stored block into them. Edits
 * pass through MarkModified, and Apply encodes the three values and writes the block back. The
 * control pointers stay null until CreateControls has run, so loading and applying test m_scanTime
 * first.
 */
#include "config/controller/gui/McuPage.h"

#include <new>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "config/controller/ControllerBlocks.h"
#include "config/doc/model/MachineComm.h"

wxBEGIN_EVENT_TABLE(mcu, ControllerPage)
    EVT_BUTTON(wxID_APPLY, mcu::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, mcu::OnUpdateApply)
    EVT_CHOICE(wxID_ANY, mcu::OnChoiceChanged)
    EVT_SPINCTRL(wxID_ANY, mcu::OnSpinChanged)
wxEND_EVENT_TABLE()

mcu::mcu(wxWindow* parent, int id, int32_t blockId, int32_t param)
    : ControllerPage(parent, id, blockId, param, wxTRANSLATE("MCU"))
{
}

_WidgetsPage* mcu::CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param)
{
    return new (std::nothrow) mcu(parent, id, blockId, param);
}

void mcu::CreateControls()
{
    const McuLowPowerRange range = McuBlock_LowPowerRange(cfgMachine().mcu);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(TitleRow(_("power low lavel, cpu scan time..."), 300, {{wxID_APPLY, wxTRANSLATE("&Apply")}}));
    m_apply = static_cast<wxButton*>(FindWindow(wxID_APPLY));

    // The caption is what tells the user the unit: with tenths set, a shown 20 means 2.0 V,
    // otherwise 20 V.
    m_powerGroup = new wxStaticBoxSizer(wxVERTICAL, this, range.tenths ? _("power ( x0.1V )") : _("power (V)"));
    auto* powerGrid = new wxFlexGridSizer(2);
    powerGrid->Add(new wxStaticText(m_powerGroup->GetStaticBox(), wxID_STATIC, _("Low power value")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_lowPower = new wxSpinCtrl(m_powerGroup->GetStaticBox(), McuPageId::LowPower, wxEmptyString, wxDefaultPosition,
                                FromDIP(wxSize(200, -1)), wxSP_ARROW_KEYS, 14, 24, 14);
    powerGrid->Add(m_lowPower, 0, wxALL, 5);
    m_powerGroup->Add(powerGrid);
    top->Add(m_powerGroup, 0, wxALL, 5);

    auto* scanGroup = new wxStaticBoxSizer(wxVERTICAL, this, _("cpu scan time (ms)"));
    wxWindow* box = scanGroup->GetStaticBox();
    auto* scanGrid = new wxFlexGridSizer(2);
    scanGrid->Add(new wxStaticText(box, wxID_STATIC, _("plc scan (ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_scanTime = new wxSpinCtrl(box, McuPageId::ScanTime, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(150, -1)),
                                wxSP_ARROW_KEYS, 1, 100, 5);
    scanGrid->Add(m_scanTime, 0, wxALL, 5);
    scanGrid->Add(new wxStaticText(box, wxID_STATIC, _("watch dog(ms)")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_watchDog = new wxSpinCtrl(box, McuPageId::WatchDog, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(150, -1)),
                                wxSP_ARROW_KEYS, 100, 255, 200);
    scanGrid->Add(m_watchDog, 0, wxALL, 5);
    scanGroup->Add(scanGrid);
    top->Add(scanGroup, 0, wxALL, 5);
    SetSizer(top);

    // Replaces the 14 to 24 the control was created with, and has to come before the load: a spin
    // control holds its value within its current range, so a stored value outside 14 to 24 would
    // not show as stored.
    m_lowPower->SetRange(range.min, range.max);
    LoadFromDoc();
}

void mcu::LoadFromDoc()
{
    uint8_t block[McuBlockBytes] = {};
    if (!m_scanTime || !ReadBlock(block))
        return;
    // The lambda reads the local block by reference, so it has to run before this method returns.
    Reload([&] {
        const McuValues v = McuBlock_Read(block);
        m_lowPower->SetValue(v.lowPower);
        m_scanTime->SetValue(v.scanTime);
        m_watchDog->SetValue(v.watchDog);
    });
}

bool mcu::Apply()
{
    if (!m_scanTime)
        return false;
    uint8_t block[McuBlockBytes];
    // The braces fill the values by position: scan time, watchdog, low power. This is not the
    // order in which the controls stand on the page.
    McuBlock_Write({m_scanTime->GetValue(), m_watchDog->GetValue(), m_lowPower->GetValue()}, block);
    return WriteBlock(block);
}

void mcu::OnChoiceChanged(wxCommandEvent& event)
{
    MarkModified(event, false);
}

void mcu::OnSpinChanged(wxSpinEvent& event)
{
    MarkModified(event, true);
}
