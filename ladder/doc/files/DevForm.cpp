/*
 * Wraps a project stream as a fixed header followed by a gzip file, and unwraps it again, entirely
 * in memory.
 */
#include "ladder/doc/files/DevForm.h"

#include <cstring>

#include "support/bytes/ByteIO.h"
#include "support/pack/GzipBuf.h"

bool PackDevBuffer(const void* stream, size_t size, std::string& dev)
{
    dev.clear();
    std::string gz;
    // The header stores the length in 32 bits, so a larger gzip file cannot be described and is
    // refused.
    if (!Gzip_Pack(stream, size, gz) || gz.size() > 0xFFFFFFFFu)
        return false;
    // Zero-filling the header also supplies the signature's terminator and padding up to offset
    // 18.
    char header[DevForm_HeaderSize] = {};
    Put32LE(header, DevForm_Version);
    std::memcpy(header + 4, DevForm_Signature, std::strlen(DevForm_Signature));
    Put32LE(header + 18, static_cast<uint32_t>(gz.size()));
    dev.reserve(sizeof header + gz.size());
    dev.append(header, sizeof header);
    dev += gz;
    return true;
}

bool UnpackDevBuffer(const void* dev, size_t size, std::string& stream)
{
    if (!dev || size < DevForm_HeaderSize)
        return false;
    const char* gz = static_cast<const char*>(dev) + DevForm_HeaderSize;
    return Gzip_Unpack(gz, size - DevForm_HeaderSize, stream);
}
