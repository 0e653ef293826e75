/*
 * Splits one C section library into a separate source file per instruction. The library is read
 * with a size bound and decoded completely before the first write, so a refused library produces
 * no files. After that, each instruction in the table is handled independently, and a missing
 * section or failed write does not stop the rest.
 */
#include "ladder/codegen/plccore/InstFiles.h"

#include <string>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "ladder/codegen/plccore/TemplateSections.h"
#include "ladder/model/codes/IlTables.h"
#include "support/file/SafeFile.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"

namespace {

// The whole file when it is shorter than the limit; never more than the limit
// is read into the buffer.
bool ReadBounded(const wxString& path, std::string& data, wxString& why)
{
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read)) {
        why = "cannot open it";
        return false;
    }
    // One byte more than the limit, so that too large a file shows itself: 262143 bytes pass,
    // while a 262144th byte in the buffer means refusal without reading further.
    std::string buffer(InstFiles_MaxLibraryBytes + 1, '\0');
    size_t got = 0;
    // A read may deliver less than was asked for, so reading goes on until end of file or a full
    // buffer.
    while (got < buffer.size()) {
        const ssize_t n = file.Read(&buffer[got], buffer.size() - got);
        if (n == wxInvalidOffset) {
            why = "cannot read it";
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got > InstFiles_MaxLibraryBytes) {
        why = wxString::Format("it has %zu bytes or more; a library holds less than 262144", got);
        return false;
    }
    buffer.resize(got);
    // The caller's string changes only on success.
    data.swap(buffer);
    return true;
}

} // namespace

bool c_make_inst_Split(const wxString& library, const wxString& folder)
{
    IHost& out = Host();
    std::string bytes;
    wxString why, text;
    if (!ReadBounded(library, bytes, why)) {
        out.OutputLine(wxString::Format("c_make_inst: %s refused: %s", library, why));
        return false;
    }
    if (!Cp936_Decode(bytes, text)) {
        out.OutputLine(wxString::Format("c_make_inst: %s refused: the text is not CP936", library));
        return false;
    }
    wxString dir = folder.empty() ? wxGetCwd() : folder;
    if (!dir.EndsWith("/"))
        dir += "/";
    int failed = 0;
    for (int op = 0; op < IlOp_Count; ++op) {
        const wxString name = g_IlOpTable[op];
        wxString body;
        // A missing section is reported by the bare instruction name and not counted as a failure.
        if (!c_plc_GetSection(body, "PLC_" + name, text)) {
            out.OutputLine(name);
            continue;
        }
        const wxString path = dir + "PLC_" + name + ".c";
        // Kept in a local so that the pointer and the byte length given to the writer come from
        // the same conversion.
        const wxScopedCharBuffer utf8 = body.utf8_str();
        wxString error;
        if (!SafeFile_Write(path, utf8.data(), utf8.length(), 0644, &error)) {
            out.OutputLine(wxString::Format("cannot write %s: %s", path, error));
            ++failed;
        }
    }
    out.OutputLine(wxString::Format("c_make_inst %d", failed));
    // True means the library was accepted, even when some files could not be written; their number
    // is only in the output line.
    return true;
}
