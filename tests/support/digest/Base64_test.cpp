/*
 * Checks base64_encode and base64_decode against fixed vectors, exact buffer sizes, malformed
 * texts and the base64 command. Two helpers wrap the calls with buffers that are large enough, and
 * check the terminating zero and the untouched length on the way. The size test calls the
 * functions directly, since there the return code and the reported length are the point.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/digest/Base64.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TextBytes.h"

using testutil::BytesOf;
using testutil::ShellQuote;

namespace {

// Encodes into an ample buffer; returns the text.
std::string Encode(const std::string& in)
{
    // The 8 spare bytes cover the rounding up to a full group and the terminating zero: 1 byte
    // needs 5 and gets 9. The '#' fill makes a zero that was not written visible.
    std::vector<unsigned char> buf(in.size() * 4 / 3 + 8, '#');
    uint32_t olen = 0;
    EXPECT_EQ(base64_encode(buf.data(), static_cast<uint32_t>(buf.size()), &olen, BytesOf(in),
                            static_cast<uint32_t>(in.size())),
              0);
    // An empty source writes nothing, so there is no terminating zero to look for.
    if (!in.empty()) {
        EXPECT_EQ(buf[olen], 0) << "terminating zero";
    }
    return std::string(reinterpret_cast<const char*>(buf.data()), olen);
}

// Decodes into an ample buffer; the status comes back, the bytes in `out`.
int Decode(const std::string& text, std::string& out)
{
    // Decoding never yields more bytes than characters, and the extra 8 keep the buffer from being
    // empty for an empty text.
    std::vector<unsigned char> buf(text.size() + 8);
    // A marker that no text used here decodes to in length, so a changed value on failure is
    // noticed.
    uint32_t olen = 0xDEAD;
    const int rc = base64_decode(buf.data(), static_cast<uint32_t>(buf.size()), &olen, BytesOf(text),
                                 static_cast<uint32_t>(text.size()));
    out = rc == 0 ? std::string(reinterpret_cast<const char*>(buf.data()), olen) : std::string();
    if (rc != 0) {
        EXPECT_EQ(olen, 0xDEADu) << "olen is left unchanged on a bad text";
    }
    return rc;
}

} // namespace

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, text] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Encode(plain), text);
        std::string back;
        ASSERT_EQ(Decode(text, back), 0);
        EXPECT_EQ(back, plain);
    }
}

TEST(Base64, DestinationSizes)
{
    unsigned char buf[16];
    uint32_t olen = 0;
    // Three bytes need 4 characters and the terminating zero.
    EXPECT_EQ(base64_encode(buf, 4, &olen, BytesOf(std::string("abc")), 3), -1);
    // When the buffer is too small, the length reported is the size needed, with the zero: 4 + 1 =
    // 5. On success it leaves the zero out and is 4.
    EXPECT_EQ(olen, 5u);
    EXPECT_EQ(base64_encode(nullptr, 0, &olen, BytesOf(std::string("abcd")), 4), -1);
    // Four bytes take two groups, so 8 characters and the zero.
    EXPECT_EQ(olen, 9u);
    EXPECT_EQ(base64_encode(buf, 5, &olen, BytesOf(std::string("abc")), 3), 0);
    EXPECT_EQ(olen, 4u);
    // An empty source writes nothing, even to no destination.
    olen = 7;
    EXPECT_EQ(base64_encode(nullptr, 0, &olen, BytesOf(std::string()), 0), 0);
    EXPECT_EQ(olen, 0u);
    // Sources too large for 32-bit counts are refused from their length alone.
    const unsigned char one = 0;
    // The pointer leads to a single byte while the length claims far more, so the call must refuse
    // without reading the source.
    EXPECT_EQ(base64_encode(nullptr, 0, &olen, &one, 0xFFFFFFFFu), -1);
    EXPECT_EQ(olen, 0xFFFFFFFFu);
    // The largest source that fits: 0xBFFFFFFD bytes are 0x3FFFFFFF groups of three, giving
    // 0xFFFFFFFC characters and the zero. The call fails only for lack of room and still reports
    // the true need.
    EXPECT_EQ(base64_encode(nullptr, 0, &olen, &one, 0xBFFFFFFDu), -1);
    EXPECT_EQ(olen, 0xFFFFFFFDu) << "0x3FFFFFFF groups still fit";

    // Four characters without "=" decode to 3 bytes.
    const std::string text = "QUJD";
    EXPECT_EQ(base64_decode(buf, 2, &olen, BytesOf(text), 4), -1);
    EXPECT_EQ(olen, 3u);
    EXPECT_EQ(base64_decode(nullptr, 0, &olen, BytesOf(text), 4), -1);
    EXPECT_EQ(olen, 3u);
    // Decoded bytes get no terminating zero, so exactly 3 bytes of room are enough.
    EXPECT_EQ(base64_decode(buf, 3, &olen, BytesOf(text), 4), 0);
    EXPECT_EQ(olen, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "ABC");
    // Padding lowers the need: "QQ==" needs 1 byte.
    EXPECT_EQ(base64_decode(buf, 1, &olen, BytesOf(std::string("QQ==")), 4), 0);
    EXPECT_EQ(olen, 1u);
}

TEST(Base64, DecodingRules)
{
    struct Case {
        const char* name;
        // A std::string rather than a character pointer, so the case with a NUL byte keeps all 5
        // of its bytes.
        std::string text;
        int rc;
        std::string bytes;
    } cases[] = {
        {"CR LF lines", "Zm9v\r\nYmFy\r\n", 0, "foobar"},
        {"LF lines", "Zm9v\nYmFy", 0, "foobar"},
        {"trailing spaces", "Zm9vYmFy   ", 0, "foobar"},
        {"spaces before a line end", "Zm9v  \nYmFy", 0, "foobar"},
        {"only blanks and line ends", "  \n\r\n ", 0, ""},
        {"final group of three loses its bytes", "Zm9vYmE", 0, "foo"},
        {"unfinished group with =", "Zm9vYg=", 0, "foo"},
        {"space inside a line", "Zm9v YmFy", -1, ""},
        {"leading space", " Zm9v", -1, ""},
        {"lone CR", "Zm9v\rYmFy", -1, ""},
        {"third =", "Zg===", -1, ""},
        {"= spread over groups", "Zg==Zg==", -1, ""},
        {"letter after =", "Zm8=Zm9v", -1, ""},
        {"byte above 127", "Zm9v\xC3\xA4", -1, ""},
        {"outside the alphabet", "Zm9v-_", -1, ""},
        {"NUL byte", std::string("Zm9v\0", 5), -1, ""},
    };
    // Blanks pass only before a line end or the end of the text. A last group of fewer than four
    // characters is dropped without an error: "Zm9vYmE" gives "foo", and "YmE" is lost.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(Decode(c.text, out), c.rc);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(Base64, RandomBuffersAgreeWithCoreutils)
{
    testutil::TempDir dir;
    // The fixed seed repeats the same bytes in each run, so a failure can be reproduced.
    std::mt19937 gen(77);
    // Sizes 1, 2 and 3 meet each form of padding. 57 bytes fill one line of 76 characters exactly,
    // 58 begin a second line, and 65537 goes past a 16-bit count.
    for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(57), size_t(58), size_t(1000),
                     size_t(65537)}) {
        SCOPED_TRACE(n);
        std::string bytes(n, '\0');
        for (char& c : bytes)
            c = static_cast<char>(gen() & 0xFF);
        const std::string file = dir.file("b");
        ASSERT_TRUE(testutil::WriteFile(file, bytes));
        std::string theirs;
        // With -w0 the command adds no line ends, so its output can be compared directly.
        ASSERT_EQ(testutil::Run("base64 -w0 " + ShellQuote(file), &theirs), 0);
        EXPECT_EQ(Encode(bytes), theirs);

        // base64's own wrapped output (76 characters and LF per line) decodes to the bytes.
        std::string wrapped, back;
        ASSERT_EQ(testutil::Run("base64 " + ShellQuote(file), &wrapped), 0);
        ASSERT_EQ(Decode(wrapped, back), 0);
        EXPECT_TRUE(back == bytes);
        // And what we encode, base64 -d turns back into the bytes.
        const std::string mine = Encode(bytes);
        ASSERT_EQ(testutil::Run("base64 -d", &back, &mine), 0);
        EXPECT_TRUE(back == bytes);
    }
}
