// The text rows of the compiler tests' rung filler for a random network of
// the ladder oracle: its contacts on I0.0 .., its coils on the bits of
// V byte `vByte`.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ladder/compiler/LadderOracle.h"

namespace codegentest {

inline std::vector<std::string> OracleRows(const oracle::Network& net, int vByte)
{
    const oracle::Grid g = net.Lay();
    std::vector<std::string> rows;
    for (const auto& line : g.cells) {
        std::string row;
        for (size_t c = 0; c < line.size(); ++c) {
            const oracle::Cell& cell = line[c];
            std::string text = c == 0 || cell.flags == 3 ? "+" : cell.flags == 1 ? "v" : cell.flags == 2 ? "^" : "";
            switch (cell.type) {
            case oracle::Cell::Free: text += "."; break;
            case oracle::Cell::HLine: text += "-"; break;
            case oracle::Cell::Contact: text += "||:" + oracle::OperandOf('I', cell.var); break;
            case oracle::Cell::ContactNot: text += "|/|:" + oracle::OperandOf('I', cell.var); break;
            case oracle::Cell::Coil:
                EXPECT_LT(cell.var, 8);
                text += "OUT:V" + std::to_string(vByte) + "." + std::to_string(cell.var);
                break;
            }
            row += (c ? " " : "") + text;
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace codegentest
