/*
 * Keeps one program-wide pointer to the device parameter image and falls back to blocks in memory
 * while it is null.
 */
#include "ladder/compiler/DevParamAccess.h"

#include "ladder/InstallPoints.h"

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

IDevParamImage* InstallDevParamImage(IDevParamImage* image)
{
    IDevParamImage* previous = g_image;
    g_image = image;
    return previous;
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
    // A short source changes only the leading bytes: 3 bytes into an 8-byte block leave bytes 3 to
    // 7 as they were.
    if (src && n)
        std::memcpy(dst, src, n < size ? n : size);
}
