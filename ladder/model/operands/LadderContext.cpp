/*
 * Keeps one pointer to the installed context and answers with a fixed no-project object while that
 * pointer is null.
 */
#include "ladder/model/operands/LadderContext.h"

#include "ladder/InstallPoints.h"

namespace {

class NoProject : public ILadderContext
{
public:
    int CurPlcType() const override { return LadderContext_NoProjectModel; }
    bool HasSubroutine(uint32_t) const override { return false; }
};

const NoProject kNoProject;
const ILadderContext* g_context = nullptr;

} // namespace

const ILadderContext& LadderContext()
{
    return g_context ? *g_context : kNoProject;
}

// Returns the displaced pointer for later restoring; passing null brings back kNoProject.
const ILadderContext* InstallLadderContext(const ILadderContext* context)
{
    const ILadderContext* previous = g_context;
    g_context = context;
    return previous;
}
