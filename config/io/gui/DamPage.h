// What the four I/O module pages share: the monitor toolbar's Start and Stop
// with the upload and comparison before a start, the requests and their
// polling worker, repaints asked from the worker, the Apply button and the
// lock by the module's name.
#pragma once

#include <functional>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "config/gui/WidgetsPage.h"
#include "config/io/DamArea.h"
#include "config/io/DamDebugThread.h"
#include "support/gui/toolbar/MonitorToolBar.h"

class wxArrayString;
class wxBoxSizer;
class wxKeyEvent;
class wxStaticText;
class wxToolBar;
class wxGrid;

// Sizes a module grid takes from a measuring grid over sample texts.
struct DamGridMetrics {
    std::vector<int> widths;
    int labelWidth = 0;
    int dataWidth = 0;
    int rowHeight = 0;
};

class DamPage : public _WidgetsPage
{
public:
    // The link the pages use: the one installed with InstallDamLink
    // (config/InstallPoints.h), else the program's. Their upload is installed with
    // InstallDamPageUpload.
    static IDamLink& Link();

    DamPage(wxWindow* parent, int id);
    ~DamPage() override;

    // Tool 6099 and tool 6100.
    void StartMonitor();
    void StopMonitor();
    bool Monitoring() const { return m_Debugging; }
    bool Modified() const { return (m_Flags & WidgetsPage_Modified) != 0; }
    void SetModified() { m_Flags |= WidgetsPage_Modified; }
    const DamRequestList& Requests() const { return m_requests; }
    bool HasWorker() const { return m_worker != nullptr; }
    wxToolBar* ToolBar() const { return m_toolBar; }
    // Tool 6101's picture (a monitor image).
    void SetModeImage(int image);

protected:
    // The registered page name (untranslated) and the module's name from the model.
    virtual const char* PageName() const = 0;
    virtual bool UploadsAndCompares() const { return true; }
    virtual bool ParamComp() { return true; }
    virtual void BuildDebugReqs(DamRequestList& list) = 0;
    // Display changes of a start (after the comparison) and of a stop (before
    // and after the worker ended).
    virtual void OnMonitorStart() {}
    virtual void OnMonitorStopping() {}
    virtual void OnMonitorStopped() {}
    // Runs on the page's thread after a worker asked for it.
    virtual void Repaint() = 0;

    // "*" before the title when the module's name starts with it; the lock.
    void InitModulePage(int32_t blockId, int32_t param, const wxString& moduleName);
    // Editable: not locked, or the program runs in developer mode.
    bool Editable() const;
    DamGridMetrics Measure(const wxArrayString& samples, const wxString& rowSample);
    // The default size, or a fixed one when the rows would not fit the
    // display less 420 pixels.
    static wxSize GridSize(int rows, const DamGridMetrics& m);
    static void ApplyWidths(wxGrid* grid, const DamGridMetrics& m);
    // The toolbar in the grid's corner with tool 6101 showing `image`.
    void CreateToolBar(wxGrid* grid, int image);
    // Clears the selection and closes an open cell editor (label clicks).
    static void CloseEditor(wxGrid* grid);
    // True for Space on the current cell of a check-box column, no editor open.
    static bool SpaceOnBitCell(wxGrid* grid, const wxKeyEvent& event);
    // The page's vertical sizer with its first line: the heading text (of
    // `width` device-independent pixels, -1: its own) and the Apply button
    // after a 16 x 5 spacer (none when `spacer` is false); answers that line.
    wxBoxSizer* CreateHeading(const wxString& text, int width, bool spacer, wxStaticText** heading);
    // From a worker: repaint soon, on the page's thread.
    void AskRepaint();
    // The destructors' part of a stop: the worker ended and the requests freed,
    // the display left alone (the page may never have been built).
    void EndPolling();

    // Tools 6099 "Start monitor" and 6100 "Stop monitor": StartMonitor and
    // StopMonitor, the first while neither monitoring nor modified.
    void OnDataDubge(wxCommandEvent& event);
    void OnDataStop(wxCommandEvent& event);
    void OnUpdateDataDubge(wxUpdateUIEvent& event);
    void OnUpdateDataStop(wxUpdateUIEvent& event);
    void OnApplyClick(wxCommandEvent& event);
    void OnUpdateApply(wxUpdateUIEvent& event);
    void OnModified(wxCommandEvent& event);

private:
    void EndWorker();

    DamRequestList m_requests;
    std::unique_ptr<DamDebugThread> m_worker;
    wxToolBar* m_toolBar = nullptr;

    wxDECLARE_EVENT_TABLE();
};
