/*
 * Opens a data-log file, validates its header and fills the shared g_SdState. SdFile_Open drives
 * the sequence: header check, data start, value records, merged format rows, each step building on
 * what the earlier ones stored. g_SdFileOk is set only at the end of a successful open. After a
 * refusal g_SdHead holds the bytes read from the refused file, so code that uses the state has to
 * test the flag first.
 */
#include "sdlog/file/SdFileState.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "sdlog/file/SdCfg.h"

SdFileState g_SdState;

SdFileState::~SdFileState()
{
    for (_SdRecStruct* r : g_SdRecList)
        delete r;
}

void SdFileState::Reset()
{
    if (g_SdFile.IsOpened())
        g_SdFile.Close();
    std::memset(&g_SdHead, 0, sizeof g_SdHead);
    g_SdFileOk = false;
    g_SdRecSize = 0;
    g_SdRecCount = 0;
    g_SdPageStart = 0;
    g_SdDataStart = 0;
    for (_SdRecStruct* r : g_SdRecList)
        delete r;
    g_SdRecList.clear();
    g_SdRecList.shrink_to_fit();
    g_SdFilePath.clear();
    g_SdFileDir.clear();
    g_SdFileName.clear();
}

int SdFile_HeadSize(const _SdFileHead& head)
{
    const SdFileVersion* v = SdFile_FindVersion(head.version);
    return v ? v->headSize : 0;
}

namespace {

// Reads up to `size` bytes from the start of the file; a failed read counts as short.
ssize_t ReadStart(wxFile& file, void* buf, size_t size)
{
    // Every read starts again at offset 0, so the second, longer read in SdFile_CheckHead replaces
    // the first instead of continuing it.
    if (file.Seek(0) != 0)
        return 0;
    const ssize_t n = file.Read(buf, size);
    return n < 0 ? 0 : n;
}

} // namespace

// The header is read twice because its full length depends on the version, which lies within the
// first 17 bytes.
int SdFile_CheckHead(wxFile& file)
{
    SdFileState& s = g_SdState;
    _SdFileHead& h = s.g_SdHead;
    // Bytes the file does not have must not keep an earlier file's header.
    std::memset(&h, 0, sizeof h);
    if (!file.IsOpened())
        return SdCheck_TooShort;

    // A file of 4 to 16 bytes gets past this test with zeros in the missing fields; one of the
    // later tests refuses it, at the latest the full header read.
    if (ReadStart(file, &h, SdFile_FixedHeadSize) < 4)
        return SdCheck_TooShort;
    if (std::memcmp(h.magic, "Dolma.", SdFile_MagicTested) != 0)
        return SdCheck_NotDataLog;
    const SdFileVersion* version = SdFile_FindVersion(h.version);
    if (!version)
        return SdCheck_UnknownVersion;
    // This bound also keeps the check byte and the descriptor loops below inside the cols array.
    if (h.colCount > version->maxColumns)
        return SdCheck_TooManyColumns;
    if (h.colDefSize != DlogCmdDef_Size)
        return SdCheck_BadDescriptorSize;
    if (ReadStart(file, &h, version->headSize) < version->headSize)
        return SdCheck_HeadIncomplete;
    // Only used descriptors count: with colCount 2, the XOR covers the 12 bytes from offset 17.
    if (SdFile_Xor(reinterpret_cast<const uint8_t*>(&h) + SdFile_FixedHeadSize,
                   size_t(DlogCmdDef_Size) * h.colCount) != h.colXor)
        return SdCheck_BadCheckByte;

    // What the tables cannot decode is refused before the file is used.
    if (h.stampKind >= SdStamp_Count)
        return SdCheck_UnknownCode;
    for (int c = 0; c < h.colCount; ++c)
        if (!DlogCmdDef_IsKnown(h.cols[c]))
            return SdCheck_UnknownCode;
    int64_t recSize = SdFile_StampSize(h.stampKind);
    for (int c = 0; c < h.colCount; ++c)
        recSize += int64_t(h.cols[c].count) * DlogVal_Size(h.cols[c].valType);
    // The record size is the divisor below, so zero must be refused here.
    if (recSize == 0)
        return SdCheck_EmptyRecord;

    const wxFileOffset length = file.Length();
    // A file that ends right after its header has no data and passes with 0 records.
    const int64_t data = length > version->headSize ? int64_t(length) - version->headSize : 0;
    const int64_t count = data / recSize;
    if (count > INT32_MAX)
        return SdCheck_TooManyRecords;
    s.g_SdRecSize = static_cast<int>(recSize);
    s.g_SdRecCount = static_cast<int>(count);
    // With 22-byte records, 100 data bytes make 4 whole records and leave 12 bytes over, which
    // gives SdCheck_PartialRecord.
    return data % recSize ? int(SdCheck_PartialRecord) : int(SdCheck_Ok);
}

void SdFile_ClearRecList()
{
    for (_SdRecStruct* r : g_SdState.g_SdRecList)
        delete r;
    g_SdState.g_SdRecList.clear();
    g_SdState.g_SdRecList.shrink_to_fit();
}

void SdFile_MakeValueNames()
{
    SdFile_ClearRecList();
    const _SdFileHead& h = g_SdState.g_SdHead;
    // The clamp keeps the loop inside cols whatever count the header holds.
    const int columns = std::min<int>(h.colCount, SdFile_MaxColumns);
    for (int c = 0; c < columns; ++c) {
        const _SdColDef& col = h.cols[c];
        for (int e = 0; e < col.count; ++e) {
            _SdRecStruct* r = new _SdRecStruct;
            // Both numbers start at 0, so the fourth element of the first column is "def0.3".
            r->name = wxString::Format("def%d.%d", c, e);
            r->addr = SdFile_AddrLabel(col, e);
            r->type = col.valType;
            g_SdState.g_SdRecList.push_back(r);
        }
    }
}

void SdFile_RememberPath(const wxString& path)
{
    const wxFileName name(path);
    g_SdState.g_SdFilePath = path;
    g_SdState.g_SdFileDir = name.GetPath(wxPATH_GET_VOLUME);
    g_SdState.g_SdFileName = name.GetFullName();
}

bool SdFile_IsOpenedFile(const wxString& path)
{
    struct stat target, opened;
    // The open file is examined through its descriptor, so it is still recognised after being
    // renamed.
    if (path.empty() || !g_SdState.g_SdFile.IsOpened() || ::stat(path.fn_str(), &target) != 0 ||
        ::fstat(g_SdState.g_SdFile.fd(), &opened) != 0)
        return false;
    return opened.st_dev == target.st_dev && opened.st_ino == target.st_ino;
}

int SdFile_Open(const wxString& path)
{
    SdFileState& s = g_SdState;
    if (s.g_SdFile.IsOpened())
        s.g_SdFile.Close();
    s.g_SdFile.Open(path, wxFile::read);
    // A failed open needs no test of its own: the check returns SdCheck_TooShort for a file that
    // is not open.
    const int code = SdFile_CheckHead(s.g_SdFile);
    if (!SdCheck_IsUsable(code)) {
        s.g_SdFileOk = false;
        return code;
    }
    s.g_SdPageStart = 0;
    s.g_SdDataStart = SdFile_HeadSize(s.g_SdHead);
    SdFile_MakeValueNames();
    // The merged rows are built from the value records, so this must follow SdFile_MakeValueNames.
    SdCfg_Apply();
    s.g_SdFileOk = true;
    return code;
}
