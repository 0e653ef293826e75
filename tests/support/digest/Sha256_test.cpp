// SHA-256 and HMAC-SHA256: the RFC 4231 cases, the key limit, and random
// messages and keys against Debian's python3.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/digest/Sha256.h"
#include "tests/common/TestUtil.h"

namespace {

// Gives two lowercase digits per byte, high half first, to match Python's hexdigest. Zero bytes
// give an empty string, which the random test relies on for empty keys and messages.
std::string Hex(const unsigned char* p, size_t n)
{
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += {d[p[i] >> 4], d[p[i] & 15]};
    return s;
}

// A refused call comes back as "failed", which no hex digest can equal, so the callers can test
// for success or compare directly.
std::string Mac(const std::string& key, const std::string& message)
{
    unsigned char digest[32];
    if (hmac_sha256(reinterpret_cast<const unsigned char*>(message.data()), static_cast<uint32_t>(message.size()),
                    reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()),
                    digest) != 0)
        return "failed";
    return Hex(digest, 32);
}

} // namespace

TEST(HmacSha256, Rfc4231Cases)
{
    // RFC 4231 case 4 uses the 25 bytes 0x01 to 0x19 as its key.
    std::string key4;
    for (int i = 1; i <= 25; ++i)
        key4 += static_cast<char>(i);
    const struct {
        std::string key, message, digest;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key4, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mac(c.key, c.message), c.digest) << c.message;
    // Case 5 is given truncated to 128 bits.
    EXPECT_EQ(Mac(std::string(20, '\x0c'), "Test With Truncation").substr(0, 32), "a3b6167473100ee06e0c796c2955552b");
    // Cases 6 and 7 have 131-byte keys: refused, nothing written.
    for (const char* message : {"Test Using Larger Than Block-Size Key - Hash Key First",
                                "This is a test using a larger than block-size key and a larger than block-size data."}) {
        const std::string key(131, '\xaa');
        unsigned char digest[32];
        // The buffer is filled with a known value first, so a refusal that had already written
        // part of a digest would be seen in the loop below.
        std::fill(std::begin(digest), std::end(digest), 0x5C);
        EXPECT_EQ(hmac_sha256(reinterpret_cast<const unsigned char*>(message), static_cast<uint32_t>(strlen(message)),
                              reinterpret_cast<const unsigned char*>(key.data()), 131, digest),
                  -2);
        for (unsigned char b : digest)
            ASSERT_EQ(b, 0x5C);
    }
    // A null message, key or output gives -1, apart from the -2 for a key over the block size. The
    // first two calls pass length 0, so a null pointer is refused even when nothing would be read
    // through it.
    unsigned char digest[32] = {};
    const unsigned char k[1] = {1};
    EXPECT_EQ(hmac_sha256(nullptr, 0, k, 1, digest), -1);
    EXPECT_EQ(hmac_sha256(k, 1, nullptr, 0, digest), -1);
    EXPECT_EQ(hmac_sha256(k, 1, k, 1, nullptr), -1);
    // A key of exactly one block is taken.
    EXPECT_NE(Mac(std::string(64, 'k'), "m"), "failed");
    unsigned char plain[32];
    // The plain hash is checked by itself too, so a fault in the hash can be told from one in the
    // keyed steps around it.
    ASSERT_EQ(sha256(reinterpret_cast<const unsigned char*>("abc"), 3, plain), 0);
    EXPECT_EQ(Hex(plain, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(HmacSha256, RandomMessagesAgreeWithPython)
{
    std::mt19937 rng(4231);
    std::string input, ours;
    for (int i = 0; i < 1000; ++i) {
        // Both ends of the distribution are included, so keys run from empty to one full block,
        // the longest that is accepted. A bound above 64 would bring "failed" lines into the
        // comparison.
        std::string key(static_cast<size_t>(std::uniform_int_distribution<int>(0, 64)(rng)), '\0');
        std::string message(static_cast<size_t>(std::uniform_int_distribution<int>(0, 1000)(rng)), '\0');
        for (char& c : key)
            c = static_cast<char>(rng());
        for (char& c : message)
            c = static_cast<char>(rng());
        // The space is written even when the key or message is empty, so the place of each field
        // still tells which one it is.
        input += Hex(reinterpret_cast<const unsigned char*>(key.data()), key.size()) + " " +
                 Hex(reinterpret_cast<const unsigned char*>(message.data()), message.size()) + "\n";
        ours += Mac(key, message) + "\n";
    }
    std::string theirs;
    // Splitting at a single space keeps empty fields: " 0a" gives an empty key and the message 0a,
    // where a bare split() would lose the key. The extra [''] covers a line with one field. The
    // doubled backslash reaches Python as an escape inside rstrip, while the single ones are real
    // line breaks of the script.
    ASSERT_EQ(testutil::Run(testutil::Python() +
                                " -c \"import sys,hmac,hashlib\n"
                                "for line in sys.stdin:\n"
                                "  k,m=(line.rstrip('\\n').split(' ')+[''])[:2]\n"
                                "  print(hmac.new(bytes.fromhex(k),bytes.fromhex(m),hashlib.sha256).hexdigest())\"",
                            &theirs, &input),
              0);
    EXPECT_EQ(ours, theirs);
}
