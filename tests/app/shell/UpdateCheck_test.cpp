// The update check against Debian's python3 http.server on 127.0.0.1: the
// list's fields, what is downloaded and skipped, the progress of a
// download, and downloads that end short or cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/InstallPoints.h"
#include "app/shell/UpdateCheck.h"
#include "app/shell/UrlStream.h"
#include "tests/app/common/ShellHome.h"
#include "tests/app/common/HttpServer.h"
#include "tests/comm/Peers.h"

namespace fs = std::filesystem;
using shelltest::SameFile;

namespace {

// Turns the array into UTF-8 strings, which gtest can compare and print as a whole.
std::vector<std::string> Strings(const wxArrayString& a)
{
    std::vector<std::string> out;
    for (const wxString& s : a)
        out.push_back(std::string(s.utf8_str()));
    return out;
}

// Takes the place of the current update report for as long as it lives and keeps what it is told.
// Text lines and the open and close counts build up over all downloads, while values and ranges
// cover only the latest one.
class Recording : public IUpdateReport
{
public:
    // Installing returns the report that was there before. It is kept for the destructor to put
    // back, so nothing points at this object once it is gone.
    Recording() : old_(InstallUpdateReport(this)) {}
    ~Recording() override { InstallUpdateReport(old_); }
    void Line(const wxString& text) override { lines.push_back(std::string(text.utf8_str())); }
    void ProgressOpen() override
    {
        ++opened;
        // A new download starts its progress from nothing, so a test that checks exact values sees
        // one download's steps only.
        values.clear();
        ranges.clear();
    }
    void ProgressRange(long long r) override { ranges.push_back(r); }
    void ProgressValue(long long v) override { values.push_back(v); }
    void ProgressClose() override { ++closed; }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Picks the "line1: ..." entries out of the report. The prefix must be followed by a digit,
    // and the length is checked before the fifth character is read.
    std::vector<std::string> Numbered() const
    {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("line", 0) == 0 && l.find(':') != std::string::npos && l.size() > 4 && std::isdigit(l[4]))
                out.push_back(l);
        return out;
    }

    std::vector<std::string> lines;
    std::vector<long long> values, ranges;
    int opened = 0, closed = 0;

private:
    IUpdateReport* old_;
};

// Sets up a home folder, a local web server and settings that point at both, with a recording
// report in place. Members are destroyed in reverse order, so the report is taken out before the
// server stops and the home goes.
class UpdateCheck : public ::testing::Test
{
protected:
    UpdateCheck()
    {
        // The closing slash matters, as the tests append file names straight to this string.
        folder = home.data() + "/download/";
        fs::create_directories(folder);
        settings.server = wxString::FromUTF8(server.Base());
        settings.downloadFolder = wxString::FromUTF8(folder);
    }

    shelltest::ShellHome home;
    shelltest::HttpServer server;
    std::string folder;
    UpdateSettings settings;
    Recording report;
};

} // namespace

TEST(UpdateList, Fields)
{
    // Blanks around a field are trimmed, including tabs and line ends. Commas at the end add no
    // fields, so "a,b,," gives two, but a last field made of a blank counts and becomes empty, as
    // in "a, ". Commas alone leave one empty field, and an empty text leaves none.
    const struct {
        const char* text;
        std::vector<std::string> fields;
    } fieldCases[] = {
        {" http://h/a , a.bin ,x", {"http://h/a", "a.bin", "x"}},
        {"\ta\v,\fb\r", {"a", "b"}},
        {",a", {"", "a"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,,", {"a", "b"}},
        {",,,", {""}},
        {"", {}},
        {"a, ", {"a", ""}},
        {"no comma", {"no comma"}},
    };
    wxArrayString fields;
    // An entry from before must not survive the first split, which shows that the function clears
    // its output array.
    fields.Add("left over");
    for (const auto& c : fieldCases) {
        AppUpdata_SplitFields(fields, wxString::FromUTF8(c.text), ",");
        EXPECT_EQ(Strings(fields), c.fields) << c.text;
    }

    // An empty name passes this check. It fails only later, when the file is to be created, which
    // the download test below relies on.
    for (const char* name : {"a.bin", "", "...", ".a", "a b"})
        EXPECT_TRUE(AppUpdata_IsPlainFileName(wxString::FromUTF8(name))) << name;
    // Only the exact names "." and ".." are refused for their dots. Otherwise a slash, a backslash
    // or a colon anywhere makes a name not plain.
    for (const char* name : {".", "..", "a/b", "/etc/x", "..\\x", "c:x", "a\\b"})
        EXPECT_FALSE(AppUpdata_IsPlainFileName(wxString::FromUTF8(name))) << name;
}

TEST(UpdateList, AddressesTheUrlLayerRefuses)
{
    const struct {
        const char* address;
        UrlError error;
    } cases[] = {
        {"http://127.0.0.1:8000/static/x", UrlError::None}, {"HTTPS://example.org/", UrlError::None},
        {"", UrlError::Syntax},                              {"example.org/x", UrlError::NoProtocol},
        {"ftp://example.org/x", UrlError::NoProtocol},       {"file:///etc/passwd", UrlError::NoProtocol},
        {"http:///x", UrlError::NoHost},                     {"http://exa mple.org/", UrlError::Syntax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url_Parse(wxString::FromUTF8(c.address)), c.error) << c.address;
    // These names go into the report's text, as in "url error: wxURL_NOPROTO", so their spelling
    // is part of the output.
    EXPECT_STREQ(UrlErrorName(UrlError::NoHost), "wxURL_NOHOST");
    EXPECT_STREQ(StreamStateName(StreamState::Eof), "wxSTREAM_EOF");
}

TEST_F(UpdateCheck, ListedFilesAreDownloadedAndBadLinesSkipped)
{
    ASSERT_TRUE(server.Started());
    const std::string big = server.Serve("big.bin", 2500);
    const std::string empty = server.Serve("empty.bin", 0);
    const std::string small = server.Serve("small.bin", 10);
    // The old copy is longer than the 10 new bytes, so writing over it without cutting it off
    // would leave its tail behind.
    testutil::WriteFile(folder + "small.dat", "an older copy that is longer than the new one");
    const std::string list = "  " + server.Url("big.bin") + " ,  big.dat  , ignored\n" +  // 1
                             "\n" +                                                    // 2 empty
                             "no comma here\n" +                                       // 3
                             server.Url("small.bin") + ",../escape.dat\n" +             // 4
                             server.Url("small.bin") + ",sub/x.dat\n" +                 // 5
                             server.Url("small.bin") + ",c:x.dat\n" +                   // 6
                             server.Url("small.bin") + ",..\n" +                        // 7
                             server.Url("small.bin") + ", \n" +                         // 8 empty name
                             server.Url("empty.bin") + ",empty.dat\n" +                 // 9
                             server.Url("small.bin") + ",small.dat";                    // 10, no line end
    server.List(list);
    ASSERT_TRUE(AppUpdata_Do(settings));

    EXPECT_EQ(report.lines.at(0), list) << "the whole list first";
    const auto numbered = report.Numbered();
    // Every line is reported with its number, the skipped and the empty ones included.
    ASSERT_EQ(numbered.size(), 10u);
    // The label ends in one blank and the other two belong to the line itself, so the line is
    // reported before it is trimmed.
    EXPECT_EQ(numbered[0], "line1:   " + server.Url("big.bin") + " ,  big.dat  , ignored");
    EXPECT_EQ(numbered[1], "line2: ");
    EXPECT_EQ(numbered[9], "line10: " + server.Url("small.bin") + ",small.dat");

    EXPECT_TRUE(SameFile(folder + "big.dat", big));
    EXPECT_TRUE(SameFile(folder + "empty.dat", empty));
    // A download of no bytes must still leave a file behind.
    EXPECT_TRUE(fs::exists(folder + "empty.dat"));
    EXPECT_EQ(fs::file_size(folder + "empty.dat"), 0u);
    EXPECT_TRUE(SameFile(folder + "small.dat", small)) << "an existing file is replaced";
    EXPECT_FALSE(fs::exists(home.data() + "/escape.dat"));
    EXPECT_FALSE(fs::exists(folder + "sub"));
    EXPECT_FALSE(fs::exists(folder + "c:x.dat"));
    EXPECT_TRUE(report.Has("file creat error")) << "the empty name";
    EXPECT_TRUE(report.Has("big.dat File_Lenth:2500bytes, allbyte:2500 , download end."));
    EXPECT_TRUE(report.Has("FileLenths:2500"));
    EXPECT_TRUE(report.Has("FileLenths:0"));
    EXPECT_TRUE(report.Has("empty.dat File_Lenth:0bytes, allbyte:0 , download end."));
    // Four downloads were started (big, the empty name, empty, small); each had its dialog.
    EXPECT_EQ(report.opened, 4);
    // Equal counts show that the progress is closed after a failed download as well.
    EXPECT_EQ(report.closed, 4);
    // The echo: the list's byte count, then its text.
    ASSERT_GE(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[report.lines.size() - 2], std::to_string(list.size()));
    EXPECT_EQ(report.lines.back(), list);
    // No temporary file is left beside the downloads.
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(UpdateCheck, AFileOf2500BytesIsReadInPiecesOf1024)
{
    ASSERT_TRUE(server.Started());
    const std::string big = server.Serve("big.bin", 2500);
    server.List(server.Url("big.bin") + ",big.dat\n");
    // A fixed umask makes the expected permissions independent of the user's own: 0666 without 022
    // is 0644. The old mask is put back before the first check, so a failure cannot leave it
    // changed.
    const mode_t mask = umask(022);
    AppUpdata_Do(settings);
    umask(mask);
    EXPECT_EQ(report.ranges, (std::vector<long long>{2500}));
    // The values are running totals: 1024, then 2048, then the last 452 bytes make 2500. The total
    // is reported once more at the end.
    EXPECT_EQ(report.values, (std::vector<long long>{1024, 2048, 2500, 2500}));
    EXPECT_TRUE(SameFile(folder + "big.dat", big));
    struct stat st {};
    ASSERT_EQ(stat((folder + "big.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the umask's permissions";
}

TEST_F(UpdateCheck, LineEndsOfEveryKindGiveTheSameLines)
{
    ASSERT_TRUE(server.Started());
    server.Serve("a.bin", 3);
    const std::string a = server.Url("a.bin") + ",a.dat";
    std::vector<std::vector<std::string>> seen;
    for (const char* end : {"\n", "\r", "\r\n"}) {
        // The report keeps adding lines, so without this the second round would also count the
        // first one's.
        report.lines.clear();
        // Two line ends in a row make an empty second line, and the closing one starts no fourth.
        // If "\r\n" counted as two ends, extra empty lines would show up.
        server.List(a + end + end + a + end);
        AppUpdata_Do(settings);
        seen.push_back(report.Numbered());
    }
    EXPECT_EQ(seen[0], (std::vector<std::string>{"line1: " + a, "line2: ", "line3: " + a}));
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
}

TEST_F(UpdateCheck, MissingDownloadFolderFailsEveryFileAndVisitsEveryLine)
{
    ASSERT_TRUE(server.Started());
    server.Serve("a.bin", 5);
    server.List(server.Url("a.bin") + ",a.dat\n" + server.Url("a.bin") + ",b.dat\n");
    settings.downloadFolder = wxString::FromUTF8(home.data() + "/missing/");
    AppUpdata_Do(settings);
    // One error for each file shows that the first failure does not end the run. The missing
    // folder is not created either.
    EXPECT_EQ(std::count(report.lines.begin(), report.lines.end(), "file creat error"), 2);
    EXPECT_EQ(report.Numbered().size(), 2u);
    EXPECT_FALSE(fs::exists(home.data() + "/missing"));
}

TEST_F(UpdateCheck, UnreachableServerAndNoServerSet)
{
    // Nothing listens on this port. The result is still true, so it tells that a server was set
    // and not that the list was fetched.
    settings.server = wxString::Format("http://127.0.0.1:%d", peers::FreePort());
    EXPECT_TRUE(AppUpdata_Do(settings));
    EXPECT_TRUE(report.lines.empty());
    EXPECT_EQ(report.opened, 0);

    settings.server.clear();
    EXPECT_FALSE(AppUpdata_Do(settings));
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_NE(report.lines[0].find("No update server is set"), std::string::npos);

    // The command takes run.dat's settings: without a server it says so.
    report.lines.clear();
    // This reads the stored settings and not the fixture's. It has to run before run.dat is
    // written, or it would try to reach the server named there.
    AppUpdata_Start();
    EXPECT_EQ(report.lines.size(), 1u);
    home.Write(home.cfgConfig() + "/run.dat", "[Update]\nServer= http://updates.example.org/ \n");
    const UpdateSettings stored = UpdateSettings_Load();
    // The blanks around the stored address are trimmed.
    EXPECT_EQ(stored.server, "http://updates.example.org/");
    EXPECT_EQ(stored.downloadFolder, wxString::FromUTF8(home.data() + "/KavelStudio/download/"));

    // A file that is not there and an address that is refused.
    report.lines.clear();
    ASSERT_TRUE(server.Started());
    EXPECT_FALSE(url_file_download3(wxString::FromUTF8(server.Url("gone.bin")), "gone.dat",
                                    wxString::FromUTF8(folder)));
    EXPECT_FALSE(url_file_download3("ftp://127.0.0.1/x", "x.dat", wxString::FromUTF8(folder)));
    EXPECT_EQ(report.lines, (std::vector<std::string>{"InputStream error", "url error: wxURL_NOPROTO"}));
    // Both failures open and close the progress, even the address that is refused before any
    // connection.
    EXPECT_EQ(report.opened, 2);
    EXPECT_EQ(report.closed, 2);
}

TEST_F(UpdateCheck, ADownloadThatEndsShortKeepsTheOldFile)
{
    // A server that announces 5000 bytes, sends 1500 and closes.
    const int port = peers::FreePort();
    // The script reads the request before it answers, as closing a socket with unread data can
    // reset the connection and lose the reply. The flush sends "listening" out at once, for the
    // wait below.
    const std::string script =
        "import socket,sys\n"
        "s=socket.socket(); s.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
        "s.bind(('127.0.0.1',int(sys.argv[1]))); s.listen(4); print('listening',flush=True)\n"
        "while True:\n"
        "  c,_=s.accept(); c.recv(65536)\n"
        "  c.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: 5000\\r\\nConnection: close\\r\\n\\r\\n'+b'x'*1500)\n"
        "  c.close()\n";
    testutil::TempDir dir;
    testutil::WriteFile(dir.file("short.py"), script);
    peers::Process shortServer;
    ASSERT_TRUE(shortServer.Start({testutil::Python(), dir.file("short.py"), std::to_string(port)}, dir.file("log")));
    // Without this wait the download could come too early and be refused, and the old file would
    // then be kept for the wrong reason.
    ASSERT_TRUE(shortServer.WaitOutput("listening", 10000));
    testutil::WriteFile(folder + "keep.dat", "the copy in place");
    const wxString url = wxString::Format("http://127.0.0.1:%d/keep.bin", port);
    EXPECT_FALSE(url_file_download3(url, "keep.dat", wxString::FromUTF8(folder)));
    std::string kept;
    ASSERT_TRUE(testutil::ReadFile(folder + "keep.dat", kept));
    EXPECT_EQ(kept, "the copy in place");
    EXPECT_TRUE(report.Has("FileLenths:5000"));
    // The 1500 bytes arrive as 1024 and 476, so the number after the state is the size of the last
    // piece.
    EXPECT_TRUE(report.Has("wxSTREAM_READ_ERROR,476")) << testing::PrintToString(report.lines);
    EXPECT_FALSE(report.Has("keep.dat File_Lenth:5000bytes, allbyte:1500 , download end."));
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}
