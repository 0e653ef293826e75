// Keeps the machine from suspending while the object lives (the system only:
// the display may still blank): the desktop portal's suspend inhibitor, or
// where there is no portal the login manager's idle inhibitor. Without either
// nothing is held, and one diagnostic line says why.
#pragma once

#include <memory>

#include <wx/string.h>

class KeepAwake
{
public:
    // `who`: the program's name; `why`: the reason the system shows.
    KeepAwake(const wxString& who, const wxString& why);
    ~KeepAwake();
    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
