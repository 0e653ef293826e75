/*
 * Stores hash images as files and turns them into text listings and C source. Listings go through
 * EachBucket, which follows a bucket's chain with ReadNode and hands the nodes to a callback that
 * formats them. The C output is nested: HashFiles_ToC calls HashFile_ToC per image, which writes
 * the bytes and then the full listing inside a comment. HashFiles_ConvertFiles runs the whole path
 * from loading to writing. Sizes come from the image header, so an image passed in must really
 * hold its stated total.
 */
#include "config/tag/HashFiles.h"

#include <cstring>
#include <functional>
#include <string>

#include "config/shell/ConfigShell.h"
#include "config/tag/HashImage.h"
#include "config/tag/MemString.h"
#include "config/tag/TagModel.h"
#include "support/file/SafeFile.h"
#include "support/bytes/ByteIO.h"

const char* const HashFiles_SourceLine = "*      Source: KavelStudio hash tables";

namespace {

// One node of an image, read inside its total length.
struct Node {
    size_t at = 0;
    wxString key;
    std::string value; // "kv": the stored text; "KV": empty
    uint32_t length = 0; // "KV": value length
    size_t valueAt = 0;  // "KV": offset of the first value byte
};

// Decodes the node at byte offset `at` and gives false as soon as a part would reach past the
// total. The key and a "kv" value each need their NUL inside the image. On false the node may be
// half filled, so the caller must drop it.
bool ReadNode(const uint8_t* image, size_t at, Node& node)
{
    const size_t total = HashFile_Total(image);
    if (at + 2 >= total)
        return false;
    const char* key = reinterpret_cast<const char*>(image + at + 2);
    const void* end = std::memchr(key, 0, total - at - 2);
    if (!end)
        return false;
    const size_t keyLength = static_cast<const char*>(end) - key;
    node.at = at;
    node.key = wxString::FromUTF8(key, keyLength);
    size_t v = at + 2 + keyLength + 1;
    if (HashFile_Magic(image) == HashMagic_Param) {
        // The key and its NUL are padded to an even size so that the length field is aligned: "ab"
        // takes 3 bytes and a pad, "abc" takes 4 and no pad.
        if ((keyLength + 1) % 2)
            ++v;
        if (v + 2 > total)
            return false;
        node.length = Get16LE(image + v);
        node.valueAt = v + 2;
        return node.valueAt + node.length <= total;
    }
    if (v >= total)
        return false;
    const char* text = reinterpret_cast<const char*>(image + v);
    const void* stop = std::memchr(text, 0, total - v);
    if (!stop)
        return false;
    node.value.assign(text, static_cast<const char*>(stop) - text);
    return true;
}

// Every bucket with its chain, read inside the image: fn(bucket, first offset,
// count bits, nodes of the chain).
void EachBucket(const uint8_t* image, const std::function<void(int, size_t, int, const std::vector<Node>&)>& fn)
{
    // The whole bucket table must lie inside the total before a word of it is read; otherwise the
    // callback is not called at all.
    const size_t total = HashFile_Total(image);
    const int n = HashFile_Buckets(image);
    if (total < 8 || 8 + 2 * size_t(n) > total)
        return;
    for (int i = 0; i < n; ++i) {
        const uint16_t w = Get16LE(image + 8 + 2 * i);
        // The low 13 bits count 2-byte words and the top three hold the nodes minus one: 0x2008 is
        // a first node at byte 16 and a chain of two.
        const size_t first = 2 * size_t(w & 0x1FFF);
        std::vector<Node> nodes;
        size_t at = first;
        // `left` stops the walk after the stated number of nodes even when the links form a loop,
        // so a chain yields at most 8. Offset 0 means an empty bucket, since the header lies
        // there.
        for (int left = w >> 13; at != 0; --left) {
            Node node;
            // A node that cannot be read ends only this chain; the nodes before it still reach the
            // callback.
            if (!ReadNode(image, at, node))
                break;
            nodes.push_back(node);
            const uint16_t next = Get16LE(image + at);
            if (next == 0 || left == 0)
                break;
            at = next;
        }
        // Empty buckets are passed on as well, which gives the full listing its line for every
        // bucket.
        fn(i, first, w >> 13, nodes);
    }
}

// A tag's value is a descriptor, shown here as its address: "0m19" reads "m2.3". One that
// TagDesc_ToText refuses shows as empty.
wxString Display(const Node& node)
{
    return wxString::FromUTF8(TagDesc_ToText(node.value.c_str()).c_str());
}

wxString ParamLine(const Node& node)
{
    // Both offsets are bytes from the start of the image; the value bytes themselves are not
    // printed.
    return wxString::Format("%.4u, %-16s, lens:%u, offset:%u\r\n", static_cast<unsigned>(node.at), node.key,
                            node.length, static_cast<unsigned>(node.valueAt));
}

// Text inside a C comment can neither end it nor look like a nested one.
wxString InComment(wxString text)
{
    text.Replace("*/", "* /");
    text.Replace("/*", "/ *");
    return text;
}

bool WriteText(const wxString& path, const wxString& text)
{
    const std::string bytes = text.ToStdString(wxConvUTF8);
    return SafeFile_Write(path, bytes);
}

} // namespace

int HashFile_Save(const wxString& path, const uint8_t* image)
{
    if (!image)
        return -2;
    // The header's total sets the size written, so bytes that follow it in a loaded file are not
    // saved again.
    return SafeFile_Write(path, image, HashFile_Total(image)) ? 0 : -1;
}

int HashFile_SaveText(const wxString& path, const uint8_t* image)
{
    if (!image)
        return -2;
    wxString text;
    HashFile_ListText(image, text);
    return WriteText(path, text) ? 0 : -1;
}

std::vector<uint8_t> HashFile_Load(const wxString& path)
{
    std::string bytes;
    // The size test comes first because the field readers below take the 8-byte header without a
    // check.
    if (!SafeFile_Read(path, bytes) || bytes.size() < 10)
        return {};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint16_t magic = HashFile_Magic(p);
    if (magic != HashMagic_Tags && magic != HashMagic_Param)
        return {};
    const size_t total = HashFile_Total(p);
    // The total must cover header and bucket table: 5 buckets need at least 18. The nodes are not
    // checked here; the readers test each one as they reach it.
    if (total > bytes.size() || total < 8 + 2 * size_t(HashFile_Buckets(p)))
        return {};
    return std::vector<uint8_t>(p, p + bytes.size());
}

int HashFile_ToText(const uint8_t* image, wxString& text)
{
    text.clear();
    if (!image)
        return -1;
    const bool tags = HashFile_Magic(image) == HashMagic_Tags;
    EachBucket(image, [&](int, size_t, int, const std::vector<Node>& nodes) {
        // A tag line is three CSV fields, the last one empty because the line ends with a comma.
        for (const Node& node : nodes)
            text += tags ? Csv_QuoteField(node.key) + "," + Csv_QuoteField(Display(node)) + ",\r\n" : ParamLine(node);
    });
    return 0;
}

// Appends to `text`, where HashFile_ToText empties it first, so callers wanting only the listing
// pass a fresh string.
int HashFile_ListText(const uint8_t* image, wxString& text)
{
    if (!image)
        return -1;
    const bool tags = HashFile_Magic(image) == HashMagic_Tags;
    // Developer mode adds the stored descriptor in parentheses. It is read once, so one listing
    // keeps one form throughout.
    const bool developer = ConfigShell().DevMode();
    text += wxString::Format("all bytes:%u, all key_val:%u\r\n", HashFile_Total(image),
                             static_cast<unsigned>(HashFile_Buckets(image)));
    EachBucket(image, [&](int i, size_t first, int count, const std::vector<Node>& nodes) {
        // The third number is the raw count field, nodes minus one: a bucket with a single node
        // prints 0000. An empty bucket prints 0000 too, but its offset is also 0000.
        text += wxString::Format("%.4u, %.4u, %.4u\r\n", static_cast<unsigned>(i), static_cast<unsigned>(first),
                                 static_cast<unsigned>(count));
        for (const Node& node : nodes) {
            if (!tags)
                text += ParamLine(node);
            else if (developer)
                text += wxString::Format("%.4u, %-16s, %-16s(%s)\r\n", static_cast<unsigned>(node.at), node.key,
                                         Display(node), wxString::FromUTF8(node.value.c_str()));
            else
                text += wxString::Format("%.4u, %-16s, %-16s\r\n", static_cast<unsigned>(node.at), node.key,
                                         Display(node));
        }
    });
    return 0;
}

// The high digit comes first, so 0x5A is written "0x5AU,". C allows the comma left after the last
// element of an initializer.
void HashFile_HexRow(wxString& text, const uint8_t* bytes, int count)
{
    static const char* const digits = "0123456789ABCDEF";
    text += "  ";
    for (int i = 0; i < count; ++i) {
        text += "0x";
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
        text += "U,";
    }
    text += "\r\n";
}

int HashFile_BytesToC(const uint8_t* image, wxString& text)
{
    if (!image)
        return -1;
    const uint32_t total = HashFile_Total(image);
    text += wxString::Format("/*all bytes:%u, all key_val:%u */\r\n", total,
                             static_cast<unsigned>(HashFile_Buckets(image)));
    // A total of 32 gives rows of 15, 15 and 2 bytes; the minimum keeps the last row inside the
    // image.
    for (uint32_t at = 0; at < total; at += 15)
        HashFile_HexRow(text, image + at, static_cast<int>(std::min<uint32_t>(15, total - at)));
    return 0;
}

int HashFile_ToC(const uint8_t* image, wxString& text, int index)
{
    if (!image)
        return -1;
    text += wxString::Format("const unsigned char Data_hashFile%d[ %uU ]={\r\n", index, HashFile_Total(image));
    HashFile_BytesToC(image, text);
    text += "};\r\n";
    text += "/" + wxString('*', 47) + "\r\n";
    // The listing is built apart because InComment may change nothing else: run over `text`, it
    // would break the comment markers already written there.
    wxString listing;
    HashFile_ListText(image, listing);
    text += InComment(listing);
    text += " " + wxString('*', 47) + "/\r\n";
    return 0;
}

int HashFiles_ToC(const std::vector<const uint8_t*>& images, wxString& text, int count, const wxArrayString& names)
{
    if (count < 0 || static_cast<size_t>(count) > images.size())
        return -1;
    // All images are checked before the first append, so a failure leaves `text` as it was and
    // HashFile_ToC below cannot fail.
    for (int k = 0; k < count; ++k)
        if (!images[k])
            return -1;
    const wxString dashes('-', 76);
    text += "/*" + dashes + "\r\n";
    text += "*      Generated by Dolmar HASH FILE CONVERTER V1.0\r\n";
    text += "*" + dashes + "\r\n";
    text += "*      Name:    Hashc_RTE.cb\r\n";
    text += "*      Purpose: HASH K-V String Table, generated by the user. for RTE Version\r\n";
    text += wxString(HashFiles_SourceLine) + "\r\n";
    text += "*      Notice: pls use with Hashc_RTE.c\r\n";
    text += "*" + dashes + "*/\r\n";
    text += "\r\n";
    // These declarations are needed because the pointer table comes before the arrays it names.
    for (int k = 0; k < count; ++k)
        text += wxString::Format("extern const unsigned char Data_hashFile%d[ %uU ];\r\n", k, HashFile_Total(images[k]));
    text += "\r\n";
    text += wxString::Format("const void *hashFileDataArray[ %dU + 1U ]={\r\n", count);
    // With fewer names than images, the remaining entries get a blank comment.
    for (int k = 0; k < count; ++k)
        text += wxString::Format("    Data_hashFile%d, /*%-20s*/\r\n", k,
                                 InComment(static_cast<size_t>(k) < names.size() ? names[k] : wxString()));
    // A null pointer closes the table, which is why its size is count + 1.
    text += wxString::Format("    /*Data_hash*/%d, /*%-20s*/\r\n", 0, "end");
    text += "};\r\n\r\n";
    for (int k = 0; k < count; ++k) {
        HashFile_ToC(images[k], text, k);
        text += "\r\n";
    }
    return 0;
}

bool HashFiles_ConvertFiles(const wxString& folder, const wxArrayString& names, const wxString& output)
{
    if (names.empty() || output.empty())
        return false;
    std::vector<std::vector<uint8_t>> loaded;
    for (const wxString& name : names) {
        loaded.push_back(HashFile_Load(folder + "/" + name));
        if (loaded.back().empty())
            return false;
    }
    // These pointers borrow from `loaded`, which has to stay alive and unchanged until
    // HashFiles_ToC returns.
    std::vector<const uint8_t*> images;
    for (const auto& l : loaded)
        images.push_back(l.data());
    wxString text;
    if (HashFiles_ToC(images, text, static_cast<int>(images.size()), names) != 0)
        return false;
    return WriteText(output, text);
}
