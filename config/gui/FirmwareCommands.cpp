/*
 * Connects the file and folder choosers to the firmware functions, which do the checking, writing
 * and reporting.
 */
#include "config/gui/FirmwareCommands.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/intl.h>

#include "config/shell/ConfigShell.h"
#include "config/firmware/FirmwareUpgrade.h"
#include "support/gui/OpenFileDialogs.h"

void FirmwareUpgrad_Open()
{
    const wxString path = OpenFileSelector(_("Open"), wxString(), wxString(), wxString(), FirmwareUpgrad_Filter(),
                                           wxFD_OPEN, nullptr);
    if (!path.empty())
        FirmwareUpgrad_x(path);
}

void ImageOutPath_Choose()
{
    // A cancelled chooser gives an empty text, which is applied as well: it replaces the stored
    // folder and no image is written.
    ImageOutPath_Apply(wxDirSelector(_("Choose a folder"), ConfigShell().ImageOutPath()));
}
