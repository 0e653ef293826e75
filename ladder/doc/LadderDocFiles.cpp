// The document's project files and streams. The formats are written by the
// project stream and project file layers; until then a document opens and
// saves nothing.
#include "ladder/doc/LadderDoc.h"

bool CLadderDoc::OpenFile(const wxString&)
{
    return false;
}

bool CLadderDoc::ReadStreamV6(ByteReader&)
{
    return false;
}

bool CLadderDoc::ReadStreamV5(ByteReader&)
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

bool CLadderDoc::WriteStreamV6(ByteWriter&)
{
    return false;
}

bool CLadderDoc::WriteStreamV5(ByteWriter&)
{
    return false;
}
