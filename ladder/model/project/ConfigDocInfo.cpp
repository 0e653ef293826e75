#include "ladder/model/project/ConfigDocInfo.h"

namespace {
const IConfigDocInfo* g_info = nullptr;
}

void SetConfigDocInfo(const IConfigDocInfo* info)
{
    g_info = info;
}

wxString ConfigDoc_PlcTypeName()
{
    return g_info ? g_info->PlcTypeName() : wxString();
}
