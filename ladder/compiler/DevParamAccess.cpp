#include "ladder/compiler/DevParamAccess.h"

#include <cstring>

namespace {

IDevParamImage* g_image = nullptr;

CDevParamBlocks& StandIn()
{
    static CDevParamBlocks blocks;
    return blocks;
}

} // namespace

IDevParamImage& DevParamImage()
{
    return g_image ? *g_image : StandIn();
}

void SetDevParamImage(IDevParamImage* image)
{
    g_image = image;
}

int CDevParamBlocks::HashBuild(std::vector<unsigned char>& out)
{
    out.clear();
    if (hashResult != 0)
        return -1;
    out = hash;
    return 0;
}

void CDevParamBlocks::Copy(uint8_t* dst, size_t size, const uint8_t* src, size_t n)
{
    if (src && n)
        std::memcpy(dst, src, n < size ? n : size);
}
