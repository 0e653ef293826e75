#include "ladder/model/operands/PlcMemImage.h"

namespace {
IPlcMemImage* g_current = nullptr;
}

IPlcMemImage* CurrentMemImage()
{
    return g_current;
}

void SetCurrentMemImage(IPlcMemImage* image)
{
    g_current = image;
}
