/*
 * Keeps one image pointer without owning it, null until installed; installing returns the
 * displaced pointer for restoring.
 */
#include "ladder/model/operands/PlcMemImage.h"

#include "ladder/InstallPoints.h"

namespace {
IPlcMemImage* g_current = nullptr;
}

IPlcMemImage* CurrentMemImage()
{
    return g_current;
}

IPlcMemImage* InstallCurrentMemImage(IPlcMemImage* image)
{
    IPlcMemImage* previous = g_current;
    g_current = image;
    return previous;
}
