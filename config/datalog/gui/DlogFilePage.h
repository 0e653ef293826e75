// The data-log definition page: trigger and its time, time stamp mark, file
// save mode and the recorded objects of one data-log definition.
#pragma once

#include "config/datalog/DlogDefinition.h"
#include "config/gui/WidgetsPage.h"

// Declares a settings page whose controls stay null until CreateControls builds them. After that
// LoadFromDoc fills them from the block and Apply writes them back. The accessors expose the live
// controls and the working object vector, which may hold edits not yet applied.
class DlogCmdList;
class wxButton;
class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticBox;
class wxStaticText;

namespace DlogFileId {
// Objects has the same value as the list's own default id.
enum : int { Trigger = 10058, Time = 10017, Mark = 10018, Mode = 10011, Objects = 10022 };
}

class dlog_file : public _WidgetsPage
{
public:
    dlog_file(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    void LoadFromDoc() override;
    bool Apply() override;
    bool _Copy() override;
    bool _Paste() override;
    bool CanPaste() override;

    // Sets the defaults and passes on the capacity. It uses the controls and m_capacity, so both
    // must be set before it runs.
    void InitControls();
    int Capacity() const { return m_capacity; }
    const DlogObjects& Objects() const { return m_objects; }

    wxChoice* TriggerChoice() const { return m_trigger; }
    wxSpinCtrl* TimeSpin() const { return m_time; }
    wxChoice* MarkChoice() const { return m_mark; }
    wxChoice* ModeChoice() const { return m_mode; }
    wxStaticText* ModeLabel() const { return m_modeLabel; }
    wxStaticBox* ObjectBox() const { return m_objectBox; }
    DlogCmdList* List() const { return m_list; }

    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnSpinCtrl(wxSpinEvent& event);

private:
    // The model's definition of the page's index (an empty one beyond the room).
    DlogDef& Definition();
    void SetTimeRange(int trigger);

    wxButton* m_apply = nullptr;
    wxChoice* m_trigger = nullptr;
    wxSpinCtrl* m_time = nullptr;
    wxChoice* m_mark = nullptr;
    wxStaticBox* m_objectBox = nullptr;
    // Also tells CreateControls and LoadFromDoc whether the page has been built.
    DlogCmdList* m_list = nullptr;
    wxChoice* m_mode = nullptr;
    wxStaticText* m_modeLabel = nullptr;
    // Indexed by the trigger's position in its choice, as is m_triggerMin.
    int m_triggerMax[8] = {};
    int m_triggerMin[8] = {};
    // The list holds a pointer to this vector and edits it directly.
    DlogObjects m_objects;
    int m_capacity = 0;

    wxDECLARE_EVENT_TABLE();
};
