// Collects the texts logged at any level while it lives. What other threads
// log waits in a process-wide queue until the main thread flushes: the queue
// is emptied onto stderr first, and into this recorder at its end.
#pragma once

#include <vector>
#include <wx/log.h>

namespace testutil {

class LogRecorder : public wxLog
{
public:
    LogRecorder() : previous_(ThreadQueueEmptied()), verbose_(wxLog::GetVerbose())
    {
        wxLog::SetActiveTarget(this);
        wxLog::SetVerbose(true);
    }
    ~LogRecorder() override
    {
        wxLog::FlushActive();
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
    // The target in use before, untouched; what other threads logged till now
    // went to stderr.
    static wxLog* ThreadQueueEmptied()
    {
        wxLogStderr drain;
        wxLog* const previous = wxLog::SetActiveTarget(&drain);
        wxLog::FlushActive();
        wxLog::SetActiveTarget(previous);
        return previous;
    }

    wxLog* previous_;
    bool verbose_;
};

} // namespace testutil
