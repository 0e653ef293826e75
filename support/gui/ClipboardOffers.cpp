#include "support/gui/ClipboardOffers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

wxDataFormat Clipboard_ProgramFormat(int number)
{
    return wxDataFormat(wxString::Format("KavelStudio.Format%d", number));
}

namespace {

using Steady = std::chrono::steady_clock;

// Another program's answer comes as an event, and every event runs the idle
// handlers again: update handlers asking at once would keep the program busy.
constexpr auto kQuietAfterAnswer = std::chrono::milliseconds(200);

std::vector<wxDataFormat> FormatsOf(const wxDataObject& data)
{
    std::vector<wxDataFormat> formats(data.GetFormatCount(wxDataObject::Get));
    data.GetAllFormats(formats.data(), wxDataObject::Get);
    return formats;
}

// The formats of an answer of wxClipboard::IsSupportedAsync.
class AnswerFormats : public wxClipboardEvent
{
public:
    static std::vector<wxDataFormat> Of(const wxClipboardEvent& answer)
    {
        const AnswerFormats copy(answer);
        return {copy.m_formats.begin(), copy.m_formats.end()};
    }

private:
    explicit AnswerFormats(const wxClipboardEvent& answer) : wxClipboardEvent(answer) {}
};

// Asks the clipboard what it offers with IsSupportedAsync, whose answer comes
// in the toolkit's callback without ending any wait, and keeps the answer.
class OfferWatch : public wxEvtHandler
{
public:
    bool Offers(const wxDataFormat& format) const
    {
        return std::find(heard_.begin(), heard_.end(), format) != heard_.end();
    }

    void Put(std::vector<wxDataFormat> formats)
    {
        ++puts_;
        Take(std::move(formats));
    }

    // Asks unless a question of this watch is running or the last answer
    // is recent; the answer may come before this returns (when this program
    // owns the clipboard).
    void AskInBackground()
    {
        if (!asking_ && Steady::now() - answeredAt_ >= kQuietAfterAnswer)
            Ask();
    }

    // Asks anew and waits for the answer. A running question may have been
    // answered before the clipboard changed: it is heard out first.
    void HearNow()
    {
        while (asking_ || !Ask())
            Pause();
        while (asking_)
            Pause();
    }

    // The answer is taken here, not queued: a waiting paste needs it
    // without running the program's other events.
    void QueueEvent(wxEvent* event) override
    {
        const std::unique_ptr<wxEvent> owned(event);
        if (event->GetEventType() != wxEVT_CLIPBOARD_CHANGED || !asking_)
            return;
        asking_ = false;
        answeredAt_ = Steady::now();
        // Asked before this program put its data: the answer is older than what it knows.
        if (askedAfterPuts_ == puts_)
            Take(AnswerFormats::Of(static_cast<const wxClipboardEvent&>(*event)));
    }

private:
    // False when the clipboard takes no question now (another one of the
    // program's is running).
    bool Ask()
    {
        asking_ = true;
        askedAfterPuts_ = puts_;
        if (wxTheClipboard->IsSupportedAsync(this))
            return true;
        asking_ = false;
        return false;
    }

    // Runs the clipboard's events alone, as the toolkit's own waits do.
    static void Pause()
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            loop->YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        } else {
            wxGUIEventLoop outside;
            outside.YieldFor(wxEVT_CATEGORY_CLIPBOARD);
        }
        wxMicroSleep(200);
    }

    void Take(std::vector<wxDataFormat> formats)
    {
        if (formats == heard_)
            return;
        heard_ = std::move(formats);
        wxWakeUpIdle(); // update handlers see the change
    }

    std::vector<wxDataFormat> heard_;
    Steady::time_point answeredAt_;
    unsigned puts_ = 0;
    unsigned askedAfterPuts_ = 0;
    bool asking_ = false;
};

// The toolkit asserts when an offered format comes with no bytes; such an
// offer from another program is a failed read instead.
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

OfferWatch& Watch()
{
    static OfferWatch watch;
    return watch;
}

} // namespace

ClipboardPut Clipboard_Put(wxDataObject* data)
{
    std::unique_ptr<wxDataObject> owned(data);
    wxClipboardLocker lock;
    if (!lock)
        return ClipboardPut::NotOpened;
    std::vector<wxDataFormat> formats = FormatsOf(*data);
    if (!wxTheClipboard->SetData(owned.release()))
        return ClipboardPut::Refused;
    Watch().Put(std::move(formats));
    return ClipboardPut::Put;
}

bool Clipboard_OffersLastHeard(const wxDataFormat& format)
{
    if (!wxTheApp)
        return false;
    Watch().AskInBackground();
    return Watch().Offers(format);
}

bool Clipboard_OffersNow(const wxDataFormat& format)
{
    if (!wxTheApp)
        return false;
    Watch().HearNow();
    return Watch().Offers(format);
}

ClipboardRead Clipboard_Read(wxDataObject& data)
{
    if (!wxTheApp)
        return ClipboardRead::NotOpened;
    Watch().HearNow();
    std::vector<wxDataFormat> formats(data.GetFormatCount(wxDataObject::Set));
    data.GetAllFormats(formats.data(), wxDataObject::Set);
    if (std::none_of(formats.begin(), formats.end(), [](const wxDataFormat& f) { return Watch().Offers(f); }))
        return ClipboardRead::NotOffered;
    wxClipboardLocker lock;
    if (!lock)
        return ClipboardRead::NotOpened;
    const QuietAsserts quiet;
    return wxTheClipboard->GetData(data) ? ClipboardRead::Read : ClipboardRead::Failed;
}
