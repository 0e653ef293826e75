/*
 * Shows configuration pages in one tree book and makes the controls of a page only when it is
 * first selected. The constructor creates the book, fills it through CreatePages, binds the
 * handlers and then selects a node. A selection, from the menu or the constructor, passes
 * OnPageChanging, which may veto it, and then OnPageChanged, which builds the page. Teardown
 * removes the pages before the book. DestroyPages also clears document_, so the destructor that
 * follows does not touch the document again.
 */
#include "app/gui/views/SysBlockFrame.h"

#include <wx/log.h>
#include <wx/treebook.h>

#include "app/gui/frame/StandInWindows.h"
#include "app/gui/views/SysBlockTreebook.h"
#include "comm/device/Iap.h"
#include "config/controller/gui/AoCalibrationDialog.h"
#include "config/doc/ConfigDoc.h"
#include "config/doc/ConfigDocServices.h"
#include "config/doc/catalogue/DocCatPage.h"
#include "config/doc/catalogue/PageRegistry.h"
#include "config/doc/model/DevSeries.h"
#include "config/doc/model/ModelLoader.h"
#include "config/doc/model/RomMap.h"
#include "config/gui/WidgetsPage.h"
#include "sdlog/gui/SdFileFrame.h"
#include "support/gui/FitSize.h"
#include "support/host/Host.h"

namespace {

constexpr int kBookId = 6999;
constexpr int kFirmwareVersion = 6392;
constexpr int kSdFile = 6273;

// The returned function asks the machine model anew at each call. When a category has no block
// list it returns false and leaves the counts of the caller as they were.
SysBlockCounts ModelCounts()
{
    return [](int category, int (&counts)[SysBlock_SubBlocks]) {
        CatBlockList list;
        if (!cfgMachine_CatBlocks(category, list))
            return false;
        for (int s = 0; s < SysBlock_SubBlocks; ++s)
            counts[s] = list.entries[s].count;
        return true;
    };
}

} // namespace

CSysBlockFrame::CSysBlockFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style, const SysBlockPageSource& source)
    : ChildViewFrame(parent, id, title, pos, size, style, "sysblock")
{
    auto* book = new CSysBlockTreebook;
    // Width 0 hides the tree, so nodes are reached through the SysBlock_Select menu commands;
    // style 0 lets the book choose its own alignment.
    book->CreateSysBlockTree(this, kBookId, 0, 0);
    book_ = book;
    content_ = book;
    // Must be set before CreatePages, which hands this pointer to each page and looks up the
    // catalogue entries in it.
    document_ = ConfigDoc_Get();
    // Hidden while the pages go in, so that the half-filled book is not drawn.
    book_->Hide();
    CreatePages(source);
    book_->Show();
    content_->SetSize(-1, -1, GetClientSize().x, GetClientSize().y);

    // Bound once the pages are in, but before the first selection below.
    book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGING, &CSysBlockFrame::OnPageChanging, this);
    Bind(wxEVT_MENU, &CSysBlockFrame::OnSelectNode, this, SysBlock_SelectFirst, SysBlock_SelectLast);
    Bind(wxEVT_UPDATE_UI, &CSysBlockFrame::OnUpdateSelectNode, this, SysBlock_SelectFirst, SysBlock_SelectLast);
    Bind(wxEVT_MENU, &CSysBlockFrame::OnFirmwareVersion, this, kFirmwareVersion);
    Bind(wxEVT_MENU, &CSysBlockFrame::OnSdFile, this, kSdFile);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { dlg_ao_adj_Show(); }, ID_AO_ADJ);
    Bind(wxEVT_SIZE, &CSysBlockFrame::OnSize, this);

    // The first page of the first category, built now.
    if (NodeCount() > 1)
        book_->SetSelection(1);
}

// After DestroyPages document_ is null, so the detaching is skipped and the second RemovePages
// finds no pages left.
CSysBlockFrame::~CSysBlockFrame()
{
    // The frame goes after the current event: by then its document may be
    // gone, and another one shown by a frame of its own.
    if (document_ && document_ == ConfigDoc_Get())
        document_->DetachViews();
    RemovePages();
    // content_ is the same window as book_; cleared first, it keeps OnSize from resizing a book
    // that is being deleted.
    content_ = nullptr;
    // The book goes while the frame is whole: its last events find their handlers.
    if (book_) {
        book_->Unbind(wxEVT_TREEBOOK_PAGE_CHANGING, &CSysBlockFrame::OnPageChanging, this);
        delete book_;
        book_ = nullptr;
    }
}

// Category nodes count too, although they hold no page, so this is the limit for node indices and
// not the number of pages.
int CSysBlockFrame::NodeCount() const
{
    return book_ ? static_cast<int>(book_->GetPageCount()) : 0;
}

// Works in three steps: the plan lists the wanted pages, create makes them as hidden children of
// the book, and the node plan turns those really made into tree nodes. Each empty member of the
// source is replaced on its own, so a caller may supply just one of them.
void CSysBlockFrame::CreatePages(const SysBlockPageSource& source)
{
    const SysBlockCounts counts = source.counts ? source.counts : ModelCounts();
    const SysBlockHasPage hasPage =
        source.hasPage ? source.hasPage
                       : SysBlockHasPage([](uint32_t code) { return PageRegistry_Find(static_cast<int32_t>(code)) != nullptr; });
    auto create = source.create;
    if (!create)
        create = [](wxWindow* book, uint32_t code, uint32_t blockId) -> _WidgetsPage* {
            const PageRegistry* registration = PageRegistry_Find(static_cast<int32_t>(code));
            return registration && registration->factory
                       ? registration->factory(book, 0, static_cast<int32_t>(blockId), 0)
                       : nullptr;
        };

    std::vector<SysBlockPageSpec> plan = SysBlock_PagePlan(counts, hasPage);
    std::vector<SysBlockPageSpec> made;
    std::vector<_WidgetsPage*> pages;
    std::vector<wxString> titles;
    for (const SysBlockPageSpec& spec : plan) {
        _WidgetsPage* page = create(book_, spec.code, spec.blockId);
        // A page that could not be made is left out of made, pages and titles alike, which keeps
        // their indices in step: if the second of three fails, the third sits at index 1 in all of
        // them.
        if (!page)
            continue;
        // The page needs its document before its controls are created. m_pCat is set only when the
        // document has an entry for the block; OnPageChanged checks it for null.
        page->m_pDoc = document_;
        if (document_)
            if (DocCat_page* cat = document_->FindPageByCode(page->m_BlockId))
                page->m_pCat = cat;
        page->Hide();
        made.push_back(spec);
        pages.push_back(page);
        titles.push_back(page->m_Title);
    }
    // Planned from made, not from plan, so that the numbers in the nodes are indices into pages.
    const std::vector<SysBlockNode> nodes = SysBlock_NodePlan(made, titles);
    int parent = -1;
    for (const SysBlockNode& node : nodes) {
        if (node.category) {
            // A category is a top-level node with a null page. Nodes are added at the end only, so
            // its index stays valid: a category at 0 with two pages fills 0 to 2, and the next
            // category gets 3.
            book_->AddPage(nullptr, wxGetTranslation(node.label), false);
            parent = book_->GetPageCount() - 1;
        } else {
            // Relies on the node plan giving a category before its pages, since parent starts at
            // -1.
            book_->InsertSubPage(static_cast<size_t>(parent), pages[static_cast<size_t>(node.number)], node.label,
                                 false);
        }
    }
    const std::vector<wxString> lost = SysBlock_UnreachableNodes(nodes);
    if (!lost.empty()) {
        wxString names;
        for (const wxString& label : lost)
            names += (names.empty() ? "" : ", ") + label;
        wxLogWarning("The device model has %d configuration nodes; these cannot be selected: %s",
                     static_cast<int>(nodes.size()), names);
    }
    // Bound after the insertions, so that adding nodes cannot start building controls.
    // changedBound_ lets RemovePages unbind exactly once.
    book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, &CSysBlockFrame::OnPageChanged, this);
    changedBound_ = true;
}

_WidgetsPage* CSysBlockFrame::GetCurrentPage() const
{
    if (!book_)
        return nullptr;
    const int selection = book_->GetSelection();
    // The page of a category node is null, and the cast of a null pointer gives null again.
    return selection == wxNOT_FOUND ? nullptr : dynamic_cast<_WidgetsPage*>(book_->GetPage(static_cast<size_t>(selection)));
}

// The handler is unbound before the pages go; otherwise a selection change during the deletion
// could build controls on a page about to be destroyed. A repeated call is allowed.
void CSysBlockFrame::RemovePages()
{
    if (!book_)
        return;
    if (changedBound_)
        book_->Unbind(wxEVT_TREEBOOK_PAGE_CHANGED, &CSysBlockFrame::OnPageChanged, this);
    changedBound_ = false;
    book_->DeleteAllPages();
}

// The book itself stays until the destructor. Clearing content_ stops further resizing, and the
// forced Close cannot be vetoed.
void CSysBlockFrame::DestroyPages()
{
    RemovePages();
    content_ = nullptr;
    document_ = nullptr;
    Close(true);
}

void CSysBlockFrame::OnPageChanging(wxBookCtrlEvent& event)
{
    const int target = event.GetSelection();
    // False for a category node, whose page is null.
    const bool targetIsPage = target != wxNOT_FOUND && book_->GetPage(static_cast<size_t>(target)) != nullptr;
    _WidgetsPage* current = GetCurrentPage();
    // With no current page there is nothing to lose, so it counts as unmodified.
    const bool modified = current && (current->m_Flags & WidgetsPage_Modified) != 0;
    switch (SysBlock_Switch(targetIsPage, modified, g_PageVetoCount)) {
    case SysBlockSwitch::Allow:
        return;
    case SysBlockSwitch::RefuseQuietly:
        event.Veto();
        return;
    // Both outcomes veto and log alike; whether a message box follows depends on the count below:
    // at 2 the refusal is only logged, at 3 the box comes up as well.
    case SysBlockSwitch::RefuseWithLog:
    case SysBlockSwitch::RefuseWithMessage:
        event.Veto();
        wxLogMessage(wxGetTranslation(
            "Parameters have been modified, please click the \"Apply\" button to confirm the modified parameters! "));
        break;
    }
    if (g_PageVetoCount >= 3)
        Host().Message(wxGetTranslation("Please click the apply button to confirm the modified parameter! \n if the "
                                        "button does not turn gray after clicking \"Apply\", it may be due to improper "
                                        "configuration of the parameter. "),
                       wxGetTranslation("Unable to switch page"), IHost::StyleOk);
}

void CSysBlockFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    if (_WidgetsPage* page = GetCurrentPage()) {
        // A page without child windows has not been built yet; on later visits this block is
        // skipped and the entered values stay.
        if (page->GetChildren().empty()) {
            page->Freeze();
            page->CreateControls();
            // Assigned rather than or-ed, so a modified mark set while the controls were being
            // filled does not make the new page look edited.
            page->m_Flags = WidgetsPage_Built;
            if (page->m_pCat)
                page->m_pCat->SetView(page);
            // The page takes the area of the book before its controls grow and are laid out, since
            // Layout works from the current page size.
            const wxSize area = book_->PageArea();
            page->SetSize(-1, -1, area.x, area.y);
            // Before GTK first gives the controls their sizes.
            GrowControlsToBestSize(page);
            page->Layout();
            page->Thaw();
        }
        // The pages give their controls sizes in pixels: each grows to what
        // it needs, and the page scrolls what the book cannot show.
        GrowControlsToBestSizeWhenShown(page);
    }
    event.Skip();
}

void CSysBlockFrame::OnSelectNode(wxCommandEvent& event)
{
    const int node = SysBlock_NodeOfCommand(event.GetId());
    // The command range can be wider than the tree, so the index is checked. SetSelection raises
    // the changing event, so the veto applies to menu commands too.
    if (book_ && node >= 0 && node < NodeCount())
        book_->SetSelection(static_cast<size_t>(node));
}

void CSysBlockFrame::OnUpdateSelectNode(wxUpdateUIEvent& event)
{
    _WidgetsPage* page = GetCurrentPage();
    // Disables the node commands while the current page has unapplied changes; without a page they
    // stay enabled.
    event.Enable(!(page && (page->m_Flags & WidgetsPage_Modified)));
}

void CSysBlockFrame::OnFirmwareVersion(wxCommandEvent&)
{
    comApp_FirmwareVersionText();
}

void CSysBlockFrame::OnSdFile(wxCommandEvent&)
{
    sdfilefram_Open();
}

void CSysBlockFrame::OnSize(wxSizeEvent& event)
{
    if (content_)
        content_->SetSize(-1, -1, GetClientSize().x, GetClientSize().y);
    event.Skip();
}

void SysBlock_LoadMachineConfig()
{
    cfgMachine_LoadAll();
    cfgMachine_LoadDevices();
}

void SysBlock_FreeMachineConfig()
{
    cfgMachine_FreeAll();
    ConfigDoc_Release();
}
