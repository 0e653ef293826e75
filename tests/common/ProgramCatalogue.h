// The program's own catalogue in Chinese (the joined lang.mo the build puts
// into share/kavelstudio/locale), loaded as the programs load it, for the life
// of the object: texts looked up meanwhile are the Chinese the user sees.
#pragma once

#include <wx/translation.h>

#include "tests/common/TestUtil.h"

namespace testutil {

class ProgramCatalogue
{
public:
    ProgramCatalogue()
    {
        auto* translations = new wxTranslations;
        wxTranslations::Set(translations);
        translations->SetLanguage("zh_CN");
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
            wxString::FromUTF8(BuildDir() + "/share/kavelstudio/locale"));
        loaded_ = translations->AddCatalog("lang");
    }
    ~ProgramCatalogue() { wxTranslations::Set(nullptr); }
    ProgramCatalogue(const ProgramCatalogue&) = delete;
    ProgramCatalogue& operator=(const ProgramCatalogue&) = delete;
    // False when the build has not made the catalogue (target kavel_locale).
    bool Loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

} // namespace testutil
