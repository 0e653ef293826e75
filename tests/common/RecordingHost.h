// A host that records what core code shows the user and answers from a script.
#pragma once

#include <deque>
#include <vector>
#include <wx/string.h>

#include "support/host/Host.h"

class RecordingHost : public IHost
{
public:
    struct MessageCall {
        wxString text;
        wxString caption;
        int style;
    };

    // Installed for its lifetime; the host installed before comes back after.
    RecordingHost();
    ~RecordingHost() override;
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    void OutputLine(const wxString& line) override { lines.push_back(line); }
    int Message(const wxString& text, const wxString& caption, int style) override;
    using IHost::Progress;
    bool Progress(int percent, const wxString& text, const wxString& title) override;
    void Busy(bool on, const wxString& text) override;

    // Answers given to the next Message() calls, in order; when none are left,
    // Message() answers Yes for a question and Ok otherwise.
    std::deque<int> answers;
    // Progress() answers false (cancel) once this many calls have been made; -1 never.
    int cancelAfter = -1;

    std::vector<wxString> lines;
    std::vector<MessageCall> messages;
    std::vector<int> progress;
    // The title of every progress report, in the order of `progress`.
    std::vector<wxString> progressTitles;
    std::vector<wxString> busy;

private:
    IHost* previous_;
};
