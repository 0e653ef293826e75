// The link settings in Run.dat, checked with Debian's python3 configparser: it
// reads what KavelStudio wrote and crafts the files KavelStudio reads.
#include "comm/link/CommSettingsFile.h"
#include "comm/settings/CommSettings.h"

#include "comm/link/CloudRelay.h"
#include "comm/link/Rs232.h"
#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <wx/fileconf.h>

namespace {

// configparser with the keys as written; prints "section/key=value" lines.
std::map<std::string, std::string> ReadWithPython(const std::string& path)
{
    // By default configparser turns keys to lower case and expands percent signs in values. Both
    // are switched off, so the test sees the exact key names and texts in the file.
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1],encoding='utf-8')\n"
                               "for s in c.sections():\n"
                               "  for k,v in c.items(s):\n"
                               "    print(s+'/'+k+'='+v)\n";
    std::string out;
    // An EXPECT rather than an ASSERT, because ASSERT returns without a value and this function
    // returns the map. If Python fails, the test is marked failed and goes on with whatever was
    // printed.
    EXPECT_EQ(testutil::Run(testutil::Python() + " -c " + testutil::ShellQuote(script) + " " +
                                testutil::ShellQuote(path),
                            &out),
              0);
    return testutil::KeyValueLines(out);
}

// Writes a file with configparser: `keys` is "section/key" to value.
void WriteWithPython(const std::string& path, const std::map<std::string, std::string>& keys)
{
    // The script is put together as text. Values travel as hex of their UTF-8 bytes, so quotes,
    // blanks and Chinese characters need no escaping. Section and key names go in as they are and
    // must not hold a quote.
    std::string script = "import configparser,sys\n"
                         "c=configparser.ConfigParser(interpolation=None)\n"
                         "c.optionxform=str\n";
    for (const auto& [name, value] : keys) {
        const size_t slash = name.find('/');
        const std::string section = name.substr(0, slash);
        // add_section raises an error for a section that already exists, and several keys usually
        // share one.
        script += "c.has_section('" + section + "') or c.add_section('" + section + "')\n";
        script += "c.set('" + section + "','" + name.substr(slash + 1) + "'," +
                  "bytes.fromhex('" + testutil::Hex(value) + "').decode('utf-8'))\n";
    }
    // Mode 'w' replaces the whole file, so after this call it holds the given keys and no others
    // from an earlier call.
    script += "f=open(sys.argv[1],'w',encoding='utf-8')\nc.write(f)\nf.close()\n";
    ASSERT_EQ(testutil::Run(testutil::Python() + " -c " + testutil::ShellQuote(script) + " " + testutil::ShellQuote(path)),
              0);
}

// The config object lives only for this call and reads the file anew, so a load sees what is on
// disk and nothing cached from a save. With the local-file flag alone no global configuration is
// mixed in.
void Load(const std::string& path)
{
    wxFileConfig config(wxEmptyString, wxEmptyString, wxString::FromUTF8(path), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    LoadCommSettings(config);
}

// Opening the config reads the existing file first, so old keys stay in it unless SaveCommSettings
// removes them. HostKeys depends on this.
void Save(const std::string& path)
{
    wxFileConfig config(wxEmptyString, wxEmptyString, wxString::FromUTF8(path), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE);
    SaveCommSettings(config);
    // The destructor would write too, but a failure there would go unnoticed. The explicit flush
    // also has the file complete before Python opens it.
    ASSERT_TRUE(config.Flush());
}

std::vector<wxString> Hosts(std::initializer_list<const char*> names)
{
    std::vector<wxString> v;
    for (const char* n : names)
        v.push_back(n);
    return v;
}

// The link settings, the recent hosts and the cloud user name are global to the process. Each test
// starts with an empty list and name, and the settings found at the start are put back at the end,
// so that no test sees the values of another.
class RunDat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = link().Settings();
        RecentHostList().items.clear();
        g_cloud_username.clear();
    }
    void TearDown() override
    {
        link().Settings() = saved_;
        RecentHostList().items.clear();
        g_cloud_username.clear();
    }
    static CRS232& link() { return GetRS232(); }
    std::string file() const { return dir.file("Run.dat"); }

    testutil::TempDir dir;
    RecordingHost host;
    LinkSettings saved_;
};

} // namespace

TEST_F(RunDat, FirstStartWithoutAFile)
{
    // Values are left in every kind of store first. Otherwise fields that happened to hold their
    // defaults would pass even if the load never touched them.
    std::strcpy(link().Settings().m_sHost, "10.0.0.9");
    std::strcpy(link().Settings().usbpath, "x");
    g_cloud_username = "someone";
    RecentHostList_Add("old");
    // No file was written, so every key is missing and the load has to set each default itself.
    Load(file());
    const LinkSettings& s = link().Settings();
    EXPECT_EQ(s.eMode, MB_MODE_TCP);
    EXPECT_STREQ(s.m_sHost, "") << "no built-in controller address";
    EXPECT_EQ(s.m_wPort, 502);
    EXPECT_EQ(s.m_dwTimeOut, 1000u);
    EXPECT_EQ(s.nSlaveUid, 1);
    EXPECT_EQ(s.ucPort, 0);
    EXPECT_EQ(s.ulBaudRate, 115200u);
    EXPECT_EQ(s.eParity, 0);
    EXPECT_EQ(s.ucDatabits, 1);
    EXPECT_EQ(s.ucStopbits, 0);
    EXPECT_EQ(s.TimerOutRec, 300);
    EXPECT_EQ(s.Timer2Frame, 1);
    EXPECT_EQ(s.m_UsbdwTimeOut, 300u);
    EXPECT_STREQ(s.usbpath, "");
    EXPECT_STREQ(s.m_sUsbID, "");
    EXPECT_STREQ(s.m_sComPath, "");
    EXPECT_TRUE(g_cloud_username.empty());
    EXPECT_TRUE(RecentHostList().items.empty());
    EXPECT_TRUE(host.lines.empty());
    // The link open then says that no host is given.
    EXPECT_NE(link().OpenLink(s), 0);
    // The error starts with host, colon and port. The empty host leaves ":502".
    EXPECT_EQ(link().LastOpenError(), ":502: no host given");
}

TEST_F(RunDat, SavedValuesAsPythonReadsThem)
{
    LinkSettings& s = link().Settings();
    // Starts from a fresh record, so that nothing an earlier load or test left behind reaches the
    // file.
    s = LinkSettings();
    s.eMode = MB_MODE_ASCII;
    s.nSlaveUid = 7;
    s.ucPort = 3;
    s.ulBaudRate = 0xFFFFFFFF;  // 32-bit fields are written signed
    s.eParity = 2;
    s.ucDatabits = 0;
    s.ucStopbits = 1;
    s.TimerOutRec = 65535;
    s.Timer2Frame = 20;
    // The field holds the name in code page 936, two bytes for each Chinese character, while the
    // file is UTF-8. Python reading the same characters proves the conversion on the way out.
    ASSERT_TRUE(CopyWxStrToChar(s.m_sHost, wxString::FromUTF8("控制器.local")));
    s.m_wPort = 1502;
    s.m_dwTimeOut = 2500;
    std::strcpy(s.usbpath, "/dev/usb0");
    std::strcpy(s.m_sUsbID, "id-1");
    s.m_UsbdwTimeOut = 400;
    std::strcpy(s.m_sComPath, "/dev/pts/17");
    g_cloud_username = wxString::FromUTF8("用户");
    // Each new host goes to the front, so adding "b" and then "a" makes "a" ip0 and "b" ip1.
    RecentHostList_Add("b");
    RecentHostList_Add("a");
    Save(file());
    auto keys = ReadWithPython(file());
    const std::map<std::string, std::string> expected = {
        {"commSel/eMode", "1"},           {"commSel/nSlaveUid", "7"},
        {"commSel/ucPort", "3"},          {"commSel/ulBaudRate", "-1"},
        {"commSel/eParity", "2"},         {"commSel/ucDatabits", "0"},
        {"commSel/ucStopbits", "1"},      {"commSel/TimerOutRec", "65535"},
        {"commSel/Timer2Frame", "20"},    {"commSel/m_sHost", "控制器.local"},
        {"commSel/m_wPort", "1502"},      {"commSel/m_dwTimeOut", "2500"},
        {"commSel/usbpath", "/dev/usb0"}, {"commSel/m_sUsbID", "id-1"},
        {"commSel/m_UsbdwTimeOut", "400"}, {"commSel/g_cloud_username", "用户"},
        {"commSel/m_sComPath", "/dev/pts/17"}, {"commSet/ip0", "a"},
        {"commSet/ip1", "b"},
    };
    // Comparing the whole map also fails on a key that is written but not expected.
    EXPECT_EQ(keys, expected);

    // And back: the same record, the 32-bit value with the same bits.
    const LinkSettings before = s;
    // s refers to the live settings. Clearing them here means that the values compared below can
    // only come from the file.
    s = LinkSettings();
    Load(file());
    // memcmp covers the whole record, including the bytes behind the end of each text. These have
    // to be equal too, so a load must not leave remains there.
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    EXPECT_EQ(g_cloud_username, wxString::FromUTF8("用户"));
    EXPECT_EQ(RecentHostList().items, Hosts({"a", "b"}));
}

TEST_F(RunDat, HostKeys)
{
    std::map<std::string, std::string> keys = {{"commSet/ip0", "h0"}, {"commSet/ip1", "h1"}, {"commSet/ip2", "h2"},
                                               {"commSet/ip3", ""},   {"commSet/ip4", "h4"}, {"commSet/ip16", "h16"},
                                               {"commSet/ip20", "h20"}};
    // The empty ip3 is a gap, not the end of the list: ip4 behind it is still read. Slots run from
    // 0 to 15.
    WriteWithPython(file(), keys);
    Load(file());
    EXPECT_EQ(RecentHostList().items, Hosts({"h0", "h1", "h2", "h4"})) << "key 3 is empty, 16 and above never read";
    // The save numbers the list without gaps, so h4 moves from ip4 to ip3. The old ip4 must go, or
    // the next load would find h4 under both keys.
    Save(file());
    const auto written = ReadWithPython(file());
    EXPECT_EQ(written.at("commSet/ip0"), "h0");
    EXPECT_EQ(written.at("commSet/ip3"), "h4");
    EXPECT_EQ(written.count("commSet/ip4"), 0u) << "no stale key left to list h4 twice";
    Load(file());
    EXPECT_EQ(RecentHostList().items, Hosts({"h0", "h1", "h2", "h4"}));
}

TEST(RecentHosts, AddMovesToTheFrontAndKeepsSixteen)
{
    // This test has no fixture, so it clears the shared list itself, before and after.
    RecentHostList().items.clear();
    for (const char* h : {"c", "b", "a"})
        RecentHostList_Add(h);
    EXPECT_EQ(RecentHostList().items, Hosts({"a", "b", "c"}));
    RecentHostList_Add("c");
    EXPECT_EQ(RecentHostList().items, Hosts({"c", "a", "b"})) << "the third moves to the front";
    RecentHostList_Add("C");
    EXPECT_EQ(RecentHostList().items.size(), 4u) << "the comparison is exact";
    RecentHostList().items.clear();
    // h1 to h17 are one more than the list keeps. h1, the oldest, falls out and h17 to h2 remain.
    for (int i = 1; i <= 17; ++i)
        RecentHostList_Add(wxString::Format("h%d", i));
    ASSERT_EQ(RecentHostList().items.size(), 16u);
    EXPECT_EQ(RecentHostList().items.front(), "h17");
    EXPECT_EQ(RecentHostList().items.back(), "h2") << "the seventeenth drops the last";
    RecentHostList().items.clear();
}

// Each case loads a file with a single key and looks at the field and at the output pane. Numbers
// too large or negative for a field must not be wrapped into it.
TEST_F(RunDat, ValuesThatDoNotFitFallBackWithALine)
{
    struct Case {
        const char* key;
        std::string text;
        int field;  // what the record holds after the load
        bool line;  // a line in the output pane
    };
    const std::string longHost(150, 'h');
    // 300 cut to 8 bits would be 44, and 70000 cut to 16 bits 4464; both fall back to the default
    // instead. m_dwTimeOut is different: it is moved to the nearer limit, 100 or 60000. eMode
    // accepts 4294967295 as the same 32 bits as -1, but 4294967296 needs a 33rd bit and gives the
    // default 2. Text that is no number gives the default without a line. A usbpath of 99 bytes
    // fits with its zero, 100 do not.
    const Case cases[] = {
        {"nSlaveUid", "300", 1, true},   // not 44
        {"nSlaveUid", "-1", 1, true},
        {"nSlaveUid", "0", 0, false},
        {"nSlaveUid", "abc", 1, false},  // not a number: the default
        {"nSlaveUid", " 12 ", 12, false},
        {"m_wPort", "70000", 502, true},  // not 4464
        {"m_wPort", "65535", 65535, false},
        {"ucPort", "256", 0, true},
        {"TimerOutRec", "65536", 300, true},
        {"m_dwTimeOut", "50", 100, true},
        {"m_dwTimeOut", "99999", 60000, true},
        {"m_dwTimeOut", "-5", 100, true},
        {"eMode", "4294967295", -1, false},
        {"eMode", "-1", -1, false},
        {"eMode", "4294967296", 2, true},
        {"m_sHost", longHost, 0, true},  // refused whole, not cut
        {"usbpath", std::string(99, 'u'), 99, false},
        {"usbpath", std::string(100, 'u'), 0, true},
    };
    for (const Case& c : cases) {
        WriteWithPython(file(), {{std::string("commSel/") + c.key, c.text}});
        // Lines of the case before would otherwise count for this one.
        host.lines.clear();
        Load(file());
        const LinkSettings& s = link().Settings();
        const std::string key = c.key;
        // No case expects -999, so a key added to the table without a branch below fails instead
        // of passing by chance. -1 would not do, since eMode expects it.
        long long got = -999;
        if (key == "nSlaveUid")
            got = s.nSlaveUid;
        else if (key == "m_wPort")
            got = s.m_wPort;
        else if (key == "ucPort")
            got = s.ucPort;
        else if (key == "TimerOutRec")
            got = s.TimerOutRec;
        else if (key == "m_dwTimeOut")
            got = s.m_dwTimeOut;
        else if (key == "eMode")
            got = static_cast<int32_t>(s.eMode);
        else if (key == "m_sHost")
            got = static_cast<long long>(std::strlen(s.m_sHost));
        else if (key == "usbpath")
            got = static_cast<long long>(std::strlen(s.usbpath));
        EXPECT_EQ(got, c.field) << c.key << "=" << c.text;
        EXPECT_EQ(!host.lines.empty(), c.line) << c.key << "=" << c.text;
        // The line has to name the key, so that the user can tell which setting was not taken.
        if (!host.lines.empty())
            EXPECT_TRUE(host.lines[0].Contains(c.key)) << host.lines[0];
    }
}

TEST_F(RunDat, FilesWithoutTheUsbKeysLoadEmptyTexts)
{
    // The file below has USB mode but neither text key. Leftovers in the fields show whether a
    // missing key empties them or keeps the old text.
    std::strcpy(link().Settings().usbpath, "left");
    std::strcpy(link().Settings().m_sUsbID, "over");
    WriteWithPython(file(), {{"commSel/eMode", "3"}, {"commSel/m_UsbdwTimeOut", "700"}});
    Load(file());
    EXPECT_EQ(link().Settings().eMode, MB_MODE_USB);
    EXPECT_EQ(link().Settings().m_UsbdwTimeOut, 700u);
    EXPECT_STREQ(link().Settings().usbpath, "");
    EXPECT_STREQ(link().Settings().m_sUsbID, "");
}

TEST(CopyWxStrToChar, RefusesWhatDoesNotFitOrConvert)
{
    char field[8];
    // Seven characters and the zero fill the field exactly.
    std::memcpy(field, "keepme!", 8);
    wxString why;
    EXPECT_FALSE(CopyWxStrToChar(field, "12345678", &why)) << "8 bytes and the zero need 9";
    EXPECT_TRUE(why.Contains("7 bytes")) << why;
    EXPECT_STREQ(field, "keepme!") << "a refused text leaves the field as it was";
    // Three Chinese characters are six bytes: they fit; four do not, and are not cut in half.
    EXPECT_TRUE(CopyWxStrToChar(field, wxString::FromUTF8("控制器")));
    // The field holds code page 936, two bytes a character: six bytes and the zero, seven of
    // eight.
    EXPECT_EQ(std::string(field), "\xBF\xD8\xD6\xC6\xC6\xF7");
    // Six bytes for the characters and two for "a2" make eight, one too many with the zero.
    EXPECT_FALSE(CopyWxStrToChar(field, wxString::FromUTF8("控制器a2")));
    // Code page 936 has no such character. The text is refused and the reason names the code page,
    // instead of a substitute being stored.
    EXPECT_FALSE(CopyWxStrToChar(field, wxString::FromUTF8("\xF0\x9F\x98\x80"), &why));
    EXPECT_TRUE(why.Contains("936")) << why;
    // Still the earlier text, so neither of the two refusals touched the field.
    EXPECT_EQ(CharFieldToWxStr(field), wxString::FromUTF8("控制器"));
    EXPECT_TRUE(CopyWxStrToChar(field, ""));
    // All eight bytes are zero, not just the first. The memcmp of whole records in the
    // saved-values test relies on such clean tails.
    EXPECT_EQ(std::string(field, 8), std::string(8, '\0'));
}
