// Helpers of the JSON tests: recorded assertions, texts of value trees for
// comparisons, the python3 json checker and a decimal-comma locale.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <locale.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <wx/debug.h>
#include <wx/string.h>

#include "support/json/JsonValue.h"
#include "tests/common/TestUtil.h"

namespace jsontest {

// An array of the given values.
inline JsonValue ArrayOf(std::initializer_list<JsonValue> items)
{
    JsonValue a(JSONTYPE_ARRAY);
    for (const JsonValue& v : items)
        a.Append(v);
    return a;
}

// Records the assertions reported while it lives, as "operation: condition"
// or "operation: condition: message".
class AssertLog
{
public:
    AssertLog() : previous_(wxSetAssertHandler(&AssertLog::Handler)) { Current() = this; }
    ~AssertLog()
    {
        wxSetAssertHandler(previous_);
        Current() = nullptr;
    }
    AssertLog(const AssertLog&) = delete;
    AssertLog& operator=(const AssertLog&) = delete;

    // The entries so far, then forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(entries_);
        return out;
    }
    // The conditions (or, for unconditional failures, the messages) so far.
    std::vector<std::string> TakeConditions()
    {
        std::vector<std::string> out;
        out.swap(conditions_);
        entries_.clear();
        return out;
    }

private:
    static AssertLog*& Current()
    {
        static AssertLog* current = nullptr;
        return current;
    }
    static void Handler(const wxString& /*file*/, int /*line*/, const wxString& func,
                        const wxString& cond, const wxString& msg)
    {
        AssertLog* log = Current();
        if (!log)
            return;
        std::string entry = (func + ": " + cond).utf8_string();
        if (!msg.empty())
            entry += ": " + msg.utf8_string();
        log->entries_.push_back(entry);
        log->conditions_.push_back(cond == "Assert failure" ? msg.utf8_string() : cond.utf8_string());
    }

    wxAssertHandler_t previous_;
    std::vector<std::string> entries_;
    std::vector<std::string> conditions_;
};

inline std::string Utf8(const wxString& s)
{
    return s.utf8_string();
}

inline wxString W(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

inline std::string Double17(double d)
{
    char buf[40];
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    locale_t old = uselocale(c);
    snprintf(buf, sizeof buf, "%.17g", d);
    uselocale(old);
    freelocale(c);
    return buf;
}

inline std::string QuoteText(const wxString& s)
{
    std::string out = "\"";
    const wchar_t* w = s.wc_str();
    for (size_t i = 0; i < s.length(); ++i) {
        const uint32_t c = static_cast<uint32_t>(w[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[16];
            snprintf(buf, sizeof buf, "\\u{%X}", c);
            out += buf;
        }
    }
    return out + "\"";
}

inline std::vector<std::pair<std::wstring, const JsonValue*>> SortedMembers(const JsonValue& v)
{
    std::vector<std::pair<std::wstring, const JsonValue*>> members;
    if (const JsonMemberMap* map = v.AsMap())
        for (const auto& m : *map)
            members.emplace_back(m.first.ToStdWstring(), &m.second);
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return members;
}

// The value as python's checker prints it: numbers by value ("n" and the
// decimal digits of an integer or the %.17g text of a double), strings with
// every character outside printable ASCII as \u{hex}, members sorted by name.
inline std::string Canon(const JsonValue& v)
{
    char buf[40];
    switch (v.GetRefData() ? v.GetRefData()->m_type : JSONTYPE_INVALID) {
    case JSONTYPE_NULL:
        return "null";
    case JSONTYPE_BOOL:
        return v.AsBool() ? "true" : "false";
    case JSONTYPE_INT:
        snprintf(buf, sizeof buf, "n%" PRId64, static_cast<int64_t>(v.AsInt64()));
        return buf;
    case JSONTYPE_UINT:
        snprintf(buf, sizeof buf, "n%" PRIu64, static_cast<uint64_t>(v.AsUInt64()));
        return buf;
    case JSONTYPE_DOUBLE:
        return "n" + Double17(v.AsDouble());
    case JSONTYPE_STRING:
        return "s" + QuoteText(v.AsString());
    case JSONTYPE_ARRAY: {
        std::string out = "[";
        for (int i = 0; i < v.Size(); ++i)
            out += (i ? "," : "") + Canon(*v.Find(static_cast<unsigned>(i)));
        return out + "]";
    }
    case JSONTYPE_OBJECT: {
        std::string out = "{";
        bool first = true;
        for (const auto& m : SortedMembers(v)) {
            out += (first ? "" : ",") + ("s" + QuoteText(wxString(m.first))) + ":" + Canon(*m.second);
            first = false;
        }
        return out + "}";
    }
    case JSONTYPE_MEMORYBUFF: {
        std::string out = "b";
        const wxMemoryBuffer b = v.AsMemoryBuff();
        for (size_t i = 0; i < b.GetDataLen(); ++i) {
            snprintf(buf, sizeof buf, "%02X", static_cast<const unsigned char*>(b.GetData())[i]);
            out += buf;
        }
        return out;
    }
    default:
        return "invalid";
    }
}

// As Canon, but numbers keep how they are stored: i5 (signed), u5 (unsigned), d1.5 (double).
inline std::string Typed(const JsonValue& v)
{
    char buf[40];
    switch (v.GetRefData() ? v.GetRefData()->m_type : JSONTYPE_INVALID) {
    case JSONTYPE_INT:
        snprintf(buf, sizeof buf, "i%" PRId64, static_cast<int64_t>(v.AsInt64()));
        return buf;
    case JSONTYPE_UINT:
        snprintf(buf, sizeof buf, "u%" PRIu64, static_cast<uint64_t>(v.AsUInt64()));
        return buf;
    case JSONTYPE_DOUBLE:
        return "d" + Double17(v.AsDouble());
    case JSONTYPE_ARRAY: {
        std::string out = "[";
        for (int i = 0; i < v.Size(); ++i)
            out += (i ? "," : "") + Typed(*v.Find(static_cast<unsigned>(i)));
        return out + "]";
    }
    case JSONTYPE_OBJECT: {
        std::string out = "{";
        bool first = true;
        for (const auto& m : SortedMembers(v)) {
            out += (first ? "" : ",") + QuoteText(wxString(m.first)) + ":" + Typed(*m.second);
            first = false;
        }
        return out + "}";
    }
    case JSONTYPE_STRING:
        return QuoteText(v.AsString());
    default:
        return Canon(v);
    }
}

// The value as the writer keeps it: doubles to 10 significant digits, and
// infinities and NaN (which JSON cannot hold) as null.
inline JsonValue Rounded(const JsonValue& v)
{
    switch (v.GetRefData() ? v.GetRefData()->m_type : JSONTYPE_INVALID) {
    case JSONTYPE_DOUBLE: {
        const double d = v.AsDouble();
        if (!std::isfinite(d))
            return JsonValue();
        char buf[40];
        locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        snprintf(buf, sizeof buf, "%.10g", d);
        const double back = strtod_l(buf, nullptr, c);
        freelocale(c);
        return JsonValue(back);
    }
    case JSONTYPE_ARRAY: {
        JsonValue out(JSONTYPE_ARRAY);
        for (int i = 0; i < v.Size(); ++i)
            out.Append(Rounded(*v.Find(static_cast<unsigned>(i))));
        return out;
    }
    case JSONTYPE_OBJECT: {
        JsonValue out(JSONTYPE_OBJECT);
        for (const auto& m : *v.AsMap())
            out[m.first] = Rounded(m.second);
        return out;
    }
    default:
        return v;
    }
}

// Runs the python3 json checker over files; returns file path -> Canon text,
// or "!" and python's complaint when python refuses the file.
inline std::map<std::string, std::string> PythonCanon(const std::vector<std::string>& files)
{
    std::map<std::string, std::string> result;
    std::string list;
    for (const std::string& f : files)
        list += f + "\n";
    std::string out;
    const std::string cmd = testutil::ShellQuote(testutil::Python()) + " "
                            + testutil::ShellQuote(testutil::TestsDir() + "/support/json/tools/json_canon.py");
    const int rc = testutil::Run(cmd, &out, &list);
    EXPECT_EQ(rc, 0) << "json_canon.py failed";
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(pos, end - pos);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            result[line.substr(0, tab)] = line.substr(tab + 1);
        pos = end + 1;
    }
    return result;
}

// A locale with a decimal comma (de_DE), compiled once into the build tree.
// Null when it cannot be made.
inline locale_t CommaLocale()
{
    static locale_t loc = [] {
        const std::string dir = testutil::BuildDir() + "/test-locales";
        const std::string name = dir + "/de_DE.UTF-8";
        if (!std::filesystem::exists(name + "/LC_NUMERIC")) {
            // Tests run in parallel: compile into a folder of our own, then rename it into
            // place; whoever renames first wins and the others drop their copy.
            std::filesystem::create_directories(dir);
            const std::string own = name + ".tmp" + std::to_string(getpid());
            testutil::Run("localedef -i de_DE -f UTF-8 " + testutil::ShellQuote(own) + " 2>/dev/null");
            std::error_code ec;
            std::filesystem::rename(own, name, ec);
            std::filesystem::remove_all(own, ec);
        }
        // glibc keeps a little memory of a locale loaded through LOCPATH.
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable();
#endif
        setenv("LOCPATH", dir.c_str(), 1);
        const locale_t made = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
        unsetenv("LOCPATH");
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
        return made;
    }();
    return loc;
}

// Runs `body` with the calling thread in the decimal-comma locale.
template <class F>
void InCommaLocale(F body)
{
    const locale_t loc = CommaLocale();
    ASSERT_NE(loc, static_cast<locale_t>(nullptr)) << "could not make the de_DE locale";
    const locale_t old = uselocale(loc);
    char probe[16];
    snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the locale has no decimal comma";
    body();
    uselocale(old);
}

} // namespace jsontest
