// Build step: packs one device-model description into its .datz package.
//   kavel_cfgpack OUT.datz MODEL.ini
#include <cstdio>
#include <string>

#include <wx/init.h>

#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"

int main(int argc, char** argv)
{
    // Keeps wxWidgets initialised until main returns.
    wxInitializer init;
    // A bad call or a failed start of wxWidgets ends with 2, a failure with the files with 1.
    if (!init.IsOk() || argc != 3) {
        std::fprintf(stderr, "usage: kavel_cfgpack OUT.datz MODEL.ini\n");
        return 2;
    }
    std::string text, container;
    if (!SafeFile_Read(wxString::FromUTF8(argv[2]), text)) {
        std::fprintf(stderr, "kavel_cfgpack: cannot read %s\n", argv[2]);
        return 1;
    }
    if (!Datz_PackBuf(text.data(), text.size(), container)) {
        std::fprintf(stderr, "kavel_cfgpack: %s cannot be packed\n", argv[2]);
        return 1;
    }
    wxString error;
    // The output is written only once reading and packing have succeeded, so an earlier failure
    // leaves an existing package untouched.
    if (!SafeFile_Write(wxString::FromUTF8(argv[1]), container, 0644, &error)) {
        std::fprintf(stderr, "kavel_cfgpack: %s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    return 0;
}
