// What the protocol pages of both channel kinds share: their channel page and
// channel index, the references of their controls in the channel page, and
// the pieces their builders lay out with.
#pragma once

#include <memory>

#include "config/channels/gui/ChnPage.h"
#include "config/channels/gui/ProtocolPanel.h"

struct ChnDesc;
class wxChoice;
class wxChoicebook;
class wxFlexGridSizer;
class wxSizer;
class wxStaticBoxSizer;

class ChannelPanel : public ProtocolPanel
{
public:
    ChannelPanel(wxChoicebook* parent, uint8_t code, int channelIndex, ChnKind kind);

    // The references of this page's controls in its channel page (a page
    // built without one keeps its own).
    ChnPageControls& Refs();
    // The model's description of the page's channel, or null.
    const ChnDesc* Desc() const;

    int channelIndex;
    ChnKind kind;
    ChnPage* owner;

protected:
    wxSpinCtrl* UidSpin(wxWindow* parent, int id, int initial);
    wxSpinCtrl* Spin(wxWindow* parent, int id, int low, int high, int initial);
    wxTextCtrl* Text(wxWindow* parent, int id, const wxString& value, int width);
    void Explain(wxSizer* sizer, const wxString& text);
    // The channel's name as the page's window label.
    void LabelWithChannelName();
    // The channel id (the id of the channel page's block).
    int OwnChannelId() const;

private:
    std::unique_ptr<ChnPageControls> own_;
};

// A page class of one protocol on a base that builds it: the factory the
// protocol registry calls and the builder.
#define KAVEL_CHANNEL_PANEL(Name, Base)                                                                        \
    class Panel_##Name : public Base                                                                           \
    {                                                                                                          \
    public:                                                                                                    \
        Panel_##Name(wxChoicebook* parent, uint8_t code, int channelIndex) : Base(parent, code, channelIndex)  \
        {                                                                                                      \
            CreateControls();                                                                                  \
        }                                                                                                      \
        static ProtocolPanel* CreatePanel(wxChoicebook* parent, uint8_t code, int channelIndex)                \
        {                                                                                                      \
            return new Panel_##Name(parent, code, channelIndex);                                               \
        }                                                                                                      \
        void CreateControls() override;                                                                        \
    }

// Selects item n, or nothing when the choice has no such item.
void ChnChoice_SelectIndex(wxChoice* choice, int n);
// Selects the item of the channel of `id` by its name; nothing when no item has it.
void ChnChoice_SelectChannel(wxChoice* choice, int id);

// The model's description of channel n of that kind, or null.
const ChnDesc* ChnDesc_Of(ChnKind kind, int n);

// A group box with a flexible grid inside, and the cells the builders add.
struct PanelGroup {
    wxStaticBoxSizer* sizer;
    wxFlexGridSizer* grid;
    wxWindow* box() const;
};
PanelGroup PanelGroup_Make(wxWindow* parent, const wxString& title, int columns = 2);
void PanelGroup_Label(PanelGroup& g, const wxString& text);
void PanelGroup_Item(PanelGroup& g, wxWindow* w);
void PanelGroup_Gap(PanelGroup& g);
// The gateway address table group with the four route choices (kept in the
// references), titled with the channel's table number.
void PanelGroup_RouteTable(ChannelPanel* page, wxSizer* top, ChnPageControls& refs);
