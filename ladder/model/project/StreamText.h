// The text form of the project stream and its records: u32 byte count, then the
// CP936 bytes, no terminator.
#pragma once

#include <wx/string.h>

class ByteReader;
class ByteWriter;

// False (nothing written) when the text has no CP936 form.
bool WriteStreamText(ByteWriter& out, const wxString& text);
// False on a short read, a count past the end of the stream, or bytes that are
// not CP936 text; `text` is then empty.
bool ReadStreamText(ByteReader& in, wxString& text);
