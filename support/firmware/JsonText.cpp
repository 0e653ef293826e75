/*
 * Rewrites JSON text through a lenient parse and a styled write, and keeps one process-wide result
 * that a later call fetches as CP936.
 */
#include "support/firmware/JsonText.h"

#include "support/json/JsonReader.h"
#include "support/json/JsonValue.h"
#include "support/json/JsonWriter.h"
#include "support/text/Cp936.h"

namespace {

wxString& Shared()
{
    static wxString text;
    return text;
}

} // namespace

bool JsonText_Reformat(const wxString& json, wxString& out, int style)
{
    out.clear();
    JsonValue value;
    JsonReader reader(JSONREADFLAG_LENIENT, 30);
    if (reader.Parse(json, &value) != 0)
        return false;
    JsonWriter(style, 0, 3).Write(value, out);
    return true;
}

bool JsonText_ReformatShared(const std::string& json)
{
    // Works on locals because JsonText_Reformat empties its output before parsing; given the
    // shared text itself, a failed parse would lose it.
    wxString wide, out;
    if (!Cp936_Decode(json, wide) || !JsonText_Reformat(wide, out, JSONWRITESTYLE_PRETTY))
        return false;
    Shared() = out;
    return true;
}

std::string JsonText_GetShared()
{
    std::string out;
    if (!Cp936_Encode(Shared(), out))
        out.clear();
    return out;
}
