// The compile's RAM-resource record: what the generator of the C-based core
// reads while it links, filled by the whole-project compile and by the
// RAM-resource functions of the project. Each compile session has its own.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

struct c_plc_Pack;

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

    // The hand-over to the controller-core generation: the linked C-core image
    // (the link step writes the API numbers into it), whether the chip family
    // is an assembly family, the success mark the generators set, their
    // failure messages in order, and the template package of the running
    // generation (null outside it).
    std::vector<unsigned char>* image = nullptr;
    bool asmMode = false;
    bool ok = false;
    wxArrayString msgs;
    const c_plc_Pack* pack = nullptr;

    // The texts by the names the generators use.
    const wxString& prjDir() const { return texts[ProjectFolder]; }
    const wxString& prjName() const { return texts[ProjectName]; }
    const wxString& c_datzPath() const { return texts[TemplateFolder]; }
    const wxString& c_mcu() const { return texts[ChipFamily]; }
    const wxString& prjVersion() const { return texts[VersionText]; }
    const wxString& prjCompany() const { return texts[Company]; }
    const wxString& prjAuthor() const { return texts[Author]; }
    const wxString& prjComment() const { return texts[Comment]; }
};
