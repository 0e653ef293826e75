// The project password field: the hashed form written here (salt and
// PBKDF2-HMAC-SHA1, checked against python's hashlib), the text form of old
// files, and the random source.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ladder/InstallPoints.h"
#include "ladder/model/project/ProjectPassword.h"
#include "tests/common/ScopedInstall.h"
#include "tests/common/TestUtil.h"

namespace {

// Starts all zero, and form 0 is the text form, so a test that copies characters into bytes has an
// old file's field with its terminator and padding in place.
struct Field {
    uint8_t bytes[32] = {};
    uint8_t form = 0;
    std::string Hex() const
    {
        // Without spaces and in lower case the digits match what Python's bytes.hex() prints, so
        // the two compare as strings. Each byte gives two digits, so the 16-byte salt is the first
        // 32 characters.
        std::string h = testutil::Hex(bytes, sizeof bytes);
        std::erase(h, ' ');
        for (char& c : h)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return h;
    }
};

// A source that hands out a script of bytes, then fails.
std::vector<uint8_t> g_script;
bool ScriptedRandom(uint8_t* buffer, size_t length)
{
    // Tested before any copying, so a script that is too short leaves both the buffer and the
    // script as they were.
    if (g_script.size() < length)
        return false;
    std::memcpy(buffer, g_script.data(), length);
    // Used bytes are dropped so that the next draw continues behind them; the redraw of a salt
    // depends on this.
    g_script.erase(g_script.begin(), g_script.begin() + static_cast<long>(length));
    return true;
}

// g_script is shared by all sources, so keep only one alive at a time. Leftover bytes of an
// earlier script are replaced, not added to.
struct ScriptedSource {
    explicit ScriptedSource(std::vector<uint8_t> bytes)
    {
        g_script = std::move(bytes);
    }
    ScopedInstall<ProjectPasswordRandomSource> install{InstallProjectPasswordRandomSource, ScriptedRandom};
};

} // namespace

TEST(ProjectPassword, HashedFormIsSaltThenDerivedKey)
{
    Field f;
    ASSERT_TRUE(ProjectPassword_Store("Kavel-42", f.bytes, &f.form));
    EXPECT_EQ(f.form, ProjectPasswordForm::Hashed);
    EXPECT_TRUE(ProjectPassword_IsSet(f.bytes, f.form));
    // The field is searched at its full 32 bytes, because a hash may contain zero bytes that would
    // end a C string early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f.bytes), 32).find("Kavel"), std::string::npos);
    // salt (16 bytes) || PBKDF2-HMAC-SHA1(password, salt, iterations, 16).
    const std::string hex = f.Hex();
    // The salt is random, so it is read back from the field and handed to Python as an argument.
    // The iteration count comes from the constant, so changing it needs no edit here.
    const std::string script = "import hashlib,sys\nsalt=bytes.fromhex(sys.argv[1])\n"
                               "print((salt+hashlib.pbkdf2_hmac('sha1',b'Kavel-42',salt," +
                               std::to_string(ProjectPassword_Iterations) + ",16)).hex())\n";
    testutil::TempDir dir;
    ASSERT_TRUE(testutil::WriteFile(dir.file("hash.py"), script));
    std::string out;
    ASSERT_EQ(testutil::Run(testutil::Python() + " " + testutil::ShellQuote(dir.file("hash.py")) + " " +
                                hex.substr(0, 32),
                            &out),
              0);
    // print ends its line with a newline, hence the one added to the expected text.
    EXPECT_EQ(out, hex + "\n");

    EXPECT_TRUE(ProjectPassword_Matches(f.bytes, f.form, "Kavel-42"));
    // Near misses: another case, one character short, one character too many, and empty.
    for (const char* wrong : {"kavel-42", "Kavel-4", "Kavel-420", ""})
        EXPECT_FALSE(ProjectPassword_Matches(f.bytes, f.form, wrong)) << wrong;

    // Each store draws a fresh salt.
    Field again;
    // The password is the same as before, so differing salts can only come from the random source.
    ASSERT_TRUE(ProjectPassword_Store("Kavel-42", again.bytes, &again.form));
    EXPECT_NE(again.Hex().substr(0, 32), hex.substr(0, 32));
    EXPECT_TRUE(ProjectPassword_Matches(again.bytes, again.form, "Kavel-42"));
}

TEST(ProjectPassword, OnlyTheFirst32BytesCount)
{
    // 10 digits, 26 letters and ABCD make 40 characters, 8 more than the field can hold.
    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    Field hashed;
    ASSERT_TRUE(ProjectPassword_Store(forty, hashed.bytes, &hashed.form));
    // An old file's text form of 32 characters has no terminator in the field.
    Field text;
    // Fills the field to its last byte, so reading it must stop at 32 and not look for a zero.
    std::memcpy(text.bytes, forty.data(), 32);
    // Both forms must cut the given password at 32 characters. The 31-character prefix fails,
    // which shows that the 32nd still counts.
    for (const Field* f : {&hashed, &text}) {
        EXPECT_TRUE(ProjectPassword_Matches(f->bytes, f->form, forty));
        EXPECT_TRUE(ProjectPassword_Matches(f->bytes, f->form, forty.substr(0, 32)));
        EXPECT_FALSE(ProjectPassword_Matches(f->bytes, f->form, forty.substr(0, 31)));
    }
}

TEST(ProjectPassword, TextFormOfOldFilesAndNoPassword)
{
    Field text;
    std::memcpy(text.bytes, "plc1", 4);
    EXPECT_TRUE(ProjectPassword_IsSet(text.bytes, text.form));
    EXPECT_TRUE(ProjectPassword_Matches(text.bytes, text.form, "plc1"));
    for (const char* wrong : {"plc", "plc12", "PLC1", ""})
        EXPECT_FALSE(ProjectPassword_Matches(text.bytes, text.form, wrong)) << wrong;

    // An empty password clears the field: no protection, any text opens it.
    Field none;
    // A hashed password is stored first, so the empty one has to wipe real bytes and turn the form
    // back to text.
    ASSERT_TRUE(ProjectPassword_Store("secret", none.bytes, &none.form));
    ASSERT_TRUE(ProjectPassword_Store("", none.bytes, &none.form));
    EXPECT_EQ(none.Hex(), std::string(64, '0'));
    EXPECT_EQ(none.form, ProjectPasswordForm::Text);
    EXPECT_FALSE(ProjectPassword_IsSet(none.bytes, none.form));
    EXPECT_TRUE(ProjectPassword_Matches(none.bytes, none.form, "anything"));
}

TEST(ProjectPassword, SaltNeverStartsWithZeroAndAFailingSourceChangesNothing)
{
    {
        // The first salt drawn starts with 0 and is drawn again.
        std::vector<uint8_t> bytes(16, 0x11);
        // The script is 32 bytes: 00 11 11 ... for the first draw of 16, then sixteen 22 for the
        // second. A third draw would find it empty and make the store fail.
        bytes[0] = 0;
        bytes.insert(bytes.end(), 16, 0x22);
        ScriptedSource source(bytes);
        Field f;
        ASSERT_TRUE(ProjectPassword_Store("pw", f.bytes, &f.form));
        EXPECT_EQ(f.Hex().substr(0, 32), std::string(32, '2'));
        EXPECT_TRUE(ProjectPassword_Matches(f.bytes, f.form, "pw"));
    }
    {
        // With an empty script the very first draw fails.
        ScriptedSource source({});
        Field f;
        std::memcpy(f.bytes, "old", 3);
        EXPECT_FALSE(ProjectPassword_Store("new", f.bytes, &f.form));
        // Building the string without a length is fine here: 29 zero bytes follow the three
        // letters. A store that wrote before drawing its salt would show up as a changed text or
        // form.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(f.bytes)), "old");
        EXPECT_EQ(f.form, ProjectPasswordForm::Text);
    }
}
