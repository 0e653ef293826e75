// Collects the texts logged at any level while it lives.
#pragma once

#include <vector>
#include <wx/log.h>

namespace testutil {

class LogRecorder : public wxLog
{
public:
    LogRecorder() : previous_(wxLog::SetActiveTarget(this)), verbose_(wxLog::GetVerbose())
    {
        wxLog::SetVerbose(true);
    }
    ~LogRecorder() override
    {
        wxLog::SetActiveTarget(previous_);
        wxLog::SetVerbose(verbose_);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<wxString> lines;
    std::vector<wxLogLevel> levels;  // the level of each line

    // The lines logged as warnings or errors (what the GUI shows in a message box).
    std::vector<wxString> Complaints() const
    {
        std::vector<wxString> out;
        for (size_t i = 0; i < lines.size(); ++i)
            if (levels[i] <= wxLOG_Warning)
                out.push_back(lines[i]);
        return out;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        lines.push_back(msg);
        levels.push_back(level);
    }

private:
    wxLog* previous_;
    bool verbose_;
};

} // namespace testutil
