/*
 * Parses device information texts into a process-wide map of numbered text slots and answers
 * single slots as CP936 text. A parse replaces the slots of its own kind and leaves those of the
 * other kinds alone, so a reader sees the last text of that kind that parsed. A member that is
 * missing or not a string is stored as an empty text, which the readers treat like an absent slot.
 */
#include "support/firmware/FirmwareInfo.h"

#include <map>

#include "support/json/JsonReader.h"
#include "support/json/JsonValue.h"
#include "support/json/JsonWriter.h"
#include "support/text/Cp936.h"

namespace {

constexpr int kSelectors[] = {1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 40, 41, 42, 43};

std::map<int, wxString>& Slots()
{
    static std::map<int, wxString> slots;
    return slots;
}

bool IsSelector(int selector)
{
    for (int s : kSelectors)
        if (s == selector)
            return true;
    return false;
}

// The member when it is a string; `found` tells whether it was.
wxString TextMember(const JsonValue& doc, const char* key, bool* found = nullptr)
{
    // A text that parses to something other than an object, such as an array, does not fail; its
    // member slots just become empty.
    const JsonValue* member = doc.IsObject() ? doc.Find(wxString(key)) : nullptr;
    const bool ok = member && member->IsString();
    if (found)
        *found = ok;
    return ok ? member->AsString() : wxString();
}

// The first key of the pair that holds a string.
wxString EitherMember(const JsonValue& doc, const char* key, const char* other)
{
    bool found = false;
    const wxString text = TextMember(doc, key, &found);
    // An empty string under the first key still wins; the second key is read only when the first
    // holds no string.
    return found ? text : TextMember(doc, other);
}

} // namespace

bool FirmwareUpgrad_x_ParseInfoJson(const wxString& text, int kind)
{
    if (kind != 0 && kind != 1 && kind != 3)
        return false;
    JsonValue doc;
    JsonReader reader(JSONREADFLAG_LENIENT, 30);
    if (reader.Parse(text, &doc) != 0)
        return false;
    std::map<int, wxString>& slots = Slots();
    if (kind == 3) {
        slots[40] = TextMember(doc, "id");
        slots[41] = EitherMember(doc, "cp", "cpy");
        slots[42] = EitherMember(doc, "au", "auth");
        slots[43] = EitherMember(doc, "ot", "oth");
    } else {
        // Kind 0 counts from 10 and kind 1 from 20, so "dev" of kind 0 lands in slot 13, the one
        // FirmwareUpgrad_x_SplitModel reads.
        const int base = kind == 0 ? 10 : 20;
        const char* keys[] = {"ser", "ver", "dt", "dev"};
        for (int i = 0; i < 4; ++i)
            slots[base + i] = TextMember(doc, keys[i]);
    }
    wxString rewritten;
    JsonWriter(JSONWRITESTYLE_PRETTY, 0, 3).Write(doc, rewritten);
    slots[kind == 0 ? 1 : kind == 1 ? 2 : 3] = rewritten;
    return true;
}

std::optional<std::string> FirmwareUpgrad_x_ClearInfo(int selector)
{
    if (selector == 0) {
        Slots().clear();
        return std::nullopt;
    }
    if (!IsSelector(selector))
        return std::nullopt;
    // Reading leaves the slot in place, so the same selector can be asked again.
    const auto it = Slots().find(selector);
    if (it == Slots().end() || it->second.empty())
        return std::nullopt;
    return Cp936_Text(it->second);
}

std::optional<std::string> FirmwareUpgrad_x_SplitModel()
{
    const auto it = Slots().find(13);
    if (it == Slots().end() || it->second.empty())
        return std::nullopt;
    const wxString& dev = it->second;
    // An '@' wins even when a '-' comes before it: AB-1@x gives AB-1, while AB-1 alone gives AB.
    size_t at = dev.find('@');
    if (at == wxString::npos)
        at = dev.find('-');
    if (at == wxString::npos)
        return std::nullopt;
    return Cp936_Text(dev.Left(at));
}
