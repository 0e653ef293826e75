/*
 * Runs the upload queue on a single background thread. Creat_FsUploadThread starts it under the
 * holder's mutex, the thread calls the installed body or the default one, and the running flag
 * tells other threads when it has ended. The folder settings work alike: an installed object is
 * used first, an in-memory one otherwise.
 */
#include "comm/device/FsUpload.h"

#include "comm/InstallPoints.h"
#include "comm/device/DeviceFs.h"
#include "comm/device/DeviceThreads.h"
#include "comm/device/FsFetch.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

class FetchBody : public IFsUploadQueueBody
{
public:
    bool Run(wxEvtHandler* owner) override { return fs_RunUploadQueue(owner); }
};
FetchBody g_fetchBody;
std::atomic<IFsUploadQueueBody*> g_body {nullptr};

class MemoryFolder : public IFsUploadFolderSettings
{
public:
    FsUploadFolder Get() override
    {
        std::lock_guard<std::mutex> lk(mx_);
        return folder_;
    }
    void Set(const FsUploadFolder& f) override
    {
        std::lock_guard<std::mutex> lk(mx_);
        folder_ = f;
    }

private:
    std::mutex mx_;
    FsUploadFolder folder_;
};
MemoryFolder g_memoryFolder;
std::atomic<IFsUploadFolderSettings*> g_folder {nullptr};

struct UploadThreadHolder {
    std::mutex mx;
    std::thread os;
    // Destroying a joinable std::thread ends the program, so the exit waits for the upload here.
    ~UploadThreadHolder()
    {
        if (os.joinable())
            os.join();
    }
};
UploadThreadHolder& UploadHolder()
{
    static UploadThreadHolder h;
    return h;
}
std::atomic<bool> g_uploadRunning {false};

} // namespace

IFsUploadQueueBody* InstallFsUploadQueueBody(IFsUploadQueueBody* body) { return g_body.exchange(body); }

bool fs_UploadQueue_Run(wxEvtHandler* owner)
{
    IFsUploadQueueBody* b = g_body.load();
    return (b ? b : &g_fetchBody)->Run(owner);
}

bool Creat_FsUploadThread(wxEvtHandler* owner)
{
    UploadThreadHolder& h = UploadHolder();
    std::lock_guard<std::mutex> lk(h.mx);
    // The busy flag is left alone here, because the running upload needs it set to go on.
    if (g_uploadRunning.load())
        return false;
    if (h.os.joinable())
        h.os.join();
    // Set before the start: a short upload could otherwise clear the flag first and have it set
    // again afterwards, which would refuse later uploads.
    g_uploadRunning.store(true);
    if (!StartDeviceThread(h.os, [owner] {
            fs_UploadQueue_Run(owner);
            g_uploadRunning.store(false);
        })) {
        g_uploadRunning.store(false);
        // Else every SD command would stay refused.
        fs_SetBusy(false);
        wxLogError("Can't create CreatfsDownloadThread!");
        return false;
    }
    return true;
}

bool FsUploadRunning() { return g_uploadRunning.load(); }

void FsUploadJoin()
{
    // The thread never takes this mutex, so it can finish while a join holds it; a new start waits
    // meanwhile.
    UploadThreadHolder& h = UploadHolder();
    std::lock_guard<std::mutex> lk(h.mx);
    if (h.os.joinable())
        h.os.join();
}

IFsUploadFolderSettings& FsUploadFolderSettings()
{
    IFsUploadFolderSettings* s = g_folder.load();
    return s ? *s : g_memoryFolder;
}

IFsUploadFolderSettings* InstallFsUploadFolderSettings(IFsUploadFolderSettings* settings)
{
    return g_folder.exchange(settings);
}

// The host name is used only when the subdirectory is empty: "D:/log" with name "A" gives A inside
// D:/log, whatever the controller is called.
wxString fs_UploadFolderFor(const FsUploadFolder& folder, const wxString& hostName)
{
    wxString dir = folder.dir;
    if (!dir.empty() && !wxFileName::IsPathSeparator(dir.Last()))
        dir += wxFILE_SEP_PATH;
    if (!folder.name.empty())
        return dir + folder.name;
    return dir + fs_SafeFolderName(hostName);
}
