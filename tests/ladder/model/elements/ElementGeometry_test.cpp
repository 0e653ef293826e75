// Element geometry from rows and columns, the widths each class needs with the
// symbol widening, and the three hit tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/model/rungs/ElemDesc.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/layout/LadderRowLayout.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "ladder/model/symbols/Symbol.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace {

using laddertest::FillRung;
using laddertest::LadderEnv;
using laddertest::LayoutEnv;
using laddertest::MakeRung;

constexpr int Body = 60; // row body height of these tests
constexpr int Band = 10; // hit band (cell margin)

struct GeometryEnv {
    LadderEnv ladder;
    LayoutEnv layout;
    GeometryEnv() { layout.metrics.rowHeight = Body; }
};

CElement* At(CRung& rung, int i, int j)
{
    return rung.GetElementAt(i, j);
}

} // namespace

TEST(ElementGeometry, MultiRowBoxSpansItsCellsBelow)
{
    GeometryEnv env;
    auto rung = MakeRung({"K D", "K P", "K P", "K O"});
    rung->Layout();
    const CElementPostion& box = At(*rung, 0, 1)->GetPosition();
    EXPECT_EQ(box.GetBoxHeight(), 3 * Body);
    EXPECT_EQ(box.GetHeight(), 3 * Body);
    EXPECT_EQ(box.GetY(), rung->GetRow(0)->GetY());
    EXPECT_EQ(box.GetBodyTop(), rung->GetRow(0)->GetY());
    EXPECT_EQ(box.GetX(), rung->GetColumnCell(1)->GetX());
    // A PIN cell is one row high.
    EXPECT_EQ(At(*rung, 1, 1)->GetPosition().GetBoxHeight(), Body);

    // A symbol band above a row below adds to the box; the box's own band to its height only.
    rung->GetRow(2)->SetBandHeight(16);
    rung->GetRow(0)->SetBandHeight(16);
    rung->Layout();
    EXPECT_EQ(box.GetBoxHeight(), 3 * Body + 16);
    EXPECT_EQ(box.GetHeight(), 16 + 3 * Body + 16);
    EXPECT_EQ(box.GetBodyTop(), rung->GetRow(0)->GetY() + 16);

    // The rung head: x 0, the head width, the height of every row.
    const CElementPostion& head = rung->GetHeadElement()->GetPosition();
    EXPECT_EQ(head.GetX(), 0);
    EXPECT_EQ(head.GetWidth(), env.layout.metrics.leftMargin);
    EXPECT_EQ(head.GetY(), rung->GetRow(0)->GetY());
    EXPECT_EQ(head.GetHeight(), 4 * Body + 32);
    EXPECT_EQ(head.GetBandHeight(), -1);
}

TEST(ElementGeometry, CellsWithoutRowOrColumn)
{
    GeometryEnv env;
    for (const char* type : {"OUT", "CTUD"}) {
        CElement e;
        e.Init(ElemType_FromName(type), nullptr, nullptr, 0);
        const CElementPostion& p = e.GetPosition();
        EXPECT_EQ(p.GetY(), -1) << type;
        EXPECT_EQ(p.GetBandHeight(), -1) << type;
        EXPECT_EQ(p.GetBodyTop(), -1) << type;
        EXPECT_EQ(p.GetBoxHeight(), 100) << type;
        EXPECT_EQ(p.GetHeight(), 100) << type;
        EXPECT_EQ(p.GetX(), 0) << type;
        EXPECT_EQ(p.GetWidth(), 50) << type;
        EXPECT_EQ(e.HitTestPart({25, 50}), HitPart::Cell) << type;
        EXPECT_EQ(e.HitTestPart({0, -1}), HitPart::Above) << type;
    }
    CRung rung;
    EXPECT_EQ(rung.GetHeadElement()->GetPosition().GetY(), -1);
    EXPECT_EQ(rung.GetHeadElement()->GetPosition().GetHeight(), 0);
}

TEST(ElementGeometry, HitTestPartFindsTheEdgeBands)
{
    GeometryEnv env;
    auto rung = MakeRung({"K O"});
    rung->Layout();
    const CElement* e = At(*rung, 0, 0);
    const int x = e->GetPosition().GetX();
    const int y = e->GetPosition().GetY();
    const int w = e->GetPosition().GetWidth();
    const int h = Body;
    struct Case {
        int px, py, part;
    };
    const Case cases[] = {
        {x, y, HitPart::Above},                  // top-left pixel
        {x + w - 1, y, HitPart::Above},          // top-right corner
        {x, y + Band, HitPart::Left},
        {x + w / 2, y + h / 2, HitPart::Cell},   // centre
        {x, y + h - 1, HitPart::Below},          // bottom-left corner
        {x + w - 1, y + h - Band, HitPart::Below},
        {x + w - 1, y + h / 2, HitPart::Right},
        {x + Band, y + Band, HitPart::Cell},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e->HitTestPart({c.px, c.py}), c.part) << c.px - x << "," << c.py - y;
}

TEST(ElementGeometry, HitTestParamUsesTheDrawnTextRectangles)
{
    GeometryEnv env;
    CElement e;
    e.Init(ElemType_FromName("MOV_W"), nullptr, nullptr, 0);
    ASSERT_EQ(e.GetParamCount(), 2);
    e.GetParam(0)->SetTextRect({10, 10, 20, 8});
    e.GetParam(1)->SetTextRect({25, 10, 20, 8}); // overlaps the first
    EXPECT_EQ(e.HitTestParam({12, 12}), e.GetParam(0));
    EXPECT_EQ(e.HitTestParam({27, 12}), e.GetParam(0)) << "the first in operand order";
    EXPECT_EQ(e.HitTestParam({40, 17}), e.GetParam(1));
    EXPECT_EQ(e.HitTestParam({40, 18}), nullptr);
}

TEST(ElementGeometry, HitTestWireFindsTheLinkZoneOfABoxOrItsPins)
{
    GeometryEnv env;
    auto rung = MakeRung({"K S", "K P", "K F"});
    rung->Layout();
    CElement* box = At(*rung, 0, 1);
    CElement* pin = At(*rung, 1, 1);
    const int x = box->GetPosition().GetX();
    const int pinTop = pin->GetPosition().GetBodyTop();

    EXPECT_EQ(CElement::HitTestWire({x + 1, pinTop + Body / 4}, box, false), pin);
    EXPECT_EQ(pin->GetWireHit(), HitPart::Wire);
    EXPECT_EQ(CElement::HitTestWire({x + 1, pinTop + Body / 4 - 1}, box, false), nullptr) << "above the zone";
    EXPECT_EQ(CElement::HitTestWire({x + Band, pinTop + Body / 2}, box, false), nullptr) << "right of the zone";
    // The whole body of the PIN counts when asked.
    EXPECT_EQ(CElement::HitTestWire({x + Band, pinTop + 1}, box, true), pin);
    // The box's own zone.
    const int boxTop = box->GetPosition().GetBodyTop();
    EXPECT_EQ(CElement::HitTestWire({x, boxTop + Body / 2}, box, false), box);
    EXPECT_EQ(box->GetWireHit(), HitPart::Wire);
    // Below the box's column is a FREE cell: no hit.
    const int freeTop = At(*rung, 2, 1)->GetPosition().GetBodyTop();
    EXPECT_EQ(CElement::HitTestWire({x + 1, freeTop + Body / 2}, box, false), nullptr);
    EXPECT_EQ(CElement::HitTestWire({x, boxTop}, nullptr, true), nullptr);
}

TEST(ElementGeometry, UpdateWidthByClass)
{
    GeometryEnv env;
    const int m = env.layout.metrics.cellMargin;
    const int movW = 140 / 2 * static_cast<int>(ElemDesc_GetOperandCount(ElemType_FromName("MOV_W"))) + 4 * m;
    struct Case {
        const char* type;
        int columnWidth;
        int width;
        bool ownWidth;
    };
    const Case cases[] = {
        {"||", 80, 80, false},   // a contact only widens
        {"||", 32, 50, false},
        {"|>B|", 80, 120, false}, // comparison contacts are wider
        {"OUT", 150, 100, true},  // a coil narrows its column
        {"NOP", 32, 100, true},
        {"MOV_W", 300, movW, true},
        {"CTU", 32, 100, true},   // multi-row boxes take the coil width
        {"HLINE", 77, 77, false},
    };
    for (const Case& c : cases) {
        CRung rung;
        rung.AppendColumn(c.columnWidth);
        auto row = std::make_unique<CRungRow>(&rung);
        auto* e = new CElement;
        e->Init(ElemType_FromName(c.type), row.get(), rung.GetColumnCell(0), 3);
        row->InsertAt(0, e);
        ASSERT_TRUE(rung.AppendRow(row.get()));
        row.release();
        EXPECT_FALSE(e->UpdateWidth());
        EXPECT_EQ(e->GetPosition().GetWidth(), c.width) << c.type;
        EXPECT_EQ(rung.GetColumnCell(0)->GetWidth(), c.width) << c.type << ": the column follows";
        EXPECT_EQ(e->GetPosition().useOwnWidth, c.ownWidth) << c.type;
        EXPECT_EQ(rung.GetRow(0)->GetBandHeight(), 0) << c.type << ": no symbols shown";
    }
}

namespace {

// A project whose symbol table 1 names operands; symbol display on.
struct SymbolEnv : GeometryEnv {
    struct Project : laddertest::TestProject {
        CSymbolTables* tables = nullptr;
        CSymbolTables* SymbolTables() const override { return tables; }
    } project;
    CSymbolTables tables;
    CNetworkList list;

    SymbolEnv()
    {
        layout.metrics.showSymbols = true;
        tables.Reset();
        project.tables = &tables;
        InstallLadderContext(&project);
    }
    // A symbol named `name` shown as `display` (8 pixels a character).
    void Symbol(const char* name, const char* display)
    {
        tables.GetTable(1)->Symbols().Append(name, display, "");
        tables.GetTable(1)->Symbols().Rebuild();
    }
    void Local(const char* name, const char* display)
    {
        list.SymbolHash().Append(name, display, "");
        list.SymbolHash().Rebuild();
    }
    // One row of one cell, the element's operands set.
    CElement* Cell(CRung& rung, const char* type, const std::vector<const char*>& operands, int columnWidth = 32)
    {
        rung.AppendColumn(columnWidth);
        auto* row = new CRungRow(&rung);
        auto* e = new CElement;
        e->Init(ElemType_FromName(type), row, rung.GetColumnCell(0), 3);
        for (size_t i = 0; i < operands.size(); ++i)
            e->SetParamText(static_cast<int>(i), operands[i]);
        row->InsertAt(0, e);
        EXPECT_TRUE(rung.AppendRow(row));
        return e;
    }
};

} // namespace

TEST(ElementGeometry, SymbolNamesWidenTheirElements)
{
    SymbolEnv env;
    const int m = env.layout.metrics.cellMargin;
    env.Symbol("M0.1", "Motor_Start"); // 88 pixels
    env.Symbol("M0.2", "AB");          // 16 pixels
    env.Symbol("VW0", "Speed_Setpoint"); // 112
    env.Symbol("C0", "Counter");       // 56, key 16
    struct Case {
        const char* type;
        std::vector<const char*> operands;
        int columnWidth;
        int width;
    };
    const Case cases[] = {
        // Coil width 100 per operand: 88 leaves less than 3m, so 88 + 3m.
        {"OUT", {"M0.1"}, 32, 88 + 3 * m},
        {"OUT", {"M0.2"}, 32, 100},
        // A contact of 50 is narrower than its symbol.
        {"||", {"M0.1"}, 32, 88 + 3 * m},
        {"||", {"M0.3"}, 32, 50},
        // Box slots: 112 + m for the named operand, 70 for the other, 4m.
        {"MOV_W", {"VW0", "VW2"}, 32, 112 + m + 70 + 4 * m},
        // Multi-row box: display + key + " #" + 5m.
        {"CTU", {"C0", "VW2"}, 32, 56 + 16 + 16 + 5 * m},
    };
    for (const Case& c : cases) {
        CRung rung(&env.list);
        CElement* e = env.Cell(rung, c.type, c.operands, c.columnWidth);
        e->UpdateWidth();
        EXPECT_EQ(e->GetPosition().GetWidth(), c.width) << c.type << " " << c.operands[0];
        const bool named = env.tables.FindByName(c.operands[0]) != nullptr;
        // Rows showing a symbol get a band of one text line (the multi-row box leaves it).
        const int band = named && c.type != std::string("CTU") ? env.layout.measure.lineHeight : 0;
        EXPECT_EQ(rung.GetRow(0)->GetBandHeight(), band) << c.type << " " << c.operands[0];
    }

    // Block-local operands are looked up among the block's local symbols.
    CRung rung(&env.list);
    env.Local("L0.0", "Local_Flag_Bit"); // 112
    CElement* local = env.Cell(rung, "OUT", {"L0.0"});
    local->UpdateWidth();
    EXPECT_EQ(local->GetPosition().GetWidth(), 112 + 3 * m);
}
