/*
 * Packs the .csv tables of one folder into a single .datz container and unpacks such a container
 * into a folder of its own. Building collects the encoded names and contents in memory, forms the
 * payload, compresses it and writes one file. Unpacking goes the other way and checks the whole
 * member table before the first file is written. Both return false on failure and describe it
 * through why, which may be null.
 */
#include "tools/packages/ModelPackConvert.h"

#include <string>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/filename.h>

#include "ladder/model/catalogue/PlcPack.h"
#include "support/bytes/ByteIO.h"
#include "support/file/SafeFile.h"
#include "support/pack/Datz.h"
#include "support/text/Cp936.h"

namespace {

void Why(wxString* why, const wxString& text)
{
    if (why)
        *why = text;
}

// A missing or unreadable folder gives an empty list, not an error. The suffix test is
// case-sensitive, so "A.CSV" does not match ".csv".
wxArrayString List(const wxString& folder, int flags, const wxString& suffix, const wxString& pattern = wxString())
{
    wxArrayString names;
    wxDir dir;
    if (folder.empty() || !wxDirExists(folder) || !dir.Open(folder))
        return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, pattern, flags); more; more = dir.GetNext(&name))
        if (suffix.empty() || name.EndsWith(suffix))
            names.Add(name);
    // The order in which a directory is read depends on the file system; sorting gives the same
    // members in the same order each time.
    names.Sort();
    return names;
}

} // namespace

bool PackConvert_MakeFolder(const wxString& folder)
{
    // Creates just the last level of the path, so the parent must exist already.
    return wxDirExists(folder) || wxFileName::Mkdir(folder, wxS_DIR_DEFAULT);
}

wxString PackConvert_NormalizeFolder(const wxString& folder)
{
    wxString f = folder;
    f.Replace("\\", "/");
    // An empty folder stays empty, so that callers can refuse it; with a slash added it would mean
    // the root directory.
    if (!f.empty() && !f.EndsWith("/"))
        f += "/";
    return f;
}

wxArrayString PackConvert_ListFolders(const wxString& folder)
{
    return List(folder, wxDIR_DIRS, wxString());
}

wxArrayString PackConvert_ListFiles(const wxString& folder, const wxString& suffix)
{
    return List(folder, wxDIR_FILES, suffix);
}

wxArrayString PackConvert_ListMatching(const wxString& folder, const wxString& pattern)
{
    return List(folder, wxDIR_FILES, wxString(), pattern);
}

bool plc_PackBuild(const wxString& source, const wxString& name, const wxString& output, wxString* why)
{
    const wxString src = PackConvert_NormalizeFolder(source);
    const wxString out = PackConvert_NormalizeFolder(output);
    if (src.empty() || out.empty() || !wxDirExists(src)) {
        Why(why, "no source folder");
        return false;
    }
    // The name becomes part of both the source and the output path, so it is tested before either
    // is built.
    if (!SafeName_IsComponent(name)) {
        Why(why, "not a folder name: " + name);
        return false;
    }
    const wxString folder = src + name + "/";
    const wxArrayString tables = PackConvert_ListFiles(folder, ".csv");
    if (tables.size() > PlcPack_MaxMembers) {
        Why(why, wxString::Format("%s holds %zu .csv files; a model package holds at most %zu", name, tables.size(),
                                  PlcPack_MaxMembers));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> members;
    // Adds up the payload size in advance: the header area, then each table's bytes plus one.
    // Tables of 100 and 50 bytes add 152.
    size_t image = PlcPack_DataStart;
    for (const wxString& table : tables) {
        std::string stored, data;
        // The length counts CP936 bytes and must stay below the field size, leaving at least one
        // byte of the name field free.
        if (!Cp936_Encode(table, stored) || stored.size() >= PlcPack_NameSize) {
            Why(why, "table name too long or not CP936 text: " + table);
            return false;
        }
        if (!SafeFile_Read(folder + table, data)) {
            Why(why, "cannot read " + folder + table);
            return false;
        }
        image += data.size() + 1;
        // Tested inside the loop so that no further tables are read once the limit is passed.
        if (image > ModelPack_MaxImage) {
            Why(why, wxString::Format("the tables of %s exceed %zu bytes", name, ModelPack_MaxImage));
            return false;
        }
        members.emplace_back(std::move(stored), std::move(data));
    }
    std::string payload, container;
    // This calls the overload that takes the member list and fills the payload, not the function
    // itself.
    if (!plc_PackBuild(members, payload) || !Datz_PackBuf(payload.data(), payload.size(), container)) {
        Why(why, "cannot pack " + name);
        return false;
    }
    wxString error;
    if (!PackConvert_MakeFolder(out) || !SafeFile_Write(out + name + ".datz", container, 0644, &error)) {
        Why(why, "cannot write " + out + name + ".datz " + error);
        return false;
    }
    return true;
}

bool plc_PackUnpackToDir(const wxString& source, const wxString& package, const wxString& output, wxString* why)
{
    const wxString src = PackConvert_NormalizeFolder(source);
    const wxString out = PackConvert_NormalizeFolder(output);
    if (src.empty() || out.empty() || !wxDirExists(src) || !SafeName_IsComponent(package)) {
        Why(why, "no source folder or package");
        return false;
    }
    // The package name without its extension names the output folder: "abc.datz" is unpacked into
    // "abc/".
    const wxString base = wxFileName(src + package).GetName();
    std::string container, payload;
    DatzStatus status = DatzStatus::Ok;
    if (!SafeFile_Read(src + package, container) ||
        !Datz_UnpackBuf(container.data(), container.size(), payload, &status)) {
        Why(why, "cannot read " + package + ": " + DatzStatus_Text(status));
        return false;
    }
    // Check every member before writing one.
    struct Member {
        wxString name;
        size_t at, size;
    };
    std::vector<Member> members;
    const char* p = payload.data();
    // Has to come before the header is read and before the subtraction below, which would wrap for
    // a shorter payload.
    if (payload.size() < PlcPack_DataStart) {
        Why(why, package + " is too short");
        return false;
    }
    const uint32_t count = Get32LE(p + PlcPack_CountAt);
    // The usable area is the smaller of the size the header states and the bytes really present,
    // so an overlong total cannot lead past the buffer.
    const uint64_t area = std::min<uint64_t>(Get32LE(p + PlcPack_TotalAt), payload.size() - PlcPack_DataStart);
    // The count is limited before it is used as an index into the size, offset and name tables.
    if (count > PlcPack_MaxMembers) {
        Why(why, wxString::Format("%s has %u members", package, count));
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        wxString name;
        // Size and offset are widened to 64 bits so that their sum cannot wrap. With an area of
        // 1000 and an offset of 900, a size of 99 passes and 100 is refused, because one byte
        // after the data is counted too.
        const uint64_t size = Get32LE(p + PlcPack_SizesAt + 4 * i);
        const uint64_t offset = Get32LE(p + PlcPack_OffsetsAt + 4 * i);
        if (!Cp936_FromField(p + PlcPack_NamesAt + PlcPack_NameSize * i, PlcPack_NameSize, name) ||
            !SafeName_IsComponent(name) || offset + size + 1 > area) {
            Why(why, wxString::Format("%s: member %u is damaged", package, i));
            return false;
        }
        // Offsets count from the end of the header area; the stored position counts from the start
        // of the payload.
        members.push_back({name, static_cast<size_t>(PlcPack_DataStart + offset), static_cast<size_t>(size)});
    }
    const wxString folder = out + base + "/";
    // Removing the extension makes a new name, so base is tested although package has passed the
    // same test. The output folder is made first because each call creates one level only.
    if (base.empty() || !SafeName_IsComponent(base) || !PackConvert_MakeFolder(out) ||
        !PackConvert_MakeFolder(folder)) {
        Why(why, "cannot create " + folder);
        return false;
    }
    // A failed write ends the loop at once; members written before it remain in the folder.
    for (const Member& m : members) {
        wxString error;
        if (!SafeFile_Write(folder + m.name, payload.data() + m.at, m.size, 0644, &error)) {
            Why(why, "cannot write " + folder + m.name + " " + error);
            return false;
        }
    }
    return true;
}
