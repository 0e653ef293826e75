// The two rungs of the online tests' project: I0.0 drives Q0.0, M0.1 drives Q0.1.
#pragma once

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "tests/ladder/compiler/CompilerTestUtil.h"

namespace onlinetest {

inline void FillLampRungs(CLadderDoc& doc)
{
    CNetworkList& list = *doc.GetBlocks()->MainList().front()->GetNetworks();
    if (list.GetRungCount() < 2)
        list.AppendRungs(2 - list.GetRungCount());
    const char* rungs[] = {"||:I0.0 OUT:Q0.0", "||:M0.1 OUT:Q0.1"};
    for (int i = 0; i < 2; ++i) {
        list.GetRung(i)->ClearGrid();
        compilertest::FillRung(*list.GetRung(i), {rungs[i]});
    }
}

} // namespace onlinetest
