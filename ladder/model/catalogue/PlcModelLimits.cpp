/*
 * Answers model questions through one replaceable pointer, falling back on an object that says no
 * to everything.
 */
#include "ladder/model/catalogue/PlcModelLimits.h"

#include "ladder/InstallPoints.h"

namespace {

class NoModels : public IPlcModelLimits
{
public:
    bool TypeEnabled(int, int) const override { return false; }
    bool AddrInRange(int, int, uint32_t) const override { return false; }
    bool InstEnabled(int, uint32_t) const override { return false; }
};

const NoModels kNoModels;
const IPlcModelLimits* g_limits = nullptr;

} // namespace

const IPlcModelLimits& PlcModelLimits()
{
    return g_limits ? *g_limits : kNoModels;
}

// Null brings the fallback back. The pointer is not owned, so the object must outlive its
// installation.
const IPlcModelLimits* InstallPlcModelLimits(const IPlcModelLimits* limits)
{
    const IPlcModelLimits* previous = g_limits;
    g_limits = limits;
    return previous;
}
