/*
 * Both reads hold the list lock from clearing the queue until the device has answered, so the
 * upload cannot copy an entry from a half-read list.
 */
#include "comm/device/FsListRead.h"

#include "comm/device/DeviceFs.h"

std::mutex& FsFileListLock()
{
    static std::mutex lock;
    return lock;
}

bool fs_ReadFileList()
{
    std::lock_guard<std::mutex> lk(FsFileListLock());
    fs_QueueClear();
    return fs_ListDirs_formSD();
}

bool fs_ReadSdDirList(const std::string& pattern)
{
    std::lock_guard<std::mutex> lk(FsFileListLock());
    fs_QueueClear();
    return fs_dirUpdata_formSD(pattern);
}
