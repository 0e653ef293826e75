/*
 * Fetches a comma-separated list from the configured server and downloads the file named on each
 * usable line into the download folder. AppUpdata_Start passes the loaded settings to
 * AppUpdata_Do, which reads the list through CUrlStream, splits its lines and calls
 * url_file_download3 for one line after another. Messages and progress go through UpdateReport,
 * which picks the installed report or the logging default. A download goes to a temporary file
 * first, so a failed one leaves an earlier file of that name as it was.
 */
#include "app/shell/UpdateCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "app/shell/AppFolders.h"
#include "app/shell/AppSettings.h"
#include "app/shell/SettingsFile.h"
#include "app/shell/UrlStream.h"
#include "support/text/Cp936.h"
#include "support/text/TextLines.h"

const char* const UpdateListPath = "/static/upload/softdata/list.ini";

namespace {

class LogReport : public IUpdateReport
{
public:
    // The text is passed as an argument, not as the format, so percent signs in a server's list
    // are printed as they are.
    void Line(const wxString& text) override { wxLogInfo("%s", text); }
    void ProgressOpen() override {}
    void ProgressRange(long long) override {}
    void ProgressValue(long long) override {}
    void ProgressClose() override {}
};

LogReport g_logReport;
// Null selects g_logReport. The pointer is not owned, so an installed report must be replaced
// before it is destroyed.
IUpdateReport* g_report = nullptr;

// The download's dialog lives exactly as long as one download call.
class ProgressScope
{
public:
    ProgressScope() { UpdateReport().ProgressOpen(); }
    ~ProgressScope() { UpdateReport().ProgressClose(); }
};

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

wxString Trimmed(const wxString& s)
{
    size_t begin = 0, end = s.length();
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Appends what arrives until a read brings nothing. On false, the bytes received before the error
// are still in `bytes`.
bool ReadAll(CUrlStream& stream, std::string& bytes)
{
    char buffer[4096];
    for (;;) {
        const size_t n = stream.Read(buffer, sizeof buffer);
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return stream.State() != StreamState::ReadError;
}

// A new file beside `target` with the umask's permissions; -1 when it cannot be made.
int CreateBeside(const std::string& target, std::string& temp)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = target + ".part" + std::to_string(random() % 1000000);
        // O_EXCL makes the open fail when the name is taken, so an existing file is never reused.
        // Only that case draws another number; any other error is returned at once.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A write may take fewer bytes than asked: if 1000 of 1024 go out, the next round offers the
// remaining 24. An interrupted call is simply repeated.
bool WriteWhole(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// Returns the previous report, null if there was none, so that the caller can restore it.
IUpdateReport* InstallUpdateReport(IUpdateReport* report)
{
    IUpdateReport* old = g_report;
    g_report = report;
    return old;
}

IUpdateReport& UpdateReport()
{
    return g_report ? *g_report : g_logReport;
}

UpdateSettings UpdateSettings_Load()
{
    MakeAppFolders();
    CSettingsFile file(RunDatPath());
    UpdateSettings s;
    file.Config().Read("/Update/Server", &s.server);
    // Each Trim call handles one end: true the right, false the left.
    s.server.Trim(true).Trim(false);
    if (!file.Config().Read("/Update/DownloadFolder", &s.downloadFolder) || s.downloadFolder.empty())
        s.downloadFolder = g_AppDataDir + "download/";
    // The download joins folder and name without a separator, so the folder must end in a slash.
    if (!s.downloadFolder.EndsWith("/"))
        s.downloadFolder += "/";
    return s;
}

void AppUpdata_SplitFields(wxArrayString& fields, const wxString& text, const wxString& delimiters)
{
    fields.Clear();
    if (text.empty())
        return;
    // Cutting at the last non-delimiter drops trailing delimiters but keeps empty fields in
    // between: "a,,b,," split at commas gives "a", "" and "b". A text of delimiters alone gives
    // one empty field.
    const size_t last = text.find_last_not_of(delimiters);
    if (last == wxString::npos) {
        fields.Add(wxString());
        return;
    }
    wxString piece;
    for (size_t i = 0; i <= last; ++i) {
        const wxUniChar c = text[i];
        if (delimiters.Find(c) != wxNOT_FOUND) {
            fields.Add(Trimmed(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    fields.Add(Trimmed(piece));
}

// An empty name passes this test; url_file_download3 turns it away itself.
bool AppUpdata_IsPlainFileName(const wxString& name)
{
    return name.find_first_of("\\/:") == wxString::npos && name != "." && name != "..";
}

bool url_file_download3(const wxString& url, const wxString& name, const wxString& folder)
{
    IUpdateReport& report = UpdateReport();
    const UrlError parsed = Url_Parse(url);
    // From here on every return closes the dialog through the destructor, also when the address is
    // refused.
    ProgressScope dialog;
    if (parsed != UrlError::None) {
        report.Line(wxString::Format("url error: %s", UrlErrorName(parsed)));
        return false;
    }
    CUrlStream stream;
    if (!stream.Open(url) || !stream.IsOk()) {
        report.Line("InputStream error");
        return false;
    }
    // The length is -1 when the server announces none, and the report gets that value as its range
    // too.
    const long long length = stream.Length();
    report.ProgressRange(length);
    report.Line(wxString::Format("FileLenths:%lld", length));

    const std::string target((folder + name).utf8_str());
    std::string temp;
    // The file is made only after the stream has opened, so a failed connection leaves nothing on
    // disk. A refused name takes the same error path as a file that cannot be created.
    const int fd = name.empty() || !AppUpdata_IsPlainFileName(name) ? -1 : CreateBeside(target, temp);
    if (fd < 0) {
        report.Line("file creat error");
        return false;
    }
    char buffer[1024];
    long long total = 0;
    bool failed = false;
    for (;;) {
        size_t ask = sizeof buffer;
        // Never asks beyond the announced length: for 1500 bytes the requests are 1024, 476 and 0,
        // and the empty request ends the loop. With an unknown length each request is 1024 until
        // the stream runs out.
        if (length >= 0 && total <= length)
            ask = static_cast<size_t>(std::min<long long>(sizeof buffer, length - total));
        const size_t got = stream.Read(buffer, ask);
        const StreamState state = stream.State();
        total += static_cast<long long>(got);
        report.ProgressValue(total);
        // The ordinary end of the stream is logged here as well; only a read error fails the
        // download. Bytes that came with the error are still written and counted.
        if (state != StreamState::NoError) {
            report.Line(wxString::Format("%s,%d", StreamStateName(state), static_cast<int>(got)));
            if (state == StreamState::ReadError)
                failed = true;
        }
        if (got == 0)
            break;
        if (!WriteWhole(fd, buffer, got)) {
            report.Line(wxString::Format("file write error: %s", name));
            failed = true;
            break;
        }
    }
    report.Line("efo");
    // Closing can bring up a write error that was held back, so its result counts.
    if (::close(fd) != 0)
        failed = true;
    stream.Close();
    // A connection that ends early shows as a short total. Without an announced length this check
    // cannot be made.
    if (!failed && length >= 0 && total != length)
        failed = true;
    // The rename is tried only after a full success and replaces an older target in one step. On
    // failure the temporary file is removed.
    if (failed || std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        report.Line(wxString::Format("%s: download incomplete (%lld of %lld bytes), nothing kept.", name, total,
                                     length));
        return false;
    }
    report.Line(wxString::Format("%s File_Lenth:%lldbytes, allbyte:%lld , download end.", name, length, total));
    return true;
}

bool AppUpdata_Do(const UpdateSettings& settings)
{
    IUpdateReport& report = UpdateReport();
    wxString server = settings.server;
    // UpdateListPath begins with a slash, so trailing ones are removed here. A server made of
    // slashes alone becomes empty and counts as not set.
    while (server.EndsWith("/"))
        server.RemoveLast();
    if (server.empty()) {
        report.Line("No update server is set: the update check needs run.dat [Update] Server.");
        return false;
    }
    const wxString address = server + UpdateListPath;
    if (Url_Parse(address) == UrlError::None) {
        CUrlStream stream;
        if (stream.Open(address) && stream.IsOk()) {
            std::string bytes;
            ReadAll(stream, bytes);
            const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
            report.Line(text);
            const wxArrayString lines = TextLines_Split(text);
            wxArrayString fields;
            for (size_t i = 0; i < lines.size(); ++i) {
                report.Line(wxString::Format("line%d: %s", static_cast<int>(i + 1), lines[i]));
                AppUpdata_SplitFields(fields, lines[i], ",");
                // The first field is the address and the second the local file name; further
                // fields are ignored. A failed download does not stop the following lines.
                if (fields.size() >= 2 && AppUpdata_IsPlainFileName(fields[1]))
                    url_file_download3(fields[0], fields[1], settings.downloadFolder);
            }
            stream.Close();
        }
    }
    // The list fetched once more and shown as 8-bit text up to its first NUL.
    CUrlStream echo;
    if (Url_Parse(address) == UrlError::None && echo.Open(address) && echo.IsOk()) {
        std::string bytes;
        ReadAll(echo, bytes);
        report.Line(wxString::Format("%d", static_cast<int>(bytes.size())));
        const size_t nul = bytes.find('\0');
        const size_t size = nul == std::string::npos ? bytes.size() : nul;
        wxString text;
        // Text that does not decode as code page 936 is tried as UTF-8. The result is only
        // reported and has no effect on the downloads.
        if (!Cp936_Decode(bytes.data(), size, text))
            text = wxString::FromUTF8(bytes.data(), size);
        report.Line(text);
    }
    // True means that a server was set; it does not tell whether the list or its files arrived.
    return true;
}

void AppUpdata_Start()
{
    AppUpdata_Do(UpdateSettings_Load());
}
