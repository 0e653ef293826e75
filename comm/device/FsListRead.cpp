#include "comm/device/FsListRead.h"

#include "comm/device/DeviceFs.h"

bool fs_ReadFileList()
{
    fs_QueueClear();
    return fs_ListDirs_formSD();
}

bool fs_ReadSdDirList(const std::string& pattern)
{
    fs_QueueClear();
    return fs_dirUpdata_formSD(pattern);
}
