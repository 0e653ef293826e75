/*
 * Builds the file-system requests for the controller's SD card, checks their replies and keeps the
 * resulting file list. Start fills the common head of a request, a comApp_ function adds its
 * fields and lengths, and AskAccepted, ListAsk or ReadAsk sends it. The fs_ functions work a level
 * higher: they page through listings into FsFileList, split long copy jobs and manage the upload
 * queue. The list, the queue and the busy flag are shared by the whole process; only the flag is
 * atomic.
 */
#include "comm/device/DeviceFs.h"

#include "comm/link/Rs232.h"
#include "support/host/Host.h"
#include "comm/modbus/ModbusTypes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

std::atomic<bool> g_busy {false};

// Sets the first two bytes and the station; the caller still has to set reqLen and expLen.
void Start(StrModbusReq& req, uint8_t sub)
{
    req.pdu[0] = FC_FILE_SYSTEM;
    req.pdu[1] = sub;
    req.station = GetLinkStationUid();
}

// High byte first, the order in which fs_ParseDirPage reads keys from a listing.
void PutKey(uint8_t* p, uint32_t key)
{
    p[0] = static_cast<uint8_t>(key >> 16);
    p[1] = static_cast<uint8_t>(key >> 8);
    p[2] = static_cast<uint8_t>(key);
}

void PutBE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

bool AskAccepted(StrModbusReq& req, int retries)
{
    // The link can report success for an exception reply, so that is tested separately.
    return GetRS232().ModbusMasterAsk(req, retries) && !StrModbusReq_IsException(req);
}

// A list reply from its third byte on into destination.
bool ListAsk(StrModbusReq& req, uint8_t* destination)
{
    req.expLen = kFsListReplyMax;
    // Five bytes are the least that holds function, sub-code, the two-byte next position and the
    // byte count.
    if (!AskAccepted(req, 0) || req.replyLen < 5)
        return false;
    // The first two bytes are dropped, so the destination starts with the next position, as
    // fs_ParseDirPage expects. It needs room for kFsListReplyMax - 2 bytes.
    std::memcpy(destination, req.replyCopy + 2, std::min<size_t>(req.replyLen - 2u, kFsListReplyMax - 2));
    return true;
}

// Answers 0 on success, else 0x80 with the error's low 7 bits, so a failure is never 0. Data
// starts at the fourth reply byte, and no more than count bytes are copied.
int ReadAsk(StrModbusReq& req, uint8_t* destination, uint8_t count)
{
    req.expLen = static_cast<uint16_t>(count + 3);
    if (!GetRS232().ModbusMasterAsk(req, 3) || StrModbusReq_IsException(req) || req.replyLen < 3) {
        const int code = req.result != 0 ? req.result : MB_ERR_NO_REPLY;
        return 0x80 | (code & 0x7F);
    }
    const size_t n = std::min<size_t>(req.replyLen - 3u, count);
    if (destination && n)
        std::memcpy(destination, req.replyCopy + 3, n);
    return 0;
}

void SortList()
{
    CfsnameList& list = FsFileList();
    // The stable sort leaves entries with equal keys in the order the device sent them.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->key < b->key; });
}

} // namespace

wxString fs_KeyDigits(uint32_t key, int count)
{
    wxString s;
    // Takes 4 bits per digit from bit 23 down: key 0x230415 gives "230415" for 6 digits and "2304"
    // for 4, hence the folder "202304". The count must not exceed 6, or the shift turns negative.
    for (int i = 0; i < count; ++i)
        s += static_cast<wxChar>('0' + ((key >> (20 - 4 * i)) & 0xF));
    return s;
}

wxString Cfsname::GetFileName() const { return fs_KeyDigits(key, 6); }
wxString Cfsname::GetDirName() const { return "20" + fs_KeyDigits(key, 4); }
wxString Cfsname::GetSizeText() const { return wxString::Format("%u", size); }
wxString Cfsname::GetProgressText() const { return wxString::Format("%d", progress); }

bool Cfsname::SetPath(const std::string& p)
{
    // One byte is kept for the closing NUL. A refused path leaves the old one in place.
    if (p.size() >= sizeof path)
        return false;
    std::memset(path, 0, sizeof path);
    std::memcpy(path, p.data(), p.size());
    hasPath = true;
    return true;
}

CfsnameList& FsFileList()
{
    static CfsnameList list;
    return list;
}

std::vector<uint32_t>& FsUploadQueue()
{
    static std::vector<uint32_t> queue;
    return queue;
}

bool comApp_FsListPage(uint8_t* destination, uint16_t position)
{
    if (!IsPlcOnLine() || !destination)
        return false;
    StrModbusReq req;
    Start(req, FS_SUB_LIST);
    req.pdu[2] = static_cast<uint8_t>(position >> 8);
    req.pdu[3] = static_cast<uint8_t>(position);
    req.reqLen = 4;
    return ListAsk(req, destination);
}

bool comApp_FsListByPath(uint8_t* destination, const std::string& path)
{
    // A NUL inside the path would end it early for the receiver, so such a path is refused.
    if (!IsPlcOnLine() || !destination || path.size() > kFsMaxPath || path.find('\0') != std::string::npos)
        return false;
    StrModbusReq req;
    Start(req, FS_SUB_LIST);
    // The position field carries the by-path mark here instead of a position.
    req.pdu[2] = kFsListByPath >> 8;
    req.pdu[3] = 0;
    std::memcpy(req.pdu + 4, path.data(), path.size());
    req.pdu[4 + path.size()] = 0;
    // Four head bytes, the path and its NUL: a path of 5 characters makes 10 bytes.
    req.reqLen = static_cast<uint16_t>(5 + path.size());
    return ListAsk(req, destination);
}

bool comApp_FsDeleteFile(uint32_t key)
{
    if (!IsPlcOnLine())
        return false;
    StrModbusReq req;
    Start(req, FS_SUB_DELETE);
    PutKey(req.pdu + 2, key);
    req.reqLen = 5;
    req.expLen = 6;
    return AskAccepted(req, 0);
}

int comApp_FsReadByHandle(uint8_t* destination, uint32_t key, uint32_t position, uint8_t count)
{
    if (!IsPlcOnLine())
        return kFsReadOffLine;
    StrModbusReq req;
    Start(req, FS_SUB_READ);
    PutKey(req.pdu + 2, key);
    PutBE32(req.pdu + 5, position);
    req.pdu[9] = count;
    req.reqLen = 10;
    return ReadAsk(req, destination, count);
}

int comApp_FsReadByPath(uint8_t* destination, const std::string& path, uint32_t position, uint8_t count)
{
    if (!IsPlcOnLine())
        return kFsReadOffLine;
    if (path.size() > kFsMaxPath || path.find('\0') != std::string::npos)
        return 0x80 | MB_ERR_SETTINGS;
    StrModbusReq req;
    Start(req, FS_SUB_READ);
    // The key field stays zero and the NUL-terminated path follows the count byte.
    PutKey(req.pdu + 2, 0);
    PutBE32(req.pdu + 5, position);
    req.pdu[9] = count;
    std::memcpy(req.pdu + 10, path.data(), path.size());
    req.pdu[10 + path.size()] = 0;
    req.reqLen = static_cast<uint16_t>(11 + path.size());
    return ReadAsk(req, destination, count);
}

// Reads one block by path when a path is given, else by key. Unlike ReadAsk it also checks the
// reply's own byte count, and it does the repeating itself so that a reply of the wrong length is
// asked for again.
int comApp_FsReadBlock(uint8_t* destination, uint32_t key, const char* path, uint32_t position, uint8_t count,
                       uint8_t& received)
{
    received = 0;
    if (!IsPlcOnLine())
        return kFsReadOffLine;
    const size_t pathLen = path ? std::strlen(path) : 0;
    if (pathLen > kFsMaxPath)
        return 0x80 | MB_ERR_SETTINGS;
    constexpr int kAttempts = 4;
    int code = MB_ERR_NO_REPLY;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // A reply is copied to the end of the request area: build it afresh.
        StrModbusReq req;
        Start(req, FS_SUB_READ);
        PutKey(req.pdu + 2, path ? 0 : key);
        PutBE32(req.pdu + 5, position);
        req.pdu[9] = count;
        req.reqLen = 10;
        if (path) {
            std::memcpy(req.pdu + 10, path, pathLen);
            req.pdu[10 + pathLen] = 0;
            req.reqLen = static_cast<uint16_t>(11 + pathLen);
        }
        req.expLen = static_cast<uint16_t>(count + 3);
        // No retries in the link: the loop already makes up to four attempts.
        const bool ok = GetRS232().ModbusMasterAsk(req, 0);
        // An exception reply is the device's answer, not a disturbed transfer, so it ends the
        // attempts at once.
        if (!ok && req.result != 0 && req.replyCopy && req.replyLen >= 2 && req.replyCopy[0] == (FC_FILE_SYSTEM | 0x80))
            return 0x80 | (req.result & 0x7F);
        // Three head bytes plus the announced count must equal the length: a count of 100 needs a
        // reply of 103 bytes.
        if (ok && req.replyCopy && req.replyLen >= 3 && req.replyLen == req.replyCopy[2] + 3u) {
            received = req.replyCopy[2];
            const size_t n = std::min<size_t>(received, count);
            if (destination && n)
                std::memcpy(destination, req.replyCopy + 3, n);
            return 0;
        }
        code = !ok && req.result != 0 ? req.result : MB_ERR_NO_REPLY;
        if (!IsPlcOnLine())
            break;
    }
    return 0x80 | (code & 0x7F);
}

bool comApp_FsCopyToSd(uint8_t mode, uint8_t count, const uint8_t* keys)
{
    // Each key takes 3 bytes after the 4 head bytes, and the request must fit into one PDU.
    if (!IsPlcOnLine() || (count > 0 && !keys) || count > (MB_MAX_PDU - 4) / 3)
        return false;
    StrModbusReq req;
    Start(req, FS_SUB_COPY);
    req.pdu[2] = mode;
    req.pdu[3] = count;
    if (count)
        std::memcpy(req.pdu + 4, keys, 3u * count);
    req.reqLen = static_cast<uint16_t>(4 + 3 * count);
    req.expLen = 4;
    return AskAccepted(req, 0);
}

bool fs_CopyKeysToSd(const std::vector<uint32_t>& keys)
{
    // An empty list sends mode 1 without keys; a list of keys goes out in mode 2.
    if (keys.empty())
        return comApp_FsCopyToSd(1, 0, nullptr);
    bool all = true;
    for (size_t at = 0; at < keys.size(); at += kFsCopyMaxKeys) {
        const size_t n = std::min<size_t>(kFsCopyMaxKeys, keys.size() - at);
        uint8_t bytes[3 * kFsCopyMaxKeys];
        for (size_t i = 0; i < n; ++i)
            PutKey(bytes + 3 * i, keys[at + i]);
        // The call stands before && so that the remaining groups are still sent after one has
        // failed.
        all = comApp_FsCopyToSd(2, static_cast<uint8_t>(n), bytes) && all;
    }
    return all;
}

// Appends the entries of one page to FsFileList without clearing it, and answers how many the page
// held.
int fs_ParseDirPage(const uint8_t* data, uint16_t& nextPosition)
{
    nextPosition = static_cast<uint16_t>(data[0] << 8 | data[1]);
    // The third byte is a length in bytes; the limit keeps a wrong length from leading past the
    // page.
    const int n = std::min(data[2] / kFsEntryBytes, kFsPageEntries);
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = data + 3 + kFsEntryBytes * i;
        const uint32_t key = static_cast<uint32_t>(e[0] << 16 | e[1] << 8 | e[2]);
        // The size comes low byte first, unlike the key before it.
        const uint32_t size = static_cast<uint32_t>(e[3]) | static_cast<uint32_t>(e[4]) << 8 |
                              static_cast<uint32_t>(e[5]) << 16 | static_cast<uint32_t>(e[6]) << 24;
        // Entries of size 0 are not listed but still count in the result, since callers recognise
        // the last page by its being less than full.
        if (size == 0)
            continue;
        FsFileList().push_back(std::make_unique<Cfsname>(key, size));
    }
    return n;
}

// Follows the positions the device gives from page to page. After a failure the entries already
// read stay in the list and are sorted, but the answer is false; the page limit and a position
// that does not advance end the list without making it false.
bool fs_ListDirs_formSD()
{
    FsFileList().clear();
    uint8_t page[kFsListReplyMax] = {};
    uint16_t position = 0;
    bool ok = false;
    for (int pages = 0;; ++pages) {
        if (pages == kFsMaxListPages) {
            Host().OutputLine(wxString::Format(_("The SD card list was stopped after %d pages."), kFsMaxListPages));
            break;
        }
        ok = comApp_FsListPage(page, position);
        if (!ok)
            break;
        uint16_t next = 0;
        const int n = fs_ParseDirPage(page, next);
        if (n != kFsPageEntries)
            break;
        // A device that does not move on would be asked for ever.
        if (next <= position) {
            Host().OutputLine(wxString::Format(_("The SD card list was stopped: the device gave position %u after %u."),
                                               next, position));
            break;
        }
        position = next;
    }
    SortList();
    return ok;
}

bool fs_dirUpdata_formSD(const std::string& searchPath)
{
    wxLogInfo("%s", wxString::FromUTF8(searchPath.c_str()));
    FsFileList().clear();
    // The last three characters are cut off below, so there must be at least three.
    if (searchPath.size() < 3 || searchPath.size() > kFsMaxPath) {
        Host().OutputLine(wxString::Format(_("The SD card path is not listed: it must be 3 to %d characters long."),
                                           static_cast<int>(kFsMaxPath)));
        return false;
    }
    const std::string prefix = searchPath.substr(0, searchPath.size() - 3);
    uint8_t page[kFsListReplyMax] = {};
    bool ok = false;
    for (int pages = 0;; ++pages) {
        if (pages == kFsMaxListPages) {
            Host().OutputLine(wxString::Format(_("The SD card list was stopped after %d pages."), kFsMaxListPages));
            break;
        }
        ok = comApp_FsListByPath(page, searchPath);
        if (!ok)
            break;
        uint16_t next = 0;
        if (fs_ParseDirPage(page, next) != kFsPageEntries)
            break;
    }
    CfsnameList& list = FsFileList();
    int skipped = 0;
    for (auto it = list.begin(); it != list.end();) {
        if (!(*it)->SetPath(prefix + std::string((*it)->GetFileName().ToStdString()))) {
            ++skipped;
            // erase gives the iterator to the next entry, so it must not be advanced again.
            it = list.erase(it);
            continue;
        }
        wxLogTrace("sdfs", "%s", (*it)->path);
        ++it;
    }
    if (skipped)
        Host().OutputLine(wxString::Format(_("%d SD card files are not listed: their path would be longer than %d characters."),
                                           skipped, static_cast<int>(kFsPathField - 1)));
    SortList();
    return ok;
}

// The index holds only until the list is filled or sorted again.
int fs_EntryIndexByKey(uint32_t key)
{
    const CfsnameList& list = FsFileList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->key == key)
            return static_cast<int>(i);
    }
    return -1;
}

int fs_FindDirIdx(uint32_t key) { return fs_EntryIndexByKey(key); }

int fs_QueueFind(uint32_t key)
{
    const std::vector<uint32_t>& q = FsUploadQueue();
    const auto it = std::find(q.begin(), q.end(), key);
    return it == q.end() ? -1 : static_cast<int>(it - q.begin());
}

void fs_QueueAdd(uint32_t key)
{
    // Keeps each key in the queue once, so fs_QueueRemove needs to erase only one entry.
    if (fs_QueueFind(key) < 0)
        FsUploadQueue().push_back(key);
}

// Answers how many keys are left, or -1 when the key was not queued.
int fs_QueueRemove(uint32_t key)
{
    const int at = fs_QueueFind(key);
    if (at < 0)
        return -1;
    std::vector<uint32_t>& q = FsUploadQueue();
    q.erase(q.begin() + at);
    return static_cast<int>(q.size());
}

// Swapping with an empty vector also gives up the storage, which clear() would keep.
void fs_QueueClear() { std::vector<uint32_t>().swap(FsUploadQueue()); }

bool comApp_IsFsBusy() { return g_busy.load(); }
void fs_SetBusy(bool on) { g_busy.store(on); }

wxString fs_SafeFolderName(const wxString& name)
{
    wxString out;
    // Separators go before the double dots: "./." becomes ".." here and is then removed by the
    // loop below.
    for (wxUniChar c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            continue;
        out += c;
    }
    while (out.Replace("..", "") > 0) {
    }
    // Trimmed before the test for a single dot, so that " . " is caught as well; "..." also
    // arrives there as ".".
    out.Trim(true).Trim(false);
    if (out == ".")
        out.clear();
    return out.empty() ? wxString("Demo") : out;
}
