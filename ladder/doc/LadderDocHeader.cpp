// The document's header texts, comment and RAM-resource block, password, and
// the take-over of an uploaded parameter record.
#include <cstring>
#include <string>

#include "ladder/doc/LadderDoc.h"
#include "ladder/model/project/PlcParamConvert.h"
#include "ladder/model/project/ProjectPassword.h"
#include "support/bytes/ByteIO.h"
#include "support/text/Cp936.h"

namespace {

// Where the RAM-resource block begins inside the comment.
const wxString RamResMark = "RamRes={\n";

// Upload buffer: "Z", a byte, the record, and for version 2 and later 0xA5 at 173.
constexpr uint8_t UploadMark = 0x5A;
constexpr uint8_t UploadEndMark = 0xA5;
constexpr size_t UploadRecordAt = 2;
constexpr size_t UploadEndAt = 173;

// Copies CP936 bytes into a zero-terminated buffer of `size` bytes.
const char* FillBuffer(char* buffer, size_t size, const std::string& bytes)
{
    // At most size - 1 bytes are requested, so a longer text is cut and the zero fill still ends
    // the string.
    const size_t n = Cp936_CutLength(bytes.data(), bytes.size(), size - 1);
    std::memset(buffer, 0, size);
    std::memcpy(buffer, bytes.data(), n);
    return buffer;
}

} // namespace

// The first encoding is only a trial: text that CP936 cannot hold is refused before the field or
// the modified mark changes. The offset and size must describe one field of the header record.
bool CLadderDoc::SetHeaderText(size_t offset, size_t size, const wxString& text)
{
    std::string bytes;
    if (!Cp936_Encode(text, bytes))
        return false;
    Cp936_ToField(text, reinterpret_cast<char*>(header_.Field(offset)), size);
    SetModified(true);
    return true;
}

bool CLadderDoc::SetVersionText(const wxString& text)
{
    return SetHeaderText(ProjectHeaderRec::OffVersionText, ProjectHeaderRec::TextSize, text);
}

bool CLadderDoc::SetCompany(const wxString& text)
{
    return SetHeaderText(ProjectHeaderRec::OffCompany, ProjectHeaderRec::TextSize, text);
}

bool CLadderDoc::SetAuthor(const wxString& text)
{
    return SetHeaderText(ProjectHeaderRec::OffAuthor, ProjectHeaderRec::TextSize, text);
}

bool CLadderDoc::SetIoConfigText(const wxString& text)
{
    return SetHeaderText(ProjectHeaderRec::OffIoConfig, ProjectHeaderRec::IoConfigSize, text);
}

// Comment and RAM-resource block.

bool CLadderDoc::CommentText(wxString& text) const
{
    return Cp936_FromField(reinterpret_cast<const char*>(header_.Field(ProjectHeaderRec::OffComment)),
                           ProjectHeaderRec::CommentSize, text);
}

bool CLadderDoc::StoreComment(const wxString& text)
{
    // A cut could lose the RAM-resource block or its end, so a comment that
    // does not fit is refused whole.
    std::string bytes;
    // One byte is held back for the closing zero, so a text of exactly CommentSize - 1 bytes still
    // fits and one byte more is refused.
    if (!Cp936_Encode(text, bytes) || bytes.size() > ProjectHeaderRec::CommentSize - 1)
        return false;
    char* field = reinterpret_cast<char*>(header_.Field(ProjectHeaderRec::OffComment));
    // Clearing the whole field first keeps the tail of a longer earlier comment from showing
    // behind a shorter one.
    std::memset(field, 0, ProjectHeaderRec::CommentSize);
    std::memcpy(field, bytes.data(), bytes.size());
    SetModified(true);
    return true;
}

// Replaces only the part before the mark. With "pump\r\nRamRes={\n..." stored, setting "valve"
// gives "valveRamRes={\n...": the line break before the mark belongs to the comment part, and
// GetComment returns it too.
bool CLadderDoc::SetComment(const wxString& text)
{
    wxString comment;
    if (!CommentText(comment))
        comment.clear();
    const size_t at = comment.find(RamResMark);
    return StoreComment(text + (at == wxString::npos ? wxString() : comment.substr(at)));
}

// The text is appended as it stands, so it must begin with the mark itself, or the later searches
// will not find the block. Everything from the old mark to the end is replaced, and a comment
// without a block first gets a line break.
bool CLadderDoc::SetRamResText(const wxString& text)
{
    wxString comment;
    if (!CommentText(comment))
        comment.clear();
    const size_t at = comment.find(RamResMark);
    const wxString head = at == wxString::npos ? comment + "\r\n" : comment.substr(0, at);
    return StoreComment(head + text);
}

// The result points into a buffer of this document and is overwritten by the next call. A comment
// that cannot be decoded gives an empty string.
const char* CLadderDoc::GetComment()
{
    wxString comment;
    std::string bytes;
    if (CommentText(comment)) {
        const size_t at = comment.find(RamResMark);
        Cp936_Encode(at == wxString::npos ? comment : comment.substr(0, at), bytes);
    }
    return FillBuffer(commentBuffer_, sizeof commentBuffer_, bytes);
}

const char* CLadderDoc::GetRamResText()
{
    wxString comment;
    std::string bytes;
    if (CommentText(comment)) {
        const size_t at = comment.find(RamResMark);
        // Without a mark the bytes stay empty and the caller gets an empty string, not null.
        if (at != wxString::npos)
            Cp936_Encode(comment.substr(at), bytes);
    }
    return FillBuffer(ramResBuffer_, sizeof ramResBuffer_, bytes);
}

// Password.

bool CLadderDoc::SetPassword(const wxString& text)
{
    std::string bytes;
    if (!Cp936_Encode(text, bytes))
        return false;
    // The form describes how the field was stored, and CheckPassword needs both together, so it is
    // set only once the store has succeeded.
    uint8_t form = 0;
    if (!ProjectPassword_Store(bytes, header_.Field(ProjectHeaderRec::OffPassword), &form))
        return false;
    header_.SetPasswordForm(form);
    SetModified(true);
    return true;
}

bool CLadderDoc::CheckPassword(const wxString& typed) const
{
    const uint8_t* field = header_.Field(ProjectHeaderRec::OffPassword);
    // With no password set, any typed text is accepted. Otherwise text that cannot be encoded
    // counts as a mismatch.
    if (!ProjectPassword_IsSet(field, header_.PasswordForm()))
        return true;
    std::string bytes;
    return Cp936_Encode(typed, bytes) && ProjectPassword_Matches(field, header_.PasswordForm(), bytes);
}

// Uploaded parameter record.

bool CLadderDoc::LoadPlcParam(const uint8_t* buffer, size_t length)
{
    // The version occupies bytes 2 to 5, so at least 6 bytes are needed to read it. All refusals
    // come before the first write, which leaves the current parameters untouched by a bad buffer.
    if (!buffer || length < UploadRecordAt + 4 || buffer[0] != UploadMark)
        return false;
    const int32_t version = static_cast<int32_t>(Get32LE(buffer + UploadRecordAt));
    // The end mark is at index 173, so a buffer of 173 bytes is too short and 174 is the least
    // that passes.
    if (version >= 2 && (length <= UploadEndAt || buffer[UploadEndAt] != UploadEndMark))
        return false;
    if (version == 1 && length < UploadRecordAt + PlcParamV1_Size)
        return false;
    if (version == 2)
        std::memcpy(param_.bytes.data(), buffer + UploadRecordAt, PlcParamRec::Size);
    else if (version == 1)
        ConvertPlcParamV1(buffer + UploadRecordAt, param_.bytes.data());
    // A converted version 1 record now has the current layout and must carry its number. The part
    // from OffRetentive2 to the end is zeroed, so uploaded values there are not taken over.
    param_.SetVersion(PlcParamRec::CurrentVersion);
    std::memset(param_.bytes.data() + PlcParamRec::OffRetentive2, 0, PlcParamRec::Size - PlcParamRec::OffRetentive2);
    return true;
}
