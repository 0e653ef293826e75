#include "ladder/model/catalogue/PlcModelLimits.h"

namespace {

class NoModels : public IPlcModelLimits
{
public:
    bool TypeEnabled(int, int) const override { return false; }
    bool AddrInRange(int, int, uint32_t) const override { return false; }
    bool InstEnabled(int, uint32_t) const override { return false; }
};

const NoModels kNoModels;
const IPlcModelLimits* g_limits = &kNoModels;

} // namespace

const IPlcModelLimits& PlcModelLimits()
{
    return *g_limits;
}

void SetPlcModelLimits(const IPlcModelLimits* limits)
{
    g_limits = limits ? limits : &kNoModels;
}
