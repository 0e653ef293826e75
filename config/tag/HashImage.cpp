/*
 * Builds the key/value image and looks keys up in it in place. FindNode hashes the key to a bucket
 * and walks that chain; HashFile_Find then steps from the stored key to its value. HashImage_Build
 * lays out nodes with the same hash and padding, so a change to either must be made on both sides.
 * Returned pointers point into the caller's image and last only as long as it does.
 */
#include "config/tag/HashImage.h"
#include "support/bytes/ByteIO.h"

#include <cstring>

namespace {

size_t Even(size_t n)
{
    return (n + 1) & ~size_t(1);
}

bool EndsKey(char c)
{
    return c == '\0' || c == ',';
}

// The node holding `key`, found inside the image's total length; null otherwise.
const uint8_t* FindNode(const char* key, const uint8_t* image)
{
    if (!image || !key)
        return nullptr;
    const uint32_t total = HashFile_Total(image);
    const uint32_t n = HashFile_Buckets(image);
    // Zero buckets must stop here, as the modulo below would divide by zero.
    if (n == 0 || total < 8 || 8 + 2 * size_t(n) > total)
        return nullptr;
    const uint16_t w = Get16LE(image + 8 + 2 * (HashKey_Oaat(key) % n));
    size_t at = 2 * size_t(w & 0x1FFF);
    if (at == 0)
        return nullptr;
    // Counting down from the bucket's node count ends the search even when the links form a loop.
    for (int left = w >> 13;; --left) {
        if (at + 2 >= total)
            return nullptr;
        const char* stored = reinterpret_cast<const char*>(image + at + 2);
        // HashKey_Compare knows no length, so a NUL has to be found inside the image before it
        // runs.
        if (!std::memchr(stored, 0, total - at - 2))
            return nullptr;
        if (HashKey_Compare(stored, key) == 0)
            return image + at;
        const uint16_t next = Get16LE(image + at);
        if (next == 0 || left == 0)
            return nullptr;
        at = next;
    }
}

} // namespace

// The three field readers answer 0 for a null image; otherwise the caller must hold at least the 8
// header bytes.
uint32_t HashFile_Total(const uint8_t* image)
{
    return image ? Get32LE(image) : 0;
}

uint16_t HashFile_Magic(const uint8_t* image)
{
    return image ? Get16LE(image + 4) : 0;
}

uint16_t HashFile_Buckets(const uint8_t* image)
{
    return image ? Get16LE(image + 6) : 0;
}

uint32_t HashKey_Oaat(const char* key)
{
    uint32_t h = 0;
    for (const char* p = key; p && !EndsKey(*p); ++p) {
        // The unsigned cast makes bytes above 0x7F hash alike whether char is signed or not, so an
        // image built on one machine can be searched on another.
        h += static_cast<uint8_t>(*p);
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

size_t HashKey_Len(const char* key)
{
    size_t n = 0;
    while (key && !EndsKey(key[n]))
        ++n;
    return n;
}

int HashKey_Compare(const char* a, const char* b)
{
    size_t i = 0;
    while (a[i] == b[i]) {
        if (EndsKey(a[i]))
            return 0;
        ++i;
    }
    // "ab," and "ab" first differ at index 2, but both keys end there, so they are equal.
    return EndsKey(a[i]) && EndsKey(b[i]) ? 0 : -1;
}

const char* HashFile_FindKey(const char* key, const uint8_t* image)
{
    const uint8_t* node = FindNode(key, image);
    return node ? reinterpret_cast<const char*>(node + 2) : nullptr;
}

const uint8_t* HashFile_Find(const char* key, const uint8_t* image)
{
    const uint8_t* node = FindNode(key, image);
    if (!node)
        return nullptr;
    const uint32_t total = HashFile_Total(image);
    const size_t keyAt = static_cast<size_t>(node - image) + 2;
    // Measured on the stored key, whose NUL FindNode has already located; the caller's key may end
    // at a comma instead.
    size_t k = std::strlen(reinterpret_cast<const char*>(image + keyAt)) + 1;
    if (HashFile_Magic(image) == HashMagic_Param) {
        if (k % 2)
            ++k;
        const size_t lengthAt = keyAt + k;
        if (lengthAt + 2 > total || lengthAt + 2 + Get16LE(image + lengthAt) > total)
            return nullptr;
        return image + lengthAt;
    }
    const size_t valueAt = keyAt + k;
    if (valueAt >= total || !std::memchr(image + valueAt, 0, total - valueAt))
        return nullptr;
    return image + valueAt;
}

// Steps over the u16 length, so it suits "KV" images; the length itself has to be read through
// HashFile_Find.
const uint8_t* HashFile_FindValue(const char* key, const uint8_t* image)
{
    const uint8_t* field = HashFile_Find(key, image);
    return field ? field + 2 : nullptr;
}

const uint8_t* HashFile_GetValue(const char* key, const uint8_t* image)
{
    return image ? HashFile_FindValue(key, image) : nullptr;
}

// The first 2 bytes are the next link. A "KV" node with a 2-byte key and 3 value bytes takes 2 +
// Even(4 + 2 + 3) = 12.
size_t HashNode_Size(uint16_t magic, size_t keyLength, size_t valueLength)
{
    if (magic == HashMagic_Param)
        return 2 + Even(Even(keyLength + 1) + 2 + valueLength);
    return 2 + Even(keyLength + 1 + valueLength + 1);
}

int HashImage_Build(uint16_t magic, const std::vector<HashEntry>& entries, std::vector<uint8_t>& image)
{
    image.clear();
    const size_t n = entries.size();
    // Without entries the result is a bare 8-byte header, and the modulo by `n` below is never
    // reached.
    size_t total = 8 + 2 * n;
    for (const HashEntry& e : entries) {
        total += HashNode_Size(magic, e.key.size(), e.value.size());
        // The limit also keeps node offsets storable: an even offset below 16384, halved, fits the
        // 13 bits of a bucket word.
        if (total > HashImage_MaxBytes)
            return HashBuild_TooLarge;
    }
    // The zero fill supplies the NULs, the pad bytes and the next link of 0 that ends a chain.
    std::vector<uint8_t> out(total, 0);
    Put32LE(out.data(), static_cast<uint32_t>(total));
    Put16LE(out.data() + 4, magic);
    Put16LE(out.data() + 6, static_cast<uint32_t>(n));
    size_t at = 8 + 2 * n;
    for (const HashEntry& e : entries) {
        uint8_t* bucket = out.data() + 8 + 2 * (HashKey_Oaat(e.key.c_str()) % n);
        uint16_t w = Get16LE(bucket);
        if ((w & 0x1FFF) == 0) {
            w = static_cast<uint16_t>((at / 2) & 0x1FFF);
        } else {
            // A count field of 7 already means 8 nodes; adding 0x2000 once more would overflow the
            // word.
            if (w > 0xDFFF)
                return HashBuild_ChainTooLong;
            // New nodes go to the end of the chain, so of two equal keys a lookup finds the
            // earlier entry.
            size_t last = 2 * size_t(w & 0x1FFF);
            while (Get16LE(out.data() + last) != 0)
                last = Get16LE(out.data() + last);
            Put16LE(out.data() + last, static_cast<uint32_t>(at));
            w = static_cast<uint16_t>(w + 0x2000);
        }
        Put16LE(bucket, w);
        uint8_t* node = out.data() + at;
        std::memcpy(node + 2, e.key.data(), e.key.size());
        size_t p = 2 + e.key.size() + 1;
        if (magic == HashMagic_Param) {
            p = 2 + Even(e.key.size() + 1);
            Put16LE(node + p, static_cast<uint32_t>(e.value.size()));
            p += 2;
        }
        std::memcpy(node + p, e.value.data(), e.value.size());
        at += HashNode_Size(magic, e.key.size(), e.value.size());
    }
    image.swap(out);
    return HashBuild_Ok;
}
