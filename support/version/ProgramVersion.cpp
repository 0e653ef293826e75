/*
 * Chooses between a resource that the program installed and a built-in default. The installed one
 * is held as an atomic pointer, and null selects the default, so readers get a valid reference
 * either way.
 */
#include "support/version/ProgramVersion.h"

#include "support/version/VersionResource.h"

#include <atomic>

#include "support/InstallPoints.h"

#ifndef KAVEL_VERSION_TEXT
#define KAVEL_VERSION_TEXT "0.0.0"
#endif

namespace {

std::atomic<const VersionResource*> g_program{nullptr};

VersionResource MakeDefault()
{
    VersionResource res;
    // English (United States), Unicode: 0x0409, code page 0x04B0.
    res.hasTranslation = true;
    // Low byte first: 09 04 is 0x0409 and B0 04 is 0x04B0. The key of the table below must spell
    // the same pair, since string lookups derive their key from these bytes.
    res.translation = std::string("\x09\x04\xB0\x04", 4);
    const wxString version = KAVEL_VERSION_TEXT;
    res.tables.push_back({"040904B0",
                          {{"CompanyName", "Kavel"},
                           {"FileDescription", "KavelStudio ladder programming and device configuration"},
                           {"FileVersion", version},
                           {"InternalName", "KavelStudio"},
                           {"LegalCopyright", "Copyright (C) Kavel. All rights reserved."},
                           {"OriginalFilename", "KavelStudio"},
                           {"ProductName", "KavelStudio"},
                           {"ProductVersion", version}}});
    return res;
}

} // namespace

const VersionResource& ProgramVersion_Resource()
{
    // Built on the first call and kept until exit, so references to it stay valid.
    static const VersionResource def = MakeDefault();
    const VersionResource* program = g_program.load();
    return program ? *program : def;
}

const VersionResource* InstallProgramVersion(const VersionResource* resource)
{
    // Only the pointer is stored: the resource must stay alive while installed. The previous one
    // is returned.
    return g_program.exchange(resource);
}
