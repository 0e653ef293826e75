// Build step: packs the .csv tables of one controller model into its model module.
//   kavel_modpack OUT.datz TABLE.csv...
// Each table becomes a member named by its file name.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "ladder/model/catalogue/PlcPack.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"

// Works in memory until the last step: the tables are read, built into one payload and packed into
// a container before OUT is written, so an earlier failure leaves an existing OUT untouched.
// Returns 2 when wxWidgets does not start or arguments are missing, and 1 for a failed read, build
// or write.
int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk() || argc < 3) {
        std::fprintf(stderr, "usage: kavel_modpack OUT.datz TABLE.csv...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 2; i < argc; ++i) {
        const wxString path = wxString::FromUTF8(argv[i]);
        std::string data;
        if (!SafeFile_Read(path, data)) {
            std::fprintf(stderr, "kavel_modpack: cannot read %s\n", argv[i]);
            return 1;
        }
        // The directory is dropped, so tables of the same name from two directories would give two
        // members with one name.
        members.emplace_back(std::string(wxFileName(path).GetFullName().utf8_str()), std::move(data));
    }
    std::string payload, container;
    if (!plc_PackBuild(members, payload) || !Datz_PackBuf(payload.data(), payload.size(), container)) {
        std::fprintf(stderr, "kavel_modpack: the tables do not fit a model package\n");
        return 1;
    }
    wxString error;
    if (!SafeFile_Write(wxString::FromUTF8(argv[1]), container, 0644, &error)) {
        std::fprintf(stderr, "kavel_modpack: %s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    return 0;
}
