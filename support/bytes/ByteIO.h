// Little- and big-endian field access on byte buffers, and a bounded reader and
// writer for records that come from files, packages or the controller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Builds the value byte by byte, so the result depends neither on the host's byte order nor on the
// alignment of p. Two bytes must be readable there: 34 12 gives 0x1234.
inline uint16_t Get16LE(const void* p)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t Get32LE(const void* p)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    // Each byte is widened to unsigned before its shift. Left as a promoted int, a b[3] of 0x80 or
    // more shifted by 24 would run into the sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline uint16_t Get16BE(const void* p)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}
inline uint32_t Get32BE(const void* p)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}
inline void Put16LE(void* p, uint16_t v)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32LE(void* p, uint32_t v)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put16BE(void* p, uint16_t v)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v >> 8);
    b[1] = static_cast<uint8_t>(v);
}
inline void Put32BE(void* p, uint32_t v)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    // The shifts run 24, 16, 8, 0, so the top byte lands first: 0x11223344 is stored as 11 22 33
    // 44.
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

// Reads fields in order from a buffer it does not own. Every read is checked:
// past the end, the reader fails (ok() turns false), returns zeros and stays failed.
class ByteReader
{
public:
    ByteReader(const void* data, size_t size)
        : p_(static_cast<const uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    // Zero after a failure even if bytes remain, so a loop driven by left() ends once a read has
    // failed.
    size_t left() const { return ok_ ? size_ - pos_ : 0; }
    const uint8_t* data() const { return p_; }
    const uint8_t* here() const { return p_ + pos_; }

    // Moves to an absolute offset; fails past the end.
    bool seek(size_t off)
    {
        // An offset equal to size_ is accepted and leaves the reader at the end. A refused seek
        // keeps pos_ where it was, and a failed reader cannot be revived by seeking back.
        if (!ok_ || off > size_)
            return fail();
        pos_ = off;
        return true;
    }
    bool skip(size_t n) { return need(n) ? (pos_ += n, true) : false; }

    uint8_t u8() { return need(1) ? p_[pos_++] : 0; }
    // need() has to run before the bytes are touched. take() receives the value already decoded at
    // the old position and only then advances, so a failed read does not move pos_.
    uint16_t u16le() { return need(2) ? take(Get16LE(p_ + pos_), 2) : 0; }
    uint32_t u32le() { return need(4) ? take(Get32LE(p_ + pos_), 4) : 0; }
    uint16_t u16be() { return need(2) ? take(Get16BE(p_ + pos_), 2) : 0; }
    uint32_t u32be() { return need(4) ? take(Get32BE(p_ + pos_), 4) : 0; }
    int16_t i16le() { return static_cast<int16_t>(u16le()); }
    int32_t i32le() { return static_cast<int32_t>(u32le()); }
    float f32le()
    {
        // After a failed read u is 0, which becomes 0.0f. The bits go through memcpy because
        // reading an integer through a float pointer would break the aliasing rules.
        const uint32_t u = u32le();
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // Copies n bytes out; on failure the target is zero-filled.
    bool bytes(void* out, size_t n)
    {
        if (!need(n)) {
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, p_ + pos_, n);
        pos_ += n;
        return true;
    }
    bool bytes(std::string& out, size_t n)
    {
        if (!need(n)) {
            out.clear();
            return false;
        }
        out.assign(reinterpret_cast<const char*>(p_ + pos_), n);
        pos_ += n;
        return true;
    }

    // Bounds gate for the field reads, skip() and both bytes(). It does not move the position, but
    // a negative answer also puts the reader in its failed state.
    bool need(size_t n)
    {
        // Compares with the bytes remaining because pos_ + n could wrap for a huge n taken from
        // the data. The subtraction cannot wrap, since pos_ stays at or below size_. With size_ 10
        // and pos_ 8, n = 2 passes and n = 3 fails.
        if (!ok_ || n > size_ - pos_)
            return fail();
        return true;
    }
    bool fail()
    {
        ok_ = false;
        return false;
    }

private:
    template <typename T>
    T take(T v, size_t n)
    {
        pos_ += n;
        return v;
    }

    const uint8_t* p_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Appends fields to a byte string.
class ByteWriter
{
public:
    std::string& buffer() { return buf_; }
    const std::string& buffer() const { return buf_; }
    size_t size() const { return buf_.size(); }

    void u8(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void u16le(uint16_t v) { put<2>(v, Put16LE); }
    void u32le(uint32_t v) { put<4>(v, Put32LE); }
    void u16be(uint16_t v) { put<2>(v, Put16BE); }
    void u32be(uint32_t v) { put<4>(v, Put32BE); }
    void f32le(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        u32le(u);
    }
    void bytes(const void* p, size_t n) { buf_.append(static_cast<const char*>(p), n); }
    void bytes(const std::string& s) { buf_.append(s); }
    void zeros(size_t n) { buf_.append(n, '\0'); }
    // Overwrites already written bytes (for lengths and offsets known later).
    void patch32le(size_t at, uint32_t v) { Put32LE(&buf_[at], v); }
    // The bytes must already exist: at + 2 may not exceed size(), because patching does not extend
    // the buffer.
    void patch16le(size_t at, uint16_t v) { Put16LE(&buf_[at], v); }

private:
    // N must equal the number of bytes that f stores, as the whole local array is appended
    // afterwards.
    template <size_t N, typename T, typename F>
    void put(T v, F f)
    {
        char b[N];
        f(b, v);
        buf_.append(b, N);
    }

    std::string buf_;
};
