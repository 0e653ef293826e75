/*
 * Builds a code-template package from chosen files and writes the entries of such a package back
 * out as files. Building goes from names and sizes to file bytes held in memory, then to a plain
 * image, a compressed container and one write. Unpacking runs the other way: the loaded payload is
 * read into a list of entries, and files are written from that list. Both directions finish their
 * checks on names and sizes before they create a folder, and both report a refusal as false plus
 * an optional text.
 */
#include "tools/packages/TemplatePackConvert.h"

#include <string>
#include <utility>
#include <vector>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "ladder/codegen/plccore/TemplatePack.h"
#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"
#include "support/pack/ZlibBuf.h"
#include "support/text/Cp936.h"
#include "tools/packages/ModelPackConvert.h"

namespace {

void SetWhy(wxString* why, const wxString& text)
{
    // Callers may pass null when they don't want the reason; on success the text is left as it
    // was.
    if (why)
        *why = text;
}

// A name or family in its stored form: CP936, at most 31 bytes.
bool StoredName(const wxString& text, std::string& stored)
{
    // The limit counts encoded bytes, not characters: 15 two-byte characters take 30 bytes and
    // fit, 16 take 32 and are refused. The strict "<" leaves room for a closing zero in the field.
    return Cp936_Encode(text, stored) && !stored.empty() && stored.size() < CorePack_NameSize;
}

} // namespace

wxArrayString c_plc_SplitList(const wxString& text, const wxString& delimiters)
{
    wxArrayString pieces;
    // With ";" as delimiter, "a; b;;c;" gives "a", "b", "" and "c". Delimiters that are all white
    // space make the tokenizer skip empty pieces instead.
    wxStringTokenizer tokens(text, delimiters);
    while (tokens.HasMoreTokens())
        pieces.Add(tokens.GetNextToken().Strip(wxString::both));
    return pieces;
}

bool c_plc_PackBuild(const wxString& source, const wxArrayString& names, const wxString& family,
                     const wxString& output, wxString* why)
{
    const wxString src = PackConvert_NormalizeFolder(source);
    if (src.empty() || !wxDirExists(src)) {
        SetWhy(why, "no source folder");
        return false;
    }
    std::string storedFamily;
    if (!SafeName_IsComponent(family) || !StoredName(family, storedFamily)) {
        SetWhy(why, "not a chip family name of at most 31 bytes: \"" + family + "\"");
        return false;
    }
    if (names.empty() || names.size() > CorePack_MaxFiles) {
        SetWhy(why, wxString::Format("%zu files chosen; a package holds 1 to %zu", names.size(), CorePack_MaxFiles));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> files;
    uint64_t total = 0;
    for (const wxString& name : names) {
        std::string stored, data;
        if (!SafeName_IsComponent(name) || !StoredName(name, stored)) {
            SetWhy(why, "file name too long or not CP936 text: " + name);
            return false;
        }
        // Sizes first, so a huge file is refused before it is read.
        const wxULongLong size = wxFileName::GetSize(src + name);
        // The extra 1 is the zero byte stored behind each entry, so even an empty file adds to the
        // total. An invalid size is kept out of the sum, where it would wrap round, and is refused
        // below as unreadable.
        if (size != wxInvalidSize)
            total += size.GetValue() + 1;
        if (total > kPackMaxPlain) {
            SetWhy(why, "the files are too large for a package");
            return false;
        }
        if (size == wxInvalidSize || !SafeFile_Read(src + name, data)) {
            SetWhy(why, "cannot read " + src + name);
            return false;
        }
        files.emplace_back(std::move(stored), std::move(data));
    }
    std::string payload, container;
    // The image must exist before it can be compressed, so a failed build skips the second call.
    if (!c_plc_PackBuildImage(files, storedFamily, payload) ||
        !Datz_PackBuf(payload.data(), payload.size(), container)) {
        SetWhy(why, "cannot pack the files for " + family);
        return false;
    }
    const wxString out = output.empty() ? src : PackConvert_NormalizeFolder(output);
    const wxString path = out + family + ".datz";
    wxString error;
    // The output folder is made only now, so a refusal further up leaves the disk untouched.
    if (!PackConvert_MakeFolder(out) || !SafeFile_Write(path, container, 0644, &error)) {
        SetWhy(why, "cannot write " + path + " " + error);
        return false;
    }
    return true;
}

bool c_plc_PackUnpackToDir(const wxString& source, const wxString& package, const wxString& output, wxString* why)
{
    const wxString src = PackConvert_NormalizeFolder(source);
    if (src.empty() || !wxDirExists(src) || !SafeName_IsComponent(package) || !wxFileExists(src + package)) {
        SetWhy(why, "no source folder or package " + package);
        return false;
    }
    const std::unique_ptr<c_plc_Pack> pack = c_plc_PackLoad(src + package);
    if (!pack) {
        SetWhy(why, package + " is not a code-template package");
        return false;
    }
    // The loader has checked the count and where each entry lies; the names
    // are checked here, all before anything is written.
    struct Entry {
        wxString name;
        // Position from the start of the payload, and length without the zero byte behind the
        // entry.
        size_t at, size;
    };
    std::vector<Entry> entries;
    // Points into the payload owned by `pack`, which must stay alive until the last file is
    // written.
    const char* p = pack->payload.data();
    for (uint32_t i = 0; i < pack->count; ++i) {
        wxString name;
        if (!Cp936_FromField(p + CorePack_NamesAt + CorePack_NameSize * i, CorePack_NameSize, name) ||
            !SafeName_IsComponent(name)) {
            SetWhy(why, wxString::Format("%s: entry %u has no usable file name", package, i));
            return false;
        }
        // Stored offsets count from the data area, so its start is added. The tables hold 4-byte
        // little-endian values: entry 2 has its offset 8 bytes into one and its size 8 bytes into
        // the other.
        entries.push_back({name, CorePack_DataStart + Get32LE(p + CorePack_OffsetsAt + 4 * i),
                           Get32LE(p + CorePack_SizesAt + 4 * i)});
    }
    // Only the last extension is dropped: "a.b.datz" unpacks into "a.b/".
    const wxString base = wxFileName(package).GetName();
    const wxString out = output.empty() ? src : PackConvert_NormalizeFolder(output);
    const wxString folder = out + base + "/";
    if (!SafeName_IsComponent(base) || !PackConvert_MakeFolder(out) || !PackConvert_MakeFolder(folder)) {
        SetWhy(why, "cannot create " + folder);
        return false;
    }
    for (const Entry& e : entries) {
        wxString error;
        // A failed write ends the loop; files already written stay in the folder.
        if (!SafeFile_Write(folder + e.name, p + e.at, e.size, 0644, &error)) {
            SetWhy(why, "cannot write " + folder + e.name + " " + error);
            return false;
        }
    }
    return true;
}
