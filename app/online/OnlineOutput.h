// The output lines and questions of the online commands, the download and the
// transfers, from texts written in the sources (UTF-8) or translated.
#pragma once

#include <wx/string.h>

#include "support/host/Host.h"

inline void Online_Line(const char* text)
{
    Host().OutputLine(wxString::FromUTF8(text));
}

inline void Online_Line(const wxString& text) { Host().OutputLine(text); }

// True when the user answers OK.
inline bool Online_AskOk(const char* text, const char* caption)
{
    return Host().Message(wxString::FromUTF8(text), wxString::FromUTF8(caption),
                          IHost::Ok | IHost::Cancel | IHost::IconQuestion) == IHost::Ok;
}
