// The base of the protocol pages a channel page shows in its choicebook, the
// list through which a channel page finds a page's factory by the protocol's
// short name, and the two label formats the pages take from start-up.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/panel.h>

class wxChoicebook;

class ProtocolPanel : public wxPanel
{
public:
    ProtocolPanel(wxWindow* parent, uint8_t code);
    // Builds the page's controls; each page calls it at the end of its constructor.
    virtual void CreateControls() = 0;

    uint8_t code;
};

using ProtocolPanelFactory = ProtocolPanel* (*)(wxChoicebook* parent, uint8_t code, int channelIndex);

struct ProtocolPanelRegistry {
    ProtocolPanelRegistry() = default;
    ProtocolPanelRegistry(ProtocolPanelFactory factory, const wchar_t* name, int kind = 2);
    static ProtocolPanelRegistry* Register(ProtocolPanelRegistry* node, ProtocolPanelFactory factory,
                                           const wxString& name, int kind);

    wxString name;
    int kind = 2;
    ProtocolPanelFactory factory = nullptr;
    ProtocolPanelRegistry* next = nullptr;
};

ProtocolPanelRegistry* ProtocolPanelRegistry_Head();
// Every node of exactly that name (case-sensitive), in list order.
std::vector<const ProtocolPanelRegistry*> ProtocolPanelRegistry_Find(const wxString& name);
// Code-unit order of the UTF-16 forms: negative, 0 or positive.
int ProtocolPanelRegistry_Compare(const wxString& a, const wxString& b);

// "Remotor data center( dns idx:%d )" and "Number of data log ( dlog1 - %d)",
// translated when first asked for and kept.
const wxString& g_DnsIdxLabel();
const wxString& g_DlogCountLabel();
