// The device's SD card: the 0x47 requests that list, read, delete and copy its
// daily data-log files, the file entry, the process-wide file list and queue of
// chosen files, and the busy flag shared with the upload thread.
#pragma once

#include "comm/codes/FunctionCodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

// The list request's position with its top bit set asks by path.
constexpr uint16_t kFsListByPath = 0x8000;
// Entries of a full list page, and bytes of one entry.
constexpr int kFsPageEntries = 35;
constexpr int kFsEntryBytes = 7;
// The reply of a full page: function, sub-code, next position, byte count, entries.
constexpr int kFsListReplyMax = 5 + kFsPageEntries * kFsEntryBytes;
// The largest data of one read.
constexpr int kFsReadMax = 240;
// Date keys of one copy request.
constexpr int kFsCopyMaxKeys = 7;
// A listing asks for at most this many pages.
constexpr int kFsMaxListPages = 1024;
// The longest path a request takes (with its zero the read by path stays within
// the largest PDU).
constexpr size_t kFsMaxPath = 242;
// The path field of an entry (63 characters and the zero).
constexpr size_t kFsPathField = 64;

// Results of the reads besides 0 and 0x80 | code.
constexpr int kFsReadOffLine = 1;

// The first `count` decimal digits of a file key (yymmdd, one digit per 4 bits
// from bit 20 down).
wxString fs_KeyDigits(uint32_t key, int count);

// One file of the device's card.
class Cfsname
{
public:
    Cfsname(uint32_t key, uint32_t size) : key(key), size(size) {}
    virtual ~Cfsname() = default;

    // The six digits of the key (yymmdd).
    wxString GetFileName() const;
    // The month folder, 20yymm.
    wxString GetDirName() const;
    wxString GetSizeText() const;
    wxString GetProgressText() const;
    // Sets the device path; false (nothing set) when it does not fit the field.
    bool SetPath(const std::string& p);

    uint32_t key;
    uint32_t size;
    int32_t progress = 0;
    int32_t previousProgress = 0;
    char path[kFsPathField] = "";
    bool hasPath = false;
};

// The process-wide file list (owned entries) and the queue of chosen keys.
using CfsnameList = std::vector<std::unique_ptr<Cfsname>>;
CfsnameList& FsFileList();
std::vector<uint32_t>& FsUploadQueue();

// Requests (one transaction each, on the one link, station from its settings).
// The list destination receives the reply from its third byte on (next position,
// byte count, entries): room for kFsListReplyMax - 2 bytes.
bool comApp_FsListPage(uint8_t* destination, uint16_t position);
bool comApp_FsListByPath(uint8_t* destination, const std::string& path);
bool comApp_FsDeleteFile(uint32_t key);
// 0 on success (at most `count` data bytes copied), kFsReadOffLine when the link
// is not on line, else 0x80 | the link's result code.
int comApp_FsReadByHandle(uint8_t* destination, uint32_t key, uint32_t position, uint8_t count);
int comApp_FsReadByPath(uint8_t* destination, const std::string& path, uint32_t position, uint8_t count);
// One block of a file by key, or by path when `path` is not null, with up to 4
// attempts: 0 with the reply's byte count in `received` (at most `count` bytes
// copied; the reply must be as long as its count says), else as the two reads.
// A refusal by the device (an exception reply) is not asked again, so that the
// caller can wait for a busy device.
int comApp_FsReadBlock(uint8_t* destination, uint32_t key, const char* path, uint32_t position, uint8_t count,
                       uint8_t& received);
// Mode 1 all files, mode 2 the listed keys (3 bytes each, big-endian). False
// without sending when count is above 0 and keys is null.
bool comApp_FsCopyToSd(uint8_t mode, uint8_t count, const uint8_t* keys);
// The selected keys in requests of at most kFsCopyMaxKeys (mode 2), or mode 1
// with count 0 when none is given; true when every request succeeded.
bool fs_CopyKeysToSd(const std::vector<uint32_t>& keys);

// Appends the entries of one page (data from the reply's third byte) to the list;
// the number of entries in the page, those of size 0 included.
int fs_ParseDirPage(const uint8_t* data, uint16_t& nextPosition);
// Lists the whole card by position / one directory by path ("...\*.*"); true
// when the last request succeeded.
bool fs_ListDirs_formSD();
bool fs_dirUpdata_formSD(const std::string& searchPath);

int fs_FindDirIdx(uint32_t key);
int fs_EntryIndexByKey(uint32_t key);

void fs_QueueAdd(uint32_t key);
int fs_QueueFind(uint32_t key);
// -1 when the key was not queued, else the new length of the queue.
int fs_QueueRemove(uint32_t key);
void fs_QueueClear();

bool comApp_IsFsBusy();
void fs_SetBusy(bool on);

// The controller's host name made one safe folder name: no separators, "..",
// ":" or control characters; "Demo" when nothing is left.
wxString fs_SafeFolderName(const wxString& name);
