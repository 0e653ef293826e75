/*
 * Runs the monitoring cycle common to the I/O pages and supplies their layout helpers. A start
 * uploads and compares the parameters, lets the derived page build its requests and hands these to
 * a polling worker; a stop ends the worker before the requests are freed. Derived pages join in
 * through virtual hooks, whose order around the worker's life matters. The monitoring flag and the
 * modified flag decide which toolbar and Apply commands are enabled.
 */
#include "config/io/gui/DamPage.h"

#include <atomic>
#include <utility>

#include <wx/display.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "comm/device/DevParamTransfer.h"
#include "config/InstallPoints.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/shell/ConfigShell.h"
#include "support/gui/OwnLabelButton.h"
#include "support/gui/ToolBarPictures.h"
#include "support/gui/grid/GridPanel.h"
#include "support/gui/grid/MonitorGridTable.h"
#include "support/gui/images/ImageBitmaps.h"
#include "support/gui/toolbar/MonitorToolBar.h"
#include "support/resources/ImageSets.h"

namespace {
// Null means that no link is installed and the program's own is used. Atomic, so it can be
// exchanged while another thread loads it.
std::atomic<IDamLink*> g_damLink {nullptr};
DamPageUpload g_upload;
} // namespace

wxBEGIN_EVENT_TABLE(DamPage, _WidgetsPage)
    EVT_TOOL(ID_MONITOR_START, DamPage::OnDataDubge)
    EVT_TOOL(ID_MONITOR_STOP, DamPage::OnDataStop)
    EVT_UPDATE_UI(ID_MONITOR_START, DamPage::OnUpdateDataDubge)
    EVT_UPDATE_UI(ID_MONITOR_STOP, DamPage::OnUpdateDataStop)
    EVT_BUTTON(wxID_APPLY, DamPage::OnApplyClick)
    EVT_UPDATE_UI(wxID_APPLY, DamPage::OnUpdateApply)
    EVT_CHOICE(wxID_ANY, DamPage::OnModified)
wxEND_EVENT_TABLE()

IDamLink* InstallDamLink(IDamLink* link)
{
    return g_damLink.exchange(link);
}

DamPageUpload InstallDamPageUpload(DamPageUpload upload)
{
    return std::exchange(g_upload, std::move(upload));
}

IDamLink& DamPage::Link()
{
    IDamLink* link = g_damLink.load();
    return link ? *link : DamLink();
}

DamPage::DamPage(wxWindow* parent, int id) : _WidgetsPage(parent, id, nullptr) {}

// A last stop for the worker. A derived page whose callbacks use its own members must call
// EndPolling in its own destructor, which runs earlier.
DamPage::~DamPage()
{
    EndWorker();
}

// To be called from the derived constructor: PageName is pure virtual here and cannot be reached
// while DamPage itself is being constructed.
void DamPage::InitModulePage(int32_t blockId, int32_t param, const wxString& moduleName)
{
    InitPage(blockId, param, PageName());
    if (!moduleName.empty() && moduleName[0] == '*')
        m_Title = "*" + m_Title;
    CheckLocked();
}

bool DamPage::Editable() const
{
    return !m_Locked || ConfigShell().DevMode();
}

void DamPage::CreateToolBar(wxGrid* grid, int image)
{
    wxWindow* corner = grid->GetGridCornerLabelWindow();
    m_toolBar = MonitorToolBar_Create(corner);
    // GTK's tools need more room than 70 x 21: never less than the toolbar's best size.
    wxSize size = corner->FromDIP(wxSize(70, 21));
    size.IncTo(m_toolBar->GetBestSize());
    m_toolBar->SetSize(wxRect(corner->FromDIP(wxPoint(6, 4)), size));
    // The labels only grow, never shrink. With one pixel per unit and a 70 x 21 toolbar, the row
    // labels become at least 76 wide and the column labels at least 25 high.
    if (grid->GetRowLabelSize() < size.x + corner->FromDIP(6))
        grid->SetRowLabelSize(size.x + corner->FromDIP(6));
    if (grid->GetColLabelSize() < size.y + corner->FromDIP(4))
        grid->SetColLabelSize(size.y + corner->FromDIP(4));
    SetModeImage(image);
}

DamGridMetrics DamPage::Measure(const wxArrayString& samples, const wxString& rowSample)
{
    DamGridMetrics m;
    // A temporary child of the page that exists only to be measured; it is destroyed on return.
    CGridPanel_my panel(this, samples, rowSample.wc_str());
    for (size_t j = 0; j < samples.size(); ++j)
        m.widths.push_back(panel.GetColWidth(static_cast<int>(j)));
    m.labelWidth = panel.GetFirstColWidth();
    m.dataWidth = panel.GetDataWidth();
    m.rowHeight = panel.GetRowHeight();
    return m;
}

// On a display 1080 high the limit is 660. With rows of 20 + 2 pixels, 30 rows just fit and give
// the default size, while 31 need 682 and give a fixed height of 660.
wxSize DamPage::GridSize(int rows, const DamGridMetrics& m)
{
    const int screen = wxDisplay(0u).GetGeometry().GetHeight();
    if (rows * (m.rowHeight + 2) > screen - 420)
        return wxSize(m.dataWidth + 40, screen - 420);
    return wxDefaultSize;
}

// Stops at the shorter of the two lists, so a grid with fewer columns than samples is fine.
void DamPage::ApplyWidths(wxGrid* grid, const DamGridMetrics& m)
{
    for (size_t j = 0; j < m.widths.size() && static_cast<int>(j) < grid->GetNumberCols(); ++j)
        grid->SetColSize(static_cast<int>(j), m.widths[j]);
    grid->SetRowLabelSize(m.labelWidth);
}

// Does nothing before CreateToolBar has run, so a mode can change on a page that has no controls
// yet.
void DamPage::SetModeImage(int image)
{
    if (!m_toolBar)
        return;
    m_toolBar->SetToolNormalBitmap(ID_MONITOR_MODE,
                                   ToolBarPicture(ImageXpm_ToBitmap(myXpm_Monitor(image), 16, m_toolBar), *m_toolBar));
}

void DamPage::CloseEditor(wxGrid* grid)
{
    grid->ClearSelection();
    grid->HideCellEditControl();
    grid->DisableCellEditControl();
}

// A null grid or a table of another class gives a null pointer from the cast, and so false.
bool DamPage::SpaceOnBitCell(wxGrid* grid, const wxKeyEvent& event)
{
    auto* table = dynamic_cast<wxGridTableBase_*>(grid ? grid->GetTable() : nullptr);
    return table && event.GetKeyCode() == WXK_SPACE && !grid->IsCellEditControlShown() &&
           table->IsCheckColumn(grid->GetGridCursorCol());
}

wxBoxSizer* DamPage::CreateHeading(const wxString& text, int width, bool spacer, wxStaticText** heading)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    top->Add(head, 0, wxALL, 0);
    *heading = new wxStaticText(this, wxID_STATIC, text, wxDefaultPosition, FromDIP(wxSize(width, -1)));
    // The heading wraps at its width rather than widen the page.
    (*heading)->Wrap(FromDIP(width));
    head->Add(*heading, 0, wxALL, 5);
    if (spacer)
        head->Add(16, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    head->Add(new OwnLabelButton(this, wxID_APPLY, wxTRANSLATE("&Apply")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return head;
}

// CallAfter queues the call for the event loop, so the worker neither draws nor waits for the
// drawing.
void DamPage::AskRepaint()
{
    CallAfter([this] { Repaint(); });
}

// Does nothing if already monitoring. A failed comparison returns before any hook or flag is
// touched, so the page stays idle.
void DamPage::StartMonitor()
{
    if (m_Debugging)
        return;
    const wxString name = wxGetTranslation(PageName());
    if (UploadsAndCompares()) {
        // True means failure, both from the installed upload and from the program's own. It is
        // only logged: the comparison below decides whether monitoring starts.
        const bool failed = g_upload ? g_upload(m_BlockId) : comApp_DevParamSingleDebugUpload(m_BlockId);
        if (failed)
            wxLogError(_("%s DevParamSingleDebugUpload not success."), name);
        if (!ParamComp()) {
            wxLogError(_("%s ParamComp not success."), name);
            return;
        }
    }
    OnMonitorStart();
    // Set before the worker runs, so the page already counts as monitoring when the first replies
    // arrive.
    m_Debugging = true;
    BuildDebugReqs(m_requests);
    if (m_worker)
        return;
    m_worker = DamDebugThread_Create(Link(), m_requests, std::string(name.utf8_str()));
    if (!m_worker->Run()) {
        // Back to idle rather than "monitoring" without a worker.
        m_worker.reset();
        wxLogError(_("Can't start \"%s\" debug  thread!"), name);
        // Goes through the same hooks as StopMonitor, in the same order, to undo what
        // OnMonitorStart changed on the display.
        OnMonitorStopping();
        m_Debugging = false;
        m_requests.clear();
        OnMonitorStopped();
    }
}

// The worker was created from the requests, so it is stopped and destroyed before they are
// cleared. Calling this again does no harm.
void DamPage::EndWorker()
{
    if (m_worker) {
        m_worker->Stop();
        m_worker.reset();
    }
    m_requests.clear();
}

// Calls no hooks, because they may use controls that were never created.
void DamPage::EndPolling()
{
    m_Debugging = false;
    EndWorker();
}

// OnMonitorStopped comes last, so a page can clear its live values there without the worker
// filling them again.
void DamPage::StopMonitor()
{
    OnMonitorStopping();
    m_Debugging = false;
    EndWorker();
    OnMonitorStopped();
}

void DamPage::OnDataDubge(wxCommandEvent&)
{
    StartMonitor();
}

void DamPage::OnDataStop(wxCommandEvent&)
{
    StopMonitor();
}

void DamPage::OnUpdateDataDubge(wxUpdateUIEvent& event)
{
    event.Enable(!m_Debugging && !Modified());
}

void DamPage::OnUpdateDataStop(wxUpdateUIEvent& event)
{
    event.Enable(m_Debugging);
}

void DamPage::OnApplyClick(wxCommandEvent&)
{
    ApplyButton();
}

void DamPage::OnUpdateApply(wxUpdateUIEvent& event)
{
    event.Enable(Modified());
}

// The table entry takes choice events of any id: those a grid table posts after an edit and those
// of choice controls on the page.
void DamPage::OnModified(wxCommandEvent&)
{
    SetModified();
}
