// Projects for the stream, header and undo tests: the test models and layout, a
// frozen clock, a rich sample project, and the project stream as bytes.
#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

#include "ladder/InstallPoints.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/catalogue/CodeGenTarget.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "ladder/model/symbols/SymbolHash.h"
#include "ladder/model/symbols/SymbolTable.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/bytes/ByteIO.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"
#include "tests/ladder/model/StreamTestUtil.h"

namespace doctest {

using streamtest::U8;

// Models 8 and 7, the fixed layout and a clock frozen at 2023-11-14.
struct ProjectEnv {
    laddertest::LadderEnv ladder;
    laddertest::LayoutEnv layout;
    streamtest::FrozenClock clock{1700000000};

    // A new project on a model: Main, SBR-0 and INT-0 with one empty rung each.
    static std::unique_ptr<CLadderDoc> NewProject(uint32_t model = 8)
    {
        auto doc = std::make_unique<CLadderDoc>();
        doc->SetPlcType(model);
        doc->InitNew();
        return doc;
    }
};

inline std::string StreamOf(CLadderDoc& doc, int version)
{
    ByteWriter out;
    EXPECT_TRUE(version == 6 ? doc.WriteStreamV6(out) : doc.WriteStreamV5(out));
    return out.buffer();
}

inline bool ReadStreamInto(CLadderDoc& doc, const std::string& bytes, int version)
{
    ByteReader in(bytes.data(), bytes.size());
    return version == 6 ? doc.ReadStreamV6(in) : doc.ReadStreamV5(in);
}

// A block's rung `i` emptied and filled from text rows with operands.
inline CRung& FillBlockRung(CProgramBlock& block, int i, const std::vector<std::string>& rows,
                            const std::vector<wxString>& operands, const wxString& comment)
{
    CNetworkList& list = *block.GetNetworks();
    while (list.GetRungCount() <= i)
        list.AppendRungs(1);
    CRung& rung = *list.GetRung(i);
    rung.ClearGrid();
    streamtest::FillSample(rung, rows, operands, comment);
    list.Renumber();
    list.LayoutRungs();
    return rung;
}

// Several blocks of every kind, multi-row boxes, local symbols, symbol tables,
// header texts, a password, a code-generation target and parameter bytes.
inline void FillRichProject(CLadderDoc& doc)
{
    CProgramBlocks& blocks = *doc.GetBlocks();
    CProgramBlock& main = *blocks.MainList().front();
    main.SetUserName(U8("主程序"));
    main.SetText1("first text");
    main.SetSpare(0x01020304);
    FillBlockRung(main, 0, {"K H D", "K F P", "C Hv P", "F F^ O"}, {"I0.0", "C5", "10", "I0.1", "I0.2", "Q0.3"},
                  U8("计数器 C5"));
    FillBlockRung(main, 1, {"K H S", "C H P"}, {"I1.0", "M2.0", "I1.1"}, "");
    FillBlockRung(main, 2, {"E Hv O", "F K^ O"}, {"I2.0", "Q1.0", "M0.0", "Q1.1"}, "line 1\r\nline 2");
    main.GetNetworks()->GetRung(2)->SetSavedCounts(0, 0, 0x55);
    main.GetNetworks()->SymbolHash().Append("Start", "I0.0", U8("启动"));
    main.GetNetworks()->SymbolHash().Append("Count", "C5", "");
    main.GetNetworks()->SymbolHash().Rebuild();

    for (int type : {BlockType::Subroutine, BlockType::Subroutine, BlockType::Interrupt}) {
        CProgramBlock* b = blocks.CreateBlock(type);
        b->CreateNetworks();
        b->SetText2("t2");
        FillBlockRung(*b, 0, {"K O"}, {"M1.0", "Q2.0"}, wxString::Format("block %s", b->GetShortName()));
    }
    CProgramBlock& sbr0 = *blocks.SubroutineList().front();
    FillBlockRung(sbr0, 1, {"T H O"}, {"Q0.0"}, "");

    CSymbolTables& tables = *doc.GetSymbolTables();
    tables.GetTable(1)->SetName(U8("电机"));
    tables.GetTable(1)->Symbols().Append("Run", "Q0.0", U8("运行"));
    tables.GetTable(1)->Symbols().Append("Stop", "I0.1", "");
    CSymbolTable* valves = tables.AddTable();
    valves->SetName("Valves");
    valves->Symbols().Append("V1", "Q1.0", "first valve");
    tables.AfterLoad();

    doc.SetVersionText("1.2.3");
    doc.SetCompany(U8("卡维尔"));
    doc.SetAuthor("Engineer");
    doc.SetComment(U8("项目说明\r\n"));
    doc.SetRamResText("RamRes={\nacc,4\n}\n");
    doc.SetIoConfigText("io");
    doc.SetPassword("pw");
    doc.SetCodeGenTarget(CodeGen::Stm32);
    doc.PlcParam().bytes[PlcParamRec::OffFillMark] = 5;
    doc.PlcParam().bytes[PlcParamRec::OffMcu] = 0x42;
}

} // namespace doctest
