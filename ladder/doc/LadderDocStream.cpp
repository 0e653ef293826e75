// The project stream of a document: version 6 (section directory and typed
// sections) and version 5 (the same parts back to back).
#include <cstring>
#include <string>

#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/doc/RamResDoc.h"
#include "ladder/model/symbols/MemoryTables.h"
#include "ladder/model/codes/OperandTypes.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/catalogue/PlcModuleAccess.h"
#include "ladder/model/project/PlcParamConvert.h"
#include "ladder/model/project/ProjectClock.h"
#include "ladder/model/project/ProjectPassword.h"
#include "ladder/model/project/SectionDir.h"
#include "ladder/model/symbols/SymbolTables.h"
#include "support/bytes/ByteIO.h"

namespace {

// Header versions up to this one carry no memory areas and may reset the
// status tables.
constexpr uint32_t LastAreaLessVersion = 4;

} // namespace

// Whole streams.

bool CLadderDoc::WriteStreamV5(ByteWriter& out)
{
    // Both parts are required because this layout has no directory to show that one is absent, and
    // ReadStreamV5 loads both unconditionally.
    if (!blocks_ || !symbols_)
        return false;
    // The order of the calls is the format: ReadStreamV5 reads header, blocks, parameters and
    // symbols in this sequence.
    return WriteHeader(out) && blocks_->Save(out) && WritePlcParam(out) && symbols_->Save(out);
}

bool CLadderDoc::WriteStreamV6(ByteWriter& out)
{
    // The directory has to sit at the very start, and the reader takes section offsets as
    // positions from there, so nothing may come before it.
    if (out.size() != 0)
        return false;
    SectionDir_Reserve(out);
    if (!SectionDir_Add(out, StreamSection::Header) || !WriteHeader(out))
        return false;
    // Without a block list the section is left out of the directory, which the reader accepts
    // because it handles just the sections listed.
    if (blocks_ && (!SectionDir_Add(out, StreamSection::Blocks) || !blocks_->Save(out)))
        return false;
    if (!SectionDir_Add(out, StreamSection::PlcParam) || !WritePlcParam(out))
        return false;
    if (symbols_)
        return SectionDir_Add(out, StreamSection::SymbolTables) && symbols_->Save(out);
    return true;
}

bool CLadderDoc::ReadStreamV5(ByteReader& in)
{
    if (!ReadHeader(in))
        return false;
    // This runs after the header is known to be readable and before the loads, which use blocks_
    // and symbols_ without a null check, so both must exist once it returns.
    ResetModel();
    if (!blocks_->Load(in) || !ReadPlcParam(in) || !symbols_->Load(in))
        return false;
    AfterStreamRead();
    return true;
}

// Entries are handled in directory order, not by offset. Header must come before the sections that
// depend on its version and on model_.
bool CLadderDoc::ReadStreamV6(ByteReader& in)
{
    ProjectSectionDir dir;
    if (!SectionDir_Read(in, dir))
        return false;
    bool ok = true;
    for (uint32_t i = 0; i < dir.count && ok; ++i) {
        // A section starts where the directory says, so a section skipped here
        // is never read as the next one; offsets outside the stream are old
        // writers' and the sections then follow each other.
        const uint32_t offset = dir.entries[i].offset;
        // An offset of 0, for example, fails this test, and reading goes on where the previous
        // section ended.
        if (offset >= SectionDir_Size && offset <= in.size())
            in.seek(offset);
        switch (dir.entries[i].type) {
        case StreamSection::Header:
            ok = ReadHeader(in);
            if (ok)
                ResetModel();
            break;
        // A listed section with no object to receive it fails the load, while an unknown section
        // type is passed over.
        case StreamSection::Blocks: ok = blocks_ && blocks_->Load(in); break;
        case StreamSection::PlcParam: ok = ReadPlcParam(in); break;
        case StreamSection::SymbolTables: ok = symbols_ && symbols_->Load(in); break;
        case StreamSection::MemoryAreas:
            // Version 4 leaves the section unread and version 5 reads it.
            if (header_.Version() > LastAreaLessVersion)
                ok = ReadAreaSection(in);
            break;
        case StreamSection::StatusReset:
            if (header_.Version() <= LastAreaLessVersion && statusTables_)
                statusTables_->Reset();
            break;
        default: break;
        }
    }
    // This runs even after a section has failed, unlike in ReadStreamV5, so the caller must still
    // look at the result.
    AfterStreamRead();
    return ok;
}

// Brings the data derived from blocks and symbols up to date after a load. The null checks matter
// for version 6, which gets here even when one of the two objects is absent.
void CLadderDoc::AfterStreamRead()
{
    if (blocks_)
        blocks_->UpdateSymbolRows();
    if (symbols_) {
        symbols_->RebuildBlockTable();
        symbols_->AfterLoad();
    }
    header_.SetFormat(ProjectHeaderRec::FormatWord);
}

// Sections.

bool CLadderDoc::WriteHeader(ByteWriter& out)
{
    // The fields are set in header_ itself, not in a copy, so a save also changes the header held
    // in memory.
    header_.SetSavedTime(ProjectClock_Now());
    header_.SetPlcType(static_cast<uint16_t>(model_));
    header_.bytes[ProjectHeaderRec::OffZero] = 0;
    header_.SetCodeGenTarget(static_cast<uint8_t>(codeGenTarget_));
    header_.SetVersion(ProjectHeaderRec::CurrentVersion);
    header_.SetFormat(ProjectHeaderRec::FormatWord);
    // A password of an old file in text form is stored hashed from now on.
    uint8_t* password = header_.Field(ProjectHeaderRec::OffPassword);
    if (header_.PasswordForm() == ProjectPasswordForm::Text && password[0] != 0) {
        // The text is copied first because the store call writes into the same field. strnlen
        // bounds the length, as a password that fills the field has no terminator.
        const std::string text(reinterpret_cast<const char*>(password),
                               strnlen(reinterpret_cast<const char*>(password), ProjectHeaderRec::PasswordSize));
        uint8_t form = 0;
        if (!ProjectPassword_Store(text, password, &form))
            return false;
        // The form must change together with the bytes, or the next save would take the hash for
        // text and hash it again.
        header_.SetPasswordForm(form);
    }
    out.bytes(header_.bytes.data(), ProjectHeaderRec::Size);
    return true;
}

bool CLadderDoc::ReadHeader(ByteReader& in)
{
    if (!in.bytes(header_.bytes.data(), ProjectHeaderRec::Size))
        return false;
    model_ = header_.PlcType();
    codeGenTarget_ = header_.CodeGenTarget();
    locked_ = ProjectPassword_IsSet(header_.Field(ProjectHeaderRec::OffPassword), header_.PasswordForm());
    // This is handed the whole document, so it comes after the members above have been taken from
    // the new header.
    c_plc_RamRes_updata_formDoc(*this);
    return true;
}

bool CLadderDoc::WritePlcParam(ByteWriter& out)
{
    out.bytes(param_.bytes.data(), PlcParamRec::Size);
    return true;
}

bool CLadderDoc::ReadPlcParam(ByteReader& in)
{
    // The version word is part of the record, so it is only peeked at and the position put back
    // before the whole record is read.
    const size_t at = in.pos();
    const int32_t version = in.i32le();
    if (!in.ok() || !in.seek(at))
        return false;
    bool ok;
    // Versions above 2 are read with the current record size as well.
    if (version >= 2) {
        ok = in.bytes(param_.bytes.data(), PlcParamRec::Size);
    } else if (version == 1) {
        uint8_t old[PlcParamV1_Size];
        ok = in.bytes(old, sizeof old);
        if (ok) {
            ConvertPlcParamV1(old, param_.bytes.data());
            // The tail is zeroed so that nothing param_ held before the load remains there.
            std::memset(param_.bytes.data() + PlcParamRec::OffRetentive2, 0,
                        PlcParamRec::Size - PlcParamRec::OffRetentive2);
        }
    } else {
        // Version 0 or a negative one is skipped over, and param_ keeps the values it had.
        ok = in.skip(PlcParamV0_Size);
    }
    param_.SetVersion(PlcParamRec::CurrentVersion);
    return ok;
}

// Each area is a length word followed by that many bytes, MB before VB. The limits depend on
// model_, so the header must have been read.
bool CLadderDoc::ReadAreaSection(ByteReader& in)
{
    for (int area : {OperandType::MB, OperandType::VB}) {
        const uint32_t n = in.u32le();
        const int size = PlcModule_AreaSize(static_cast<int>(model_), area);
        // The sign is tested before the cast: a size of -1 would become 4294967295 and let through
        // any length.
        if (!in.ok() || size < 0 || n > static_cast<uint32_t>(size) || !in.need(n))
            return in.fail();
        if (memImage_)
            memImage_->SetAreaStart(area, in.here(), n);
        // The bytes are skipped even without a memory image, so that the next length word is read
        // from the right place.
        in.skip(n);
    }
    return true;
}
