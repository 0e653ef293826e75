/*
 * Works through the queue of device files one at a time, so that each gets a local copy as long as
 * the device's file. fs_RunUploadQueue takes the front key, copies the list entry into a job, and
 * lets the length comparison choose between nothing to do, a whole fetch and a resume; both
 * fetches read through FetchBlocks. The busy flag doubles as the stop signal: clearing it stops a
 * fetch between blocks. The job carries its percent from step to step, and reports go through the
 * installed sink.
 */
#include "comm/device/FsFetch.h"

#include "comm/InstallPoints.h"
#include "comm/device/DeviceFs.h"
#include "comm/device/FsListRead.h"
#include "comm/device/FsUpload.h"
#include "comm/link/VirtualPlc.h"
#include "comm/modbus/ModbusTypes.h"
#include "support/text/Cp936.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

// Atomic because the upload thread may load a pointer while another thread installs a new one. The
// objects are not owned here, and an exchange does not wait for a call in progress, so a replaced
// sink must outlive it.
std::atomic<IFsProgressSink*> g_fsSink {nullptr};
std::atomic<IFsHostNameSource*> g_hostNames {nullptr};

// The two ends a partial copy is checked by, and the shortest copy resumed.
constexpr uint32_t kFsCheckBytes = 150;
constexpr uint32_t kFsMinResume = 400;
constexpr int kFsBusyWaitMs = 500;

// An empty folder stays empty instead of turning into the root "/".
wxString WithSeparator(const wxString& dir)
{
    if (!dir.empty() && !wxFileName::IsPathSeparator(dir.Last()))
        return dir + "/";
    return dir;
}

wxString LocalFile(const FsFileJob& job, const wxString& folder) { return WithSeparator(folder) + job.FileName(); }

// Rounds down, so 100 appears only when the position reaches the size. The product needs 64 bits:
// at position 50,000,000 it is 5,000,000,000, which no longer fits in 32. An empty file counts as
// 100 and avoids the division by zero.
int PercentOf(uint64_t position, uint32_t size)
{
    return size == 0 ? 100 : static_cast<int>(position * 100 / size);
}

// One block at position: 0 with `received` bytes, else the read's code.
int ReadBlock(const FsFileJob& job, uint8_t* buffer, uint32_t position, uint8_t count, uint8_t& received)
{
    return comApp_FsReadBlock(buffer, job.key, job.hasPath ? job.path.c_str() : nullptr, position, count, received);
}

// Exactly `count` bytes at position (a busy device is waited for).
bool ReadExactly(const FsFileJob& job, uint8_t* buffer, uint32_t position, uint8_t count)
{
    for (;;) {
        uint8_t got = 0;
        const int r = ReadBlock(job, buffer, position, count, got);
        if (r == 0)
            return got == count;
        // Only a busy reply is retried, and only if the busy flag stayed set through the wait; any
        // other code, or a stop, ends the read.
        if ((r & 0x7F) != MB_EXC_BUSY || !fs_WaitWhileBusy(kFsBusyWaitMs))
            return false;
    }
}

// Blocks from `position` to the end of the file into `out`.
bool FetchBlocks(FsFileJob& job, wxFile& out, uint32_t position, wxEvtHandler* owner)
{
    uint8_t buffer[kFsReadMax + 1];
    // With nothing left to read the loop is skipped and the fetch succeeds, which covers an empty
    // file and a copy that is already complete.
    while (position < job.size) {
        if (!comApp_IsFsBusy())
            return false;
        const uint8_t want = static_cast<uint8_t>(std::min<uint32_t>(job.size - position, kFsReadMax));
        uint8_t got = 0;
        const int r = ReadBlock(job, buffer, position, want, got);
        // A busy device is asked again for the same position, since neither the position nor the
        // output has moved yet.
        if (r != 0) {
            if ((r & 0x7F) == MB_EXC_BUSY && fs_WaitWhileBusy(kFsBusyWaitMs))
                continue;
            return false;
        }
        // The position moves by what the reply carries; nothing, or more than
        // asked, is no answer to this block.
        if (got == 0 || got > want)
            return false;
        if (out.Write(buffer, got) != got)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        position += got;
        const int percent = PercentOf(position, job.size);
        // Reports go out when the whole percent changes, not for each block. In a 50,000-byte file
        // read from the start with 200-byte replies, positions 200 and 400 are still 0 percent,
        // 600 reports 1 and 1000 reports 2.
        if (percent != job.percent) {
            job.percent = percent;
            fs_PostProgress(FsProgress_Percent, job, owner);
        }
    }
    return true;
}

// `from` copied whole into `to` (through a temporary file beside it).
bool CopyWhole(const wxString& from, const wxString& to)
{
    // The rename comes after a complete copy, so a failed copy leaves an earlier file at `to` as
    // it was.
    const wxString part = to + ".part";
    if (!wxCopyFile(from, part, true)) {
        wxRemoveFile(part);
        return false;
    }
    if (!wxRenameFile(part, to, true)) {
        wxRemoveFile(part);
        return false;
    }
    return true;
}

} // namespace

wxString FsFileJob::FileName() const { return fs_KeyDigits(key, 6); }
wxString FsFileJob::DirName() const { return "20" + fs_KeyDigits(key, 4); }

IFsProgressSink* InstallFsProgressSink(IFsProgressSink* sink) { return g_fsSink.exchange(sink); }

void fs_PostProgress(int kind, const FsFileJob& job, wxEvtHandler* owner)
{
    // Loaded once into a local, so that an exchange between the test and the call cannot turn the
    // pointer into null.
    if (IFsProgressSink* s = g_fsSink.load())
        s->Report(owner, kind, job.key, job.percent);
}

IFsHostNameSource* InstallFsHostNameSource(IFsHostNameSource* source) { return g_hostNames.exchange(source); }

wxString fs_DefaultHostName()
{
    IFsHostNameSource* s = g_hostNames.load();
    if (!s || !s->HasEthernet())
        return "Demo";
    return fs_SafeFolderName(s->EthernetHostName());
}

wxString fs_GetUploadPath()
{
    return WithSeparator(fs_UploadFolderFor(FsUploadFolderSettings().Get(), fs_DefaultHostName()));
}

wxString fs_UploadBase()
{
    const FsUploadFolder folder = FsUploadFolderSettings().Get();
    wxString host;
    // The controller's name matters only without a sub-folder name, because fs_UploadFolderFor
    // ignores the host name otherwise.
    if (folder.name.empty()) {
        const std::optional<std::string> online = GetVirtualPlc().GetPlcHostName();
        // The name is tried as code page 936 first, then as UTF-8. Bytes that are not valid UTF-8
        // give an empty string, which falls through to the default name below.
        if (online && !online->empty()) {
            if (!Cp936_Decode(*online, host))
                host = wxString::FromUTF8(online->c_str());
        }
        if (host.empty())
            host = fs_DefaultHostName();
    }
    return WithSeparator(fs_UploadFolderFor(folder, host));
}

bool fs_MakeLocalDir(const FsFileJob& job, wxString& folder)
{
    const wxString base = fs_UploadBase();
    // Made with the user's umask, like any folder of the user's.
    if (!wxFileName::DirExists(base))
        wxFileName::Mkdir(base, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    folder = base + job.DirName();
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The result rests on the folder being there, not on what Mkdir returned, so a folder made
    // meanwhile by someone else also counts. `folder` is set even when the answer is false.
    return wxFileName::DirExists(folder);
}

// Judges by length alone. For a device file of 10,000 bytes, a local 10,000 gives 0 and a local
// 4,000 gives 2. A longer local copy gives 2 as well and is then turned down by fs_CheckPartial. A
// copy that cannot be opened counts as absent.
int fs_CompareLocal(FsFileJob& job, const wxString& folder)
{
    job.percent = 0;
    const wxString path = LocalFile(job, folder);
    if (!wxFileName::FileExists(path))
        return 1;
    wxFile in;
    if (!in.Open(path, wxFile::read))
        return 1;
    if (in.Length() == static_cast<wxFileOffset>(job.size)) {
        job.percent = 100;
        return 0;
    }
    return 2;
}

int fs_CheckPartial(FsFileJob& job, const wxString& folder)
{
    job.percent = 0;
    const wxString path = LocalFile(job, folder);
    wxFile in;
    if (!in.Open(path, wxFile::read))
        return 1;
    const wxFileOffset length = in.Length();
    if (length < kFsMinResume || length > static_cast<wxFileOffset>(job.size))
        return 1;
    uint8_t mine[kFsCheckBytes], theirs[kFsCheckBytes];
    // The same offset is used in both files, because a resumable copy must match the device's file
    // up to its own end. With the shortest length, 400, the compared ranges are bytes 0 to 149 and
    // 250 to 399, so they do not overlap.
    const uint32_t tail = static_cast<uint32_t>(length) - kFsCheckBytes;
    if (in.Read(mine, kFsCheckBytes) != kFsCheckBytes || !ReadExactly(job, theirs, 0, kFsCheckBytes) ||
        !fs_BlockEqual(mine, theirs, kFsCheckBytes))
        return 1;
    if (in.Seek(tail) != tail || in.Read(mine, kFsCheckBytes) != kFsCheckBytes ||
        !ReadExactly(job, theirs, tail, kFsCheckBytes) || !fs_BlockEqual(mine, theirs, kFsCheckBytes))
        return 1;
    in.Close();
    // Gives the resume its starting percent, which fs_FetchRest leaves alone: 4,000 of 10,000
    // bytes starts at 40, and the next report is for a higher value.
    job.percent = PercentOf(static_cast<uint64_t>(length), job.size);
    // A backup that cannot be made does not stop the resume.
    CopyWhole(path, path + ".bak");
    return 0;
}

bool fs_FetchFile(FsFileJob& job, const wxString& folder, wxEvtHandler* owner)
{
    job.percent = 0;
    const wxString target = LocalFile(job, folder);
    const wxString part = target + ".part";
    // Noted before anything is written, because it decides at the end whether a broken fetch may
    // take the target's name.
    const bool hadCopy = wxFileName::FileExists(target);
    wxFile out;
    if (!out.Create(part, true))
        return false;
    const bool ok = FetchBlocks(job, out, 0, owner);
    // The length has to be read while the file is still open. If a fetch stops after 3,000 bytes
    // and there was no earlier copy, those bytes become the target, and the next upload finds
    // another length and tries to resume.
    const wxFileOffset came = out.Length();
    const bool closed = out.Close();
    if (ok && closed && wxRenameFile(part, target, true))
        return true;
    // A copy that was there stays as it was; without one, what came is kept
    // under the target's name so that the next upload resumes it.
    if (hadCopy || came <= 0 || !wxRenameFile(part, target, true))
        wxRemoveFile(part);
    return false;
}

// Appends to the copy in place, so a stop midway leaves a longer partial copy that a later upload
// can check and continue.
bool fs_FetchRest(FsFileJob& job, const wxString& folder, wxEvtHandler* owner)
{
    const wxString target = LocalFile(job, folder);
    wxFile out;
    if (!out.Open(target, wxFile::write_append))
        return false;
    const wxFileOffset at = out.Length();
    if (at < 0 || at > static_cast<wxFileOffset>(job.size))
        return false;
    const bool ok = FetchBlocks(job, out, static_cast<uint32_t>(at), owner);
    // Close stands first so that the file is closed whether or not the blocks came; both must
    // succeed.
    return out.Close() && ok;
}

bool fs_WaitWhileBusy(int ms)
{
    // Measured by the clock: a loaded machine oversleeps each short sleep.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The flag is looked at after each sleep, so a wait of zero or less returns true without
    // testing it.
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!comApp_IsFsBusy())
            return false;
    }
    return true;
}

bool fs_BlockEqual(const uint8_t* a, const uint8_t* b, size_t length)
{
    for (size_t i = length; i-- > 0;) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool fs_RunUploadQueue(wxEvtHandler* owner)
{
    std::vector<uint32_t>& queue = FsUploadQueue();
    // Clearing the flag leaves the files not yet begun in the queue.
    while (comApp_IsFsBusy() && !queue.empty()) {
        const uint32_t key = queue.front();
        FsFileJob job;
        bool listed = false;
        {
            // Held just long enough to copy the entry: a new read of the list may replace the
            // entries, and the device transfer must not keep that read waiting.
            std::lock_guard<std::mutex> lk(FsFileListLock());
            const int at = fs_EntryIndexByKey(key);
            if (at >= 0) {
                const Cfsname& e = *FsFileList()[static_cast<size_t>(at)];
                job.key = e.key;
                job.size = e.size;
                job.hasPath = e.hasPath;
                job.path = e.hasPath ? std::string(e.path) : std::string();
                listed = true;
            }
        }
        // A key that has left the list is dropped without a report; left at the front, it would be
        // met again in each round.
        if (!listed) {
            fs_QueueRemove(key);
            continue;
        }
        wxString folder;
        // The result is not needed here: without the folder the copy counts as absent, creating
        // the temporary file fails, and the file is reported as failed.
        fs_MakeLocalDir(job, folder);
        bool ok = true;
        switch (fs_CompareLocal(job, folder)) {
        case 0:
            break;
        case 1:
            fs_PostProgress(FsProgress_Begin, job, owner);
            ok = fs_FetchFile(job, folder, owner);
            break;
        default:
            fs_PostProgress(FsProgress_Compare, job, owner);
            if (fs_CheckPartial(job, folder) == 0) {
                fs_PostProgress(FsProgress_Percent, job, owner);
                ok = fs_FetchRest(job, folder, owner);
            } else {
                fs_PostProgress(FsProgress_Begin, job, owner);
                ok = fs_FetchFile(job, folder, owner);
            }
            break;
        }
        // A failed or stopped file leaves the queue too, so one bad file cannot hold up those
        // behind it; fetching it again takes a new queue entry.
        fs_PostProgress(ok ? FsProgress_Done : FsProgress_Failed, job, owner);
        fs_QueueRemove(key);
    }
    fs_SetBusy(false);
    return true;
}
