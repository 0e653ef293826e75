// PBKDF2-HMAC-SHA1: the RFC 6070 vectors, random inputs against python's
// hashlib, and the argument refusals.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/digest/Pbkdf2.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TextBytes.h"

using testutil::BytesOf;

namespace {

// Returns the derived key in hex, or the word "refused", which can never equal a hex string. A
// refusal therefore shows up as an ordinary mismatch in the callers' comparisons.
std::string Derive(const std::string& password, const std::string& salt, uint32_t iterations, size_t length)
{
    std::vector<unsigned char> out(length);
    if (!pbkdf2_hmac_sha1(BytesOf(password), static_cast<uint32_t>(password.size()), BytesOf(salt),
                          static_cast<uint32_t>(salt.size()), iterations, out.data(), length))
        return "refused";
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : out) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

} // namespace

TEST(Pbkdf2, Rfc6070Vectors)
{
    // SHA-1 yields 20 bytes per block, so the 25-byte row needs a second block cut to 5 bytes, and
    // the 16-byte row cuts the first one. The last row has a zero byte inside password and salt;
    // its strings are built with explicit sizes, 9 and 5, because a plain literal would end at
    // that zero.
    struct Case {
        std::string password;
        std::string salt;
        uint32_t iterations;
        size_t length;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Derive(c.password, c.salt, c.iterations, c.length), c.hex) << c.password;
}

TEST(Pbkdf2, RandomInputsMatchPythonHashlib)
{
    // One line per case: password and salt in hex ("-" for none), iterations, length.
    const std::string script = "import hashlib,sys\n"
                               "for line in sys.stdin:\n"
                               "    p,s,c,n=['' if x=='-' else x for x in line.split()]\n"
                               "    print(hashlib.pbkdf2_hmac('sha1',bytes.fromhex(p),bytes.fromhex(s),int(c),int(n)).hex())\n";
    // The script splits each line at whitespace, so spaces inside the hex must go, and an empty
    // value needs the "-" mark or the line would have three fields instead of four.
    auto hex = [](const std::string& bytes) {
        std::string h = testutil::Hex(bytes);
        std::erase(h, ' ');
        return h.empty() ? std::string("-") : h;
    };
    std::mt19937 rng(6070);
    std::string input;
    std::string expected;
    for (int i = 0; i < 24; ++i) {
        // Passwords up to the full 64-byte block, empty salts, keys over several blocks.
        std::string password(i == 0 ? 64 : rng() % 65, '\0');
        std::string salt(rng() % 40, '\0');
        for (char& ch : password)
            ch = static_cast<char>(rng());
        for (char& ch : salt)
            ch = static_cast<char>(rng());
        // The added 1 keeps both numbers away from zero, which the function refuses. Iterations
        // run from 1 to 300 and lengths from 1 to 70, the longest taking four blocks.
        const uint32_t iterations = 1 + rng() % 300;
        const size_t length = 1 + rng() % 70;
        // Each line ends in a newline just as Python's print ends its own, so the two outputs can
        // be compared whole and in the same order.
        expected += Derive(password, salt, iterations, length) + "\n";
        input += hex(password) + " " + hex(salt) + " " + std::to_string(iterations) + " " + std::to_string(length) +
                 "\n";
    }
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("check.py"), script));
    std::string out;
    // All 24 cases go through standard input of one interpreter run, which avoids a process start
    // for each.
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::ShellQuote(dir.file("check.py")), &out, &input), 0);
    EXPECT_EQ(out, expected);
}

TEST(Pbkdf2, RefusesWhatItCannotDerive)
{
    // Each call below breaks a single rule: a password one byte over the 64-byte block, no
    // iterations, no output length, a null password even with length 0, and a null output. The
    // other arguments are valid, so a refusal can be traced to that rule.
    unsigned char out[20];
    const std::string longKey(65, 'k');
    EXPECT_FALSE(pbkdf2_hmac_sha1(BytesOf(longKey), 65, BytesOf(longKey), 4, 1, out, 20));
    EXPECT_FALSE(pbkdf2_hmac_sha1(BytesOf(longKey), 8, BytesOf(longKey), 4, 0, out, 20));
    EXPECT_FALSE(pbkdf2_hmac_sha1(BytesOf(longKey), 8, BytesOf(longKey), 4, 1, out, 0));
    EXPECT_FALSE(pbkdf2_hmac_sha1(nullptr, 0, BytesOf(longKey), 4, 1, out, 20));
    EXPECT_FALSE(pbkdf2_hmac_sha1(BytesOf(longKey), 8, BytesOf(longKey), 4, 1, nullptr, 20));
}
