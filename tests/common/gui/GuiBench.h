// What the timed runs of GUI code share: a clock in milliseconds, the median
// of repeated runs, and the start of a wx application without a main window.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

namespace guibench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Starts wx for a timed run; wxEntryCleanup() ends it.
inline bool Start(int argc, char** argv)
{
    class App : public wxApp
    {
    public:
        bool OnInit() override { return true; }
    };
    wxApp::SetInstance(new App);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

} // namespace guibench
