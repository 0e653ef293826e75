/*
 * Reads strings from a version resource by first turning its translation bytes into a table key.
 * The product version is taken the same way, compacted and cached for later calls.
 */
#include "support/version/VsVersionInfo.h"

#include "support/bytes/ByteIO.h"
#include "support/version/ProgramVersion.h"
#include "support/version/VersionResource.h"

wxIMPLEMENT_DYNAMIC_CLASS(VsVersionInfo, wxObject);

namespace {
// Filled by the first successful GetProductVersion; GUI thread only.
wxString g_productVersion;
} // namespace

wxString VsVersionInfo::GetStringValue(const wxString& name, const VersionResource* module)
{
    const VersionResource& res = module ? *module : ProgramVersion_Resource();
    wxString key;
    std::string translation;
    // The size check guards the four-byte read. Without a usable translation the key stays empty,
    // and the lookup below then finds nothing unless a table has an empty key.
    if (VersionResource_QueryBytes(res, "\\VarFileInfo\\Translation", translation) &&
        translation.size() == 4)
        key = VersionResource_TranslationKey(Get32LE(translation.data()));
    wxString value;
    if (!VersionResource_QueryString(res, wxString::Format("\\StringFileInfo\\%s\\%s", key, name), value))
        return wxString();
    return value;
}

wxString VsVersionInfo::GetProductVersion()
{
    // Empty doubles as "not read yet", so an empty result is looked up again on the next call.
    if (g_productVersion.empty())
        g_productVersion = CompactVersion(GetStringValue("ProductVersion"));
    return g_productVersion;
}

wxString VsVersionInfo::CompactVersion(const wxString& version)
{
    if (version.empty())
        return wxString();
    wxString rest = version;
    rest.Trim(true).Trim(false);
    if (rest.Find('.') == wxNOT_FOUND)
        return wxString();
    // Only the first dot survives; the loop drops the others and the blanks after them. "1. 2. 3"
    // starts as "1." with "2. 3" left, then becomes "1.2" and finally "1.23".
    wxString result = rest.BeforeFirst('.') + ".";
    rest = rest.AfterFirst('.').Trim(false);
    while (rest.Find('.') != wxNOT_FOUND) {
        result += rest.BeforeFirst('.');
        rest = rest.AfterFirst('.').Trim(false);
    }
    result += rest;
    return result;
}
