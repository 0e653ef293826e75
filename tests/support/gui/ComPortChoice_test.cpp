// The port choice: filled from the port list, busy ports marked, selection by number.
#include <gtest/gtest.h>

#include <cstdint>
#include <wx/choice.h>
#include <wx/frame.h>

#include "support/InstallPoints.h"
#include "support/gui/ComPortChoice.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/support/PtyTestUtil.h"

namespace {
class PortChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "ports");
        choice_ = new wxChoice(frame_, wxID_ANY);
    }
    void TearDown() override
    {
        InstallComPortExtraPaths({});
        frame_->Destroy();
        guitest::Yield(20);
    }
    int NumberAt(unsigned i) const
    {
        return static_cast<int>(reinterpret_cast<intptr_t>(choice_->GetClientData(i)));
    }

    wxFrame* frame_ = nullptr;
    wxChoice* choice_ = nullptr;
};
} // namespace

TEST_F(PortChoice, EmptyChoice)
{
    EXPECT_EQ(GetSelComPort(choice_), 1);
    SelectComPort(choice_, 3);
    EXPECT_EQ(choice_->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(GetSelComPortPath(choice_), "");
}

TEST_F(PortChoice, ListsPortsAndMarksTheBusyOne)
{
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    InstallComPortExtraPaths({pair.a, pair.b});
    testutil::TempDir tmp;
    ptytest::Background holder;
    ASSERT_TRUE(ptytest::HoldPort(holder, pair.a, ptytest::Hold::Plain, tmp.file("ready")));

    choice_->Append("stale entry");
    EnumComPorts(choice_);
    const auto list = ComPorts_List();
    ASSERT_EQ(choice_->GetCount(), list.size());
    const int numberA = ComPorts_NumberOf(pair.a), numberB = ComPorts_NumberOf(pair.b);
    for (unsigned i = 0; i < choice_->GetCount(); ++i) {
        EXPECT_EQ(NumberAt(i), list[i].number);
        const wxString text = choice_->GetString(i);
        if (list[i].number == numberA) {
            EXPECT_EQ(text, wxString(pair.a) + "**");
        }
        if (list[i].number == numberB) {
            EXPECT_EQ(text, wxString(pair.b));
        }
    }

    // Entries but no selection: the number of no entry.
    EXPECT_EQ(GetSelComPort(choice_), 0);

    SelectComPort(choice_, numberA);
    EXPECT_EQ(GetSelComPort(choice_), numberA);  // the mark does not change the number
    EXPECT_EQ(GetSelComPortPath(choice_), wxString(pair.a));
    SelectComPort(choice_, numberB);
    EXPECT_EQ(GetSelComPort(choice_), numberB);
    EXPECT_EQ(GetSelComPortPath(choice_), wxString(pair.b));
    SelectComPort(choice_, 100000);
    EXPECT_EQ(choice_->GetSelection(), 0);

    // Once the holder lets go, a fresh fill drops the mark.
    holder.Stop();
    Cmylib::EnumComPorts(choice_);
    Cmylib::SelectComPort(choice_, numberA);
    EXPECT_EQ(choice_->GetStringSelection(), wxString(pair.a));
    EXPECT_EQ(Cmylib::GetSelComPort(choice_), numberA);
    EXPECT_FALSE(Cmylib::IsComPortBusy(numberA));
}

// A port this user may not open says so instead of carrying the busy mark, and its
// path still comes back without the mark.
TEST_F(PortChoice, APortTheUserMayNotOpenIsMarkedAsSuch)
{
    ptytest::SocatPair pair;
    ASSERT_TRUE(pair.Start());
    InstallComPortExtraPaths({pair.a});
    ASSERT_TRUE(ptytest::DenyPort(pair.a));
    const int number = ComPorts_NumberOf(pair.a);
    ASSERT_GT(number, 0);
    {
        ptytest::AsUnprivilegedUser user;
        ASSERT_TRUE(user.ok());
        EnumComPorts(choice_);
    }
    SelectComPort(choice_, number);
    EXPECT_EQ(choice_->GetStringSelection(), wxString(pair.a) + " (no access)");
    EXPECT_EQ(GetSelComPortPath(choice_), wxString(pair.a));
    EXPECT_EQ(GetSelComPort(choice_), number);

    // The user the test runs as may open it: no mark.
    EnumComPorts(choice_);
    SelectComPort(choice_, number);
    EXPECT_EQ(choice_->GetStringSelection(), wxString(pair.a));
}
