#include "support/platform/ToolkitLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>
#include <locale.h>

#include <wx/intl.h>

namespace {

// Whether the C library has the locale, in UTF-8; the process's own locale is
// not touched.
bool HasUtf8Locale(const std::string& name)
{
    if (name.empty())
        return false;
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!l)
        return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, l), "UTF-8") == 0;
    freelocale(l);
    return utf8;
}

// The locale the environment names for the texts, as setlocale(LC_ALL, "") takes it.
std::string EnvironmentMessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return std::string();
}

bool LanguageIs(int language, const char* code)
{
    if (language == wxLANGUAGE_DEFAULT || language == wxLANGUAGE_UNKNOWN)
        return false;
    return wxLocale::GetLanguageCanonicalName(language).StartsWith(code);
}

} // namespace

std::string ToolkitLocale_Chinese()
{
    const std::string own = EnvironmentMessagesLocale();
    if (own.compare(0, 3, "zh_") == 0 && HasUtf8Locale(own))
        return own;
    for (const char* name : {"zh_CN.UTF-8", "zh_SG.UTF-8", "zh_TW.UTF-8", "zh_HK.UTF-8", "zh_MO.UTF-8"})
        if (HasUtf8Locale(name))
            return name;
    return std::string();
}

std::vector<EnvironmentChange> ToolkitLocale_Environment(int language)
{
    if (LanguageIs(language, "zh")) {
        // The program's Chinese is Simplified: GTK's catalogue for it whatever the locale.
        std::string locale = ToolkitLocale_Chinese();
        if (locale.empty())
            locale = HasUtf8Locale("C.UTF-8") ? "C.UTF-8" : "C";
        return {{"LANGUAGE", "zh_CN"}, {"LC_ALL", locale}};
    }
    if (LanguageIs(language, "en"))
        return {{"LANGUAGE", "en_GB:en"}};
    return {};
}

EnvironmentCharset::EnvironmentCharset()
{
    if (const char* was = std::setlocale(LC_CTYPE, nullptr))
        was_ = was;
    std::setlocale(LC_CTYPE, "");
}

EnvironmentCharset::~EnvironmentCharset()
{
    std::setlocale(LC_CTYPE, was_.empty() ? "C" : was_.c_str());
}
