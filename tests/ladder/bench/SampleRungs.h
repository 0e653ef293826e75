// The sample rungs the ladder benchmarks build their programs of: a counter
// with a parallel branch, a set coil and a two-branch output, in turn.
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/ladder/model/StreamTestUtil.h"

namespace benchrungs {

// Fills `list` with `rungs` rungs of three sample kinds in turn, numbered and laid out.
inline void FillSampleRungs(CNetworkList& list, int rungs)
{
    static const struct {
        std::vector<std::string> rows;
        std::vector<wxString> operands;
        const char* comment;
    } samples[] = {
        {{"K H D", "K F P", "C Hv P", "F F^ O"}, {"I0.0", "C5", "10", "I0.1", "I0.2", "Q0.3"}, "counter C5"},
        {{"K H S", "C H P"}, {"I1.0", "M2.0", "I1.1"}, ""},
        {{"E Hv O", "F K^ O"}, {"I2.0", "Q1.0", "M0.0", "Q1.1"}, "line 1\r\nline 2"},
    };
    list.AppendRungs(rungs - list.GetRungCount());
    for (int i = 0; i < rungs; ++i) {
        const auto& s = samples[i % std::size(samples)];
        CRung& rung = *list.GetRung(i);
        rung.ClearGrid();
        streamtest::FillSample(rung, s.rows, s.operands, s.comment);
    }
    list.Renumber();
    list.LayoutRungs();
}

} // namespace benchrungs
