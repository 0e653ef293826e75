/*
 * Checks that classes can be found by name, carrying on after a failure.
 */
#include "support/gui/CreatableClasses.h"

#include <wx/log.h>
#include <wx/object.h>

bool CreatableClasses_Register(std::initializer_list<const wxClassInfo*> classes)
{
    bool all = true;
    for (const wxClassInfo* info : classes) {
        // Compares records, so a different class under the same name fails.
        if (info && wxClassInfo::FindClass(info->GetClassName()) == info)
            continue;
        wxLogDebug("a class created by name is not registered: %s", info ? info->GetClassName() : L"(none)");
        all = false;
    }
    return all;
}
