// Net groups of a compiled rung, the grid dump and the online power flow.
// The nets are written by hand here as the compiler's net table would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::LadderEnv;
using laddertest::LayoutEnv;
using laddertest::MakeRung;
using Nets = std::vector<std::vector<std::pair<int, int>>>;

constexpr int G = NetId::Gnd;

// Each pair is {left net, right net} for the cell at that row and column. A row or table shorter
// than the grid leaves the remaining cells as they were; a longer one would index past the grid.
void SetNets(CRung& rung, const Nets& nets)
{
    for (size_t i = 0; i < nets.size(); ++i)
        for (size_t j = 0; j < nets[i].size(); ++j) {
            CElementState& s = rung.GetElementAt(static_cast<int>(i), static_cast<int>(j))->GetState();
            s.leftNet = nets[i][j].first;
            s.rightNet = nets[i][j].second;
        }
}

// The nets go in before the two build calls, so whatever those calls derive comes from these nets
// and not from earlier ones.
void Compile(CRung& rung, const Nets& nets)
{
    SetNets(rung, nets);
    rung.BuildRowArrays();
    rung.BuildCellArrays();
}

// Cell states row by row: '1' on, '0' off, 'e' on after off (a rising edge),
// 'u' on and on before.
void SetStates(CRung& rung, const std::vector<std::string>& states)
{
    for (size_t i = 0; i < states.size(); ++i)
        for (size_t j = 0; j < states[i].size(); ++j) {
            CElementState& s = rung.GetElementAt(static_cast<int>(i), static_cast<int>(j))->GetState();
            const char c = states[i][j];
            // Every character but '0' switches the operand on, and just 'u' sets the previous
            // state. So '1' and 'e' store the same thing; 'e' merely tells the reader that the
            // edge matters.
            s.operandOn = c != '0';
            s.lastState = c == 'u';
        }
}

std::vector<std::string> PowerOut(const CRung& rung)
{
    std::vector<std::string> out;
    for (int i = 0; i < rung.GetRowCount(); ++i) {
        std::string line;
        for (int j = 0; j < rung.GetColumnCount(); ++j) {
            const CElementState& s = rung.GetElementAt(i, j)->GetState();
            // The returned text shows rightPowered alone, so this check makes it speak for
            // bodyPowered too. It is an EXPECT because an ASSERT cannot be used in a function that
            // returns a value.
            EXPECT_EQ(s.rightPowered, s.bodyPowered);
            line += s.rightPowered ? '1' : '0';
        }
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(NetGroups, GroupsByLeftNetAndDumps)
{
    LadderEnv ladder;
    LayoutEnv layout;
    auto wires = MakeRung({"H H N"});
    // All three cells start on net 0, which gives a single group, printed as VCC. G occurs just as
    // the coil's right net and so gets no line.
    Compile(*wires, {{{0, 0}, {0, 0}, {0, G}}});
    wxString text;
    wires->PrintGrid(text);
    EXPECT_EQ(text, "\r\nNetwork 1\r\nVCC\r\n") << "the right rail is only ever a right net";

    auto rung = MakeRung({"K K O", "K F F"});
    rung->SetNumber(4);
    Compile(*rung, {{{0, 1}, {1, 2}, {2, G}}, {{0, 1}, {-1, -1}, {-1, -1}}});
    // The two F cells carry -1 on both sides and add no net, and G is never a left net, which
    // leaves 0, 1 and 2.
    EXPECT_EQ(rung->GetNetIds(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(rung->GetNetGroups().size(), 3u);
    // Both contacts at the rail start on net 0, so they share a group, upper row first.
    EXPECT_EQ(rung->GetNetGroups()[0].elements,
              (std::vector<CElement*>{rung->GetElementAt(0, 0), rung->GetElementAt(1, 0)}));
    EXPECT_EQ(rung->GetNetGroups()[1].elements, std::vector<CElement*>{rung->GetElementAt(0, 1)});
    text.clear();
    rung->PrintGrid(text);
    EXPECT_EQ(text, "\r\nNetwork 4\r\nVCC\r\n1\r\n2\r\n");
    // Asking for a net the rung has never seen answers false.
    EXPECT_FALSE(rung->IsNetPowered(77));
}

TEST(PowerFlow, Cases)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // ScrOnMcsOff installs both contexts with opposite states, so the result shows which of them
    // decides.
    enum Context { None, McsOff, McsOn, ScrOnMcsOff, ScrOff };
    struct Case {
        const char* what;
        std::vector<std::string> grid;
        Nets nets;
        std::vector<std::string> states;
        Context context;
        std::vector<std::string> out;
    };
    // A chain from the rail: each cell's right net is the next cell's left net, and the last one
    // ends on the right rail.
    const Nets series = {{{0, 1}, {1, 2}, {2, G}}};
    const Nets pair = {{{0, 1}, {1, G}}};
    // Each output digit is the power leaving a cell. With states "101" the first contact powers
    // net 1, the open second one leaves net 2 dead, and the coil, though on, has nothing to pass:
    // "100". In the two-path case the upper contact is off, but the lower one also ends on net 1,
    // so the line and the coil still get power.
    const Case cases[] = {
        {"all conduct", {"K K O"}, series, {"111"}, None, {"111"}},
        {"an open contact stops the flow", {"K K O"}, series, {"101"}, None, {"100"}},
        {"an unpowered MCS context powers nothing, not even the rail", {"K K O"}, series, {"111"}, McsOff, {"000"}},
        {"a powered MCS context", {"K K O"}, series, {"111"}, McsOn, {"111"}},
        {"an active SCR step wins over the MCS context", {"K K O"}, series, {"111"}, ScrOnMcsOff, {"111"}},
        {"an inactive SCR step", {"K K O"}, series, {"111"}, ScrOff, {"000"}},
        {"|NOT| on an unpowered net powers its right net", {"K T O"}, series, {"011"}, None, {"011"}},
        {"|NOT| on a powered net", {"K T O"}, series, {"111"}, None, {"100"}},
        {"|/| conducts while off", {"C O"}, pair, {"01"}, None, {"11"}},
        {"|/| opens while on", {"C O"}, pair, {"11"}, None, {"00"}},
        {"|NI| is normally closed as well", {"I O"}, pair, {"11"}, None, {"00"}},
        {"|NI| conducts while off", {"I O"}, pair, {"01"}, None, {"11"}},
        {"|DP| on a rising edge", {"E O"}, pair, {"e1"}, None, {"11"}},
        {"|DP| without an edge", {"E O"}, pair, {"u1"}, None, {"00"}},
        {"|P| follows its own evaluation", {"K R O"}, series, {"011"}, None, {"011"}},
        {"LSCR follows its state", {"K L O"}, series, {"011"}, None, {"011"}},
        {"a box passes the power it gets", {"K U"}, pair, {"10"}, None, {"11"}},
        {"a coil that is off", {"K O"}, pair, {"10"}, None, {"10"}},
        {"a net reached by two paths", {"K H O", "K F F"}, {{{0, 1}, {1, 1}, {1, G}}, {{0, 1}, {-1, -1}, {-1, -1}}},
         {"011", "100"}, None, {"011", "100"}},
    };
    // The context elements belong to no rung. They are shared by all cases, so the loop sets their
    // states anew each time.
    CElement mcs;
    mcs.Init(ElemId::MCS, nullptr, nullptr, 0);
    CElement scr;
    scr.Init(ElemId::LSCR, nullptr, nullptr, 0);
    for (const Case& c : cases) {
        auto rung = MakeRung(c.grid);
        Compile(*rung, c.nets);
        SetStates(*rung, c.states);
        mcs.GetState().leftPowered = c.context == McsOn;
        scr.GetState().operandOn = c.context == ScrOnMcsOff;
        if (c.context == McsOff || c.context == McsOn || c.context == ScrOnMcsOff)
            rung->SetMcsContext(&mcs);
        if (c.context == ScrOnMcsOff || c.context == ScrOff)
            rung->SetScrContext(&scr);
        // Without a monitor the cells keep the states that SetStates gave them.
        rung->EvaluatePowerFlow(nullptr);
        EXPECT_EQ(PowerOut(*rung), c.out) << c.what;
        // Every element's power-in is the power of its left net.
        for (int i = 0; i < rung->GetRowCount(); ++i)
            for (int j = 0; j < rung->GetColumnCount(); ++j) {
                const CElementState& s = rung->GetElementAt(i, j)->GetState();
                if (s.leftNet >= 0) {
                    EXPECT_EQ(s.leftPowered, rung->IsNetPowered(s.leftNet)) << c.what << " " << i << "," << j;
                }
            }
        // Running it again gives the same picture.
        rung->EvaluatePowerFlow(nullptr);
        // A second run must not build on the power left by the first. The "e1" case also shows
        // that evaluating leaves lastState alone: had it become on, the edge would be gone and the
        // result "00".
        EXPECT_EQ(PowerOut(*rung), c.out) << c.what << " (again)";
    }
}

TEST(PowerFlow, CellsOnNoNetKeepTheirBytesAndTheMonitorSeesEveryCell)
{
    LadderEnv ladder;
    LayoutEnv layout;
    // Notes the order of the calls and switches every operand on, so the power seen below stems
    // from the monitor and not from preset states.
    struct Monitor : IElementMonitor {
        std::vector<CElement*> seen;
        void Evaluate(CElement& e) override
        {
            seen.push_back(&e);
            e.GetState().operandOn = true;
        }
    } monitor;
    auto rung = MakeRung({"K K O", "K F F"});
    Compile(*rung, {{{0, 1}, {1, 2}, {2, G}}, {{0, 1}, {-1, -1}, {-1, -1}}});
    CElementState& loose = rung->GetElementAt(1, 1)->GetState();
    // Set to true beforehand, since a cell that was false could not show whether the evaluation
    // had cleared it.
    loose.leftPowered = loose.rightPowered = loose.bodyPowered = true;
    rung->EvaluatePowerFlow(&monitor);
    // Two rows of three cells: the monitor also gets the cells that lie on no net.
    EXPECT_EQ(monitor.seen.size(), 6u);
    EXPECT_EQ(monitor.seen.front(), rung->GetElementAt(0, 0));
    EXPECT_EQ(monitor.seen.back(), rung->GetElementAt(1, 2));
    // In the second row the contact conducts, the loose cell keeps its preset 1, and the last cell
    // was never powered.
    EXPECT_EQ(PowerOut(*rung), (std::vector<std::string>{"111", "110"}));
    EXPECT_TRUE(loose.leftPowered);
    EXPECT_TRUE(loose.rightPowered);
    EXPECT_TRUE(rung->IsNetPowered(2));
    EXPECT_FALSE(rung->IsNetPowered(G)) << "the right rail is no left net, so the rung does not know it";
}
