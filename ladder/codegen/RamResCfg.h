// The compile's RAM-resource record: what the generator of the C-based core
// reads while it links, filled by the whole-project compile and by the
// RAM-resource functions of the project. Each compile session has its own.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/string.h>

struct RamResCfg {
    // Texts by index.
    enum : int {
        ProjectFolder = 0,
        ProjectName = 1,
        // 2: not written by the compiler
        TemplateFolder = 3, // the C-core template folder
        ChipFamily = 4,     // the "mcu" value of the RAM-resource block
        VersionText = 5,
        Company = 6,
        Author = 7,
        Comment = 8,        // the project comment without its RAM-resource block
        ConfigTypeName = 9, // controller type name of the configuration document
        TextCount = 10,
    };

    int32_t model = 0;
    wxString texts[TextCount];
    // Words of the C-core generator; the compile sets the second to 1.
    uint32_t words[4] = {};
    // RAM-resource values.
    wxArrayString values;
};
