/*
 * Keeps one provider pointer, null until installed; installing returns the previous provider, so a
 * caller can put it back.
 */
#include "ladder/model/project/ConfigDocInfo.h"

#include "ladder/InstallPoints.h"

namespace {
const IConfigDocInfo* g_info = nullptr;
}

const IConfigDocInfo* InstallConfigDocInfo(const IConfigDocInfo* info)
{
    const IConfigDocInfo* previous = g_info;
    g_info = info;
    return previous;
}

wxString ConfigDoc_PlcTypeName()
{
    return g_info ? g_info->PlcTypeName() : wxString();
}
