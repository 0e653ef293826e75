/*
 * Keeps one process-wide linked list of protocol page factories, sorted by name in UTF-16
 * code-unit order. Constructing a registry node with a factory links that node into the list, and
 * lookups walk from the head through the next pointers. The list holds the nodes themselves, not
 * copies, so a node has to outlive every later walk.
 */
#include "config/channels/gui/ProtocolPanel.h"

#include <wx/intl.h>

namespace {

ProtocolPanelRegistry*& Head()
{
    // Built on the first call, so a static node in another source file can register before this
    // file's own statics are set up.
    static ProtocolPanelRegistry* head = nullptr;
    return head;
}

std::u16string Utf16(const wxString& s)
{
    std::u16string out;
    for (wxUniChar c : s) {
        const uint32_t v = c.GetValue();
        // A code point above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // which gives 0xD83D and 0xDE00.
        if (v > 0xFFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(v));
        }
    }
    return out;
}

} // namespace

ProtocolPanel::ProtocolPanel(wxWindow* parent, uint8_t code_)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "panel"),
      code(code_)
{
}

int ProtocolPanelRegistry_Compare(const wxString& a, const wxString& b)
{
    return Utf16(a).compare(Utf16(b));
}

ProtocolPanelRegistry::ProtocolPanelRegistry(ProtocolPanelFactory f, const wchar_t* n, int k)
{
    Register(this, f, n, k);
}

ProtocolPanelRegistry* ProtocolPanelRegistry::Register(ProtocolPanelRegistry* node, ProtocolPanelFactory factory,
                                                       const wxString& name, int kind)
{
    node->name = name;
    node->kind = kind;
    node->factory = factory;
    node->next = nullptr;
    ProtocolPanelRegistry*& head = Head();
    if (!head || ProtocolPanelRegistry_Compare(name, head->name) < 0) {
        node->next = head;
        head = node;
        return node;
    }
    ProtocolPanelRegistry* at = head;
    // Stepping past equal names puts a duplicate behind those already listed, so nodes of one name
    // stay in order of registration.
    while (at->next && ProtocolPanelRegistry_Compare(name, at->next->name) >= 0)
        at = at->next;
    node->next = at->next;
    at->next = node;
    return node;
}

ProtocolPanelRegistry* ProtocolPanelRegistry_Head()
{
    return Head();
}

std::vector<const ProtocolPanelRegistry*> ProtocolPanelRegistry_Find(const wxString& name)
{
    std::vector<const ProtocolPanelRegistry*> out;
    for (const ProtocolPanelRegistry* n = Head(); n; n = n->next)
        if (n->name == name)
            out.push_back(n);
    return out;
}

const wxString& g_DnsIdxLabel()
{
    static const wxString label = _("Remotor data center( dns idx:%d )");
    return label;
}

const wxString& g_DlogCountLabel()
{
    static const wxString label = _("Number of data log ( dlog1 - %d)");
    return label;
}
