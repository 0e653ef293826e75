/*
 * Packs the tag text and its hash into one area and takes them out again. The hash comes right
 * behind the 12-byte header and the compressed text behind the hash, so finding the text needs the
 * hash length. Building finishes and measures both parts before the area is touched, while both
 * getters accept only an area whose header is valid.
 */
#include "config/doc/blocks/TagArea.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <wx/log.h>

#include "config/doc/blocks/DevParamOps.h"
#include "config/doc/image/DevParam.h"
#include "config/doc/model/MachineComm.h"
#include "config/tag/HashImage.h"
#include "config/tag/TagModel.h"
#include "support/pack/ZlibBuf.h"
#include "support/bytes/ByteIO.h"

namespace {

constexpr size_t kMagic = 0, kTotal = 4, kHashLen = 6, kCompressedLen = 8, kTextLen = 10, kHash = 12;

const uint8_t* AreaOf(const uint8_t* image)
{
    return (image ? image : DevParam_LiveImage()) + DevParamRegion::Tag;
}

} // namespace

bool DevPm_TagHash_make(uint8_t* area, const char* text, CTagList* list)
{
    std::unique_ptr<CTagList> temporary;
    if (!list) {
        temporary = std::make_unique<CTagList>();
        list = temporary.get();
    }
    // The list is refilled before any check, so after a failure it holds the new text's tags while
    // the area still holds the old ones.
    list->Clear();
    list->LoadText(text);
    const size_t length = text ? std::strlen(text) : 0;
    if (length > TagText_MaxBytes) {
        wxLogInfo("error, Tags text over %d bytes!", static_cast<int>(TagText_MaxBytes));
        return false;
    }
    std::string compressed;
    if (length > 0 && !Zlib_CompressBuf(text, length, compressed)) {
        wxLogInfo("error, Tags text cannot be compressed!");
        return false;
    }
    std::vector<uint8_t> hash;
    const int built = list->MakeHash(hash);
    if (built == HashBuild_TooLarge) {
        wxLogInfo("error, Tags bytes over 16k bytes!");
        return false;
    }
    if (built != HashBuild_Ok) {
        wxLogInfo("error, Tags hash SubBig7 !");
        return false;
    }
    // A hash of 400 bytes and 900 compressed bytes give 1,312 with the header.
    const size_t total = compressed.size() + hash.size() + kHash;
    const int size = cfgMachine_TagHashSize();
    // The negative test must come first: cast to size_t, a size of -1 would let any total pass.
    if (size < 0 || total > static_cast<size_t>(size) || total > DevParamRegion::TagBytes) {
        wxLogInfo("error, Tags hash all bytes > %d !", size);
        return false;
    }
    uint8_t* a = area ? area : DevParam_LiveImage() + DevParamRegion::Tag;
    // The header is cleared first and the magic stored last, so a half-filled area does not carry
    // the magic.
    std::memset(a, 0, kHash);
    Put16LE(a + kHashLen, hash.size());
    std::memcpy(a + kHash, hash.data(), hash.size());
    std::memcpy(a + kHash + hash.size(), compressed.data(), compressed.size());
    Put16LE(a + kTextLen, length);
    Put16LE(a + kCompressedLen, compressed.size());
    Put16LE(a + kTotal, total);
    std::memcpy(a + kMagic, "tag0", 4);
    return true;
}

char* DevPm_TagText_get(const uint8_t* image)
{
    const uint8_t* a = AreaOf(image);
    if (!TagArea_IsValid(a))
        return nullptr;
    const size_t textLength = Get16LE(a + kTextLen);
    const size_t compressed = Get16LE(a + kCompressedLen);
    if (textLength == 0 || compressed == 0)
        return nullptr;
    std::string plain;
    if (!Zlib_UncompressBuf(a + kHash + Get16LE(a + kHashLen), compressed, textLength + 100, plain))
        return nullptr;
    // Allocated with malloc because callers release the text with free.
    char* out = static_cast<char*>(std::malloc(plain.size() + 1));
    if (!out)
        return nullptr;
    std::memcpy(out, plain.data(), plain.size());
    out[plain.size()] = '\0';
    return out;
}

const uint8_t* DevPm_TagHash_get(const uint8_t* image)
{
    const uint8_t* a = AreaOf(image);
    // The length test precedes the read of the 16-bit magic at hash offset 4, so a shorter hash is
    // never examined.
    if (!TagArea_IsValid(a) || Get16LE(a + kHashLen) < 8 || Get16LE(a + kHash + 4) != HashMagic_Tags)
        return nullptr;
    // Points into the image itself, so it holds only as long as that area is neither rewritten nor
    // released.
    return a + kHash;
}
