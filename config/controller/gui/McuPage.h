// The MCU page: scan time, watchdog time and low-power level (mcu.mcu).
#pragma once

#include "config/controller/gui/ControllerPage.h"

class wxSpinCtrl;
class wxStaticBoxSizer;

namespace McuPageId {
// The event table takes spin events from any id, so these numbers tell the controls apart but do
// not route events.
enum : int { ScanTime = 10000, WatchDog = 10001, LowPower = 10017 };
}

class mcu : public ControllerPage
{
public:
    mcu(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;

    void OnChoiceChanged(wxCommandEvent& event);
    void OnSpinChanged(wxSpinEvent& event);

    // Null until CreateControls has run, as are the three below.
    wxSpinCtrl* LowPower() const { return m_lowPower; }
    wxSpinCtrl* ScanTime() const { return m_scanTime; }
    wxSpinCtrl* WatchDog() const { return m_watchDog; }
    wxStaticBoxSizer* PowerGroup() const { return m_powerGroup; }

private:
    wxButton* m_apply = nullptr;
    wxSpinCtrl* m_lowPower = nullptr;
    wxSpinCtrl* m_scanTime = nullptr;
    wxSpinCtrl* m_watchDog = nullptr;
    // Owned by the page's top sizer once added to it; its static box is the parent of the
    // low-power label and spin control.
    wxStaticBoxSizer* m_powerGroup = nullptr;

    wxDECLARE_EVENT_TABLE();
};
