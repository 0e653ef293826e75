/*
 * Checks the MD5, SHA-1 and HMAC routines in three ways: against fixed published digests, against
 * themselves when the same bytes arrive in pieces or through a cloned context, and against the
 * openssl command line on pseudo-random input. Small helpers turn raw digests into lowercase hex,
 * so results compare as plain strings with the constants and with openssl's printed output. The
 * streaming calls run in the order init, starts, update, finish, free, with a clone taken between
 * two updates. The random data comes from fixed seeds, so a failing input comes back on the next
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/digest/Hmac.h"
#include "support/digest/Md5.h"
#include "support/digest/Sha1.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TextBytes.h"

using testutil::BytesOf;
using testutil::ShellQuote;

namespace {

// The high four bits go first, so 0x0b becomes "0b" and n bytes always give 2n characters. The
// digits must stay lowercase, because the expected constants and openssl's output are lowercase
// and are compared as text.
std::string HexOf(const unsigned char* b, size_t n)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kDigits[b[i] >> 4];
        s += kDigits[b[i] & 15];
    }
    return s;
}

std::string Md5Hex(const std::string& m)
{
    unsigned char d[16];
    md5(BytesOf(m), static_cast<uint32_t>(m.size()), d);
    return HexOf(d, 16);
}

std::string Sha1Hex(const std::string& m)
{
    unsigned char d[20];
    sha1(BytesOf(m), static_cast<uint32_t>(m.size()), d);
    return HexOf(d, 20);
}

// Takes two digits at a time, so "0102" gives the bytes 1 and 2. Writing the bound as i + 1 < size
// keeps an empty string from wrapping the unsigned size, and drops an odd last digit. std::stoi
// throws if a pair holds no number.
std::string FromHex(const std::string& hex)
{
    std::string s;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return s;
}

// The generator is taken by reference, so each call carries on where the last one stopped. Adding,
// removing or reordering calls in a test therefore changes the data of all calls after it.
std::string Random(std::mt19937& gen, size_t n)
{
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

// The digest openssl prints for a file: the last field of "HMAC-SHA1(file)= hex".
std::string Openssl(const std::string& args, const std::string& file)
{
    std::string out;
    // An ASSERT macro returns from the function without a value, which does not compile in one
    // that returns a string, so a failed command is recorded with EXPECT and the function goes on.
    EXPECT_EQ(testutil::Run("openssl dgst " + args + " " + ShellQuote(file), &out), 0);
    // Searching from the end skips a "= " inside the file name. In "X= ab\n" the marker is at 1
    // and the newline at 5, so 5 - 1 - 2 = 2 characters are taken from position 3. Output without
    // the marker is returned whole, which puts openssl's own words into the failed comparison.
    const size_t eq = out.rfind("= ");
    return eq == std::string::npos ? out : out.substr(eq + 2, out.find('\n', eq) - eq - 2);
}

} // namespace

TEST(Digest, PublishedTestVectors)
{
    // The lengths matter as much as the texts. The 56-byte message leaves no room for the length
    // field in its block, so padding spills into a second one; the 80-byte message crosses a block
    // by itself; a million bytes are exactly 15625 blocks of 64, so the padding takes a block of
    // its own.
    struct Case {
        std::string message;
        const char* md5;
        const char* sha1;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"a", "0cc175b9c0f1b6a831c399e269772661", "86f7e437faa5a7fce15d1ddcb9eaeaea377667b8"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0",
         "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b",
         "32d10c7b8cf96570ca04ce37f2a19d84240d3a89"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "8215ef0796a20bcaaae116d3876c664a", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a", "50abf5706a150990a08b2c5ea40fa0e585554732"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        // Cutting the text at 20 characters keeps the million-byte message out of the failure
        // output.
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(Md5Hex(c.message), c.md5);
        EXPECT_EQ(Sha1Hex(c.message), c.sha1);
    }
}

TEST(Digest, IncrementalUpdatesCloneAndFree)
{
    std::mt19937 gen(42);
    const std::string m = Random(gen, 1000);
    const std::string md5Whole = Md5Hex(m), sha1Whole = Sha1Hex(m);
    // Split points around the 64-byte block and the 56-byte padding boundary.
    for (size_t cut : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(63), size_t(64),
                       size_t(65), size_t(127), size_t(500), size_t(1000)}) {
        SCOPED_TRACE(cut);
        md5_context mc, mcopy;
        md5_init(&mc);
        md5_starts(&mc);
        md5_update(&mc, BytesOf(m), static_cast<uint32_t>(cut));
        // The clone is taken while a part of a block may be pending: a cut of 55 leaves 55 bytes
        // waiting and a cut of 65 leaves one. Both contexts then take the same tail, so a clone
        // that lost the pending bytes or the running count would end in another digest.
        md5_clone(&mcopy, &mc);
        md5_update(&mc, BytesOf(m) + cut, static_cast<uint32_t>(m.size() - cut));
        md5_update(&mcopy, BytesOf(m) + cut, static_cast<uint32_t>(m.size() - cut));
        unsigned char d[16], dc[16];
        md5_finish(&mc, d);
        // The copy is finished after the original, so state shared between the two contexts would
        // show here.
        md5_finish(&mcopy, dc);
        EXPECT_EQ(HexOf(d, 16), md5Whole);
        EXPECT_EQ(HexOf(dc, 16), md5Whole);

        sha1_context sc, scopy;
        sha1_init(&sc);
        sha1_starts(&sc);
        sha1_update(&sc, BytesOf(m), static_cast<uint32_t>(cut));
        // An update of length zero in the middle of the stream must not disturb the pending bytes
        // or the count.
        sha1_update(&sc, BytesOf(m), 0);
        sha1_clone(&scopy, &sc);
        sha1_update(&sc, BytesOf(m) + cut, static_cast<uint32_t>(m.size() - cut));
        sha1_update(&scopy, BytesOf(m) + cut, static_cast<uint32_t>(m.size() - cut));
        unsigned char s[20], scd[20];
        sha1_finish(&sc, s);
        sha1_finish(&scopy, scd);
        EXPECT_EQ(HexOf(s, 20), sha1Whole);
        EXPECT_EQ(HexOf(scd, 20), sha1Whole);

        // finish leaves the context as it was; free clears every byte.
        EXPECT_NE(sc.total[0], 0u);
        sha1_free(&sc);
        md5_free(&mc);
        // The comparison runs over the whole object, padding bytes included, so free has to clear
        // by size and not field by field.
        const std::string zeroS(sizeof sc, '\0'), zeroM(sizeof mc, '\0');
        EXPECT_EQ(std::memcmp(&sc, zeroS.data(), sizeof sc), 0);
        EXPECT_EQ(std::memcmp(&mc, zeroM.data(), sizeof mc), 0);
    }
    // Freeing null must simply return; a crash is the only way these two calls can fail.
    md5_free(nullptr);
    sha1_free(nullptr);
}

TEST(Hmac, Rfc2202Vectors)
{
    // Some RFC 2202 cases use a 16-byte key for MD5 and a 20-byte key for SHA-1. Such a case takes
    // two rows here, each with one digest filled in, and the loop skips the null one.
    struct Case {
        std::string key, data;
        const char* md5;   // null: the key is longer than a block and refused
        const char* sha1;
    } cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d", nullptr},
        {std::string(20, '\x0b'), "Hi There", nullptr, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738",
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6",
         nullptr},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), nullptr,
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
         "697eaf0aca3a3aea3a75164746ffaa79", "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c",
         nullptr},
        {std::string(20, '\x0c'), "Test With Truncation", nullptr,
         "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const uint32_t kl = static_cast<uint32_t>(c.key.size());
        const uint32_t ml = static_cast<uint32_t>(c.data.size());
        if (c.md5) {
            // The zeroed buffer supplies the terminator that EXPECT_STREQ needs: the call writes
            // 32 digits and nothing after them, as ArgumentRulesAndHexOutputLength checks.
            char hex[33] = {};
            ASSERT_EQ(hmac_md5_hex(BytesOf(c.data), ml, hex, BytesOf(c.key), kl), 0);
            EXPECT_STREQ(hex, c.md5);
        }
        if (c.sha1) {
            char hex[41] = {};
            ASSERT_EQ(hmac_sha1_hex(BytesOf(c.data), ml, hex, BytesOf(c.key), kl), 0);
            EXPECT_STREQ(hex, c.sha1);
            unsigned char raw[20];
            // The raw form reports success with the digest length, 20, while the hex forms report
            // it with 0. Callers cannot share one success test between them.
            ASSERT_EQ(hmac_sha1(BytesOf(c.data), ml, raw, BytesOf(c.key), kl), 20);
            EXPECT_EQ(HexOf(raw, 20), c.sha1);
        }
    }
    // RFC 2202 cases 6 and 7 use an 80-byte key: refused, not hashed first.
    const std::string longKey(80, '\xaa');
    const std::string m = "Test Using Larger Than Block-Size Key - Hash Key First";
    char hex[41];
    unsigned char raw[20];
    EXPECT_EQ(hmac_md5_hex(BytesOf(m), static_cast<uint32_t>(m.size()), hex, BytesOf(longKey), 80), -2);
    EXPECT_EQ(hmac_sha1_hex(BytesOf(m), static_cast<uint32_t>(m.size()), hex, BytesOf(longKey), 80), -2);
    EXPECT_EQ(hmac_sha1(BytesOf(m), static_cast<uint32_t>(m.size()), raw, BytesOf(longKey), 80), -2);
}

TEST(Hmac, ArgumentRulesAndHexOutputLength)
{
    // One 65-byte key serves the rows for 64, 65, 10 and 0 bytes, as only the length passed along
    // changes.
    const std::string key(65, 'k'), m = "msg";
    char hex[44];
    unsigned char raw[20];
    struct Case {
        const char* name;
        const unsigned char* message;
        uint32_t messageLength;
        // Stands for a buffer or null. The pointer itself cannot sit in the table, because the hex
        // calls and the raw call write to different arrays.
        bool output;
        const unsigned char* key;
        uint32_t keyLength;
        int expect;  // of the hex forms; hmac_sha1 gives 20 for success
    } cases[] = {
        {"64-byte key", BytesOf(m), 3, true, BytesOf(key), 64, 0},
        {"65-byte key", BytesOf(m), 3, true, BytesOf(key), 65, -2},
        {"empty key", BytesOf(m), 3, true, BytesOf(key), 0, 0},
        {"empty message", BytesOf(m), 0, true, BytesOf(key), 10, 0},
        {"null message", nullptr, 0, true, BytesOf(key), 10, -1},
        {"null key", BytesOf(m), 3, true, nullptr, 0, -1},
        {"null output", BytesOf(m), 3, false, BytesOf(key), 10, -1},
    };
    // The pointer decides, not the length: an empty message or key behind a valid pointer
    // succeeds, while a null one gives -1 even with length 0. An overlong key has its own code,
    // -2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // '#' is no hex digit, so the first one left marks where writing stopped. The string taken
        // below is one character longer than the digest text; a terminator written at index 40
        // would remove that last '#' and fail the check.
        std::memset(hex, '#', sizeof hex);
        EXPECT_EQ(hmac_sha1_hex(c.message, c.messageLength, c.output ? hex : nullptr, c.key,
                                c.keyLength),
                  c.expect);
        if (c.expect == 0) {
            EXPECT_EQ(std::string(hex, 41).find('#'), 40u) << "exactly 40 characters written";
        }
        // Filled again because the SHA-1 call has left up to 40 digits, which would hide where the
        // shorter MD5 text ends.
        std::memset(hex, '#', sizeof hex);
        EXPECT_EQ(hmac_md5_hex(c.message, c.messageLength, c.output ? hex : nullptr, c.key,
                               c.keyLength),
                  c.expect);
        if (c.expect == 0) {
            EXPECT_EQ(std::string(hex, 33).find('#'), 32u) << "exactly 32 characters written";
        }
        EXPECT_EQ(hmac_sha1(c.message, c.messageLength, c.output ? raw : nullptr, c.key,
                            c.keyLength),
                  c.expect == 0 ? 20 : c.expect);
    }
}

TEST(Digest, RandomInputsAgreeWithOpenssl)
{
    testutil::TempDir dir;
    std::mt19937 gen(2024);
    // The sizes sit around the padding limits. 55 bytes plus one marker byte and eight length
    // bytes fill a 64-byte block exactly, and 56 needs another; 119 and 120 repeat this for two
    // blocks. The large sizes run through many blocks.
    const std::vector<size_t> sizes = {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 4097, 70000};
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string m = Random(gen, sizes[i]);
        // Keys from one byte to a full block (openssl refuses an empty one).
        const std::string key = Random(gen, std::min<size_t>(i * 5 + 1, 64));
        SCOPED_TRACE("message " + std::to_string(m.size()) + ", key " + std::to_string(key.size()));
        const std::string file = dir.file("m" + std::to_string(i));
        ASSERT_TRUE(testutil::WriteFile(file, m));
        EXPECT_EQ(Md5Hex(m), Openssl("-md5", file));
        EXPECT_EQ(Sha1Hex(m), Openssl("-sha1", file));

        // The key is random binary, so it travels to openssl as hex and needs no shell quoting.
        const std::string hexKey = HexOf(BytesOf(key), key.size());
        char hex[41] = {};
        ASSERT_EQ(hmac_sha1_hex(BytesOf(m), static_cast<uint32_t>(m.size()), hex, BytesOf(key),
                                static_cast<uint32_t>(key.size())),
                  0);
        EXPECT_EQ(std::string(hex), Openssl("-sha1 -mac HMAC -macopt hexkey:" + hexKey, file));
        char hexMd5[33] = {};
        ASSERT_EQ(hmac_md5_hex(BytesOf(m), static_cast<uint32_t>(m.size()), hexMd5, BytesOf(key),
                               static_cast<uint32_t>(key.size())),
                  0);
        EXPECT_EQ(std::string(hexMd5), Openssl("-md5 -mac HMAC -macopt hexkey:" + hexKey, file));
    }
    // An empty key is zero-padded like any other (value from python's hmac module).
    char hexEmpty[41] = {};
    // The temporary strings live until the end of the full expression, so the pointers taken from
    // them hold for the whole call.
    ASSERT_EQ(hmac_sha1_hex(BytesOf(std::string("abc")), 3, hexEmpty, BytesOf(std::string()), 0), 0);
    EXPECT_STREQ(hexEmpty, "9b4a918f398d74d3e367970aba3cbe54e4d2b5d9");
    // A printable key through openssl's -hmac option as well.
    const std::string m = "client id and time stamp";
    // The key below is plain letters, so it can stand in the shell command as it is; the 6 passed
    // with it is its length.
    ASSERT_TRUE(testutil::WriteFile(dir.file("text"), m));
    char hex[41] = {};
    ASSERT_EQ(hmac_sha1_hex(BytesOf(m), static_cast<uint32_t>(m.size()), hex, BytesOf(std::string("secret")), 6),
              0);
    EXPECT_EQ(std::string(hex), Openssl("-sha1 -hmac secret", dir.file("text")));
}
