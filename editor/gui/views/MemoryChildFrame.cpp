/*
 * Shows memory tables as notebook pages, one grid for each table, and computes the cell texts when
 * the grid asks for them. A repaint makes the grid call its table object, which fetches the
 * current image access and hands it to the model for formatting, so showing fresh values takes no
 * more than a repaint. Start sets the model's live flag and runs a timer that repaints; Stop
 * undoes both. A page and its memory table point at each other, and that link has to be cut before
 * either goes. The model, image and toolbar sources are process-wide slots that the Install
 * functions swap.
 */
#include "editor/gui/views/MemoryChildFrame.h"

#include <cstring>
#include <mutex>
#include <utility>

#include <wx/toolbar.h>

#include "comm/image/PlcMemImage.h"
#include "editor/InstallPoints.h"
#include "editor/gui/views/MemorySetDlg.h"
#include "editor/gui/services/ViewFrameServices.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "support/gui/ToolBarPictures.h"
#include "support/gui/images/ImageBitmaps.h"

namespace {

// The handlers are bound to the id range CmdStart to CmdSetRange, so these three must stay
// consecutive (6166, 6167, 6168). An id slipped in between would reach OnMonitorCommand too.
enum : int {
    CmdStart = 6166,
    CmdStop = 6167,
    CmdSetRange = 6168,
    CmdClosePage = 6131,
    CmdRefreshPages = 6004,
    MemoryNotebookId = 9999,
};

constexpr int kRefreshMs = 200;

struct ImageSource {
    MemoryViewModelSource model;
    MemoryViewImageSource image;
};

// Function-local static: it is built on first use, so a source can be installed even while other
// static objects are still being set up.
ImageSource& Source()
{
    static ImageSource source;
    return source;
}

// Without a current image the access comes back with an empty read function, which
// CMemoryGridTable::GetValue turns into a null image for the model.
MemoryImageAccess DefaultImage()
{
    MemoryImageAccess access;
    CPlcMemImage* image = CurrentPlcMemImage();
    if (!image)
        return access;
    access.ramSize = image->RamSize();
    // The callback keeps the raw image pointer, so an access is good only as long as that image
    // lives. The grid table fetches a new one for each cell instead of storing it.
    access.read = [image](bool live, int address, int count, uint8_t* out) {
        if (live) {
            const std::vector<uint8_t> bytes = image->Values(static_cast<uint32_t>(address), static_cast<uint32_t>(count));
            // Copies the smaller of what the image returned and what was asked. With 8 bytes asked
            // and 6 returned, the last 2 bytes of out keep what the caller had there.
            std::memcpy(out, bytes.data(), std::min(bytes.size(), static_cast<size_t>(count)));
        } else {
            // The stored buffer: nothing fills it in this image, it reads 0.
            std::lock_guard<std::mutex> lock(image->OfflineLock());
            std::memset(out, 0, static_cast<size_t>(count));
        }
    };
    return access;
}

// Returned by reference because the install function swaps the slot in place, while the panel
// constructor just reads it.
MemoryMonitorToolBarFactory& ToolBarFactory()
{
    static MemoryMonitorToolBarFactory factory;
    return factory;
}

// The view's own monitor tools, when the application installs none.
wxToolBar* OwnMonitorToolBar(wxWindow* corner)
{
    auto* bar = new wxToolBar(corner, wxID_ANY, wxPoint(2, 2), wxDefaultSize, wxTB_FLAT | wxTB_NODIVIDER | wxNO_BORDER,
                              "toolbar");
    bar->SetToolBitmapSize(corner->FromDIP(wxSize(16, 16)));
    bar->AddTool(CmdStart, wxGetTranslation("Start monitor"), ToolBarPicture(myXpm_GetBitmap16(3), *bar),
                 wxGetTranslation("Start monitor of data"));
    bar->AddTool(CmdStop, wxGetTranslation("Stop monitor"), ToolBarPicture(myXpm_GetBitmap16(4), *bar),
                 wxGetTranslation("Stop monitor of data"));
    bar->AddTool(CmdSetRange, wxGetTranslation("Set range"), ToolBarPicture(myXpm_GetBitmap16(5), *bar),
                 wxGetTranslation("Set the range of the table"));
    // Realize comes after the last AddTool; tools added later would not be laid out until it is
    // called again.
    bar->Realize();
    return bar;
}

} // namespace

// Hands back the previous factory so that a caller can restore it. An empty function brings back
// the built-in tools. Panels that already exist keep their toolbar, since the slot is read in the
// panel constructor.
MemoryMonitorToolBarFactory InstallMemoryMonitorToolBar(MemoryMonitorToolBarFactory factory)
{
    return std::exchange(ToolBarFactory(), std::move(factory));
}

// Grid table.

CMemoryGridTable::CMemoryGridTable(int model, const MemoryRange& range) : model_(model, range) {}

// Called by the grid for each cell it paints. The access is fetched anew every time, so a changed
// image or source shows at the next repaint without rebuilding the table.
wxString CMemoryGridTable::GetValue(int row, int col)
{
    const MemoryImageAccess image = CMemoryChildFrame::CurrentImage();
    return model_.CellText(row, col, image.read ? &image : nullptr);
}

// Panel.

CMemoryPanel::CMemoryPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxCLIP_CHILDREN, "panel"), timer_(this)
{
    grid_ = new wxGrid(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxWANTS_CHARS | wxRAISED_BORDER, "grid");
    grid_->SetColLabelSize(FromDIP(26));
    grid_->SetRowLabelSize(FromDIP(78));
    grid_->SetDefaultColSize(FromDIP(75), true);
    grid_->EnableEditing(false);
    // The monitor tools in the grid's corner.
    wxWindow* corner = grid_->GetGridCornerLabelWindow();
    // An installed factory may also return null; the panel then falls back on its own tools. Its
    // bar has to use the ids CmdStart to CmdSetRange, or its buttons do not reach the handlers
    // below.
    toolBar_ = ToolBarFactory() ? ToolBarFactory()(corner) : nullptr;
    if (!toolBar_)
        toolBar_ = OwnMonitorToolBar(corner);
    FitGridCornerToTools(grid_, toolBar_);
    Bind(wxEVT_MENU, &CMemoryPanel::OnMonitorCommand, this, CmdStart, CmdSetRange);
    Bind(wxEVT_TOOL, &CMemoryPanel::OnMonitorCommand, this, CmdStart, CmdSetRange);
    // The handler is bound on the bar as well as on the panel. It does not skip these ids, so a
    // click handled at the bar stops there and does not run again when it would climb to the
    // panel.
    toolBar_->Bind(wxEVT_TOOL, &CMemoryPanel::OnMonitorCommand, this, CmdStart, CmdSetRange);
    Bind(wxEVT_UPDATE_UI, &CMemoryPanel::OnUpdateMonitorCommand, this, CmdStart, CmdSetRange);
    toolBar_->Bind(wxEVT_UPDATE_UI, &CMemoryPanel::OnUpdateMonitorCommand, this, CmdStart, CmdSetRange);
    Bind(wxEVT_TIMER, &CMemoryPanel::OnTimer, this);
    Bind(wxEVT_SIZE, &CMemoryPanel::OnSize, this);
    Bind(wxEVT_CHILD_FOCUS, &CMemoryPanel::OnChildFocus, this);
    // Default question: the settings dialog, preset with the table's area, start and count. Number
    // format and data length are not passed on, so the dialog opens with the area's default
    // format. The member is public and may be replaced after construction.
    askRange = [this](CMemoryTable& table, MemoryRange& range) {
        const MemoryRange& now = table.GetRange();
        const MemAreaRange preset{now.area, now.start, now.count};
        return MemorySet_Ask(this, CMemoryChildFrame::CurrentModel(), &preset, range);
    };
    grid_->ForceRefresh();
}

// The back pointer is cleared only if it still names this page, because the table may have been
// attached to another page in the meantime.
CMemoryPanel::~CMemoryPanel()
{
    timer_.Stop();
    if (table_ && table_->GetView() == this)
        table_->SetView(nullptr);
    table_ = nullptr;
}

// The old table is released before the new one is linked, so a page is the view of one table at a
// time. Null leaves the page empty.
void CMemoryPanel::SetTable(CMemoryTable* table)
{
    if (table_ && table_->GetView() == this)
        table_->SetView(nullptr);
    table_ = table;
    if (table_)
        table_->SetView(this);
    ShowTable();
}

// The table itself makes this call, so its SetView is not called back here; the page just forgets
// the pointer and empties the grid.
void CMemoryPanel::DetachTable()
{
    table_ = nullptr;
    ShowTable();
}

void CMemoryPanel::PostClose()
{
    PostViewPageClose(this);
}

void CMemoryPanel::ShowTable()
{
    if (!table_) {
        // Nothing of the table stays reachable from the grid.
        grid_->SetTable(new CMemoryGridTable(CMemoryChildFrame::CurrentModel(), MemoryRange{0, 0, 0, 1, 0, 0}), true);
        // Null while no memory table is attached, so Start and Stop leave the live flag of the
        // empty grid table alone.
        gridTable_ = nullptr;
        grid_->ForceRefresh();
        return;
    }
    RebuildGridTable();
}

// The grid owns its table (the true argument) and deletes the old one in SetTable, so gridTable_
// has to be moved to the new object right away. Whatever was set on the old model is lost with it.
void CMemoryPanel::RebuildGridTable()
{
    if (table_) {
        auto* table = new CMemoryGridTable(CMemoryChildFrame::CurrentModel(), table_->GetRange());
        grid_->SetTable(table, true);
        gridTable_ = table;
    }
    grid_->ForceRefresh();
}

// Codes 1 and 2 both repaint, and other codes are ignored. The frame's refresh command sends 1.
void CMemoryPanel::OnViewHint(int code)
{
    if (code == 1 || code == 2)
        grid_->ForceRefresh();
}

void CMemoryPanel::OnMonitorCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CmdStart:
        monitoring_ = true;
        if (gridTable_)
            gridTable_->Model().live = true;
        // No repaint is forced here: the first one comes with the first tick, 200 ms after the
        // start.
        timer_.Start(kRefreshMs);
        break;
    case CmdStop:
        monitoring_ = false;
        if (gridTable_)
            gridTable_->Model().live = false;
        timer_.Stop();
        // No tick follows any more, so one last repaint makes the cells show the cleared live
        // flag.
        grid_->ForceRefresh();
        break;
    case CmdSetRange: {
        // The update handler greys this tool while monitoring, but the command can also arrive
        // another way, so the condition is tested again.
        if (monitoring_ || !table_ || !askRange)
            return;
        MemoryRange range = table_->GetRange();
        // The hide-address choice applies to the shown grid alone. If the table has 0 and the user
        // ticks the box, hide becomes true while the table's range gets its 0 back, so the choice
        // lasts until the next rebuild of the grid table.
        const int kept = range.hideAddress;
        if (!askRange(*table_, range))
            return;
        const bool hide = range.hideAddress != 0;
        range.hideAddress = kept;
        table_->SetRange(range);
        // A table of no document retitles its own page.
        if (!table_->UpdateTitle())
            for (wxWindow* w = GetParent(); w; w = w->GetParent())
                if (auto* frame = dynamic_cast<CMemoryChildFrame*>(w)) {
                    frame->SetPageTitle(*table_);
                    break;
                }
        RebuildGridTable();
        // Has to follow RebuildGridTable, which has just replaced the model that carries this
        // flag.
        if (gridTable_)
            gridTable_->Model().hideAddress = hide;
        grid_->ForceRefresh();
        break;
    }
    default:
        event.Skip();
    }
}

// Stop is enabled while monitoring; Start and Set range are enabled while not.
void CMemoryPanel::OnUpdateMonitorCommand(wxUpdateUIEvent& event)
{
    if (event.GetId() == CmdStop)
        event.Enable(monitoring_);
    else
        event.Enable(!monitoring_);
}

void CMemoryPanel::OnTimer(wxTimerEvent&)
{
    // Invalidates the cell window alone, so the labels are not redrawn five times a second. The
    // painting itself happens later in the event loop, so onRefresh runs before the new texts are
    // drawn.
    grid_->GetGridWindow()->Refresh(true);
    if (onRefresh)
        onRefresh();
}

void CMemoryPanel::OnSize(wxSizeEvent& event)
{
    grid_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    grid_->Refresh();
    event.Skip();
}

void CMemoryPanel::OnChildFocus(wxChildFocusEvent& event)
{
    // Skipped first so that the panel's own focus handling still takes place.
    event.Skip();
    ActivateViewFrameOf(this, "memory");
}

// Frame.

MemoryViewModelSource InstallMemoryViewModelSource(MemoryViewModelSource source)
{
    // Returns the source that was in place, so a caller can put it back later.
    return std::exchange(Source().model, std::move(source));
}

MemoryViewImageSource InstallMemoryViewImageSource(MemoryViewImageSource source)
{
    return std::exchange(Source().image, std::move(source));
}

// An installed source wins; otherwise the current image gives the model, and without an image the
// "not set" id is returned.
int CMemoryChildFrame::CurrentModel()
{
    if (Source().model)
        return Source().model();
    CPlcMemImage* image = CurrentPlcMemImage();
    return image ? image->GetPlcType() : PlcModule_IdNotSet();
}

MemoryImageAccess CMemoryChildFrame::CurrentImage()
{
    return Source().image ? Source().image() : DefaultImage();
}

CMemoryChildFrame::CMemoryChildFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : ChildViewFrame(parent, id, title, pos, size, style, "memory")
{
    CreateNotebook();
    Bind(wxEVT_MENU, &CMemoryChildFrame::OnClosePage, this, CmdClosePage);
    Bind(wxEVT_MENU, &CMemoryChildFrame::OnRefreshPages, this, CmdRefreshPages);
    // Undo, cut, copy and paste do nothing in this view.
    for (int id2 : {wxID_UNDO, wxID_CUT, wxID_COPY, wxID_PASTE}) {
        // An empty handler that does not skip consumes the event, so these commands do not climb
        // on to the parent windows.
        Bind(wxEVT_MENU, [](wxCommandEvent&) {}, id2);
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {}, id2);
    }
    Bind(wxEVT_SIZE, &CMemoryChildFrame::OnSize, this);
}

// Cuts the tables loose while the pages still exist; the pages themselves are destroyed afterwards
// with the notebook, their parent.
CMemoryChildFrame::~CMemoryChildFrame()
{
    if (notebook_)
        for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
            if (auto* panel = dynamic_cast<CMemoryPanel*>(notebook_->GetPage(i)))
                panel->SetTable(nullptr);
}

void CMemoryChildFrame::CreateNotebook()
{
    notebook_ = MakeViewPagesNotebook(this, MemoryNotebookId, 17);
}

// Compares addresses, not contents: two tables with equal ranges have separate pages.
CMemoryPanel* CMemoryChildFrame::PageOf(const CMemoryTable& table) const
{
    if (!notebook_)
        return nullptr;
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CMemoryPanel*>(notebook_->GetPage(i)))
            if (panel->Table() == &table)
                return panel;
    return nullptr;
}

CMemoryPanel* CMemoryChildFrame::AddTablePage(CMemoryTable& table, bool select)
{
    if (!notebook_)
        CreateNotebook();
    // A table keeps its one page: asking again selects that page at most and makes no second one.
    if (CMemoryPanel* panel = PageOf(table)) {
        if (select)
            notebook_->SetSelection(static_cast<size_t>(notebook_->GetPageIndex(panel)));
        return panel;
    }
    auto* panel = new CMemoryPanel(notebook_, wxID_ANY);
    notebook_->AddPage(panel, table.GetTitle(), false);
    // The table is attached before the page is selected, so the page has its contents when it
    // comes to the front.
    panel->SetTable(&table);
    if (select)
        notebook_->SetSelection(static_cast<size_t>(notebook_->GetPageIndex(panel)));
    return panel;
}

void CMemoryChildFrame::SetPageTitle(CMemoryTable& table)
{
    if (CMemoryPanel* panel = PageOf(table))
        notebook_->SetPageText(static_cast<size_t>(notebook_->GetPageIndex(panel)), table.GetTitle());
}

CMemoryPanel* CMemoryChildFrame::GetCurrentPage() const
{
    if (!notebook_ || notebook_->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return dynamic_cast<CMemoryPanel*>(notebook_->GetPage(static_cast<size_t>(notebook_->GetSelection())));
}

void CMemoryChildFrame::ClosePage(CMemoryPanel* panel)
{
    if (!notebook_ || !panel)
        return;
    const int index = notebook_->GetPageIndex(panel);
    // The pointer is looked up in the notebook before it is followed, so null or a window that is
    // no page ends here without effect.
    if (index == wxNOT_FOUND)
        return;
    // Detach first: DeletePage destroys the panel, and neither the table nor this function may use
    // it afterwards.
    panel->SetTable(nullptr);
    notebook_->DeletePage(static_cast<size_t>(index));
    if (notebook_->GetPageCount() == 0)
        Close();
}

// The sender puts the page pointer in the client data. The cast is unchecked, so it must be a
// CMemoryPanel or null.
void CMemoryChildFrame::OnClosePage(wxCommandEvent& event)
{
    ClosePage(static_cast<CMemoryPanel*>(event.GetClientData()));
}

void CMemoryChildFrame::OnRefreshPages(wxCommandEvent&)
{
    if (!notebook_)
        return;
    for (size_t i = 0; i < notebook_->GetPageCount(); ++i)
        if (auto* panel = dynamic_cast<CMemoryPanel*>(notebook_->GetPage(i)))
            panel->OnViewHint(1);
}

void CMemoryChildFrame::OnSize(wxSizeEvent& event)
{
    if (notebook_)
        notebook_->SetSize(0, 0, event.GetSize().x, event.GetSize().y);
    event.Skip();
}
