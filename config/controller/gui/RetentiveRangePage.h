// The retentive ranges page (mcu.Retentive): six ranges of V, M or counter
// memory the controller keeps across power loss, within the limits of the open
// project's controller model. Every edit applies at once.
#pragma once

#include <array>

#include "config/controller/ProtectBlocks.h"
#include "config/controller/gui/ControllerPage.h"

class wxChoice;
class wxFlexGridSizer;
class wxSpinCtrl;
class wxSpinEvent;

// The ids of the six rows' controls, row 1 first.
namespace RetentiveRangeId {
constexpr int Type[Retentive_EntryCount] = {10024, 10000, 10004, 10005, 10006, 10007};
constexpr int Offset[Retentive_EntryCount] = {10025, 10001, 10008, 10009, 10010, 10011};
constexpr int Quantity[Retentive_EntryCount] = {10026, 10002, 10013, 10014, 10015, 10016};
constexpr int Clear[Retentive_EntryCount] = {10027, 10003, 10017, 10018, 10019, 10020};
} // namespace RetentiveRangeId

class retentiverange : public ControllerPage
{
public:
    retentiverange(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    // Checks the rows against the open project's model, computes their segments
    // and writes the block; false, with nothing written, when the check refuses
    // a row.
    bool Apply() override;
    // Apply with the page's bookkeeping (posted apply, modified flag, warning).
    bool DoApply();

    void UpdateRowLimits(int row);
    // Shows the rows of a block (pulled into the limits) and applies them.
    void SetRows(const RetentiveRows& rows);
    RetentiveRows GetRows() const;

    // False when no project was open as the controls were built: the page then
    // only shows the stored rows.
    bool HasLimits() const { return m_hasLimits; }
    const AreaLimitTable& Limits() const { return m_limits; }
    wxChoice* TypeChoice(int row) const { return m_types[row]; }
    wxSpinCtrl* OffsetSpin(int row) const { return m_offsets[row]; }
    wxSpinCtrl* QuantitySpin(int row) const { return m_quantities[row]; }

    void OnApply(wxCommandEvent& event);
    void OnTypeChoice(wxCommandEvent& event);
    void OnSpinCtrl(wxSpinEvent& event);
    void OnDefaultClick(wxCommandEvent& event);
    void OnClearRow(wxCommandEvent& event);

private:
    void CollectRowControls();
    // The rows into the controls without applying.
    void ShowRows(const RetentiveRows& rows);
    static void SetMax(wxSpinCtrl* spin, int max);

    wxFlexGridSizer* m_grid = nullptr;
    std::array<wxChoice*, Retentive_EntryCount> m_types{};
    std::array<wxSpinCtrl*, Retentive_EntryCount> m_offsets{};
    std::array<wxSpinCtrl*, Retentive_EntryCount> m_quantities{};
    // Stored types the choice does not offer, kept as they are.
    std::array<int, Retentive_EntryCount> m_storedTypes{};
    AreaLimitTable m_limits{};
    bool m_hasLimits = false;

    wxDECLARE_EVENT_TABLE();
};
