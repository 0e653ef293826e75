// The project header operations: texts as the CP936 bytes iconv gives, the
// comment and its RAM-resource block, the password in hashed and old text form,
// and the take-over of an uploaded parameter record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ladder/doc/LadderDoc.h"
#include "support/bytes/ByteIO.h"
#include "support/text/Cp936.h"
#include "tests/common/TestUtil.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

namespace {

using doctest::ProjectEnv;
using streamtest::U8;

// Returns all size bytes of the field, zeros included, so a comparison also checks the padding
// behind the text.
std::string HeaderField(const CLadderDoc& doc, size_t offset, size_t size)
{
    return std::string(reinterpret_cast<const char*>(doc.Header().Field(offset)), size);
}

// The bytes iconv makes of a UTF-8 text.
std::string Gbk(const std::string& utf8)
{
    std::string out;
    // A failed iconv run marks the test as failed but does not stop it, so a caller that relies on
    // the length has to check for an empty result.
    EXPECT_EQ(testutil::Run("iconv -f UTF-8 -t GBK", &out, &utf8), 0);
    return out;
}

// Writes the raw field without going through SetComment, so a case can start from any mix of
// comment and block. A failed ASSERT here leaves only this helper; the calling test goes on.
void SetCommentField(CLadderDoc& doc, const char* utf8)
{
    ASSERT_TRUE(Cp936_ToField(U8(utf8), reinterpret_cast<char*>(doc.Header().Field(ProjectHeaderRec::OffComment)),
                              ProjectHeaderRec::CommentSize));
}

// Decodes the whole field, comment and RAM-resource block together, where GetComment and
// GetRamResText each return one part.
wxString CommentField(const CLadderDoc& doc)
{
    wxString text;
    Cp936_FromField(reinterpret_cast<const char*>(doc.Header().Field(ProjectHeaderRec::OffComment)),
                    ProjectHeaderRec::CommentSize, text);
    return text;
}

} // namespace

TEST(ProjectHeader, TextsLandAsCp936CutOnCharacterBoundaries)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    using Setter = bool (CLadderDoc::*)(const wxString&);
    struct Case {
        Setter set;
        size_t offset;
        size_t size;
    } cases[] = {
        {&CLadderDoc::SetVersionText, ProjectHeaderRec::OffVersionText, 64},
        {&CLadderDoc::SetCompany, ProjectHeaderRec::OffCompany, 64},
        {&CLadderDoc::SetAuthor, ProjectHeaderRec::OffAuthor, 64},
        {&CLadderDoc::SetIoConfigText, ProjectHeaderRec::OffIoConfig, 227},
    };
    // Mixes one-byte and two-byte characters: 22 bytes in GBK, so a 64-byte field must end in 42
    // zeros.
    const std::string chinese = "控制器项目 V1.0 - 张三";
    std::string forty; // 80 bytes in GBK
    for (int i = 0; i < 40; ++i)
        forty += "电";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Cleared for each case, as the document is shared and the flag would still be set from
        // the setter before.
        doc->SetModified(false);
        ASSERT_TRUE(((*doc).*c.set)(U8(chinese.c_str())));
        EXPECT_TRUE(doc->IsModified());
        const std::string gbk = Gbk(chinese);
        ASSERT_FALSE(gbk.empty());
        EXPECT_EQ(HeaderField(*doc, c.offset, c.size), gbk + std::string(c.size - gbk.size(), '\0'));

        // Cut to the field less one byte, never inside a character.
        ASSERT_TRUE(((*doc).*c.set)(U8(("a" + forty + forty + forty).c_str())));
        const std::string field = HeaderField(*doc, c.offset, c.size);
        // The text is 1 + 240 bytes. A 64-byte field keeps 63, the "a" and 31 whole characters.
        // The 227-byte field could keep 226, but that would split the 113th character, so it stops
        // at 1 + 224 = 225.
        const size_t kept = c.size == 64 ? 63 : 1 + 2 * 112;
        EXPECT_EQ(field.substr(0, kept), Gbk(("a" + forty + forty + forty)).substr(0, kept));
        EXPECT_EQ(field.substr(kept), std::string(c.size - kept, '\0'));
        ASSERT_TRUE(((*doc).*c.set)(U8(forty.c_str())));
        // Without the leading "a" the 63-byte limit falls inside a character, so only 31
        // characters or 62 bytes stay. The larger field takes all 80 bytes, and the zero found at
        // 80 shows that the longer text before it was cleared away.
        EXPECT_EQ(HeaderField(*doc, c.offset, c.size).find('\0'), c.size == 64 ? 62u : 80u);

        // A text without a CP936 form changes nothing.
        doc->SetModified(false);
        const std::string before = HeaderField(*doc, c.offset, c.size);
        EXPECT_FALSE(((*doc).*c.set)(U8("\xF0\x9F\x98\x80")));
        EXPECT_EQ(HeaderField(*doc, c.offset, c.size), before);
        EXPECT_FALSE(doc->IsModified());
    }
}

TEST(ProjectHeader, CommentAndRamResourceBlockKeepEachOther)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    enum Op { Comment, RamRes };
    // The field before the call, the setter to use, its argument and the whole field expected
    // afterwards. A line break before the block counts as part of the comment, so a new comment
    // replaces it and "new" runs straight into "RamRes={". SetRamResText puts the break in itself,
    // even after an empty comment, and does not double one that is already there.
    struct Case {
        const char* field;
        Op op;
        const char* text;
        const char* result;
    } cases[] = {
        {"old\r\nRamRes={\nacc,1\n}\n", Comment, "new", "newRamRes={\nacc,1\n}\n"},
        {"old", Comment, "新说明", "新说明"},
        {"旧说明\r\nRamRes={\nacc,1\n}\n", Comment, "", "RamRes={\nacc,1\n}\n"},
        {"old", RamRes, "RamRes={\nvb,2\n}\n", "old\r\nRamRes={\nvb,2\n}\n"},
        {"", RamRes, "RamRes={\nvb,2\n}\n", "\r\nRamRes={\nvb,2\n}\n"},
        {"说明\r\nRamRes={\nacc,1\n}\n", RamRes, "RamRes={\nvb,2\n}\n", "说明\r\nRamRes={\nvb,2\n}\n"},
        // Only the exact mark with its line feed starts the block.
        {"RamRes={ x", Comment, "c", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        SetCommentField(*doc, c.field);
        doc->SetModified(false);
        ASSERT_TRUE(c.op == Comment ? doc->SetComment(U8(c.text)) : doc->SetRamResText(U8(c.text)));
        EXPECT_EQ(CommentField(*doc), U8(c.result));
        EXPECT_TRUE(doc->IsModified());
    }

    // The getters split the field at the block's mark and drop nothing: the line break before the
    // block comes back with the comment.
    struct Get {
        const char* field;
        const char* comment;
        const char* ramRes;
    } gets[] = {
        {"RamRes={\nacc,1\n}\n", "", "RamRes={\nacc,1\n}\n"},
        {"abc", "abc", ""},
        {"项目\r\nRamRes={\n}\n", "项目\r\n", "RamRes={\n}\n"},
    };
    for (const Get& g : gets) {
        SetCommentField(*doc, g.field);
        // The getters are compared as CP936 bytes, so the expected texts are encoded first.
        std::string comment, ramRes;
        Cp936_Encode(U8(g.comment), comment);
        Cp936_Encode(U8(g.ramRes), ramRes);
        EXPECT_EQ(std::string(doc->GetComment()), comment) << g.field;
        EXPECT_EQ(std::string(doc->GetRamResText()), ramRes) << g.field;
    }

    // A result longer than 1023 bytes is refused whole, so the block is never cut.
    SetCommentField(*doc, "note\r\nRamRes={\nacc,1\n}\n");
    doc->SetModified(false);
    // 510 characters make 1020 bytes, which would fit alone. With the 17-byte block the result is
    // 1037, and as a block of its own the text is 1032 before the comment is added.
    std::string longText;
    for (int i = 0; i < 510; ++i)
        longText += "长";
    EXPECT_FALSE(doc->SetComment(U8(longText.c_str())));
    EXPECT_FALSE(doc->SetRamResText(U8(("RamRes={\n" + longText + "\n}\n").c_str())));
    EXPECT_EQ(CommentField(*doc), "note\r\nRamRes={\nacc,1\n}\n");
    EXPECT_FALSE(doc->IsModified());
    // 1023 bytes in all still fit (the block is 17).
    EXPECT_TRUE(doc->SetComment(wxString(std::string(1023 - 17, 'x'))));
    // 1006 + 17 = 1023. The text is all ASCII, so the character count equals the byte count.
    EXPECT_EQ(CommentField(*doc).size(), 1023u);
}

TEST(ProjectHeader, PasswordIsHeldHashedAndOldTextFormsStillOpen)
{
    ProjectEnv env;
    auto doc = ProjectEnv::NewProject();
    const size_t at = ProjectHeaderRec::OffPassword;
    // With no password set, any text is accepted.
    EXPECT_TRUE(doc->CheckPassword("anything"));

    ASSERT_TRUE(doc->SetPassword("Geheim-7"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->Header().PasswordForm(), 1);
    EXPECT_EQ(HeaderField(*doc, at, 32).find("Geheim"), std::string::npos);
    EXPECT_TRUE(doc->CheckPassword("Geheim-7"));
    EXPECT_FALSE(doc->CheckPassword("geheim-7"));
    EXPECT_FALSE(doc->CheckPassword(""));

    // A file of the old form: the text itself, form byte 0.
    doc->Header().bytes.fill(0);
    // Copied without a terminator; the zero fill before it ends the text and also sets the form
    // byte to 0.
    std::memcpy(doc->Header().Field(at), "plc1", 4);
    EXPECT_TRUE(doc->CheckPassword("plc1"));
    EXPECT_FALSE(doc->CheckPassword("plc2"));
    // Reading such a header locks the project; saving stores it hashed.
    ByteWriter header;
    // The raw bytes are written directly, because WriteHeader would already turn the password into
    // its hashed form.
    header.bytes(doc->Header().bytes.data(), ProjectHeaderRec::Size);
    CLadderDoc read;
    ByteReader in(header.buffer().data(), header.size());
    ASSERT_TRUE(read.ReadHeader(in));
    EXPECT_TRUE(read.IsLocked());
    ByteWriter saved;
    ASSERT_TRUE(read.WriteHeader(saved));
    // WriteHeader converts the document's own header too, not just the bytes it writes, so later
    // checks on this document run against the hash.
    EXPECT_EQ(read.Header().PasswordForm(), 1);
    EXPECT_EQ(saved.buffer().find("plc1"), std::string::npos);
    EXPECT_TRUE(read.CheckPassword("plc1"));
    // A mere beginning of the password must not match.
    EXPECT_FALSE(read.CheckPassword("plc"));

    // An empty password removes the protection.
    ASSERT_TRUE(read.SetPassword(""));
    EXPECT_EQ(HeaderField(read, at, 33), std::string(33, '\0'));
    EXPECT_TRUE(read.CheckPassword("whatever"));
    ByteWriter open;
    ASSERT_TRUE(read.WriteHeader(open));
    // Read into a fresh document, so the lock state comes from the saved header alone.
    CLadderDoc unlocked;
    ByteReader again(open.buffer().data(), open.size());
    ASSERT_TRUE(unlocked.ReadHeader(again));
    EXPECT_FALSE(unlocked.IsLocked());
}

TEST(ProjectHeader, UploadedParameterRecords)
{
    ProjectEnv env;
    // An upload buffer: "Z", a byte, the record from offset 2, 0xA5 at 173.
    auto upload = [](int32_t version, uint8_t end, size_t length) {
        std::vector<uint8_t> b(length, 0);
        // Each byte holds its own index, so a value found in the record tells which buffer offset
        // it came from.
        for (size_t i = 0; i < length; ++i)
            b[i] = static_cast<uint8_t>(i);
        b[0] = 0x5A;
        uint8_t word[4];
        Put32LE(word, static_cast<uint32_t>(version));
        // The bound lets a buffer too short for the version be built: with length 5 only three of
        // its bytes are written.
        for (size_t i = 0; i < 4 && 2 + i < length; ++i)
            b[2 + i] = word[i];
        if (length > 173)
            b[173] = end;
        return b;
    };
    // Lengths sit on the limits: version 2 needs index 173 and so 174 bytes, version 1 needs 190,
    // and version 0 passes with 6, just the two leading bytes and the version.
    struct Case {
        const char* what;
        std::vector<uint8_t> buffer;
        bool accepted;
        int copied; // 2: the record bytes taken, 1: converted, 0: kept
    } cases[] = {
        {"version 2", upload(2, 0xA5, 174), true, 2},
        {"version 2 without its end mark", upload(2, 0xA4, 174), false, 0},
        {"version 2 cut before its end mark", upload(2, 0xA5, 173), false, 0},
        {"version 1 needs only the Z", upload(1, 0x00, 190), true, 1},
        {"version 1 cut short", upload(1, 0x00, 189), false, 0},
        {"version 3 changes only version and second part", upload(3, 0xA5, 174), true, 0},
        {"version 0", upload(0, 0x00, 6), true, 0},
        {"no Z", [&] {
             // Otherwise a valid version 2 upload, so only the lower-case letter can cause the
             // refusal.
             auto b = upload(2, 0xA5, 174);
             b[0] = 'z';
             return b;
         }(),
         false, 0},
        {"too short for a version", upload(2, 0xA5, 5), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = ProjectEnv::NewProject();
        doc->SetModified(false);
        PlcParamRec before;
        // A fill unlike the expected copied values, so bytes left alone can be told from bytes
        // taken over.
        before.bytes.fill(0xEE);
        doc->PlcParam() = before;
        EXPECT_EQ(doc->LoadPlcParam(c.buffer.data(), c.buffer.size()), c.accepted);
        // Loading does not mark the project as modified, even when the record is accepted.
        EXPECT_FALSE(doc->IsModified());
        const PlcParamRec& p = doc->PlcParam();
        if (!c.accepted) {
            EXPECT_TRUE(p == before);
            continue;
        }
        // Each accepted upload ends as version 2, whether it came as 0, 1, 2 or 3.
        EXPECT_EQ(p.Version(), 2u);
        // The last 70 bytes are zeroed even for version 2, where the upload holds 102 at the place
        // of byte 100.
        EXPECT_EQ(std::string(p.bytes.begin() + 100, p.bytes.end()), std::string(70, '\0'));
        if (c.copied != 1) {
            // Starts behind the four version bytes. A copied byte i comes from buffer offset 2 +
            // i, so byte 4 is 6 and byte 99 is 101.
            for (int i = 4; i < 100; ++i)
                ASSERT_EQ(p.bytes[i], c.copied == 2 ? 2 + i : 0xEE) << "byte " << i;
        } else {
            // Version 1 has a different layout, so its parts move: record offset 36 lands at 20,
            // 132 at 50 and 180 at 92. The 2 added is the start of the record in the buffer.
            EXPECT_EQ(p.bytes[4], 2 + 4);     // settings
            EXPECT_EQ(p.bytes[20], 2 + 36);   // first retentive entry
            EXPECT_EQ(p.bytes[50], 2 + 132);  // input filter
            EXPECT_EQ(p.bytes[92], 2 + 180);  // password block's last part
        }
    }
    // A null buffer is refused.
    auto doc = ProjectEnv::NewProject();
    // A length of 200 would be enough for each version above, so the null pointer alone decides.
    EXPECT_FALSE(doc->LoadPlcParam(nullptr, 200));
}
