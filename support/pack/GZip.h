// gzip file access over zlib's gz file functions: CZipper is the abstract base,
// CGZip the gzip file. A CGZip is a local object of its user and is closed by its
// destructor at the latest. For gzip data that never needs a file of its own, use
// Gzip_Pack / Gzip_Unpack (support/pack/GzipBuf.h), which work in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/string.h>

#include "support/pack/ZlibBuf.h"

struct gzFile_s;

class CZipper
{
public:
    enum Mode { ModeClosed = 0, ModeWrite = 1, ModeRead = 2 };

    CZipper() = default;
    virtual ~CZipper() = default;
    CZipper(const CZipper&) = delete;
    CZipper& operator=(const CZipper&) = delete;

    // Stores the mode; answers true.
    virtual bool SetMode(int mode);
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool WriteBuffer(const void* bytes, size_t count) = 0;
    virtual bool WriteText(const wxString& text) = 0;
    virtual int Read(void* buffer, unsigned count) = 0;
    virtual int ReadBuffer(std::string& out) = 0;
    virtual int SetParams() = 0;

    int GetMode() const { return m_mode; }

protected:
    int m_mode = ModeClosed;
    int m_level = -1;     // zlib's default level
    int m_strategy = 0;   // zlib's default strategy
};

class CGZip : public CZipper
{
public:
    CGZip() = default;
    ~CGZip() override;

    // Opens `path` for writing (ModeWrite: created or replaced, written at zlib's default
    // level) or reading (ModeRead: the file must exist; its size on disk is kept). Fails
    // when a file is already open or for any other mode. Answers whether a file is open.
    bool Open(const wxString& path, int mode);

    // gzclose; true when zlib reported success. False when nothing is open.
    bool Close() override;
    bool IsOpen() const override { return m_file != nullptr; }
    // In write mode: true when all `count` bytes were taken. Otherwise false.
    bool WriteBuffer(const void* bytes, size_t count) override;
    // Writes the text as UTF-16LE (two bytes per code unit, no terminator).
    bool WriteText(const wxString& text) override;
    // In read mode: gzread of up to `count` bytes (bytes read, -1 on error); otherwise 0.
    int Read(void* buffer, unsigned count) override;
    // Reads the whole inflated content into `out` and answers its byte count. 0 (and
    // `out` empty) when not in read mode, for an empty file or content, a damaged or
    // truncated stream, or content above the read limit.
    int ReadBuffer(std::string& out) override;
    // In write mode: gzsetparams with level and strategy, and zlib's result. Otherwise
    // nothing is changed and the answer is Z_STREAM_ERROR.
    int SetParams() override;

    // Byte size of the file on disk, taken when it was opened for reading.
    uint64_t GetLength() const { return m_length; }
    // Largest content ReadBuffer accepts (default kPackMaxPlain).
    void SetReadLimit(uint64_t limit) { m_readLimit = limit; }

private:
    gzFile_s* m_file = nullptr;
    uint64_t m_length = 0;
    uint64_t m_readLimit = kPackMaxPlain;
};
