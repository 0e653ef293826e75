/*
 * Helpers for the JSON code: assertion and trace checks, and number conversion that ignores the
 * user's locale, so 1.5 is never written or read as 1,5.
 */
#include "support/json/JsonInternal.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    // Created on first use and kept for the life of the program.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

void JsonInternal_AssertFailed(const char* file, int line, const char* op, const char* cond,
                               const wxString& msg)
{
#if wxDEBUG_LEVEL
    if (wxTheAssertHandler)
        wxOnAssert(file, line, op, cond, msg);
#else
    (void)file;
    (void)line;
    (void)op;
    (void)cond;
    (void)msg;
#endif
}

bool JsonInternal_TraceOn(const char* mask)
{
#if wxUSE_LOG
    return !wxLog::GetTraceMasks().empty() && wxLog::IsAllowedTraceMask(mask);
#else
    (void)mask;
    return false;
#endif
}

std::string JsonInternal_FormatDouble(const char* format, double d)
{
    char buf[32];
    // uselocale switches only the calling thread, and the old locale must be put back before
    // returning.
    const locale_t old = uselocale(CLocale());
    const int n = snprintf(buf, sizeof buf, format, d);
    uselocale(old);
    if (n < 0)
        return std::string();
    // snprintf returns the length it needed: 40 means 31 characters were kept.
    return std::string(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

bool JsonInternal_ParseDouble(const std::string& text, double& d)
{
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    // Cleared first because strtod_l leaves errno alone on success. Trailing characters, as in
    // "1.5x", fail the end test, and d stays unchanged.
    errno = 0;
    const double v = strtod_l(begin, &end, CLocale());
    if (errno == ERANGE || end != begin + text.size())
        return false;
    d = v;
    return true;
}
