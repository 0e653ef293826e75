// Helpers shared by the JSON value, reader and writer: non-fatal assertions
// through wx's assertion handler, trace output that costs nothing while its
// mask is off, and number conversion in the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/log.h>
#include <wx/string.h>

// The scalar slot of a value holds doubles and string pointers as raw bits.
inline double JsonInternal_ToDouble(wxUint64 bits)
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline const wxChar* JsonInternal_ToPointer(wxUint64 bits)
{
    return reinterpret_cast<const wxChar*>(static_cast<uintptr_t>(bits));
}

// Reports `cond` (as written) for the operation `op` when it is false; the
// caller carries on either way.
#define JSON_ASSERT(op, cond, msg)                                                   \
    do {                                                                             \
        if (!(cond))                                                                 \
            JsonInternal_AssertFailed(__FILE__, __LINE__, op, #cond, msg);           \
    } while (0)

// An unconditional failure report with a message.
#define JSON_FAIL(op, msg) JsonInternal_AssertFailed(__FILE__, __LINE__, op, "Assert failure", msg)

// A trace line under `mask`; the arguments are evaluated only when the mask is on.
#define JSON_TRACE(mask, ...)                                                        \
    do {                                                                             \
        if (JsonInternal_TraceOn(mask))                                              \
            wxLogTrace(mask, __VA_ARGS__);                                           \
    } while (0)

void JsonInternal_AssertFailed(const char* file, int line, const char* op, const char* cond,
                               const wxString& msg);
bool JsonInternal_TraceOn(const char* mask);

// printf-style formatting of one double in the C locale, whatever the
// process locale is.
std::string JsonInternal_FormatDouble(const char* format, double d);

// strtod in the C locale over the whole text: false when not all of it is a
// number or the conversion reports a range error.
bool JsonInternal_ParseDouble(const std::string& text, double& d);
