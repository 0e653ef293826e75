/*
 * Turns a device list into the text of a configuration file, and one line of such text back into a
 * device. A save obtains an output for the target path, passes it with the list to
 * IOConfigFile_Write and then calls Commit, because until then the lines only gather in memory.
 * Reading goes line by line: the line is split into fields, the first field tells a comment from a
 * device, and the others are converted in column order into the caller's device. Writer and parser
 * share the column order, the separator and the address letters, so a change to one side needs the
 * same change on the other.
 */
#include "tools/ioconfig/IOConfigFile.h"

#include <algorithm>
#include <cstdint>
#include <wx/filename.h>
#include <wx/log.h>

#include "support/file/SafeFile.h"

namespace {

// Holds the whole text of one save. WriteLine cannot report a failure here, so a target that
// cannot be written shows up only in the result of Commit.
class BufferedOutput : public IIOConfigOutput
{
public:
    explicit BufferedOutput(const wxString& path) : path_(path) {}
    bool WriteLine(const wxString& line) override
    {
        // The length taken is that of the UTF-8 bytes, not the character count of the line, so a
        // path with non-ASCII letters is appended whole.
        const wxScopedCharBuffer utf8 = line.utf8_str();
        data_.append(utf8.data(), utf8.length());
        data_ += '\n';
        return true;
    }
    bool Commit() override
    {
        // The caller learns only that the write failed; the reason goes to the debug log.
        wxString error;
        if (SafeFile_Write(path_, data_, 0644, &error))
            return true;
        wxLogDebug("I/O configuration not written to %s: %s", path_, error);
        return false;
    }

private:
    wxString path_;
    std::string data_;
};

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// An optional sign followed only by decimal digits; empty counts too.
bool LooksNumeric(const wxString& field)
{
    // An empty field or a lone sign passes as well. IOConfigFile_ParseLine then fails on it in
    // ReadInt, so a line such as ",1,200" is reported as an error and not skipped as a comment.
    size_t i = 0;
    if (i < field.length() && (field[i] == '+' || field[i] == '-'))
        ++i;
    for (; i < field.length(); ++i)
        if (!IsDigit(field[i]))
            return false;
    return true;
}

// Digits only, at least one, up to `limit`.
bool ReadDigits(const wxString& text, size_t from, uint64_t limit, uint64_t& value)
{
    if (from >= text.length())
        return false;
    value = 0;
    for (size_t i = from; i < text.length(); ++i) {
        if (!IsDigit(text[i]))
            return false;
        // The limit is tested after each digit, so value is at most 0xFFFFFFFF before the next
        // multiplication and the 64-bit product cannot wrap, however long the text is.
        value = value * 10 + static_cast<uint64_t>(text[i].GetValue() - '0');
        if (value > limit)
            return false;
    }
    return true;
}

// The whole field in base 10 with an optional sign, as a 32-bit signed value.
bool ReadInt(const wxString& field, int32_t& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < field.length() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    uint64_t value;
    // The negative range reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (!ReadDigits(field, i, negative ? 2147483648ull : 2147483647ull, value))
        return false;
    // The sign is applied in 64 bits because 2147483648 has no int32_t form.
    out = negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
    return true;
}

// A starting address: the letters (one, or two for the analogue type) are
// dropped, the rest is an unsigned number.
bool ReadAddress(const wxString& field, IODEVICE type, uint32_t& out)
{
    uint64_t value;
    // X16 is read from index 1 and gives 16, AI4 from index 2 and gives 4. A field with nothing
    // behind its letters fails in ReadDigits.
    if (!ReadDigits(field, type == IODEVICE_AB_IF2XOF2I ? 2 : 1, 0xFFFFFFFFull, value))
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// Fields split at comma, CR and LF; a separator at the end gives no empty field.
std::vector<wxString> SplitFields(const wxString& line)
{
    std::vector<wxString> fields;
    if (line.empty())
        return fields;
    wxString cur;
    // Tells a finished last field from an open one: "a,b," gives two fields, while "a,,b" gives
    // three with an empty one in the middle.
    bool endsWithSeparator = false;
    for (wxUniChar c : line) {
        if (c == ',' || c == '\r' || c == '\n') {
            fields.push_back(cur);
            cur.clear();
            endsWithSeparator = true;
        } else {
            cur += c;
            endsWithSeparator = false;
        }
    }
    if (!endsWithSeparator)
        fields.push_back(cur);
    // The writer pads its columns with blanks, and the number readers accept no blanks, so the
    // padding has to go first.
    for (wxString& f : fields)
        f.Trim(true).Trim(false);
    return fields;
}

// Used for the messages that quote the rejected field. The format must take an integer and two
// strings, in the order line number, path, value.
wxString WithValue(const char* format, int number, const wxString& path, const wxString& value)
{
    return wxString::Format(format, number, path, value);
}

} // namespace

std::unique_ptr<IIOConfigOutput> IOConfigFile_OpenOutput(const wxString& path)
{
    if (path.empty() || wxDirExists(path))
        return nullptr;
    const wxFileName name(path);
    // A bare file name has no folder part; it refers to the current directory, and the folder test
    // is left out for it.
    const wxString folder = name.GetPath();
    if (!folder.empty() && !wxFileName::IsDirWritable(folder))
        return nullptr;
    return std::make_unique<BufferedOutput>(path);
}

std::vector<wxString> IOConfigFile_HeaderLines(const wxString& path)
{
    // Each line begins with "#", which LooksNumeric rejects, so the parser skips the header. The
    // type numbers and names repeat those of IODEVICE and IODevice_TypeName and must be kept in
    // step with them.
    return {
        "#FILE: " + path,
        "#Device Types: 1=OpenController",
        "#              2=Woodhead RJLnxx  TEN-888-R18-05",
        "#              3=Allen Bradley 1794-IB10XOB6",
        "#              4=Allen Bradley 1794-IF2XOF2I",
        "#",
        "#Device Ctrl   Scan     Device           Starting Input Starting Output",
        "#Type   Number Interval Address          Input    Size  Output   Size",
        "#------ ------ -------- ---------------- -------- ----- -------- ------",
    };
}

wxString IOConfigFile_DeviceLine(const CIODevice& d)
{
    const int type = d.GetType();
    // This type has no I/O mapping, so the line ends after the address. The final comma adds no
    // field when read back: the parser sees the type and three more fields, just what it asks for.
    if (type == IODEVICE_OpenController)
        return wxString::Format("%2d,%10d,%8d,%16s,", type, d.GetControllerNumber(), d.GetScanInterval(),
                                d.GetIpText());
    const bool analogue = type == IODEVICE_AB_IF2XOF2I;
    const wxString in = wxString::Format(analogue ? "AI%u" : "X%u", d.GetStartInput());
    const wxString out = wxString::Format(analogue ? "AO%u" : "Y%u", d.GetStartOutput());
    return wxString::Format("%2d,%10d,%8d,%16s,%8s,%5d,%8s,%6d", type, d.GetControllerNumber(), d.GetScanInterval(),
                            d.GetIpText(), in, d.GetInputCount(), out, d.GetOutputCount());
}

// Stops at the first refused line and does not call Commit; the caller does that after a true
// result. The list must not hold null pointers, since each entry is dereferenced.
bool IOConfigFile_Write(const wxString& path, const IODeviceList& devices, IIOConfigOutput& out)
{
    for (const wxString& line : IOConfigFile_HeaderLines(path))
        if (!out.WriteLine(line))
            return false;
    for (const auto& d : devices)
        if (!out.WriteLine(IOConfigFile_DeviceLine(*d)))
            return false;
    return true;
}

IOConfigLine IOConfigFile_ParseLine(const wxString& line, int number, const wxString& path, CIODevice& device,
                                    wxString& error)
{
    // Columns missing from this line keep their defaults, and a device reused for several lines
    // carries nothing over. After an error it may be partly filled.
    device = CIODevice();
    const std::vector<wxString> fields = SplitFields(line);
    // Blank lines (nothing but white space) are skipped like empty ones.
    if (fields.empty() || (fields.size() == 1 && fields[0].empty() && line.find(',') == wxString::npos))
        return IOConfigLine::Skip;

    // A lone comma gets this far although its only field is empty: the search for ',' above keeps
    // it from counting as blank, and it ends as an invalid device type.
    const wxString& typeField = fields[0];
    if (!LooksNumeric(typeField))
        return IOConfigLine::Skip;
    int32_t type;
    // The range is tested here because SetType would silently turn a type 9 into 4.
    if (!ReadInt(typeField, type) || type < IODEVICE_First || type > IODEVICE_Last) {
        error = wxString::Format("Invalid device type found at line %d in file %s.", number, path);
        return IOConfigLine::Error;
    }
    const size_t needed = type == IODEVICE_OpenController ? 3 : 7;
    if (fields.size() - 1 < needed) {
        error = wxString::Format("Invalid device entry found at line %d in file %s.\nMissing device parameters.",
                                 number, path);
        return IOConfigLine::Error;
    }
    // Must come before the address columns, as ReadAddress uses the device's type to decide how
    // many letters to drop.
    device.SetType(type);

    // Fields after the eighth are ignored. An OpenController line that does carry columns five to
    // eight has them checked and stored too.
    const size_t used = std::min<size_t>(fields.size(), 8);
    for (size_t k = 1; k < used; ++k) {
        const wxString& f = fields[k];
        int32_t value;
        uint32_t address;
        // k counts from 0 at the type, so k + 1 is the column number counted from 1.
        switch (k + 1) {
        case 2:
            if (!ReadInt(f, value)) {
                error = WithValue("Invalid Controller Number found at line %d in file %s.\nValue: %s", number, path,
                                  f);
                return IOConfigLine::Error;
            }
            device.SetControllerNumber(value);
            break;
        case 3:
            if (!ReadInt(f, value)) {
                error = WithValue("Invalid Scan Interval found at line %d in file %s.\nValue: %s", number, path, f);
                return IOConfigLine::Error;
            }
            // An interval out of range is no error: 5 is stored as 20, and -1 becomes a huge
            // unsigned value and is stored as 10000.
            device.SetScanInterval(static_cast<unsigned>(value));
            break;
        case 4:
            if (!device.SetIpAddress(f)) {
                error = WithValue("Invalid IP address found at line %d in file %s.\nValue: %s", number, path, f);
                return IOConfigLine::Error;
            }
            break;
        case 5:
            if (!ReadAddress(f, device.GetType(), address)) {
                error = WithValue("Invalid Input Address found at line %d in file %s.\nValue: %s", number, path, f);
                return IOConfigLine::Error;
            }
            device.SetStartInput(address);
            break;
        case 6:
            if (!ReadInt(f, value)) {
                error = WithValue("Invalid number of inputs found at line %d in file %s.\nValue: %s", number, path,
                                  f);
                return IOConfigLine::Error;
            }
            device.SetInputCount(value);
            break;
        case 7:
            if (!ReadAddress(f, device.GetType(), address)) {
                error = WithValue("Invalid Output Address found at line %d in file %s.\nValue: %s", number, path, f);
                return IOConfigLine::Error;
            }
            device.SetStartOutput(address);
            break;
        case 8:
            if (!ReadInt(f, value)) {
                error = WithValue("Invalid number of outputs found at line %d in file %s.\nValue: %s", number, path,
                                  f);
                return IOConfigLine::Error;
            }
            device.SetOutputCount(value);
            break;
        }
    }
    return IOConfigLine::Device;
}
