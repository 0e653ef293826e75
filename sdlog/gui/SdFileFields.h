// The opened log file in the windows that show it: the header descriptor list
// (one row per used column), the check report, the opening of a file into a
// window's fields and the stepping of its record offset.
#pragma once

#include <functional>
#include <wx/spinbutt.h>

class wxListCtrl;
class wxString;
class wxTextCtrl;
class wxWindow;
struct _SdFileHead;

// Inserts the five columns "MType", "Address", "Qty", "Format", "Bytes".
void SdFile_InitHeadList(wxListCtrl* list);
// Replaces the rows with one per used column of `head`.
void SdFile_FillHeadList(wxListCtrl* list, const _SdFileHead& head);
// Opens `path` as the current log file and writes its check and header lines
// into `report`; returns the check code of the open.
int SdFile_OpenAndReport(const wxString& path, wxTextCtrl* report);

// The fields of a window that shows the opened file.
struct SdFileFields {
    wxListCtrl* headList;
    wxTextCtrl* report;
    wxTextCtrl* offset;
    wxTextCtrl* count;
};
// Empties the fields and refuses the page stepping (`allowStepping(false)`),
// opens `path` and reports it; for a usable file then fills in the record
// count, offset 0 and the header rows and allows the stepping again. Answers
// the check code of the open.
int SdFile_OpenIntoFields(const wxString& path, const SdFileFields& fields,
                          const std::function<void(bool)>& allowStepping);
// The log file the user picks to open, remembered as the last one; "" when
// cancelled or while an export runs.
wxString SdFile_ChooseToOpen(wxWindow* parent);

// The page spin button between "pre<<" and ">>Next": horizontal, range 0 to 100,
// resting at its middle. Every step, a click on either side, each repeat of a
// held click and each arrow key (Left and Right step as the sides do), reaches
// the window as one wxEVT_SPIN with the value the step went to; the window then
// sets it back to the middle (SdFile_StepPage), so it never reaches a limit.
class SdPageSpinButton : public wxSpinButton
{
public:
    enum : int { Rest = 50 };
    SdPageSpinButton(wxWindow* parent, wxWindowID id, const wxSize& size = wxDefaultSize);

private:
    void OnKeyDown(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};

// The side of the page spin button a step to `value` came from: 1 the ">>Next"
// side, -1 the "pre<<" side, 0 none (the button at rest).
int SdFile_PageSpinSide(int value);

// Takes a step of the page spin button to the window's `next` or `prev`
// handler by the side it came from; a step to the middle goes on unhandled.
template <class Window>
void SdFile_TakePageStep(Window* window, wxSpinEvent& event, void (Window::*next)(wxSpinEvent&),
                         void (Window::*prev)(wxSpinEvent&))
{
    const int side = SdFile_PageSpinSide(event.GetPosition());
    if (side == 0)
        event.Skip();
    else
        (window->*(side > 0 ? next : prev))(event);
}

// A step of the page spin button: the button back to its middle, then, when
// `allowed`, the offset field one page of `n` records forward (or back) and
// `show` called with the new start; nothing more when the field holds no
// offset or the page does not move.
void SdFile_StepPage(wxSpinButton* spin, wxTextCtrl* offset, int n, bool forward, bool allowed,
                     const std::function<void(int start)>& show);
