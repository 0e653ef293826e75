// The document's project files. The file formats are written by the project
// file layer; until then a document opens and saves no file.
#include "ladder/doc/LadderDoc.h"

bool CLadderDoc::OpenFile(const wxString&)
{
    return false;
}

bool CLadderDoc::SaveFile(const wxString&)
{
    return false;
}

bool CLadderDoc::PackV5(std::string&)
{
    return false;
}

bool CLadderDoc::PackV6(std::string&)
{
    return false;
}
