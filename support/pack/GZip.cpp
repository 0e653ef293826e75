/*
 * Wraps one zlib gz file handle that is either writing or reading, never both. Open sets the
 * handle and the mode together and Close resets both; the transfer methods test the pair first and
 * refuse a call that does not fit. Large transfers are split or capped so that counts fit zlib's
 * int results.
 */
#include "support/pack/GZip.h"

#include <algorithm>
#include <new>
#include <sys/stat.h>
#include <wx/strconv.h>
#include <zlib.h>

namespace {

// gzread and gzwrite count in unsigned and answer int: keep every call below INT_MAX.
constexpr size_t kGzStep = size_t(1) << 30;
// Smallest chunk ReadBuffer reads at a time (the file's size when larger).
constexpr uint64_t kMinChunk = uint64_t(64) << 10;

} // namespace

bool CZipper::SetMode(int mode)
{
    m_mode = mode;
    return true;
}

CGZip::~CGZip()
{
    // The result of gzclose is lost here. A writer that must know whether its last data reached
    // the file has to call Close itself.
    Close();
}

bool CGZip::Open(const wxString& path, int mode)
{
    // Refusing here leaves the file that is already open, and its mode, untouched.
    if (m_file)
        return false;
    const wxScopedCharBuffer native = path.fn_str();
    // An empty path and one that cannot be converted to the file system's encoding both end up
    // here.
    if (native.length() == 0) {
        SetMode(ModeClosed);
        return false;
    }
    if (mode == ModeWrite) {
        m_file = gzopen(native.data(), "wb");
        if (m_file) {
            SetMode(ModeWrite);
            // Has to follow SetMode, because SetParams does nothing unless the mode is already
            // ModeWrite.
            SetParams();
        }
    } else if (mode == ModeRead) {
        struct stat st;
        // Directories, pipes and devices are turned away before gzopen. The size kept is that of
        // the compressed file, not of its content.
        if (::stat(native.data(), &st) == 0 && S_ISREG(st.st_mode)) {
            m_length = static_cast<uint64_t>(st.st_size);
            m_file = gzopen(native.data(), "rb");
        }
        if (m_file)
            SetMode(ModeRead);
    }
    if (!m_file)
        SetMode(ModeClosed);
    return m_file != nullptr;
}

bool CGZip::Close()
{
    if (!m_file)
        return false;
    const int rc = gzclose(m_file);
    // gzclose releases the handle even when it reports an error, so the pointer is dropped before
    // the result is looked at.
    m_file = nullptr;
    SetMode(ModeClosed);
    return rc == Z_OK;
}

bool CGZip::WriteBuffer(const void* bytes, size_t count)
{
    if (!m_file || m_mode != ModeWrite || (!bytes && count))
        return false;
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        const unsigned step = static_cast<unsigned>(std::min(count, kGzStep));
        // Anything but the full step counts as failure; earlier steps may then already have been
        // written. 2.5 GiB goes out as 1, 1 and 0.5 GiB.
        if (gzwrite(m_file, p, step) != static_cast<int>(step))
            return false;
        p += step;
        count -= step;
    }
    return true;
}

bool CGZip::WriteText(const wxString& text)
{
    if (!m_file || m_mode != ModeWrite)
        return false;
    if (text.empty())
        return true;
    wxMBConvUTF16LE utf16;
    size_t bytes = 0;
    const wxWCharBuffer wide = text.wc_str();
    // Passing the length keeps NULs inside the text and adds no terminator: "AB" gives the four
    // bytes 41 00 42 00.
    const wxCharBuffer encoded = utf16.cWC2MB(wide.data(), text.length(), &bytes);
    if (!encoded.data() || bytes == wxCONV_FAILED)
        return false;
    return WriteBuffer(encoded.data(), bytes);
}

int CGZip::Read(void* buffer, unsigned count)
{
    if (!m_file || m_mode != ModeRead || !buffer)
        return 0;
    return gzread(m_file, buffer, std::min<unsigned>(count, kGzStep));
}

int CGZip::ReadBuffer(std::string& out)
{
    out.clear();
    if (!m_file || m_mode != ModeRead || m_length == 0)
        return 0;
    // The cap at 1 GiB keeps the byte count within the int this method returns, whatever read
    // limit was set.
    const uint64_t limit = std::min<uint64_t>(m_readLimit, kGzStep);
    const uint64_t chunk = std::clamp<uint64_t>(m_length, kMinChunk, kGzStep);
    std::string all;
    try {
        // At the top of each round the size is at most the limit, so at least one byte is
        // requested. With a limit of 100 the first request is 101 bytes: getting 101 refuses the
        // content, while getting 100 leads to a request for one more, which must find the end.
        for (;;) {
            // One byte past the limit shows that the content is too large.
            const uint64_t room = std::min<uint64_t>(chunk, limit + 1 - all.size());
            const size_t old = all.size();
            all.resize(old + static_cast<size_t>(room));
            const int n = gzread(m_file, &all[old], static_cast<unsigned>(room));
            if (n < 1) {
                all.resize(old);
                if (n < 0)
                    return 0;
                break;
            }
            all.resize(old + static_cast<size_t>(n));
            if (all.size() > limit)
                return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // gzread ends a truncated stream like a complete one; zlib keeps the reason.
    int err = Z_OK;
    gzerror(m_file, &err);
    if (err != Z_OK || all.empty())
        return 0;
    out.swap(all);
    return static_cast<int>(out.size());
}

int CGZip::SetParams()
{
    if (!m_file || m_mode != ModeWrite)
        return Z_STREAM_ERROR;
    return gzsetparams(m_file, m_level, m_strategy);
}
