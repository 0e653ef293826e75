/*
 * Compares Crc32_Update with the well-known CRC-32 check value and with the results of a Python
 * tool. Random buffers are joined into one file, and the tool gets that file and the list of sizes
 * and prints one value per size. The test then walks its own copy by the same sizes in the same
 * order, so both sides cut the same slices.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "support/pack/Crc32.h"
#include "tests/common/TestUtil.h"
#include "tests/support/pack/PackCheck.h"

TEST(Crc32, CheckValueAndNoBytes)
{
    EXPECT_EQ(Crc32_Update("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32_Update("", 0), 0u);
    EXPECT_EQ(Crc32_Update(nullptr, 0), 0u);
    // Each call starts afresh.
    EXPECT_EQ(Crc32_Update("123456789", 9), 0xCBF43926u);
}

TEST(Crc32, EqualsPythonZlibOverRandomBuffersOfManySizes)
{
    // Sizes just below, on and above powers of two, such as 255, 256 and 257, leave different
    // remainders for code that works in blocks.
    const std::vector<size_t> sizes = {0,  1,   2,   3,   4,   5,    7,    8,     15,    16,
                                       17, 31,  63,  64,  65,  255,  256,  257,   1000,  1023,
                                       4095, 4096, 65535, 65536, 100003, 1 << 20};
    std::string all;
    for (size_t i = 0; i < sizes.size(); ++i)
        all += packcheck::Bytes(sizes[i], 1000 + static_cast<unsigned>(i));

    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("bytes"), all));
    std::string args = "crc32 " + testutil::ShellQuote(dir.file("bytes"));
    for (size_t s : sizes)
        args += " " + std::to_string(s);
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::ShellQuote(testutil::Python()) + " " +
                                testutil::ShellQuote(testutil::TestsDir() +
                                                     "/support/tools/packcheck.py") +
                                " " + args,
                            &out),
              0);

    std::istringstream lines(out);
    size_t pos = 0;
    for (size_t s : sizes) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << "no value for size " << s;
        // Eight hex digits and the NUL. %08x keeps leading zeros, so the empty slice gives
        // 00000000.
        char mine[9];
        std::snprintf(mine, sizeof mine, "%08x", Crc32_Update(all.data() + pos, s));
        EXPECT_EQ(line, mine) << "size " << s;
        pos += s;
    }
}
