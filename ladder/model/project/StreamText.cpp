/*
 * Converts between wxString and counted CP936 bytes, reporting failure through the return value
 * and, when reading, the reader.
 */
#include "ladder/model/project/StreamText.h"

#include <string>

#include "support/bytes/ByteIO.h"
#include "support/text/Cp936.h"

bool WriteStreamText(ByteWriter& out, const wxString& text)
{
    std::string bytes;
    // Encoding comes first, so a failure cannot leave a count without its text.
    if (!Cp936_Encode(text, bytes) || bytes.size() > 0xFFFFFFFFu)
        return false;
    out.u32le(static_cast<uint32_t>(bytes.size()));
    out.bytes(bytes);
    return true;
}

bool ReadStreamText(ByteReader& in, wxString& text)
{
    text.clear();
    const uint32_t n = in.u32le();
    if (!in.ok() || n > in.left())
        return in.fail();
    std::string bytes;
    if (!in.bytes(bytes, n))
        return false;
    if (!Cp936_Decode(bytes, text))
        return in.fail();
    return true;
}
