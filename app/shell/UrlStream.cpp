/*
 * Presents an HTTP or HTTPS address as a blocking stream on top of libcurl's multi interface. Open
 * starts a transfer and drives it until the final response headers are in; Read then drives it
 * until the requested bytes are there or the transfer ends. Both do so through Pump, during which
 * curl's callbacks fill the buffer in Transfer that Read drains. Close drops the transfer, and
 * Open calls it first, so a stream object can be used again.
 */
#include "app/shell/UrlStream.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <curl/curl.h>

namespace {

// Time-outs in seconds.
constexpr long kConnectSeconds = 15;
// Goes with the low speed limit of 1 set in Open: curl gives up on a transfer that stays below one
// byte a second for this long.
constexpr long kStalledSeconds = 30;

// Above this much unread data the transfer pauses until the reader catches up.
constexpr size_t PauseAbove = 256 * 1024;

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurl()
{
    // A function-local static is initialised once, on first use, and cleaned up at program exit.
    static CurlGlobal global;
}

} // namespace

const char* UrlErrorName(UrlError error)
{
    // Indexed by the enum's number, so the order must follow UrlError. A value outside the table
    // is named as a syntax error.
    static const char* const names[] = {"wxURL_NOERR",   "wxURL_SNTXERR", "wxURL_NOPROTO", "wxURL_NOHOST",
                                        "wxURL_NOPATH",  "wxURL_CONNERR", "wxURL_PROTOERR"};
    const int i = static_cast<int>(error);
    return i >= 0 && i < 7 ? names[i] : "wxURL_SNTXERR";
}

const char* StreamStateName(StreamState state)
{
    static const char* const names[] = {"wxSTREAM_NO_ERROR", "wxSTREAM_EOF", "wxSTREAM_WRITE_ERROR",
                                        "wxSTREAM_READ_ERROR"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 4 ? names[i] : "wxSTREAM_READ_ERROR";
}

// Tests the scheme first, then looks for a missing host, and leaves the rest to curl's parser. An
// ftp scheme gives NoProtocol, and a slash straight after "://" gives NoHost.
UrlError Url_Parse(const wxString& address)
{
    const std::string text(address.utf8_str());
    const size_t colon = text.find("://");
    if (text.empty())
        return UrlError::Syntax;
    if (colon == std::string::npos || colon == 0)
        return UrlError::NoProtocol;
    std::string scheme = text.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https")
        return UrlError::NoProtocol;
    const size_t start = colon + 3;
    if (start >= text.size() || text[start] == '/' || text[start] == '?' || text[start] == '#')
        return UrlError::NoHost;
    EnsureCurl();
    CURLU* url = curl_url();
    if (!url)
        return UrlError::Syntax;
    UrlError result = UrlError::None;
    if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        result = UrlError::Syntax;
    } else {
        char* host = nullptr;
        if (curl_url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host)
            result = UrlError::NoHost;
        // curl allocated the host string, so curl must free it; null is accepted.
        curl_free(host);
    }
    curl_url_cleanup(url);
    return result;
}

struct CUrlStream::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    std::string url;
    std::string pending; // arrived, not yet read
    size_t offset = 0;   // read position in `pending`
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    bool headersDone = false;

    size_t Unread() const { return pending.size() - offset; }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        // Pausing takes nothing from this block; curl delivers it again after the transfer
        // resumes. The test comes before the append, so the unread data can exceed PauseAbove by
        // up to one block.
        if (t->Unread() > PauseAbove) {
            t->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (t->offset > 0 && t->offset == t->pending.size()) {
            t->pending.clear();
            t->offset = 0;
        }
        t->pending.append(data, size * count);
        t->headersDone = true;
        return size * count;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // The blank line that ends a final (not interim, not redirecting) header block.
        if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            // With a 301 that leads to a 200, the first block leaves the flag unset and the second
            // sets it. A 404 sets it too, and Open then rejects the code.
            if (code >= 200 && !(code >= 300 && code < 400))
                t->headersDone = true;
        }
        return n;
    }
    ~Transfer()
    {
        // The easy handle must leave the multi handle before either is cleaned up.
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }
};

CUrlStream::CUrlStream() = default;
CUrlStream::~CUrlStream() = default;

// Performs one step of the transfer. The call that finds the end still returns true, and only the
// next returns false, so the callers' loops test their own condition once more before giving up.
bool CUrlStream::Pump()
{
    if (t_->done)
        return false;
    if (t_->paused && t_->Unread() <= PauseAbove) {
        // Cleared before the call, because curl may run OnBody inside curl_easy_pause and that can
        // set it again.
        t_->paused = false;
        curl_easy_pause(t_->easy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(t_->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(t_->multi, &queued))
        if (msg->msg == CURLMSG_DONE) {
            t_->done = true;
            t_->result = msg->data.result;
        }
    // Waits up to 100 ms for network activity so that the callers' loops do not spin.
    if (!t_->done && !t_->paused)
        curl_multi_poll(t_->multi, nullptr, 0, 100, nullptr);
    return true;
}

bool CUrlStream::Open(const wxString& address)
{
    Close();
    if (Url_Parse(address) != UrlError::None)
        return false;
    EnsureCurl();
    t_ = std::make_unique<Transfer>();
    t_->url = std::string(address.utf8_str());
    t_->multi = curl_multi_init();
    t_->easy = curl_easy_init();
    if (!t_->multi || !t_->easy) {
        t_.reset();
        return false;
    }
    CURL* e = t_->easy;
    curl_easy_setopt(e, CURLOPT_URL, t_->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
    // Keeps curl from using signals for its time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t_.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t_.get());
    curl_multi_add_handle(t_->multi, e);

    // Ends with the final headers or with the transfer itself, as after a failed connection; the
    // checks below tell the two apart.
    while (!t_->headersDone && Pump()) {
    }
    long code = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
    // A body broken after good headers shows in the reads, not here.
    if (code < 200 || code >= 300 || !t_->headersDone) {
        Close();
        return false;
    }
    curl_off_t length = -1;
    if (curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        length = -1;
    length_ = length;
    ok_ = true;
    state_ = StreamState::NoError;
    return true;
}

// Blocks until `size` bytes are there, so a shorter count means that the transfer has ended. If it
// breaks after 1500 bytes, reads of 1024 give 1024 with NoError, then 476 together with ReadError.
size_t CUrlStream::Read(void* buffer, size_t size)
{
    // An empty request leaves the state as the previous read set it.
    if (!t_ || size == 0)
        return 0;
    while (t_->Unread() < size && Pump()) {
    }
    const size_t n = std::min(size, t_->Unread());
    if (n)
        std::memcpy(buffer, t_->pending.data() + t_->offset, n);
    t_->offset += n;
    if (t_->offset == t_->pending.size()) {
        t_->pending.clear();
        t_->offset = 0;
    }
    if (t_->done && t_->result != CURLE_OK && t_->Unread() == 0)
        state_ = StreamState::ReadError;
    else if (n == 0)
        state_ = StreamState::Eof;
    else
        state_ = StreamState::NoError;
    return n;
}

void CUrlStream::Close()
{
    // Destroying the Transfer releases its curl handles and discards any unread data.
    t_.reset();
    ok_ = false;
    length_ = -1;
    state_ = StreamState::NoError;
}
