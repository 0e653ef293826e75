// What the configuration page tests share: a log that keeps each line's level,
// a main window that counts the applied-configuration commands, and the
// enabled state an update handler gives a control.
#pragma once

#include <utility>
#include <vector>
#include <wx/frame.h>
#include <wx/log.h>

#include "config/gui/WidgetsPage.h"

namespace pagetest {

class LevelLog : public wxLog
{
public:
    LevelLog() : previous_(wxLog::SetActiveTarget(this)) {}
    ~LevelLog() override { wxLog::SetActiveTarget(previous_); }
    LevelLog(const LevelLog&) = delete;
    LevelLog& operator=(const LevelLog&) = delete;

    std::vector<std::pair<wxLogLevel, wxString>> lines;
    int Count(wxLogLevel level, const wxString& text) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l.first == level && l.second == text;
        return n;
    }
    bool Has(wxLogLevel level, const wxString& text) const { return Count(level, text) > 0; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Info)
            lines.emplace_back(level, msg);
    }

private:
    wxLog* previous_;
};

// What a page tells when one of its fields holds a value it cannot store.
inline const wxString kNotConfigured =
    "One of the parameters of the current page is not configured correctly, please check!";

class AppliedFrame : public wxFrame
{
public:
    explicit AppliedFrame(const wxSize& size = wxSize(900, 700))
        : wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, size)
    {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++applied; }, ID_CONFIG_APPLIED);
    }
    int applied = 0;
};

// Whether the window's update handlers leave control `id` enabled.
inline bool Enabled(wxWindow* window, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

} // namespace pagetest
