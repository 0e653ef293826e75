/*
 * Computes the height of a rung's symbol rows.
 */
#include "ladder/model/rungs/RungSymbolComment.h"

#include "ladder/model/layout/LadderLayout.h"
#include "ladder/model/rungs/Rung.h"

int CRungSymbolComment::GetHeight() const
{
    if (!rung_ || !LadderLayoutMetrics().ShowSymbolRows())
        return 0;
    const int n = static_cast<int>(rung_->GetSymbolNames().size());
    if (n == 0)
        return 0;
    // Two texts at line height 12 give 3 * 15 + 10 = 55.
    return (n + 1) * (LadderTextMeasure().LineHeight() + 3) + 10;
}
