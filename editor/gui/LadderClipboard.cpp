#include "editor/gui/LadderClipboard.h"

#include <wx/clipbrd.h>

#include "ladder/doc/LadderDocHost.h"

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
    wxClipboardLocker lock;
    if (!lock)
        return false;
    auto* object = new wxCustomDataObject(LadderClipboard_Format(format));
    object->SetData(data.size(), data.data());
    return wxTheClipboard->SetData(object);
}

namespace {

// The GUI library asserts when an offered format comes with no bytes; such an
// offer from another program is refused quietly instead.
class QuietAsserts
{
public:
    QuietAsserts() : previous_(wxSetAssertHandler(&Ignore)) {}
    ~QuietAsserts() { wxSetAssertHandler(previous_); }
    QuietAsserts(const QuietAsserts&) = delete;
    QuietAsserts& operator=(const QuietAsserts&) = delete;

private:
    static void Ignore(const wxString&, int, const wxString&, const wxString&, const wxString&) {}
    wxAssertHandler_t previous_;
};

bool Read(int format, size_t limit, std::string& data)
{
    const wxDataFormat id = LadderClipboard_Format(format);
    if (!wxTheClipboard->IsSupported(id))
        return false;
    wxCustomDataObject object(id);
    bool read = false;
    {
        QuietAsserts quiet;
        read = wxTheClipboard->GetData(object);
    }
    if (!read)
        return false;
    if (object.GetSize() > limit)
        return false;
    const char* bytes = static_cast<const char*>(object.GetData());
    data.assign(bytes ? bytes : "", bytes ? object.GetSize() : 0);
    return true;
}

} // namespace

int LadderClipboard_Get(std::string& data)
{
    data.clear();
    wxClipboardLocker lock;
    if (!lock)
        return -1;
    const wxDataFormat element = LadderClipboard_Format(ElementClipFormat);
    if (wxTheClipboard->IsSupported(element))
        return Read(ElementClipFormat, LadderClipboard_MaxElementBytes, data) ? ElementClipFormat : 0;
    return Read(RungClipFormat, LadderClipboard_MaxRungBytes, data) ? RungClipFormat : 0;
}

bool LadderClipboard_Offered()
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    return wxTheClipboard->IsSupported(LadderClipboard_Format(ElementClipFormat)) ||
           wxTheClipboard->IsSupported(LadderClipboard_Format(RungClipFormat));
}
