// Rungs written as text for the compiler tests, and what a compile reported.
//
// A row is a line of cells separated by blanks. A cell is an optional link
// prefix, a body and optional operands:
//   prefix  ^ up link (2)   v down link (1)   + both (3)   0 none
//           (column 0 carries the rail, 3, unless it has a prefix)
//   body    - HLINE   . FREE   PIN   BODY   or an element mnemonic ("||", "OUT", "CTU" ...)
//   operands after ':' separated by ',', e.g. "||:I0.0" or "ADD_I:VW0,VW2,VW4"
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/regex.h>

#include "ladder/codegen/CompileTarget.h"
#include "ladder/compiler/CompileDriver.h"
#include "ladder/compiler/CompileSession.h"
#include "ladder/compiler/LDCompileUtilities.h"
#include "ladder/model/rungs/CompileMsg.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/common/RecordingHost.h"
#include "tests/ladder/model/LadderTestEnv.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace compilertest {

inline int CellType(const std::string& body)
{
    if (body == "-")
        return ElemId::HLINE;
    if (body == ".")
        return ElemId::FREE;
    const int id = ElemType_FromName(std::string_view(body));
    EXPECT_TRUE(id != ElemId::FREE) << "no element " << body;
    return id;
}

// Fills an empty rung from text rows.
inline void FillRung(CRung& rung, const std::vector<std::string>& rows)
{
    for (const std::string& text : rows) {
        auto* row = new CRungRow(&rung);
        std::istringstream in(text);
        int column = 0;
        for (std::string cell; in >> cell; ++column) {
            int flags = column == 0 ? ElemLink::Rail : 0;
            switch (cell[0]) {
            case '^': flags = ElemLink::Up; cell.erase(0, 1); break;
            case 'v': flags = ElemLink::Down; cell.erase(0, 1); break;
            case '+': flags = ElemLink::Rail; cell.erase(0, 1); break;
            case '0': flags = 0; cell.erase(0, 1); break;
            default: break;
            }
            std::string body = cell, operands;
            const size_t colon = cell.find(':');
            if (colon != std::string::npos) {
                body = cell.substr(0, colon);
                operands = cell.substr(colon + 1);
            }
            auto* e = new CElement;
            e->Init(CellType(body), row, nullptr, flags);
            std::istringstream ops(operands);
            int i = 0;
            for (std::string op; std::getline(ops, op, ',');)
                e->SetParamText(i++, wxString::FromUTF8(op));
            row->InsertAt(row->GetCount(), e);
        }
        EXPECT_TRUE(rung.AppendRow(row));
    }
    for (int i = 0; i < rung.GetRowCount(); ++i)
        for (int j = 0; j < rung.GetRow(i)->GetCount(); ++j) {
            CElement* e = rung.GetElementAt(i, j);
            if (IsBoxCellType(e->GetType()))
                e->SetBoxOwner(CElement::FindBoxOwner(e));
        }
}

// Rung i of the list cleared and filled from rungs[i]; rungs are added while
// the list has fewer.
inline void FillRungs(CNetworkList& list, const std::vector<std::vector<std::string>>& rungs)
{
    list.AppendRungs(static_cast<int>(rungs.size()) - list.GetRungCount());
    for (size_t i = 0; i < rungs.size(); ++i) {
        CRung& rung = *list.GetRung(static_cast<int>(i));
        rung.ClearGrid();
        FillRung(rung, rungs[i]);
    }
}

// A target whose record function is the test's own (false while none is set):
// installed into a compiler for the object's life.
class RecordTarget
{
public:
    explicit RecordTarget(LDCopileUtilites& compiler) : compiler_(compiler), previous_(Current())
    {
        Current() = this;
        table_.record = [](IlInsRec* r) { return Current() && Current()->record ? Current()->record(r) : false; };
        compiler_.target = &table_;
    }
    ~RecordTarget()
    {
        compiler_.target = nullptr;
        Current() = previous_;
    }
    RecordTarget(const RecordTarget&) = delete;
    RecordTarget& operator=(const RecordTarget&) = delete;

    std::function<bool(IlInsRec*)> record;

private:
    static RecordTarget*& Current()
    {
        static RecordTarget* current = nullptr;
        return current;
    }
    LDCopileUtilites& compiler_;
    RecordTarget* previous_;
    CompileTargetFns table_;
};

// Models, a project on model 8, fixed metrics, a recording host, a fresh
// compile session and a network list that owns the test's rungs.
class CompilerEnv
{
public:
    CompilerEnv() = default;
    CompilerEnv(const CompilerEnv&) = delete;
    CompilerEnv& operator=(const CompilerEnv&) = delete;

    // A new rung of the list.
    CRung* Rung(const std::vector<std::string>& rows)
    {
        auto* rung = new CRung(&list);
        FillRung(*rung, rows);
        list.InsertRungAt(rung, list.GetRungCount() + 1);
        return rung;
    }

    // The message codes printed so far, in order.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const wxString& line : host.lines)
            for (int code = 0; code < CompileMsg_Count; ++code)
                if (line == Copile_MessageText(code)) {
                    codes.push_back(code);
                    break;
                }
        return codes;
    }

    LDCopileUtilites& Compiler() { return session.compiler; }
    // The block compile of the session's driver.
    int CompileList(const wxString& title = "Main(OB0)", int kind = 1)
    {
        Compiler().blockTitle = title;
        Compiler().blockKind = kind;
        return driver.compile_x(list);
    }

    laddertest::LadderEnv ladder;
    laddertest::LayoutEnv layout;
    RecordingHost host;
    CNetworkList list;
    CCompileSession session;
    LDCompileDriver driver{session};
};

// Object identities in a dump become "########".
inline std::string MaskIds(const wxString& dump)
{
    wxString text = dump;
    wxRegEx ids("(Parant: ?|this: ?|this->: )[0-9A-F]{8}");
    ids.ReplaceAll(&text, "\\1########");
    return std::string(text.utf8_str());
}

} // namespace compilertest
