// Rungs written as text for the grid tests. A row is a line of cells separated
// by blanks; a cell is a type letter and an optional link mark:
//   F FREE  H HLINE  P PIN  B BODY  N NOP  K "||"  C "|/|"  I "|NI|"  T "|NOT|"
//   E "|DP|"  R "|P|"  O OUT  M MCS  L LSCR  U CTU  D CTUD  S SR
//   marks: v down link (1), ^ up link (2), | both (3), . none (0).
// Column 0 carries the rail (3) unless it has a mark of its own.
#pragma once

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungRow.h"

namespace laddertest {

inline const std::map<char, int>& CellLetters()
{
    static const std::map<char, int> letters = {
        {'F', ElemId::FREE},        {'H', ElemId::HLINE},      {'P', ElemId::PIN},        {'B', ElemId::BODY},
        {'N', ElemId::NOP},         {'K', ElemId::CONTACT},    {'C', ElemId::CONTACT_NOT}, {'I', ElemId::CONTACT_NI},
        {'T', ElemId::NOT},         {'E', ElemId::CONTACT_DP}, {'R', ElemId::EDGE_P},     {'O', ElemId::OUT},
        {'M', ElemId::MCS},         {'L', ElemId::LSCR},       {'U', ElemId::CTU},        {'D', ElemId::CTUD},
        {'S', ElemId::SR},
    };
    return letters;
}

inline int LinkOf(char mark)
{
    switch (mark) {
    case 'v': return 1;
    case '^': return 2;
    case '|': return 3;
    default: return 0;
    }
}

// Fills a rung (which should have no rows) from text rows; box cells point at
// the box above them.
inline void FillRung(CRung& rung, const std::vector<std::string>& rows)
{
    for (const std::string& text : rows) {
        auto* row = new CRungRow(&rung);
        std::istringstream in(text);
        std::vector<std::string> cells;
        for (std::string cell; in >> cell;)
            cells.push_back(cell);
        for (size_t j = 0; j < cells.size(); ++j) {
            const std::string& cell = cells[j];
            const int type = CellLetters().at(cell[0]);
            int flags = cell.size() > 1 ? LinkOf(cell[1]) : (j == 0 ? ElemLink::Rail : 0);
            auto* e = new CElement;
            e->Init(type, row, nullptr, flags);
            row->InsertAt(static_cast<int>(j), e);
        }
        rung.AppendRow(row);
    }
    for (int i = 0; i < rung.GetRowCount(); ++i)
        for (int j = 0; j < rung.GetRow(i)->GetCount(); ++j) {
            CElement* e = rung.GetElementAt(i, j);
            if (IsBoxCellType(e->GetType()))
                e->SetBoxOwner(CElement::FindBoxOwner(e));
        }
}

inline std::unique_ptr<CRung> MakeRung(const std::vector<std::string>& rows)
{
    auto rung = std::make_unique<CRung>();
    FillRung(*rung, rows);
    return rung;
}

// The rung in the same notation (column 0 shows a mark only when it is not 3).
inline std::vector<std::string> Cells(const CRung& rung)
{
    std::vector<std::string> out;
    for (int i = 0; i < rung.GetRowCount(); ++i) {
        std::string line;
        const CRungRow* row = rung.GetRow(i);
        for (int j = 0; j < row->GetCount(); ++j) {
            const CElement* e = row->GetAt(j);
            char letter = '?';
            for (const auto& [c, t] : CellLetters())
                if (t == e->GetType())
                    letter = c;
            if (j)
                line += ' ';
            line += letter;
            const int f = e->GetFlags();
            if (j == 0 ? f != 3 : f != 0)
                line += "..v^|"[f == 0 ? 0 : f + 1];
        }
        out.push_back(line);
    }
    return out;
}

// Installs fixed metrics and a fixed text measure that a test can change.
class LayoutEnv
{
public:
    LayoutEnv()
    {
        InstallLadderLayoutMetrics(&metrics);
        InstallLadderTextMeasure(&measure);
    }
    ~LayoutEnv()
    {
        InstallLadderLayoutMetrics(nullptr);
        InstallLadderTextMeasure(nullptr);
    }
    LayoutEnv(const LayoutEnv&) = delete;
    LayoutEnv& operator=(const LayoutEnv&) = delete;

    CFixedLadderMetrics metrics;
    CFixedTextMeasure measure;
};

} // namespace laddertest
