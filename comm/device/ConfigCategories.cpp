/*
 * Holds the category names and looks them up by number.
 */
#include "comm/device/ConfigCategories.h"

#include <wx/intl.h>

const char* const ConfigCategory_Names[ConfigCategory_Count] = {
    wxTRANSLATE("System"),  wxTRANSLATE("Public Set"), wxTRANSLATE("Communication"), wxTRANSLATE("eMail"),
    wxTRANSLATE("SOE"),     wxTRANSLATE("Dataloger"),  wxTRANSLATE("ExIO"),          wxTRANSLATE("ExBoard"),
    wxTRANSLATE("BaseIO"),  wxTRANSLATE("Tags")};

const char* ConfigCategory_Name(int category)
{
    // Categories count from 1, the array from 0: category 1 reads entry 0, "System", and category
    // 0 gives "".
    return category >= 1 && category <= ConfigCategory_Count ? ConfigCategory_Names[category - 1] : "";
}
