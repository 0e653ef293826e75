// A blocking input stream on an HTTP or HTTPS address (libcurl; certificates
// checked), read in pieces of the caller's size.
#pragma once

#include <cstddef>
#include <memory>

#include <wx/string.h>

// Why an address was refused, in the URL layer's numbering.
enum class UrlError : int {
    None = 0,
    Syntax = 1,
    NoProtocol = 2,
    NoHost = 3,
    NoPath = 4,
    Connection = 5,
    Protocol = 6,
};
// "wxURL_NOERR", "wxURL_SNTXERR", ... for the codes above.
const char* UrlErrorName(UrlError error);

// The stream's state after a read, in the stream layer's numbering.
enum class StreamState : int {
    NoError = 0,
    Eof = 1,
    WriteError = 2,
    ReadError = 3,
};
// "wxSTREAM_NO_ERROR", "wxSTREAM_EOF", ... for the states above.
const char* StreamStateName(StreamState state);

// Checks an address: an http or https scheme and a host.
UrlError Url_Parse(const wxString& address);

class CUrlStream
{
public:
    CUrlStream();
    ~CUrlStream();
    CUrlStream(const CUrlStream&) = delete;
    CUrlStream& operator=(const CUrlStream&) = delete;

    // Starts the request and waits for the reply's headers. False when the
    // address is refused, nothing answers or the server answers with other
    // than success.
    bool Open(const wxString& address);
    bool IsOk() const { return ok_; }
    // The length the server announced; -1 when it announced none.
    long long Length() const { return length_; }
    // Reads up to `size` bytes, waiting until that many arrived or the body
    // ended; the count read. A read at the end of the body sets Eof, a broken
    // transfer ReadError.
    size_t Read(void* buffer, size_t size);
    StreamState State() const { return state_; }
    void Close();

private:
    struct Transfer;
    bool Pump();

    std::unique_ptr<Transfer> t_;
    bool ok_ = false;
    long long length_ = -1;
    StreamState state_ = StreamState::NoError;
};
