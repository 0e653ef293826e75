#include "support/text/InterfaceLanguage.h"

#include <clocale>

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/utils.h>

namespace {

// The name of the language a locale was asked for; for the default, what the
// environment names.
wxString RequestedName(int language)
{
    if (language != wxLANGUAGE_DEFAULT && language != wxLANGUAGE_UNKNOWN)
        return wxLocale::GetLanguageCanonicalName(language);
    const int system = wxLocale::GetSystemLanguage();
    if (system != wxLANGUAGE_DEFAULT && system != wxLANGUAGE_UNKNOWN)
        return wxLocale::GetLanguageCanonicalName(system);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        wxString value;
        if (wxGetEnv(name, &value) && !value.empty())
            return value;
    }
    return wxString();
}

// The library asks for its own name of the language (zh_TW for its generic
// Chinese); a locale of the same language that the environment names (set for
// the toolkit before it started) serves as well.
bool EnvironmentHasLocaleOf(int language)
{
    if (language == wxLANGUAGE_DEFAULT || language == wxLANGUAGE_UNKNOWN)
        return false;
    const char* set = std::setlocale(LC_ALL, "");
    if (!set)
        return false;
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    const wxString code = wxLocale::GetLanguageCanonicalName(language).Left(2);
    return messages && wxString(messages).StartsWith(code + "_");
}

} // namespace

wxString InterfaceLanguage_Catalogue()
{
    wxTranslations* translations = wxTranslations::Get();
    if (!translations || !translations->IsLoaded("lang"))
        return wxString();
    return translations->GetBestTranslation("lang", wxLANGUAGE_ENGLISH_US);
}

wxString InterfaceLanguage_Init(wxLocale& locale, int language, const wxArrayString& prefixes)
{
    bool localeSet = false;
    {
        // Where the system lacks the locale the library would raise a message
        // box before any window exists; the caller tells the user instead.
        wxLogNull quiet;
        localeSet = locale.Init(language, wxLOCALE_LOAD_DEFAULT);
    }
    wxTranslations* translations = wxTranslations::Get();
    if (!translations) {
        // The catalogues follow the chosen language, not the C library's locale.
        translations = new wxTranslations;
        wxTranslations::Set(translations);
        if (language != wxLANGUAGE_DEFAULT && language != wxLANGUAGE_UNKNOWN)
            translations->SetLanguage(static_cast<wxLanguage>(language));
        wxLogNull quiet;
        translations->AddStdCatalog();
    }
    for (const wxString& prefix : prefixes)
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(prefix);
    translations->AddCatalog("lang");
    translations->AddCatalog("wxstd");
    if (localeSet || EnvironmentHasLocaleOf(language))
        return wxString();
    const wxString name = RequestedName(language);
    return wxString::Format(
        _("The system has no locale %s: the interface texts are shown in that language all the same."),
        name.empty() ? wxString("?") : name);
}
