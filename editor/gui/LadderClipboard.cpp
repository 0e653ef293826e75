/*
 * Carries ladder data as raw bytes to and from the system clipboard under formats named by number.
 * Writing accepts the two known formats and refuses the rest, while reading picks one of them and
 * copies its bytes out within that format's size limit. The update check relies on remembered
 * offers, so it never opens the clipboard to read data.
 */
#include "editor/gui/LadderClipboard.h"

#include "ladder/doc/LadderDocHost.h"
#include "support/gui/ClipboardOffers.h"

wxString LadderClipboard_FormatName(int format)
{
    return wxString::Format("KavelStudio.Format%d", format);
}

wxDataFormat LadderClipboard_Format(int format)
{
    return wxDataFormat(LadderClipboard_FormatName(format));
}

bool LadderClipboard_Put(int format, const std::string& data)
{
    if (format != ElementClipFormat && format != RungClipFormat)
        return false;
    auto* object = new wxCustomDataObject(LadderClipboard_Format(format));
    object->SetData(data.size(), data.data());
    return Clipboard_Put(object) == ClipboardPut::Put;
}

namespace {

// The size is tested before the copy, and data stays untouched unless the read succeeds. A null
// buffer gives an empty string.
ClipboardRead Read(int format, size_t limit, std::string& data)
{
    wxCustomDataObject object(LadderClipboard_Format(format));
    const ClipboardRead read = Clipboard_Read(object);
    if (read != ClipboardRead::Read)
        return read;
    if (object.GetSize() > limit)
        return ClipboardRead::Failed;
    const char* bytes = static_cast<const char*>(object.GetData());
    data.assign(bytes ? bytes : "", bytes ? object.GetSize() : 0);
    return ClipboardRead::Read;
}

} // namespace

int LadderClipboard_Get(std::string& data)
{
    data.clear();
    // An offered element wins over rungs. Otherwise rungs are tried unasked, and a failed read
    // ends as 0.
    const bool element = Clipboard_OffersNow(LadderClipboard_Format(ElementClipFormat));
    const int format = element ? ElementClipFormat : RungClipFormat;
    switch (Read(format, element ? LadderClipboard_MaxElementBytes : LadderClipboard_MaxRungBytes, data)) {
    case ClipboardRead::NotOpened:
        return -1;
    case ClipboardRead::Read:
        return format;
    default:
        return 0;
    }
}

bool LadderClipboard_Offered()
{
    return Clipboard_OffersLastHeard(LadderClipboard_Format(ElementClipFormat)) ||
           Clipboard_OffersLastHeard(LadderClipboard_Format(RungClipFormat));
}
