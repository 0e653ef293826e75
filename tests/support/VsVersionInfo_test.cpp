// Version texts: compacting versions, translation keys and string lookup in
// version resources, and the program's own compiled-in version data.
#include <gtest/gtest.h>

#include "support/InstallPoints.h"
#include "support/version/ProgramVersion.h"
#include "support/version/VersionResource.h"
#include "support/version/VsVersionInfo.h"
#include "tests/common/TestUtil.h"

TEST(VsVersionInfo, CompactsDottedVersions)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.2.3.4", "1.234"}, {"5.10", "5.10"},     {"7.0.12", "7.012"},  {"3", ""},
        {"", ""},             {"  2.5.1  ", "2.51"}, {"1. 2. 3", "1.23"}, {"1.", "1."},
        {" ", ""},            {"10.0.0.1", "10.001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VsVersionInfo::CompactVersion(c.in), c.out) << "'" << c.in << "'";
}

TEST(VsVersionInfo, TranslationKeyIsLanguageThenCodePage)
{
    // The low 16 bits are the language and are printed first: 0x04B00804 gives 0804, then 04B0.
    EXPECT_EQ(VersionResource_TranslationKey(0x04B00804), "080404B0");
    EXPECT_EQ(VersionResource_TranslationKey(0x04B00409), "040904B0");
    EXPECT_EQ(VersionResource_TranslationKey(0x000004E4), "04E40000");
    EXPECT_EQ(VersionResource_TranslationKey(0xFFFFFFFF), "FFFFFFFF");
}

TEST(VsVersionInfo, ReadsStringsOfTheFirstTranslation)
{
    VersionResource res;
    res.hasTranslation = true;
    // The bytes are in little-endian order and read as 0x04B00804, which leads to the key
    // "080404B0" of the first table.
    res.translation = std::string("\x04\x08\xB0\x04", 4); // 0x0804, code page 0x04B0
    res.tables.push_back({"080404B0", {{"FileDescription", "Kavel tool"}, {"Empty", ""}}});
    res.tables.push_back({"040904B0", {{"FileDescription", "other"}}});
    EXPECT_EQ(VsVersionInfo::GetStringValue("FileDescription", &res), "Kavel tool");
    EXPECT_EQ(VsVersionInfo::GetStringValue("Empty", &res), "");
    // A missing name gives the same empty text as an entry that is empty, so callers cannot tell
    // the two apart.
    EXPECT_EQ(VsVersionInfo::GetStringValue("LegalCopyright", &res), "");

    // A translation value of the wrong size, or none at all, gives an empty key.
    VersionResource bad = res;
    bad.translation = std::string("\x04\x08", 2);
    EXPECT_EQ(VsVersionInfo::GetStringValue("FileDescription", &bad), "");
    VersionResource none = res;
    none.hasTranslation = false;
    EXPECT_EQ(VsVersionInfo::GetStringValue("FileDescription", &none), "");
}

TEST(VsVersionInfo, ProgramVersionComesFromTheProjectVersion)
{
    std::string cmake;
    ASSERT_TRUE(testutil::ReadFile(testutil::SourceDir() + "/CMakeLists.txt", cmake));
    const std::string key = "project(KavelStudio VERSION ";
    const size_t at = cmake.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + key.size();
    // The version runs up to the first character that is neither a digit nor a dot. It is taken
    // from the build file, so a new project version needs no change here.
    const std::string version = cmake.substr(from, cmake.find_first_not_of("0123456789.", from) - from);
    ASSERT_FALSE(version.empty());

    EXPECT_EQ(VsVersionInfo::GetStringValue("ProductVersion"), version);
    EXPECT_EQ(VsVersionInfo::GetStringValue("FileVersion"), version);
    EXPECT_FALSE(VsVersionInfo::GetStringValue("FileDescription").empty());
    EXPECT_FALSE(VsVersionInfo::GetStringValue("LegalCopyright").empty());
    // This call has to come before the other resource is installed, so that the value kept is the
    // program's own.
    EXPECT_EQ(VsVersionInfo::GetProductVersion(), VsVersionInfo::CompactVersion(version));

    // The product version is read once and kept.
    VersionResource other;
    other.hasTranslation = true;
    other.translation = std::string("\x09\x04\xB0\x04", 4);
    other.tables.push_back({"040904B0", {{"ProductVersion", "9.8.7"}}});
    InstallProgramVersion(&other);
    // The plain lookup follows the installed resource at once, unlike the kept product version on
    // the next line.
    EXPECT_EQ(VsVersionInfo::GetStringValue("ProductVersion"), "9.8.7");
    EXPECT_EQ(VsVersionInfo::GetProductVersion(), VsVersionInfo::CompactVersion(version));
    // Takes the local resource out again, so that later tests do not meet version 9.8.7.
    InstallProgramVersion(nullptr);
}
