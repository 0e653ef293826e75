/*
 * Reads and stores one path in the project header, converting between the field's CP936 bytes and
 * a wxString. Storing tests the encoded form first and passes the text to the project only when it
 * fits.
 */
#include "tools/ioconfig/IOConfigProject.h"

#include <string>
#include <wx/intl.h>

#include "ladder/doc/LadderDoc.h"
#include "support/host/Host.h"
#include "support/text/Cp936.h"
#include "tools/ioconfig/IOConfigDoc.h"

wxString IOConfigProject_ActivePath(const CLadderDoc& project)
{
    wxString path;
    const char* field = reinterpret_cast<const char*>(project.Header().Field(ProjectHeaderRec::OffIoConfig));
    if (!Cp936_FromField(field, ProjectHeaderRec::IoConfigSize, path))
        return wxString();
    // A path stored with backslashes is returned with forward slashes.
    path.Replace("\\", "/");
    return path;
}

bool IOConfigProject_SetActive(CLadderDoc& project, const wxString& path)
{
    std::string bytes;
    // The limit counts encoded bytes, not characters: a Chinese character takes two.
    if (!Cp936_Encode(path, bytes) || bytes.size() > ProjectHeaderRec::IoConfigSize - 1) {
        Host().Message(wxString::Format(_("The path of this device configuration file cannot be stored in the "
                                          "project (at most %d bytes, Chinese or Latin characters only):\n%s"),
                                        static_cast<int>(ProjectHeaderRec::IoConfigSize - 1), path),
                       IOConfig_Caption(_("Warning")), IHost::StyleOk | IHost::IconWarning);
        return false;
    }
    return project.SetIoConfigText(path);
}
