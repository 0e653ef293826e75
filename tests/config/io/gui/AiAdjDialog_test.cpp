// The calibration window on real windows over a register map: what each tick
// reads for the ticked groups, the value texts, the chosen channel's
// registers, a refused block, the inert buttons and the reference prompt;
// the window shown from the menu closes with Escape.
#include <map>
#include <set>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "config/InstallPoints.h"
#include "config/io/gui/AiAdjDialog.h"
#include "tests/common/gui/ControlEvents.h"
#include "tests/common/gui/GuiTestUtil.h"

namespace {

// Runs the real dialog against a fake register reader that logs each request and answers from a
// map. A test sets registers and tick boxes, calls Tick by hand, then checks both the order of the
// logged blocks and the texts in the fields. The reader and the prompt are installed globally and
// point into the test, so they are taken out again after it. The Escape test works without the
// fixture, because there the dialog runs its own modal loop.
class AiAdjDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the dialog exists, so that any read it makes goes to the map and not to
        // a link.
        InstallAiAdjRegisterReader([this](const MbmRequestDesc& d, uint16_t* words) {
            // Logged before the refusal check, so refused requests show up in the list as well.
            reads.push_back(d);
            if (d.function != 3 || refused.count(d.start))
                return false;
            // Registers missing from the map read as 0, so a test lists only those it cares about.
            for (uint16_t i = 0; i < d.quantity; ++i)
                words[i] = registers.count(d.start + i) ? registers[d.start + i] : 0;
            return true;
        });
        dialog = new dlg_ai_adj(nullptr);
        dialog->Show();
        dialog->Timer().Stop(); // ticks are driven by the test
        guitest::Yield(20);
    }
    void TearDown() override
    {
        dialog->Destroy();
        // Destroy may put off the deletion until events are handled, so the loop gets a turn while
        // the reader, which captures this object, is still installed.
        guitest::Yield(20);
        InstallAiAdjRegisterReader({});
        InstallAiAdjReferencePrompt({});
    }
    // Cuts the log down to start and quantity pairs, in the order the requests were made.
    std::vector<std::pair<int, int>> Ranges() const
    {
        std::vector<std::pair<int, int>> out;
        for (const MbmRequestDesc& d : reads)
            out.emplace_back(d.start, d.quantity);
        return out;
    }

    std::map<int, uint16_t> registers;
    // Start addresses to refuse. Only a block starting exactly there fails, not one that merely
    // covers the address.
    std::set<int> refused;
    std::vector<MbmRequestDesc> reads;
    dlg_ai_adj* dialog = nullptr;
};

using RangeList = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(AiAdjDialogTest, TicksReadTheTickedGroups)
{
    for (int i = 0; i < 3; ++i)
        dialog->Tick();
    EXPECT_TRUE(reads.empty()) << "no group ticked";
    EXPECT_EQ(dialog->RefField()->GetValue(), "2.048");

    // Floats take two registers, low word first: 0000 3F80 is 0x3F800000 = 1, while 3F80 0000 is
    // 0x00003F80, the tiny 2.27795e-41. The pair at 550 gives 2.
    registers = {{0, 0xFFFF}, {1, 0x8000}, {400, 0x0000}, {401, 0x3F80}, {402, 0x3F80}, {403, 0x0000},
                 {550, 0x0000}, {551, 0x4000}};
    dialog->RawUpdate()->SetValue(true);
    dialog->Tick();
    EXPECT_EQ(Ranges(), (RangeList{{0, 16}}));
    EXPECT_EQ(dialog->RawFields()[0]->GetValue(), "-1");
    EXPECT_EQ(dialog->RawFields()[1]->GetValue(), "-32768");
    EXPECT_EQ(dialog->RawFields()[2]->GetValue(), "0");

    reads.clear();
    for (wxCheckBox* b : {dialog->MvUpdate(), dialog->TUpdate(), dialog->RefUpdate(), dialog->CjcUpdate()})
        b->SetValue(true);
    dialog->CjcChannel()->SetValue(16);
    dialog->Tick();
    // The reference is read first and the chosen channel last. Sixteen floats fill 32 registers,
    // and channel 16 lies just behind them: 400 + 2 * 16 = 432 and 450 + 2 * 16 = 482.
    EXPECT_EQ(Ranges(), (RangeList{{550, 2}, {0, 16}, {400, 32}, {450, 32}, {432, 2}, {482, 2}}));
    EXPECT_EQ(dialog->RefField()->GetValue(), "2");
    EXPECT_EQ(dialog->MvFields()[0]->GetValue(), "1");
    EXPECT_EQ(dialog->MvFields()[1]->GetValue(), "2.27795e-41");
    for (const MbmRequestDesc& d : reads)
        EXPECT_EQ(d.function, 3);

    reads.clear();
    dialog->CjcChannel()->SetValue(17);
    dialog->AiAdj_ReadCjcChannel();
    EXPECT_EQ(Ranges(), (RangeList{{434, 2}, {484, 2}}));
}

TEST_F(AiAdjDialogTest, RefusedBlockLeavesOnlyItsGroup)
{
    registers = {{0, 7}, {400, 0x0000}, {401, 0x3F80}};
    dialog->RawUpdate()->SetValue(true);
    dialog->MvUpdate()->SetValue(true);
    dialog->Tick();
    ASSERT_EQ(dialog->MvFields()[0]->GetValue(), "1");
    // Both registers change but only the block at 400 is refused: the raw field moves on to 9,
    // while the other keeps 1 although its registers now hold 2.
    registers[0] = 9;
    registers[401] = 0x4000;
    refused.insert(400);
    dialog->Tick();
    EXPECT_EQ(dialog->RawFields()[0]->GetValue(), "9");
    EXPECT_EQ(dialog->MvFields()[0]->GetValue(), "1");
}

TEST_F(AiAdjDialogTest, ButtonsAndTheReferencePrompt)
{
    // Offsets are signed 32-bit values, low word first, so FFFF FFFF is -1 and 0001 0000 is 1.
    // Sixteen registers hold eight of them.
    registers = {{590, 0xFFFF}, {591, 0xFFFF}, {592, 0x0001}, {593, 0x0000}};
    const auto click = [&](int id) { guitest::Click(dialog, id); };
    for (int id : {AiAdjId_LoadPga, AiAdjId_ClearPga, AiAdjId_AutoPga, AiAdjId_Save})
        click(id);
    EXPECT_TRUE(reads.empty());
    EXPECT_TRUE(dialog->IsShown());
    click(AiAdjId_ReadPga);
    EXPECT_EQ(Ranges(), (RangeList{{590, 16}}));
    EXPECT_EQ(dialog->PgaFields()[0]->GetValue(), "-1");
    EXPECT_EQ(dialog->PgaFields()[1]->GetValue(), "1");

    // A cancelled prompt keeps the text; a confirmed one puts its text in.
    wxString offered;
    InstallAiAdjReferencePrompt([&](const wxString& current, wxString&) {
        offered = current;
        return false;
    });
    dialog->EditReference();
    EXPECT_EQ(offered, "2.048");
    EXPECT_EQ(dialog->RefField()->GetValue(), "2.048");
    InstallAiAdjReferencePrompt([](const wxString&, wxString& text) {
        text = "2.5";
        return true;
    });
    dialog->EditReference();
    EXPECT_EQ(dialog->RefField()->GetValue(), "2.5");
    // The single request left in the log is the offset read made by the button above.
    EXPECT_TRUE(reads.size() == 1u) << "the prompt sends nothing";
}

TEST(AiAdjMenu, ToolsItem)
{
    wxMenu tools;
    AiAdj_AppendToolsMenuItem(&tools);
    wxMenuItem* item = tools.FindItem(ID_AI_ADJ);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabelText(), "ADJ AI...");
}

TEST(AiAdjKeys, EscapeClosesTheWindow)
{
    InstallAiAdjRegisterReader([](const MbmRequestDesc&, uint16_t*) { return false; });
    bool found = false, closed = false;
    // Queued before the window is shown, because dlg_ai_adj_Show blocks in the modal loop; that
    // loop then runs this code.
    wxTheApp->CallAfter([&] {
        dlg_ai_adj* d = nullptr;
        found = guitest::YieldUntil([&] {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* candidate = dynamic_cast<dlg_ai_adj*>(w);
                if (candidate && candidate->IsModal() && candidate->IsShown())
                    d = candidate;
            }
            return d != nullptr;
        });
        if (!found)
            return;
        // The key goes to the window that has the focus: wait until it is in the dialog.
        guitest::YieldUntil([d] {
            // The focus is normally on a control inside the dialog, so the search climbs through
            // the parents.
            for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
                if (w == d)
                    return true;
            return false;
        }, 10);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        closed = guitest::YieldUntil([d] { return !d->IsModal(); }, 10);
        // Without this the modal loop would go on and the test would hang. The closed flag stays
        // false, so the failure is still reported.
        if (!closed)
            d->EndModal(wxID_CANCEL); // let the test go on
    });
    dlg_ai_adj_Show();
    InstallAiAdjRegisterReader({});
    EXPECT_TRUE(found) << "the window came up";
    EXPECT_TRUE(closed) << "Escape closed it";
}
