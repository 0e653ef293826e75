#include "ladder/model/operands/LadderContext.h"

namespace {

class NoProject : public ILadderContext
{
public:
    int CurPlcType() const override { return LadderContext_NoProjectModel; }
    bool HasSubroutine(uint32_t) const override { return false; }
};

const NoProject kNoProject;
const ILadderContext* g_context = &kNoProject;

} // namespace

const ILadderContext& LadderContext()
{
    return *g_context;
}

void SetLadderContext(const ILadderContext* context)
{
    g_context = context ? context : &kNoProject;
}
