// The route choice on real windows: loading stored rows, reading them back,
// the route edit dialog reached through its opener, and the one choice event
// every pick sends to the page.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "config/InstallPoints.h"
#include "config/channels/ChnRecords.h"
#include "config/channels/gui/RouteChoice.h"
#include "tests/common/ScopedInstall.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {

struct OpenerCall {
    int index;
    wxString text;
    wxWindow* parent;
};

class RouteChoiceTest : public DevParamTest
{
protected:
    void SetUp() override
    {
        DevParamTest::SetUp();
        CommSection& c = cfgMachine().comm;
        c.uartCount = 2;
        c.tcpCount = 2;
        c.uart[0] = ChnDesc{.id = 1, .name = "COM1"};
        c.uart[1] = ChnDesc{.id = 2, .name = "ETH1"};
        c.tcp[0] = ChnDesc{.id = 5, .name = "ETH1"};
        c.tcp[1] = ChnDesc{.id = 6, .name = "ETH2"};
        frame = new wxFrame(nullptr, wxID_ANY, "page");
        panel = new wxPanel(frame);
        panel->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            if (e.GetEventObject() == nullptr && e.GetId() == wxID_ANY)
                ++events;
        });
        for (int k = 0; k < 4; ++k) {
            rows[k] = new RouteChoice(k, panel, wxID_ANY, wxDefaultPosition, wxSize(RouteChoice_ColWidth(), -1));
            rows[k]->InitItems();
        }
        frame->Show();
        guitest::Yield(20);
    }
    void TearDown() override
    {
        frame->Destroy();
        guitest::Yield();
        DevParamTest::TearDown();
    }
    void Pick(RouteChoice* c, int n)
    {
        guitest::Pick(c, n);
        guitest::Yield();
    }
    // An opener that records its calls and answers with `answer` (empty: Cancel).
    RouteEditOpener Scripted(wxString answer)
    {
        return [this, answer](int index, const wxString& text, wxWindow* parent, wxString& result) {
            calls.push_back({index, text, parent});
            if (answer.empty())
                return false;
            result = answer;
            return true;
        };
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    RouteChoice* rows[4] = {};
    std::vector<OpenerCall> calls;
    int events = 0;
};

} // namespace

TEST_F(RouteChoiceTest, BuildingItemsOpensNothing)
{
    ScopedInstall opener(InstallRouteEditOpener, Scripted("x|0x1|COM1"));
    RouteChoice* c = rows[0];
    ASSERT_EQ(c->GetCount(), 2u);
    EXPECT_EQ(c->GetString(0), "<None>");
    EXPECT_EQ(c->GetString(1), RouteRow_Placeholder());
    EXPECT_EQ(c->GetSelection(), 0);
    EXPECT_EQ(c->GetName(), "choice");

    c->SetValue(0x105, 1);
    EXPECT_EQ(c->GetString(1), "1010-0000 1000-0000 0000-0000 0000-0000|0x00000105|COM1");
    EXPECT_EQ(c->GetSelection(), 1);
    c->SetRoute(6, 0x80000000u);
    EXPECT_EQ(c->GetString(1), "0000-0000 0000-0000 0000-0000 0000-0001|0x80000000|ETH2");
    c->InitItems();
    guitest::Yield();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events, 0);

    // Measured once: the same on every call.
    const int w = RouteChoice_ColWidth();
    EXPECT_GT(w, 0);
    EXPECT_EQ(w % 42, 0);
    EXPECT_EQ(RouteChoice_ColWidth(), w);
}

TEST_F(RouteChoiceTest, StoredRowsLoadAndSaveBack)
{
    // The stored entry: an empty row, a row of COM1, a master the model does not
    // name, and ETH1 (the serial channel of that name comes first).
    struct Case {
        RouteRow stored;
        wxString shown;
        RouteRow saved;
    };
    const Case cases[] = {
        {{0xFF, 0}, RouteRow_Placeholder(), {0xFF, 0}},
        {{1, 0x105}, "1010-0000 1000-0000 0000-0000 0000-0000|0x00000105|COM1", {1, 0x105}},
        {{77, 0x3}, "1100-0000 0000-0000 0000-0000 0000-0000|0x00000003|<None>", {0xFF, 0x3}},
        {{5, 0x1}, "1000-0000 0000-0000 0000-0000 0000-0000|0x00000001|ETH1", {2, 0x1}},
    };
    for (int k = 0; k < 4; ++k) {
        const Case& c = cases[k];
        rows[k]->SetRoute(c.stored.master, c.stored.uidMask);
        EXPECT_EQ(rows[k]->GetSelection(), 1) << k;
        EXPECT_EQ(rows[k]->GetString(1), c.shown) << k;
        RouteRow saved{static_cast<uint8_t>(rows[k]->GetMasterChannel()), rows[k]->GetUidMask()};
        EXPECT_EQ(saved, c.saved) << k;
    }
    // "<None>" saves as no route whatever item 1 shows.
    rows[1]->SetSelection(0);
    EXPECT_EQ(rows[1]->GetMasterChannel(), 255);
    EXPECT_EQ(rows[1]->GetUidMask(), 0u);

    RouteEntry entry;
    for (int k = 0; k < 4; ++k)
        entry.rows[k] = {static_cast<uint8_t>(rows[k]->GetMasterChannel()), rows[k]->GetUidMask()};
    uint8_t bytes[Route_EntryBytes];
    Route_Encode(entry, bytes);
    EXPECT_EQ(Bytes(bytes, 24), (std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0,
                                                       0xFF, 3, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(RouteChoiceTest, PickingTheRowOpensTheEditor)
{
    {
        // OK: item 1 takes the dialog's text; the dialog was asked for uids 65 to 96.
        ScopedInstall opener(InstallRouteEditOpener, Scripted(routerEdit_RowText(0x5, 6)));
        Pick(rows[2], 1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].index, 2);
        EXPECT_EQ(calls[0].text, RouteRow_Placeholder());
        EXPECT_EQ(calls[0].parent, rows[2]);
        EXPECT_EQ(rows[2]->GetSelection(), 1);
        EXPECT_EQ(rows[2]->GetMasterChannel(), 6);
        EXPECT_EQ(rows[2]->GetUidMask(), 0x5u);
        EXPECT_EQ(events, 1);
    }
    {
        // Cancel keeps the route and still tells the page.
        ScopedInstall opener(InstallRouteEditOpener, Scripted(""));
        const wxString before = rows[2]->GetString(1);
        Pick(rows[2], 1);
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_EQ(rows[2]->GetString(1), before);
        EXPECT_EQ(rows[2]->GetSelection(), 1);
        EXPECT_EQ(events, 2);

        // "<None>" opens nothing and tells the page.
        Pick(rows[2], 0);
        EXPECT_EQ(calls.size(), 2u);
        EXPECT_EQ(events, 3);
    }
    // After a load the control still opens the editor on a pick.
    ScopedInstall opener(InstallRouteEditOpener, Scripted(""));
    rows[3]->SetRoute(1, 1);
    Pick(rows[3], 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].index, 3);
    EXPECT_EQ(events, 4);
}
