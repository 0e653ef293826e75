// The rules behind the project dialogs: password entries, time texts against
// python3's time.ctime, the comment's marker and size, and the rewrites of the
// RAM-resource text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/projectdlg/ProjectDialogRules.h"
#include "ladder/model/catalogue/RamResText.h"
#include "tests/common/TestUtil.h"

namespace {

// Sets TZ for the test's time and puts the old value back.
class ScopedZone
{
public:
    explicit ScopedZone(const char* zone)
    {
        // getenv points into the environment, which the setenv below may overwrite, so the old
        // value is copied first. had_ records that TZ was set at all, because an empty old_ alone
        // could mean either an empty TZ or none.
        if (const char* old = std::getenv("TZ"))
            old_ = old, had_ = true;
        setenv("TZ", zone, 1);
        // The C library keeps its own copy of the zone rules; tzset makes it read the new TZ
        // before a time is converted.
        tzset();
    }
    ~ScopedZone()
    {
        // An unset TZ has to be removed again rather than set to an empty text, which the C
        // library would not treat as the system's default zone.
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

} // namespace

TEST(PasswordRules, FirstAndRepeatEntries)
{
    const wxString p31(31, 'a'), p32(32, 'b'), p33(33, 'c');
    struct Case {
        wxString first, repeat;
        bool firstOk, repeatOk;
    };
    const Case cases[] = {
        {"", "", true, true},                  // OK at once: no password
        {"Secret1", "Secret1", true, true},
        {"Secret1", "Secret2", true, false},   // differs in the last character
        {"Secret", "secret", true, false},     // case counts
        {p31, p31, true, true},
        {p32, p32, true, true},                // the longest
        {p33, p33, false, false},              // too long: both crosses
        {"abc", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first.utf8_str()) + " / " + std::string(c.repeat.utf8_str()));
        // The answer for the first field is an input to the check of the repeat. That is why the
        // row with p33 twice expects false for both: the two texts are equal, but a refused first
        // entry cannot be confirmed.
        const bool first = Password_FirstAccepted(c.first);
        EXPECT_EQ(first, c.firstOk);
        EXPECT_EQ(Password_RepeatAccepted(first, c.first, c.repeat), c.repeatOk);
    }
    // Typing stops at 31 characters although the cases above accept 32, so the two limits are held
    // apart here on purpose: 32 is the limit for a password that is shown.
    EXPECT_EQ(Password_TypedLimit, 31);
    EXPECT_EQ(Password_ShownLimit, 32);
}

TEST(ProjectTimeText, EqualsPythonsCtimeInTheSameZone)
{
    // This sets the zone for ProjectTime_Text in this process. The python3 command sets TZ for
    // itself, and the two zone names must stay the same for the comparison to mean anything.
    ScopedZone zone("Asia/Shanghai");
    // 2147483647 is the largest signed 32-bit time. The New Year value is midnight UTC, so in
    // Shanghai it reads 08:00 on the same day; a conversion that forgot the zone would show up
    // here.
    const long long times[] = {1, 1700000000, 1699999999 + 86400 * 5, 2147483647, 951782400 /* 29 Feb 2000 */,
                               1704067200 /* New Year */};
    std::string script = "import time\n";
    for (long long t : times)
        script += "print(time.ctime(" + std::to_string(t) + ")[:24])\n";
    // Python prints one line for each time and the loop below builds the same layout, so a single
    // comparison covers all the times and their order.
    std::string out;
    ASSERT_EQ(testutil::Run("TZ=Asia/Shanghai /usr/bin/python3 -c " + testutil::ShellQuote(script), &out), 0);
    std::string ours;
    for (long long t : times)
        ours += std::string(ProjectTime_Text(t).utf8_str()) + "\n";
    EXPECT_EQ(ours, out);
    // Never saved; a time the C library cannot convert.
    EXPECT_EQ(ProjectTime_LastSavedText(0), "Has not been saved.");
    EXPECT_EQ(ProjectTime_LastSavedText(1700000000), ProjectTime_Text(1700000000));
    // INT64_MAX seconds is about 292 thousand million years, more than the int year field of
    // struct tm can hold, so the conversion fails and the text falls back to a question mark.
    EXPECT_EQ(ProjectTime_Text(INT64_MAX), "?");
}

TEST(ProjectCommentRules, MarkerIsNeutralisedAndSizeIsCounted)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"RamRes={\nacc,1\n}\n", "RamRes={ \nacc,1\n}\n"},
        {"a RamRes={\nb RamRes={\n", "a RamRes={ \nb RamRes={ \n"},
        {"RamRes={ no line feed", "RamRes={ no line feed"},
        {"ramres={\n", "ramres={\n"},
    };
    for (const Case& c : cases) {
        // A space goes in between the brace and its line feed, at each occurrence. Text that lacks
        // the line feed or differs in letter case is not the marker and comes back unchanged.
        const wxString out = ProjectComment_Neutralised(c.typed);
        EXPECT_EQ(out, c.stored) << c.typed;
        // A marker left in the comment could be taken for the start of the real block, so the
        // output is searched for the very constant the block code uses.
        EXPECT_EQ(out.find(RamRes_Mark), wxString::npos) << c.typed;
    }

    const wxString block = RamRes_DefaultText();
    std::string blockBytes(block.utf8_str());
    // Comment and block share 1023 bytes. With a block of 100 bytes, for example, room would be
    // 923: 923 letters are 0 over and 924 are 1 over.
    const int room = 1023 - static_cast<int>(blockBytes.size());
    // The lengths below are built from room and room - 1; a negative value would turn into a huge
    // string length.
    ASSERT_GT(room, 2);
    EXPECT_EQ(ProjectComment_BytesOver(wxString(room, 'x'), block), 0);
    EXPECT_EQ(ProjectComment_BytesOver(wxString(room + 1, 'x'), block), 1);
    // A Chinese character is two CP936 bytes.
    EXPECT_EQ(ProjectComment_BytesOver(wxString(room - 1, 'x') + wxString::FromUTF8("中"), block), 1);
    // U+1F600 has no CP936 form, so its size there cannot be counted; -1 sets this apart from 0,
    // which means the text fits.
    EXPECT_EQ(ProjectComment_BytesOver(wxString::FromUTF8("\xF0\x9F\x98\x80"), block), -1);
    EXPECT_NE(ProjectComment_TooLongText(7).find("7"), wxString::npos);
}

TEST(RamResTextRules, ValueLinesCompletenessAndTheNumericLimit)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
        bool changed;
    };
    const Case cases[] = {
        {"in place", "RamRes={\nacc,1\nmcu,c_stm8s\ncpath,out\n}\n", "RamRes={\nacc,1\nmcu,c_cortex_m3\ncpath,out\n}\n",
         true},
        {"before cpath", "RamRes={\nacc,1\ncpath,out\n}\n", "RamRes={\nacc,1\nmcu,c_cortex_m3\ncpath,out\n}\n", true},
        {"before the closing line", "RamRes={\nacc,1\n}\n", "RamRes={\nacc,1\nmcu,c_cortex_m3\n}\n", true},
        {"no closing line", "RamRes={\nacc,1", "RamRes={\nacc,1\nmcu,c_cortex_m3\n", true},
        {"key line without its line feed", "RamRes={\nmcu,c_stm8s", "RamRes={\nmcu,c_stm8s", false},
        {"key inside another line", "RamRes={\nxmcu,1\n}\n", "RamRes={\nxmcu,1\nmcu,c_cortex_m3\n}\n", true},
        {"same value", "RamRes={\nmcu,c_cortex_m3\n}\n", "RamRes={\nmcu,c_cortex_m3\n}\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxString text = c.text;
        // The call edits text in place and returns whether it changed. A key line cut off before
        // its line feed is left as it stands and also gives false, so false does not prove that
        // the wanted value is there.
        EXPECT_EQ(RamResText_SetValue(text, "mcu", "c_cortex_m3"), c.changed);
        EXPECT_EQ(text, c.expected);
        wxString read;
        // The value is read back only after a change, since the row with the cut-off key line
        // rightly still holds c_stm8s.
        if (c.changed) {
            RamRes_GetKeyValue("mcu", read, text);
            EXPECT_EQ(read, "c_cortex_m3");
        }
    }

    EXPECT_TRUE(RamResText_IsComplete(RamRes_DefaultText()));
    // In turn: nothing at all, no closing line, no opening line, and an opening brace without its
    // line feed.
    for (const char* text : {"", "RamRes={\nacc,1\n", "acc,1\n}\n", "RamRes={acc,1}\n"})
        EXPECT_FALSE(RamResText_IsComplete(text)) << text;

    EXPECT_FALSE(RamResText_NumericPartTooLong(RamRes_DefaultText()));
    const wxString head = "RamRes={\nacc,";
    const wxString tail = "\ncpath,out\n}\n";
    // "acc," plus digits up to the line feed before "cpath,".
    const size_t fill = 1023 - 4 - 1;
    EXPECT_FALSE(RamResText_NumericPartTooLong(head + wxString(fill - 1, '1') + tail));
    EXPECT_TRUE(RamResText_NumericPartTooLong(head + wxString(fill, '1') + tail));
    // Without a "cpath," line there is no end mark to measure up to, and the length must still be
    // noticed.
    EXPECT_TRUE(RamResText_NumericPartTooLong(head + wxString(2000, '1')));
}
