// The locale of the toolkit's own texts (file chooser, its questions, stock
// buttons), chosen from the interface language before the toolkit starts: GTK takes
// the C library's locale from the environment when it starts and its texts
// through gettext, which follows LANGUAGE before the locale.
#pragma once

#include <string>
#include <vector>

#include "support/platform/UserEnvironment.h"

// The environment the toolkit needs for `language` (a wxLanguage), which main
// gives it with UserEnvironment_EnterToolkit. For Chinese: LC_ALL names the
// system's Chinese locale (zh_CN.UTF-8, else another zh_* locale in UTF-8), or
// C.UTF-8 where there is none, and LANGUAGE names zh_CN, so GTK's Simplified
// Chinese catalogue is used either way. For English: LANGUAGE names English, the
// locale stays the system's. For the system default: nothing.
std::vector<EnvironmentChange> ToolkitLocale_Environment(int language);

// The system's Chinese locale in UTF-8 ("" when it has none): the environment's
// own when it is one, else zh_CN.UTF-8, zh_SG.UTF-8, zh_TW.UTF-8, zh_HK.UTF-8 or
// zh_MO.UTF-8.
std::string ToolkitLocale_Chinese();

// While it lives, the C library's character set is the environment's, so that
// paths outside ASCII convert before the program has set its locale.
class EnvironmentCharset
{
public:
    EnvironmentCharset();
    ~EnvironmentCharset();
    EnvironmentCharset(const EnvironmentCharset&) = delete;
    EnvironmentCharset& operator=(const EnvironmentCharset&) = delete;

private:
    std::string was_;
};
