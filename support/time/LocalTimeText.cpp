/*
 * Breaks a moment into local calendar fields and prints them; the form without an argument feeds
 * in the program clock.
 */
#include "support/time/LocalTimeText.h"

#include <cstdio>

#include "support/time/Clock.h"

wxString GetLocalTimeText(std::time_t when)
{
    // localtime_r need not read TZ itself, so without this a changed TZ could go unnoticed.
    tzset();
    struct tm t;
    if (!localtime_r(&when, &t))
        return wxString();
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return wxString::FromAscii(buf);
}

wxString GetLocalTimeText()
{
    return GetLocalTimeText(Clock_Seconds());
}
