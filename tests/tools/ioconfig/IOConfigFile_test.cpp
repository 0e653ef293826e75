// The configuration text file: the writer's exact bytes, the reader's line
// rules and messages, line ends, encodings and round trips.
#include <gtest/gtest.h>

#include <optional>

#include "support/text/Cp936.h"
#include "tests/tools/ioconfig/IOConfigTestEnv.h"

using iotest::DocEnv;
using iotest::MakeDevice;

namespace {

// These eight lines follow the "#FILE:" line in a written file. Tests compare them byte for byte,
// and each starts with '#', so the reader passes over them. A change in their number also moves
// the line number expected in ReaderLines.
const char* const HeaderTail = "#Device Types: 1=OpenController\n"
                               "#              2=Woodhead RJLnxx  TEN-888-R18-05\n"
                               "#              3=Allen Bradley 1794-IB10XOB6\n"
                               "#              4=Allen Bradley 1794-IF2XOF2I\n"
                               "#\n"
                               "#Device Ctrl   Scan     Device           Starting Input Starting Output\n"
                               "#Type   Number Interval Address          Input    Size  Output   Size\n"
                               "#------ ------ -------- ---------------- -------- ----- -------- ------\n";

TEST(IOConfigFile, WriterBytes)
{
    DocEnv env;
    env.doc.Devices().push_back(std::make_unique<CIODevice>(MakeDevice(2, 1, 500, "192.0.2.20")));
    env.doc.Devices().push_back(std::make_unique<CIODevice>(MakeDevice(1, 5, 300, "192.0.2.10")));
    // Type 4 writes its addresses as AI and AO, types 2 and 3 as X and Y. This record also has a
    // negative controller number, and the next one has the widest address, which fills its column.
    env.doc.Devices().push_back(std::make_unique<CIODevice>(MakeDevice(4, -3, 20, "10.0.0.1", 3, 2, 12, 2)));
    env.doc.Devices().push_back(std::make_unique<CIODevice>(MakeDevice(3, 100, 10000, "255.255.255.255", 16, 10, 8, 6)));
    // The name holds Chinese characters and a blank. The expected text uses the same UTF-8 string,
    // so the "#FILE:" line must carry the path in UTF-8.
    const std::string path = env.dir.file("配置 a.txt");
    ASSERT_TRUE(env.doc.OnSaveDocument(wxString::FromUTF8(path)));
    // Fields are right-aligned to widths 2, 10, 8, 16, 8, 5, 8 and 6, with a comma between them.
    // Prefix and number are padded as one: "AI3" gets five blanks to fill 8. A type 1 line stops
    // after the address but keeps its comma.
    const std::string want = "#FILE: " + path + "\n" + HeaderTail +
                             " 2,         1,     500,      192.0.2.20,      X0,    8,      Y0,     8\n"
                             " 1,         5,     300,      192.0.2.10,\n"
                             " 4,        -3,      20,        10.0.0.1,     AI3,    2,    AO12,     2\n"
                             " 3,       100,   10000, 255.255.255.255,     X16,   10,      Y8,     6\n";
    EXPECT_EQ(env.Read(path), want);
    EXPECT_TRUE(env.host.messages.empty());
    EXPECT_EQ(env.doc.GetFileName(), wxString::FromUTF8(path));
    EXPECT_EQ(env.doc.GetTitle(), wxString::FromUTF8("配置 a.txt"));
}

TEST(IOConfigFile, WrittenFileReadsBack)
{
    DocEnv env;
    // One record of each type, with zero starts, zero counts and a zero-size output among them, so
    // that a zero is not mistaken for a field that is absent.
    for (const CIODevice& d : {MakeDevice(2, 1, 500, "192.0.2.20", 16, 8, 0, 0), MakeDevice(1, 5, 300, "192.0.2.10"),
                               MakeDevice(4, 7, 25, "10.1.2.3", 0, 2, 4, 2), MakeDevice(3, 2, 9000, "1.2.3.4", 8, 6, 8, 10)})
        env.doc.Devices().push_back(std::make_unique<CIODevice>(d));
    // Commas in the folder name end up in the "#FILE:" line.
    const std::string folder = env.dir.file("a,b,,c");
    ASSERT_EQ(testutil::Run("mkdir " + testutil::ShellQuote(folder)), 0);
    const wxString path = folder + "/devices.txt";
    ASSERT_TRUE(env.doc.OnSaveDocument(path));

    // A second environment does the reading, so nothing can be left over from the document that
    // wrote the file.
    DocEnv back;
    ASSERT_TRUE(back.doc.OnOpenDocument(path));
    // GoogleTest evaluates the streamed part only when the check fails, so messages[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(back.host.messages.empty()) << back.host.messages[0].text;
    ASSERT_EQ(back.doc.Devices().size(), env.doc.Devices().size());
    for (size_t i = 0; i < env.doc.Devices().size(); ++i) {
        CIODevice want = *env.doc.Devices()[i];
        if (want.GetType() == IODEVICE_OpenController) {
            // A type 1 line carries no mapping: the defaults come back.
            want.SetStartInput(0), want.SetInputCount(8), want.SetStartOutput(0), want.SetOutputCount(8);
        }
        EXPECT_TRUE(*back.doc.Devices()[i] == want) << i;
    }
}

// One line after the header and a good device line, so a bad line is line 11.
struct LineCase {
    // The text is written as it stands, without a line end; the test adds that.
    const char* line;
    std::optional<CIODevice> device; // nothing when the line is skipped or wrong
    const char* message;             // %d the line, %s the path
};

TEST(IOConfigFile, ReaderLines)
{
    const CIODevice type1 = MakeDevice(1, 5, 300, "192.0.2.10");
    // Fields are trimmed, and those after the eighth are ignored. The address prefix is dropped by
    // length, not by letter: for type 2 "16" gives 6 and "Q3" gives 3, while type 4 drops two
    // characters, so "A3" has no number left. Intervals are pulled into 20 to 10000, and -1 ends
    // at 10000. A type that is text, such as "Type" or "2x", skips the line silently, but an empty
    // one, "-", 0 or 5 is an error. Type 1 needs four fields, the others eight.
    const LineCase cases[] = {
        {"1,5,300,192.0.2.10,", type1, nullptr},
        {" 2 , 3 , 400 , 192.0.2.1 , X16 , 8 , Y7 , 4 ", MakeDevice(2, 3, 400, "192.0.2.1", 16, 8, 7, 4), nullptr},
        {"2,3,400,192.0.2.1,X16,8,Y7,4,ninth,tenth", MakeDevice(2, 3, 400, "192.0.2.1", 16, 8, 7, 4), nullptr},
        {"2,1,200,10.1,16,8,Q3,8", MakeDevice(2, 1, 200, "10.0.0.1", 6, 8, 3, 8), nullptr},
        {"4,1,200,0x7f.1,AI3,2,AO9,2", MakeDevice(4, 1, 200, "127.0.0.1", 3, 2, 9, 2), nullptr},
        {"1,5,300,192.0.2.10,X4,3", MakeDevice(1, 5, 300, "192.0.2.10", 4, 3), nullptr},
        {"3,1,5,1.2.3.4,X0,8,Y0,8", MakeDevice(3, 1, 20, "1.2.3.4"), nullptr},
        {"3,1,20000,1.2.3.4,X0,8,Y0,8", MakeDevice(3, 1, 10000, "1.2.3.4"), nullptr},
        {"3,1,-1,1.2.3.4,X0,8,Y0,8", MakeDevice(3, 1, 10000, "1.2.3.4"), nullptr},
        {"3,-20,+40,1.2.3.4 x,X0,300,Y0,-1", MakeDevice(3, -20, 40, "1.2.3.4", 0, 300, 0, -1), nullptr},
        {"", std::nullopt, nullptr},
        {"   \t ", std::nullopt, nullptr},
        {"# a comment, with commas", std::nullopt, nullptr},
        {"Type,1,2", std::nullopt, nullptr},
        {"2x,1,200,1.2.3.4,X0,8,Y0,8", std::nullopt, nullptr},
        {"2,1,200,1.2.3.4,X0,8,Y0", std::nullopt,
         "Invalid device entry found at line %d in file %s.\nMissing device parameters."},
        {"1,5,300", std::nullopt, "Invalid device entry found at line %d in file %s.\nMissing device parameters."},
        {",1,200,1.2.3.4,X0,8,Y0,8", std::nullopt, "Invalid device type found at line %d in file %s."},
        {"0,1,200,1.2.3.4,X0,8,Y0,8", std::nullopt, "Invalid device type found at line %d in file %s."},
        {"5,1,200,1.2.3.4,X0,8,Y0,8", std::nullopt, "Invalid device type found at line %d in file %s."},
        {"-,1,200,1.2.3.4", std::nullopt, "Invalid device type found at line %d in file %s."},
        {"2, 1a ,200,1.2.3.4,X0,8,Y0,8", std::nullopt,
         "Invalid Controller Number found at line %d in file %s.\nValue: 1a"},
        {"2,99999999999,200,1.2.3.4,X0,8,Y0,8", std::nullopt,
         "Invalid Controller Number found at line %d in file %s.\nValue: 99999999999"},
        {"2,1,,1.2.3.4,X0,8,Y0,8", std::nullopt, "Invalid Scan Interval found at line %d in file %s.\nValue: "},
        {"2,1,200, 1.2.3.256 ,X0,8,Y0,8", std::nullopt,
         "Invalid IP address found at line %d in file %s.\nValue: 1.2.3.256"},
        {"2,1,200,1.2.3.4.5,X0,8,Y0,8", std::nullopt,
         "Invalid IP address found at line %d in file %s.\nValue: 1.2.3.4.5"},
        {"2,1,200,1.2.3.4,X,8,Y0,8", std::nullopt, "Invalid Input Address found at line %d in file %s.\nValue: X"},
        {"4,1,200,1.2.3.4,A3,2,AO0,2", std::nullopt,
         "Invalid Input Address found at line %d in file %s.\nValue: A3"},
        {"2,1,200,1.2.3.4,X0,eight,Y0,8", std::nullopt,
         "Invalid number of inputs found at line %d in file %s.\nValue: eight"},
        {"2,1,200,1.2.3.4,X0,8,Y-1,8", std::nullopt,
         "Invalid Output Address found at line %d in file %s.\nValue: Y-1"},
        {"2,1,200,1.2.3.4,X0,8,Y0,8.0", std::nullopt,
         "Invalid number of outputs found at line %d in file %s.\nValue: 8.0"},
        {"1,5,300,192.0.2.10, ", std::nullopt, "Invalid Input Address found at line %d in file %s.\nValue: "},
    };
    // None of these values are defaults, so a bad line that disturbed the record read before it
    // would be noticed.
    const CIODevice first = MakeDevice(3, 9, 100, "192.0.2.99", 40, 4, 50, 6);
    // Each case gets its own environment, so its messages and devices start empty.
    for (const LineCase& c : cases) {
        DocEnv env;
        const std::string path = env.dir.file("case.txt");
        ASSERT_TRUE(testutil::WriteFile(path, std::string("#FILE: x\n") + HeaderTail +
                                                  " 3,9,100,192.0.2.99,X40,4,Y50,6\n" + c.line + "\n"));
        // The result is true even for a file with a wrong line. Failure shows in the messages, the
        // empty file name and the title.
        ASSERT_TRUE(env.doc.OnOpenDocument(path));
        const auto& devices = env.doc.Devices();
        ASSERT_GE(devices.size(), 1u) << c.line;
        EXPECT_TRUE(*devices[0] == first) << c.line;
        if (c.message) {
            // A wrong line gives two messages: first the exact place and value, then the general
            // one that the file could not be read.
            ASSERT_EQ(env.host.messages.size(), 2u) << c.line;
            EXPECT_EQ(env.host.messages[0].text, wxString::Format(c.message, 11, path)) << c.line;
            EXPECT_EQ(env.host.messages[0].style, IHost::StyleOk);
            EXPECT_EQ(env.host.messages[1].text, "Sorry, could not read this file.  Invalid format.");
            EXPECT_EQ(env.host.messages[1].style, IHost::StyleOk | IHost::IconWarning);
            // Devices read before the wrong line stay in the list. The document loses its file
            // name, though, so this partial list is no longer tied to the file it came from.
            EXPECT_EQ(devices.size(), 1u) << c.line;
            EXPECT_EQ(env.doc.GetFileName(), "");
            EXPECT_EQ(env.doc.GetTitle(), "Invalid file format");
            EXPECT_FALSE(env.doc.IsModified());
            EXPECT_TRUE(env.doc.IsSaved());
        } else {
            EXPECT_TRUE(env.host.messages.empty()) << c.line << ": " << env.host.messages[0].text;
            // This has to be an ASSERT, because devices[1] is used right after it.
            ASSERT_EQ(devices.size(), c.device ? 2u : 1u) << c.line;
            if (c.device) {
                const CIODevice& d = *devices[1];
                // The device is turned back into a file line only to make a failure readable.
                EXPECT_TRUE(d == *c.device) << c.line << " -> " << IOConfigFile_DeviceLine(d);
            }
            EXPECT_EQ(env.doc.GetFileName(), wxString(path));
            EXPECT_EQ(env.doc.GetTitle(), "case.txt");
        }
    }
}

TEST(IOConfigFile, TypeOneLineWritesBackWithFourFields)
{
    DocEnv env;
    const std::string path = env.dir.file("one.txt");
    ASSERT_TRUE(testutil::WriteFile(path, "1,5,300,192.0.2.10,\n"));
    ASSERT_TRUE(env.doc.OnOpenDocument(path));
    ASSERT_EQ(env.doc.Devices().size(), 1u);
    env.doc.Modify(true);
    ASSERT_TRUE(env.doc.OnSaveDocument(path));
    // In memory the record has the default mapping of 8 inputs and 8 outputs, but for type 1 the
    // writer leaves it out, so the line keeps its four fields and only gains the padding.
    EXPECT_EQ(env.Read(path), "#FILE: " + path + "\n" + HeaderTail + " 1,         5,     300,      192.0.2.10,\n");
}

TEST(IOConfigFile, LineEndsAndEncodings)
{
    // Five lines, of which the comment and the blank one give no device, so three records are
    // expected.
    const std::string lines[] = {"# ", "2,1,200,1.2.3.4,X0,8,Y0,8", "", "1,2,300,5.6.7.8,", "4,3,50,9.9.9.9,AI0,2,AO0,2"};
    std::vector<CIODevice> want;
    // The last separator is a lone carriage return. If it were not taken as a line end, the whole
    // file would be one line starting with '#' and give no devices.
    for (const char* sep : {"\n", "\r\n", "\r"}) {
        std::string text;
        for (const std::string& l : lines)
            text += l + sep;
        DocEnv env;
        const std::string path = env.dir.file("ends.txt");
        ASSERT_TRUE(testutil::WriteFile(path, text));
        ASSERT_TRUE(env.doc.OnOpenDocument(path));
        EXPECT_TRUE(env.host.messages.empty());
        std::vector<CIODevice> got;
        for (const auto& d : env.doc.Devices())
            got.push_back(*d);
        ASSERT_EQ(got.size(), 3u) << "separator " << testutil::Hex(sep);
        // The result for the first separator becomes the reference that the other two are compared
        // with.
        if (want.empty())
            want = got;
        EXPECT_TRUE(got == want);
    }

    // A byte-order mark, plain UTF-8 and CP936 all give the field's text.
    const wxString bad = wxString::FromUTF8("控制器");
    // The text stands in the controller number field on purpose: the reader refuses it and quotes
    // it in the message, which shows how the bytes were decoded.
    std::string cp936;
    ASSERT_TRUE(Cp936_Encode(bad, cp936));
    const std::string utf8 = bad.utf8_str().data();
    for (const std::string& field : {cp936, utf8, "\xEF\xBB\xBF" + utf8}) {
        // In the third form the mark is joined to the field. It is detected here, cut off and put
        // at the very start of the file, because a byte-order mark counts only there.
        const bool bom = field.size() > 3 && field[0] == '\xEF' && field[1] == '\xBB';
        const std::string body = bom ? field.substr(3) : field;
        DocEnv env;
        const std::string path = env.dir.file("enc.txt");
        ASSERT_TRUE(testutil::WriteFile(path, std::string(bom ? "\xEF\xBB\xBF" : "") + "# comment\n2," + body +
                                                  ",200,1.2.3.4,X0,8,Y0,8\n"));
        ASSERT_TRUE(env.doc.OnOpenDocument(path));
        ASSERT_EQ(env.host.messages.size(), 2u);
        EXPECT_EQ(env.host.messages[0].text,
                  wxString::Format("Invalid Controller Number found at line 2 in file %s.\nValue: %s", path, bad));
    }
}

TEST(IOConfigFile, FilesThatCannotBeRead)
{
    DocEnv env;
    // A device is put in before each group of opens so that emptying the list can be seen. The
    // modified flag stays down, so opening the next file asks no save question.
    env.doc.Devices().push_back(std::make_unique<CIODevice>());
    const std::string bytes = env.dir.file("bytes.txt");
    // Neither UTF-8 nor CP936.
    ASSERT_TRUE(testutil::WriteFile(bytes, "2,1,200,\xFF\xFF\xFF\xFF\xFF\xFF,X0,8,Y0,8\n"));
    // A file of a byte-order mark only is an empty one.
    const std::string mark = env.dir.file("mark.txt");
    ASSERT_TRUE(testutil::WriteFile(mark, "\xEF\xBB\xBF"));
    ASSERT_TRUE(env.doc.OnOpenDocument(mark));
    EXPECT_TRUE(env.host.messages.empty());
    EXPECT_EQ(env.doc.GetTitle(), "mark.txt");
    env.doc.Devices().push_back(std::make_unique<CIODevice>());
    // A missing file, a folder and undecodable bytes are all reported in the same way, as a file
    // that could not be opened.
    for (const std::string& path : {env.dir.file("missing.txt"), env.dir.path(), bytes}) {
        env.host.messages.clear();
        env.owner.codes.clear();
        ASSERT_TRUE(env.doc.OnOpenDocument(path));
        // There is just one message here, unlike the two for a wrong line, since no line was ever
        // parsed.
        ASSERT_EQ(env.host.messages.size(), 1u) << path;
        EXPECT_EQ(env.host.messages[0].text, "Could not open this file for reading.");
        EXPECT_EQ(env.host.messages[0].caption, IOConfig_Caption("File error"));
        EXPECT_TRUE(env.doc.Devices().empty());
        EXPECT_EQ(env.doc.GetFileName(), "");
        EXPECT_EQ(env.doc.GetTitle(), "Invalid file format");
        EXPECT_TRUE(env.doc.IsSaved());
        // The owner is told to rebuild once even though the load failed, because the list it shows
        // has been emptied.
        EXPECT_EQ(env.owner.codes, std::vector<int>{IOConfigNotifyCode::Rebuild});
    }
}

} // namespace
