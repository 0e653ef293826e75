/*
 * Writes and reads the .devx container: a header with a signature and a section count, then
 * sections that each carry a type, a length and their data. The writer keeps its buffer complete
 * after each Add, and the reader returns references into the caller's data instead of copies.
 */
#include "ladder/doc/files/DevxFile.h"

#include <cstring>

#include "support/bytes/ByteIO.h"

namespace {

constexpr size_t kSignatureField = 14;

bool SignatureIs(const uint8_t* field)
{
    // All 14 bytes are compared, zero padding included, so a longer text that merely starts with
    // the signature does not match.
    char expected[kSignatureField] = {};
    std::memcpy(expected, Devx_Signature, std::strlen(Devx_Signature));
    return std::memcmp(field, expected, kSignatureField) == 0;
}

} // namespace

DevxWriter::DevxWriter()
{
    bytes_.assign(Devx_HeaderSize, '\0');
    std::memcpy(&bytes_[4], Devx_Signature, std::strlen(Devx_Signature));
}

bool DevxWriter::Add(uint32_t type, const std::string& data)
{
    if (data.size() > 0xFFFFFFFFu)
        return false;
    char head[8];
    Put32LE(head, type);
    Put32LE(head + 4, static_cast<uint32_t>(data.size()));
    bytes_.append(head, sizeof head);
    bytes_ += data;
    // The count in the header is updated with each section, so no closing call is needed. A
    // section of 10 data bytes adds 18 bytes to the buffer.
    Put32LE(&bytes_[18], ++count_);
    return true;
}

bool Devx_IsDevx(const void* data, size_t size, bool strict)
{
    if (!data || size < Devx_HeaderSize)
        return false;
    const uint8_t* b = static_cast<const uint8_t*>(data);
    const bool format = Get32LE(b) == 0;
    const bool signature = SignatureIs(b + 4);
    // Strict needs both a zero format word and the signature; otherwise either one is enough.
    return strict ? format && signature : format || signature;
}

bool Devx_ReadSections(const void* data, size_t size, std::vector<DevxSectionRef>& sections)
{
    sections.clear();
    if (!Devx_IsDevx(data, size))
        return false;
    ByteReader in(data, size);
    in.seek(18);
    const uint32_t count = in.u32le();
    for (uint32_t i = 0; i < count; ++i) {
        DevxSectionRef s;
        s.type = in.u32le();
        s.length = in.u32le();
        // The offset is taken after the type and length, so it points at the data, counted from
        // the start of the buffer.
        s.offset = in.pos();
        // A length running past the end rejects the whole file, and the sections already collected
        // are dropped.
        if (!in.skip(s.length)) {
            sections.clear();
            return false;
        }
        sections.push_back(s);
    }
    return in.ok();
}
