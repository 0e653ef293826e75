// Strings of the program's version resource, and the compacted product
// version of the about boxes.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

struct VersionResource;

class VsVersionInfo : public wxObject
{
public:
    // The named string of the resource's first translation ("FileDescription",
    // "LegalCopyright", ...); `module` null means the running program. Empty
    // when the resource has no translation table or no such string.
    static wxString GetStringValue(const wxString& name, const VersionResource* module = nullptr);

    // The compacted "ProductVersion" of the running program, read once and kept.
    static wxString GetProductVersion();

    // "1.2.3.4" -> "1.234", "5.10" -> "5.10", "7.0.12" -> "7.012"; a text without
    // a dot (or an empty one) gives "".
    static wxString CompactVersion(const wxString& version);

private:
    wxDECLARE_DYNAMIC_CLASS(VsVersionInfo);
};
