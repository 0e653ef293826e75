// The GPRS text template: stamp, stored bytes, remaining bytes and .ctxt files.
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

#include "config/channels/GprsText.h"
#include "config/doc/blocks/McmdArea.h"
#include "support/file/SafeFile.h"
#include "tests/config/doc/DevParamFixture.h"

namespace {
// The time is passed in, so the expected texts can be exact.
const char* const kStamp = "2024-05-06 07:08:09";

// Collects what a shell command writes to standard output. If the pipe cannot be opened, the
// result is empty.
std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}
} // namespace

TEST(GprsText, Stamp)
{
    struct Case {
        const char* text;
        const char* stamped;
    };
    // The result is a new stamp line, the trimmed non-blank body lines and the end mark. The body
    // starts after an old stamp line, if there is one, and stops at the first end mark even in the
    // middle of a line: "DEV=1###>tail" keeps only DEV=1. An end mark ahead of the settings leaves
    // the body empty.
    const Case cases[] = {
        {"", "<### 2024-05-06 07:08:09\n###>"},
        {"  \n\n \t", "<### 2024-05-06 07:08:09\n###>"},
        {"x\n<### 2020-01-01 00:00:00\n  DEV=1  \n\n SRV=2\n###>\nafter",
         "<### 2024-05-06 07:08:09\nDEV=1\nSRV=2\n###>"},
        {"<### 2020-01-01 00:00:00\nDEV=1\n###>", "<### 2024-05-06 07:08:09\nDEV=1\n###>"},
        {"\n  ###> old\nDEV=1\n", "<### 2024-05-06 07:08:09\n###>"},
        {"DEV=1\nSRV=2", "<### 2024-05-06 07:08:09\nDEV=1\nSRV=2\n###>"},
        {"DEV=1###>tail", "<### 2024-05-06 07:08:09\nDEV=1\n###>"},
        {"<### only a marker", "<### 2024-05-06 07:08:09\n###>"},
        {"DEV=1\r\n  SRV=2 \r\n", "<### 2024-05-06 07:08:09\nDEV=1\nSRV=2\n###>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ctext_Stamp(c.text, kStamp), c.stamped) << c.text;
    // Stamping is stable: a stamped text keeps its body.
    const wxString once = Ctext_Stamp("<### 2020-01-01 00:00:00\nA=1\nB=2\n###>", kStamp);
    EXPECT_EQ(Ctext_Stamp(once, kStamp), once);
}

TEST(GprsText, StoredBytes)
{
    uint8_t buf[64];
    // The fill value makes any byte written past the result visible.
    std::memset(buf, 0xAA, sizeof buf);
    // Ten characters and the closing zero make 11 bytes.
    EXPECT_EQ(Ctext_ToBytes(buf, sizeof buf, "0123456789"), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 11), std::string("0123456789\0", 11));
    EXPECT_EQ(buf[11], 0xAA);

    std::memset(buf, 0xAA, sizeof buf);
    // An empty text takes no bytes at all, not even the closing zero.
    EXPECT_EQ(Ctext_ToBytes(buf, sizeof buf, ""), 0u);
    EXPECT_EQ(buf[0], 0xAA);
    // A run that does not fit is refused, nothing written.
    EXPECT_EQ(Ctext_ToBytes(buf, 10, "0123456789"), 0u);
    EXPECT_EQ(buf[0], 0xAA);
    // The exact size, closing zero included, is accepted.
    EXPECT_EQ(Ctext_ToBytes(buf, 11, "0123456789"), 11u);

    const wxString chinese = wxString::FromUTF8("服务器=1");
    // The three Chinese characters take 6 bytes, "=1" takes 2 and the closing zero 1, which makes
    // 9.
    EXPECT_EQ(Ctext_ToBytes(buf, sizeof buf, chinese), 9u); // two characters of two bytes
    wxString back;
    ASSERT_TRUE(Ctext_FromBytes(buf, 9, back));
    EXPECT_EQ(back, chinese);
    // Without the closing zero, the text simply ends with the given bytes.
    ASSERT_TRUE(Ctext_FromBytes(buf, 8, back));
    EXPECT_EQ(back, chinese);
    // No bytes count as a valid empty text, and the earlier content of the output is replaced.
    ASSERT_TRUE(Ctext_FromBytes(buf, 0, back));
    EXPECT_TRUE(back.empty());
    // Bytes after the first zero are not text.
    const uint8_t run[] = {'a', 'b', 0, 'c'};
    ASSERT_TRUE(Ctext_FromBytes(run, sizeof run, back));
    EXPECT_EQ(back, "ab");
    // A text too long for a group's payload.
    std::vector<uint8_t> room(Ctext_StoredRoom);
    // 8191 characters and the zero fill 8192 bytes, the largest run accepted; one more character
    // is refused.
    EXPECT_EQ(Ctext_ToBytes(room.data(), room.size(), wxString('x', 8191)), 8192u);
    EXPECT_EQ(Ctext_ToBytes(room.data(), room.size(), wxString('x', 8192)), 0u);
}

class GprsTextDoc : public DevParamTest
{
};

TEST_F(GprsTextDoc, RemainBytes)
{
    // 1000 - 300 - 3 = 697: only the text's own bytes are subtracted, without the closing zero.
    EXPECT_EQ(Ctext_RemainBytes(1000, 300, "abc"), 697);
    EXPECT_EQ(Ctext_RemainBytes(1000, 300, wxString::FromUTF8("中文")), 696);
    // An overdrawn area gives a negative number, which tells how many bytes are too many.
    EXPECT_EQ(Ctext_RemainBytes(10, 300, "abc"), -293);

    cfgMachine().comm.cmd_romSize = 1000;
    uint8_t* area = At(DevBlk::ComMbmCmd);
    area[0 * 4 + 2] = 200;
    area[3 * 4 + 2] = 100;
    area[5 * 4 + 2] = 50; // the control's own slot
    // Slot 5 is left out because the text being edited stands in for it: 1000 - 200 - 100 - 3 =
    // 697.
    EXPECT_EQ(Ctext_RemainBytesInDoc(5, "abc"), 697);
    // With -1 no slot is left out, so the 50 bytes count as well.
    EXPECT_EQ(Ctext_RemainBytesInDoc(-1, "abc"), 647);
}

TEST(GprsText, TemplateFiles)
{
    const wxString dir = wxFileName::CreateTempFileName("ctxt");
    // The call above creates a file to reserve the name, so it has to go before a directory can
    // take that name.
    wxRemoveFile(dir);
    ASSERT_TRUE(wxFileName::Mkdir(dir));
    const wxString path = dir + "/isp.ctxt";
    const wxString text = wxString::FromUTF8("<### 2024-05-06 07:08:09\nNAME=设备一号\nSRV=192.0.2.10:5000\n###>");
    ASSERT_TRUE(Ctext_SaveFile(path, text));
    struct stat st {};
    ASSERT_EQ(stat(path.fn_str(), &st), 0);
    // Only the owner may read or write the saved file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string raw;
    ASSERT_TRUE(SafeFile_Read(path, raw));
    // The file holds plain text with neither a byte order mark nor the closing zero of the stored
    // form.
    EXPECT_NE(raw.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(raw.back(), '\0');
    // An outside converter confirms the GBK encoding, which a round trip through the project's own
    // code could not.
    EXPECT_EQ(RunCommand("iconv -f GBK -t UTF-8 '" + std::string(path.utf8_str()) + "'"), std::string(text.utf8_str()));
    wxString loaded;
    ASSERT_TRUE(Ctext_LoadFile(path, loaded));
    EXPECT_EQ(loaded, text);

    // A failed write leaves the old file as it was.
    ASSERT_EQ(chmod(dir.fn_str(), 0500), 0);
    wxString error;
    // Root ignores directory permissions, so the write would succeed and the check is skipped.
    if (geteuid() != 0) {
        EXPECT_FALSE(Ctext_SaveFile(path, "other", &error));
        EXPECT_FALSE(error.empty());
        ASSERT_TRUE(Ctext_LoadFile(path, loaded));
        EXPECT_EQ(loaded, text);
    }
    // Write permission must come back, or the clean-up below could not delete the file.
    chmod(dir.fn_str(), 0700);
    EXPECT_FALSE(Ctext_LoadFile(dir + "/missing.ctxt", loaded, &error));
    // A failed load leaves the caller's text unchanged.
    EXPECT_EQ(loaded, text);
    wxRemoveFile(path);
    wxFileName::Rmdir(dir);
}
