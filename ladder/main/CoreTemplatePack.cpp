// Build step: packs the template files of one chip family into its
// code-template package.
//   kavel_corepack OUT.datz FAMILY FILE.txt...
// Each file becomes a member named by its file name without ".txt", with its
// line ends made CR LF.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>

#include "ladder/codegen/plccore/TemplatePack.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"

namespace {

std::string CrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk() || argc < 4) {
        std::fprintf(stderr, "usage: kavel_corepack OUT.datz FAMILY FILE.txt...\n");
        return 2;
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 3; i < argc; ++i) {
        const wxString path = wxString::FromUTF8(argv[i]);
        std::string text;
        if (!SafeFile_Read(path, text)) {
            std::fprintf(stderr, "kavel_corepack: cannot read %s\n", argv[i]);
            return 1;
        }
        wxString name = wxFileName(path).GetFullName();
        name.EndsWith(".txt", &name);
        files.emplace_back(std::string(name.utf8_str()), CrLf(text));
    }
    std::string payload, container;
    if (!c_plc_PackBuild(files, argv[2], payload) || !Datz_PackBuf(payload.data(), payload.size(), container)) {
        std::fprintf(stderr, "kavel_corepack: the files do not fit a template package\n");
        return 1;
    }
    wxString error;
    if (!SafeFile_Write(wxString::FromUTF8(argv[1]), container, 0644, &error)) {
        std::fprintf(stderr, "kavel_corepack: %s\n", static_cast<const char*>(error.utf8_str()));
        return 1;
    }
    return 0;
}
