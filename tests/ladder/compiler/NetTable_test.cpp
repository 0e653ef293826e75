// The net table: every cell's left and right net id, written into the
// elements, and the controller-model check that comes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/compiler/RungNetToLDObject.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace {

using compilertest::CompilerEnv;

// The two net ids a cell must hold after the compile. A side that belongs to no net is expected as
// -1, while 0 is a real net: the left rail.
struct Net {
    int row, col, left, right;
};

struct NetCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Net> nets;
};

// Builds a net id with the row in the high byte and the column in the low one: Id(1, 2) is 256 + 2
// = 258. The column must stay below 256, or its bits run into the row.
int Id(int row, int col)
{
    return (row << 8) | col;
}

} // namespace

TEST(NetTable, CellsGetTheNetsOfTheirTwoSides)
{
    constexpr int G = NetId::Gnd;
    // A contact opens a new net on its right, numbered after the next cell: the one at 0,0 gives
    // Id(0, 1) = 1, the one at 1,0 gives 257. Wires pass their left net on. In the row strings "v"
    // links a cell's left side downwards, "^" upwards and "+" both ways.
    const std::vector<NetCase> cases = {
        {"column 0 is the rail whatever its links",
         {"0||:I0.0 - OUT:Q0.0", "v||:I0.1 - .", "^. - .", "+- - ."},
         {{0, 0, 0, 1}, {1, 0, 0, 257}, {2, 0, 0, -1}, {3, 0, 0, 0}, {3, 1, 0, 0}}},
        {"a contact after a contact starts the net between them",
         {"||:I0.0 - - OUT:Q0.0", ". ||:I0.1 ||:I0.2 ."},
         {{1, 1, Id(1, 1), 258}, {1, 2, 258, Id(1, 3)}}},
        {"a wire carries the contact's net to the coil, which ends on the rail",
         {"||:I0.0 - - OUT:Q0.0"},
         {{0, 0, 0, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {0, 3, 1, G}}},
        {"a wire in the last column keeps its net",
         {"||:I0.0 - -"},
         {{0, 2, 1, 1}}},
        {"FREE outside column 0 has no nets unless it carries a link",
         {"||:I0.0 ||:I0.1 OUT:Q0.0", "||:I0.2 . ^.", "||:I0.3 ^. ."},
         {{1, 1, -1, -1}, {1, 2, 2, -1}, {2, 1, 257, -1}, {2, 0, 0, 257}, {2, 2, -1, -1}}},
        {"a contact whose neighbour is joined from above takes that net",
         {"||:I0.0 ||:I0.1 OUT:Q0.0", "||:I0.2 ^. ."},
         {{1, 0, 0, 1}, {0, 1, 1, 2}}},
        {"a vertical link merges two nets; the smaller id wins everywhere",
         {"||:I0.0 ||:I0.1 OUT:Q0.0", "||:I0.2 - ^."},
         {{1, 0, 0, 2}, {1, 1, 2, 2}, {1, 2, 2, -1}, {0, 1, 1, 2}, {0, 2, 2, G}}},
        {"a FREE left neighbour gets no net from the cell after it",
         {"||:I0.0 ||:I0.1 OUT:Q0.0", ". ||:I0.2 OUT:Q0.1"},
         {{1, 0, 0, -1}, {1, 1, 257, 258}, {1, 2, 258, G}}},
        {"a two-input box: the box and its PIN end on the rail, BODY has no nets",
         {"||:I0.0 CTU:C0,10", "||:I0.1 PIN", ". BODY"},
         {{0, 1, 1, G}, {1, 1, 257, G}, {2, 1, -1, -1}}},
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.what);
        CompilerEnv env;
        CRung* rung = env.Rung(c.rows);
        // The caller owns the returned tree. Only the ids left in the elements matter here, so it
        // is dropped at once; deleting a null result does nothing.
        delete Rung2LDObj(env.Compiler(), rung, nullptr);
        for (const Net& n : c.nets) {
            SCOPED_TRACE(testing::Message() << "cell " << n.row << "," << n.col);
            const CElementState& st = rung->GetElementAt(n.row, n.col)->GetState();
            EXPECT_EQ(st.leftNet, n.left);
            EXPECT_EQ(st.rightNet, n.right);
        }
    }
}

TEST(NetTable, TableDumpShowsNetAndNodeIds)
{
    // Runs the analyser step by step instead of through Rung2LDObj, so the log can be read
    // straight after the nets are built.
    CompilerEnv env;
    CRung* rung = env.Rung({"||:I0.0 - OUT:Q0.0"});
    CRungNetToLDObject analyser(env.Compiler());
    wxString log;
    analyser.Begin(rung, &log);
    ASSERT_TRUE(analyser.BuildNets());
    // Without the marker Find gives -1, which Left takes as a huge count, so the whole log would
    // be compared.
    const wxString head = log.Left(log.Find(">>Step1"));
    EXPECT_EQ(head, "\r\nxWireid:\r\n"
                    " 00    {00.00,00.01} {00.01,00.01} {00.01,99.98}\r\n"
                    "\r\nnxWireid:\r\n"
                    " 00    {00.00,00.01} {00.01,00.01} {00.01,     }\r\n"
                    "PrintNetObjectId_x:\r\n"
                    "NetID: Vcc\r\n"
                    "NetID: 00.01\r\n"
                    "NetID: Gnd\r\n");
    const int grid = log.Find(wxString::FromUTF8("中\r\n"));
    ASSERT_NE(grid, wxNOT_FOUND);
    // The position skips three characters: the heading's last one, then CR and LF. The coil's
    // right net 25442 is the right rail, 99 * 256 + 98, which the first table prints as 99.98.
    EXPECT_TRUE(log.Mid(grid + 3).StartsWith(" 00    {00,01} {  ,  } {01,25442}\r\n"));
}

TEST(NetTable, UnsupportedInstructionStopsBeforeNumbering)
{
    CompilerEnv env;
    env.ladder.models.models[8].missingInstructions = {ElemId::CONTACT_NOT, ElemId::OUT};
    // Column by column: the "|/|" of row 1 comes before the OUT of row 0.
    CRung* rung = env.Rung({"||:I0.0 ||:I0.1 OUT:Q0.0", "||:I0.2 |/|:I0.3 ."});
    EXPECT_EQ(Rung2LDObj(env.Compiler(), rung, nullptr), nullptr);
    // The OUT at 0,2 is missing from the model as well, yet one code is expected: the check ends
    // at the first hit.
    EXPECT_EQ(env.Codes(), std::vector<int>{CompileMsgId::InstNotSupported});
    CElement* reported = rung->GetElementAt(1, 1);
    EXPECT_EQ(env.Compiler().GetMsgElement(), reported);
    EXPECT_EQ(env.list.CompileMsg().GetIndex(), CompileMsgId::InstNotSupported);
    EXPECT_EQ(env.list.CompileMsg().GetElement(), reported);
    // Even column 0, which numbering would put on the left rail, must still be without a net.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(rung->GetElementAt(0, c)->GetState().leftNet, NetId::None);
}

TEST(NetTable, GridBeyondTheLimitsIsRefusedNamingThem)
{
    // The editor makes no such rung, but net ids past 98 rows or 255 columns
    // would meet the right rail's: the analyser refuses the grid and says why.
    const struct {
        // With 99 rows and 256 columns the highest cell id is 98 * 256 + 255 = 25343, below the
        // right rail's 25442. Row 99 would reach that number at column 98, and column 256 of row 0
        // would get the id of cell 1,0.
        int rows, columns;
        bool allowed;
    } cases[] = {{99, 256, true}, {1, 1, true}, {100, 3, false}, {3, 257, false}, {120, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        CompilerEnv env;
        // The size goes to CheckGridSize as arguments, so a small rung will do; it supplies the
        // rung number and the first cell that the message names.
        CRung* rung = env.Rung({"||:I0.0 OUT:Q0.0"});
        CRungNetToLDObject analyser(env.Compiler());
        analyser.Begin(rung, nullptr);
        EXPECT_EQ(analyser.CheckGridSize(c.rows, c.columns), c.allowed);
        if (c.allowed) {
            EXPECT_TRUE(env.host.lines.empty());
            continue;
        }
        const wxString text = wxString::Format(
            "Rung %d has %d rows and %d columns: a rung has at most 99 rows and 256 columns.", rung->GetNumber(),
            c.rows, c.columns);
        EXPECT_EQ(env.host.lines, std::vector<wxString>{text});
        // The refusal has no numbered message: the index stays Unknown and the text carries the
        // reason.
        EXPECT_EQ(env.list.CompileMsg().GetIndex(), CompileMsgId::Unknown);
        EXPECT_EQ(env.list.CompileMsg().GetText(), text);
        EXPECT_EQ(env.list.CompileMsg().GetElement(), rung->GetElementAt(0, 0));
    }
}
