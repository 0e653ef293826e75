/*
 * Builds the parts of a wxTreebook by hand, so that its tree gets a chosen width or is hidden
 * while the paging still runs on it.
 */
#include "app/gui/views/SysBlockTreebook.h"

#include <wx/treectrl.h>

bool CSysBlockTreebook::CreateSysBlockTree(wxWindow* parent, wxWindowID id, long style, int treeWidth)
{
    // A style without an alignment, such as 0, puts the tree on the left.
    if ((style & wxBK_ALIGN_MASK) == 0)
        style |= wxBK_LEFT;
    style |= wxTAB_TRAVERSAL;
    style &= ~wxBORDER_MASK;
    style |= wxBORDER_NONE;
    if (!wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "treebook"))
        return false;

    auto* tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(treeWidth, -1),
                                wxBORDER_THEME | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT,
                                wxDefaultValidator, "treeCtrl");
    m_bookctrl = tree;
    if (treeWidth == 0)
        tree->Hide();
    tree->SetQuickBestSize(false);
    // The root is not shown, but the page nodes hang from it, so it must exist before the first
    // AddPage.
    tree->AddRoot(wxString());
    PostSizeEvent();
    return true;
}
