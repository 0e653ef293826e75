/*
 * Gives tables their default behaviour: LoadFile reads the file and passes its text to the virtual
 * LoadText, so a derived table need only override the parser.
 */
#include "support/gui/grid/TagGridTableBase.h"

#include <string>

#include "support/file/SafeFile.h"

int TagGridTableBase::LoadFile(const char* path)
{
    if (!path || !*path)
        return -1;
    const wxString name = wxString::FromUTF8(path);
    // FromUTF8 returns an empty string for malformed UTF-8, so such a path fails here.
    if (name.empty())
        return -1;
    std::string text;
    if (!SafeFile_Read(name, text))
        return -1;
    return LoadText(text.c_str());
}

int TagGridTableBase::LoadText(const char*)
{
    return -1;
}

int TagGridTableBase::GetRecordCount()
{
    return 0;
}

bool TagGridTableBase::IsClipboardColumn(int)
{
    return false;
}

bool TagGridTableBase::IsReadOnly()
{
    return false;
}
