// The one way core code reaches the user: the application implements it with
// real windows, tests with a recording fake. Core code calls Host().
#pragma once

#include <wx/string.h>

class IHost
{
public:
    // Answers of Message(); the values match the style bits a caller passes.
    enum { Ok = 0x4, Yes = 0x2, No = 0x8, Cancel = 0x10 };
    // Icon and button styles for Message().
    enum {
        StyleOk = 0x4,
        StyleYesNo = 0xA,
        StyleYesNoCancel = 0x1A,
        IconInfo = 0x800,
        IconWarning = 0x100,
        IconError = 0x200,
        IconQuestion = 0x400
    };

    virtual ~IHost() = default;

    // Appends one line to the output pane.
    virtual void OutputLine(const wxString& line) = 0;
    // Shows a message box; returns the button pressed (Ok, Yes, No or Cancel).
    virtual int Message(const wxString& text, const wxString& caption, int style) = 0;
    // Asks a yes/no question.
    bool AskYesNo(const wxString& text, const wxString& caption)
    {
        return Message(text, caption, StyleYesNo | IconQuestion) == Yes;
    }
    // Reports progress of a long operation (0..100); false when the user cancelled.
    // `title` names the window that 0 opens (the program's name when empty).
    virtual bool Progress(int percent, const wxString& text, const wxString& title) = 0;
    bool Progress(int percent, const wxString& text) { return Progress(percent, text, wxString()); }
    // Shows or hides a busy notice.
    virtual void Busy(bool on, const wxString& text) = 0;
};

// The current host; a silent host until the application or a test installs one
// (InstallHost, support/InstallPoints.h).
IHost& Host();
