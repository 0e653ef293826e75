// The channel lists on real controls.
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>

#include "config/gui/ChnChoiceFill.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/ModelEnv.h"

namespace {

std::vector<std::string> ContainerItems(const wxItemContainer& c)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < c.GetCount(); ++i)
        out.push_back(c.GetString(i).ToStdString());
    return out;
}

// Entries are read through ChnChoice_IdAt and not from the client data, so an entry that carries
// no id shows up as 255 in the result.
std::vector<int> Ids(const wxItemContainer& c)
{
    std::vector<int> out;
    for (unsigned i = 0; i < c.GetCount(); ++i)
        out.push_back(ChnChoice_IdAt(c, static_cast<int>(i)));
    return out;
}

} // namespace

TEST_F(ModelTest, ChannelChoicesOnControls)
{
    // Each channel reads id|name|drivers. COM1 and COM3 carry mbm and ETH1 carries mbmTcp, so ids
    // 1, 3 and 10 are the masters; COM2 and ETH2 are there to be left out.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=3\ntcpCount=2\n"
                     "uart0=1|COM1|mbs,mbm,Uart2Tcp\nuart1=2|COM2|mbs,mPXM4100\nuart2=3|COM3|mbm,mPXM4100,Uart2Tcp\n"
                     "tcp0=10|ETH1|mbsTcp,mbmTcp\ntcp1=11|ETH2|mbsTcp\n"));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "channels");
    wxChoice* route = new wxChoice(frame, wxID_ANY);
    wxComboBox* names = new wxComboBox(frame, wxID_ANY);
    frame->Show();
    guitest::Yield();

    // Must vanish: the route fill replaces the old entries.
    route->Append("stale");
    Chn_FillRouteChoice(*route, 3); // the page of COM3
    EXPECT_EQ(ContainerItems(*route), (std::vector<std::string>{"COM1", "ETH1"}));
    EXPECT_EQ(Ids(*route), (std::vector<int>{1, 10}));
    route->SetSelection(1);
    EXPECT_EQ(ChnChoice_IdAt(*route, route->GetSelection()), 10);
    // Index 2 is past the two entries and gives 255, the same answer as an entry without an id.
    EXPECT_EQ(ChnChoice_IdAt(*route, 2), 255);
    Chn_FillRouteChoice(*route, 255); // a refresh lists every master channel once
    EXPECT_EQ(ContainerItems(*route), (std::vector<std::string>{"COM1", "COM3", "ETH1"}));

    // COM3 is the one uart besides id 2 that also lists mPXM4100; COM1 is left out although it is
    // a master.
    UartChn_FillChoiceOther(*route, 2);
    EXPECT_EQ(ContainerItems(*route), std::vector<std::string>{"COM3"});
    EXPECT_EQ(Ids(*route), std::vector<int>{3});

    names->Append("kept");
    // Both name fills append, so "kept" stays first and the second call repeats the uart masters.
    Chn_FillNames(*names);
    UartChn_FillNames(*names);
    EXPECT_EQ(ContainerItems(*names), (std::vector<std::string>{"kept", "COM1", "COM3", "ETH1", "COM1", "COM3"}));
    EXPECT_EQ(ChnChoice_IdAt(*names, 1), 255); // no client data

    // No channel is a master now, so the next fill has to leave the control empty.
    ASSERT_TRUE(Load("[NAME]\nDevice=D\n[COMM]\nuartCount=1\ntcpCount=1\nuart0=1|COM1|mbs\ntcp0=2|ETH1|mbsTcp\n"));
    Chn_FillRouteChoice(*route, 255);
    EXPECT_EQ(route->GetCount(), 0u);
    frame->Destroy();
    guitest::Yield();
}
