// The page registry: one record {name, block code, factory} per configuration
// page class, kept sorted by code (equal codes in registration order). The
// system block frame creates the pages of a device model from it; the category
// pages take their names from it. Filled by the registration functions of the
// page folders, which the application calls at start.
#pragma once

#include <cstdint>
#include <wx/string.h>

class _WidgetsPage;
class wxWindow;

using PageFactory = _WidgetsPage* (*)(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

struct ConfigPageDesc;

struct PageRegistry {
    // The registration of a configuration page (config/doc/catalogue/ConfigPages.h):
    // its name, code and kind from the descriptor.
    PageRegistry(PageFactory factory, const ConfigPageDesc& page);
    PageRegistry(PageFactory factory, const char* name, int32_t code, int32_t kind);

    wxString name;
    int32_t code;
    int32_t kind;
    PageFactory factory;
    PageRegistry* next = nullptr;
};

PageRegistry* PageRegistry_Head();
// The first record of a code, or null.
const PageRegistry* PageRegistry_Find(int32_t code);
// The name of the first record of the code; empty when none has it.
wxString PageRegistry_GetName(int32_t code);

// Page switches the system block frame refused since the last apply or reload.
extern int32_t g_PageVetoCount;
