// The main frame's status bar: a free text, the configuration's device type,
// the controller core, the program block and cursor of the ladder editor, the
// link's traffic counters, the link LED and the controller's run state.
#pragma once

#include <array>

#include <wx/statusbr.h>

class IStatusLed;
class wxFrame;

// Fields of the status bar.
namespace StatusField {
enum : int {
    Text = 0,
    Device = 1,
    PlcCore = 2,
    Block = 3,
    Position = 4,
    Traffic = 5,
    Led = 6,
    RunState = 7,
    Count = 8,
};
}

// The field widths, measured once when the bar is made.
extern int g_StatusWidths[StatusField::Count];

using StatusWidthList = std::array<int, StatusField::Count>;

// The widths the fields take in a bar `barWidth` pixels wide. Where the
// measured fields and `leastText` pixels of the text field fit, the measured
// widths; otherwise the fields of texts shrink alike to what is left beside
// the LED's field, which keeps its width, and the text field's least.
StatusWidthList StatusWidths_ForBar(const StatusWidthList& measured, int barWidth, int leastText);

class CMainStatusBar : public wxStatusBar
{
public:
    explicit CMainStatusBar(wxFrame* frame);
    ~CMainStatusBar() override;

    // "Device:" and the name; "Device: None" for an empty name.
    void SetDevice(const wxString& name);
    // "PlcCore:" and the text; an empty field for an empty text.
    void SetPlcCore(const wxString& text);
    void SetBlockText(const wxString& text);
    void SetPositionText(const wxString& text);
    void SetTrafficText(const wxString& text);
    void SetRunStateText(const wxString& text);
    // The LED's tooltip: the link description.
    void SetLinkText(const wxString& text);
    void SetLedBlink(bool on);

    IStatusLed* Led() const { return m_led; }

private:
    void OnSize(wxSizeEvent& event);
    void OnLedClick(wxCommandEvent& event);
    void CentreLed();
    // The fields take the bar's width as StatusWidths_ForBar gives it.
    void FitFields();

    IStatusLed* m_led = nullptr;

    wxDECLARE_EVENT_TABLE();
};
