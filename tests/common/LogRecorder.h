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

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        lines.push_back(msg);
    }

private:
    wxLog* previous_;
    bool verbose_;
};

} // namespace testutil
