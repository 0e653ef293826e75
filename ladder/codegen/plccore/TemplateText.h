// Text conventions every controller-core generator shares: deletion blocks,
// fresh identifiers, and project texts made safe to stand in
// a generated comment.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <set>

#include <wx/arrstr.h>
#include <wx/string.h>

// The rule line above a generated section: 34 slashes.
wxString c_plc_RuleLine();

// Replaces every `placeholder` in `text` by `with`.
void c_plc_Fill(wxString& text, const wxString& placeholder, const wxString& with);

// Removes the first block from a line "//@BeginDel NAME" through the line
// "//@EndDel NAME" and its CR LF. Nothing changes when a marker is missing or
// the end marker does not follow the begin marker.
void c_plc_DelSection(const wxString& name, wxString& text);

// Fresh identifiers of one generation run: "_x" and four hexadecimal digits,
// never the same twice in a run and never one that already occurs in the
// texts it is checked against. Drawn from a fixed sequence, so one project
// always gets the same names; no file is made.
class CoreTempNames
{
public:
    // False when no name is left (65,536 drawn or present).
    bool Next(wxString& out, std::initializer_list<const wxString*> texts);

private:
    std::set<uint16_t> used_;
    uint32_t state_ = 0;
    uint32_t drawn_ = 0;
};

// One fresh identifier of the run, checked against `texts`. False (and `out`
// empty) when the run has none left.
bool c_plc_TempName(CoreTempNames& names, wxString& out, std::initializer_list<const wxString*> texts);

// A project text made fit for one line of a generated comment: "*/" becomes
// "* /", "/*" becomes "/ *", "??/" becomes "?? /", line ends and other
// control characters become blanks.
wxString CoreText_CommentLine(const wxString& text);
// A multi-line text for a C block comment: only "*/", "/*" and "??/" are
// broken up.
wxString CoreText_InBlockComment(const wxString& text);

// A moment as the 24 characters "Www Mmm dd hh:mm:ss yyyy" of local time
// (English names, the day right-aligned in two places).
wxString CoreText_Date(std::time_t when);
