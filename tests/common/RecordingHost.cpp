/*
 * Keeps every message, progress report and busy text that core code sends to the installed host,
 * so a test can check them afterwards.
 */
#include "tests/common/RecordingHost.h"

#include "support/InstallPoints.h"

RecordingHost::RecordingHost() : previous_(InstallHost(this)) {}

RecordingHost::~RecordingHost()
{
    InstallHost(previous_);
}

int RecordingHost::Message(const wxString& text, const wxString& caption, int style)
{
    messages.push_back({text, caption, style});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // A question is a style with all the bits of StyleYesNo set.
    return (style & StyleYesNo) == StyleYesNo ? Yes : Ok;
}

bool RecordingHost::Progress(int percent, const wxString&, const wxString& title)
{
    progress.push_back(percent);
    progressTitles.push_back(title);
    // This call is already counted: with cancelAfter 2 the first call returns true, the second and
    // later ones false.
    return cancelAfter < 0 || static_cast<int>(progress.size()) < cancelAfter;
}

void RecordingHost::Busy(bool on, const wxString& text)
{
    busy.push_back(on ? text : wxString());
}
