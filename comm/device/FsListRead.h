// The two reads of the device's data-log file list that the file pages use: the
// upload queue is emptied, then the list is read again (by position, or one
// directory by path) and sorted.
#pragma once

#include <mutex>
#include <string>

// The whole card by position; true when the last request was answered.
bool fs_ReadFileList();
// One directory by its pattern ("M0:\name\yyyymm\*.*"); true when the last
// request was answered.
bool fs_ReadSdDirList(const std::string& pattern);
// Held while the list is read again, and by the upload while it copies the
// entry of the file it begins.
std::mutex& FsFileListLock();
