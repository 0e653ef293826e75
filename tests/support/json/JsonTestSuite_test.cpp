// The reader against the JSONTestSuite parsing corpus, with python3's json
// module as the reference for the values.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <wx/mstream.h>

#include "support/json/JsonReader.h"
#include "support/json/JsonWriter.h"
#include "tests/support/json/JsonTestUtil.h"

using jsontest::Canon;

namespace {

// Has no slash at the end; callers add it. The same joined text serves as the key into python's
// results.
std::string CorpusDir()
{
    return testutil::TestDataDir() + "/JSONTestSuite/test_parsing";
}

// Files of the corpus whose names start with `prefix`, sorted.
std::vector<std::string> Files(const std::string& prefix)
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(CorpusDir())) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name. An empty
        // prefix matches there too, so Files("") lists the whole folder.
        if (name.rfind(prefix, 0) == 0)
            files.push_back(name);
    }
    // Directory order is not fixed. The mangling test picks documents by index from a fixed seed,
    // so it needs the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// A file that cannot be read marks the test as failed, but the caller still goes on with whatever
// is in data.
std::string Read(const std::string& name)
{
    std::string data;
    EXPECT_TRUE(testutil::ReadFile(CorpusDir() + "/" + name, data)) << name;
    return data;
}

// Returns the reader's result, 0 when there was no error. The error texts are copied out only when
// the caller passes a list, and the list is then replaced even if there were none.
int Parse(const std::string& doc, int flags, JsonValue& value, wxArrayString* errors = nullptr)
{
    JsonReader reader(flags, 30);
    // Passing the bytes with their length keeps zero bytes and broken UTF-8 in the document, which
    // a conversion to wxString first could lose. The stream reads straight from doc, so doc must
    // outlive it.
    wxMemoryInputStream is(doc.data(), doc.size());
    const int result = reader.Parse(is, &value);
    if (errors)
        *errors = reader.GetErrors();
    return result;
}

// Invalid documents the reader takes without an error, each with the rule
// that lets it through.
const char kTrailingComma[] = "a comma before a close bracket is dropped";
// For example, "[1]x" reads as [1].
const char kAfterRoot[] = "text after the root's close bracket is not read";
// A document without either bracket gets an error instead, which the scalar branch of the first
// test checks.
const char kBeforeRoot[] = "text before the first '{' or '[' is skipped";
// "-01" and "+1" fall under this rule; "1.0" has a point and falls under the next one.
const char kDigits[] = "integer tokens are an optional sign and decimal digits (leading zeros and '+' allowed)";
// Reading whole means that no character of the token is left over: "0x1" passes, "1x" does not.
const char kStrtod[] = "other number tokens are whatever strtod reads whole (hex, 'inf', 'nan', '1.', '.e1')";
const char kRawBytes[] = "bytes other than '\"' and '\\\\' go into a string unchanged, control characters included";
const char kZeroByte[] = "a zero byte outside a string is skipped";

// The tests look only at the file names; the rule texts are there for the reader. The table has to
// match the reader exactly, since both an unlisted document that passes and a listed one that
// fails are reported.
const std::map<std::string, const char*> kAcceptedInvalid = {
    {"n_array_extra_comma.json", kTrailingComma},
    {"n_array_number_and_comma.json", kTrailingComma},
    {"n_object_trailing_comma.json", kTrailingComma},
    {"n_array_comma_after_close.json", kAfterRoot},
    {"n_array_extra_close.json", kAfterRoot},
    {"n_object_trailing_comment.json", kAfterRoot},
    {"n_object_trailing_comment_open.json", kAfterRoot},
    {"n_object_trailing_comment_slash_open.json", kAfterRoot},
    {"n_object_trailing_comment_slash_open_incomplete.json", kAfterRoot},
    {"n_object_with_trailing_garbage.json", kAfterRoot},
    {"n_structure_array_trailing_garbage.json", kAfterRoot},
    {"n_structure_array_with_extra_array_close.json", kAfterRoot},
    {"n_structure_double_array.json", kAfterRoot},
    {"n_structure_object_followed_by_closing_object.json", kAfterRoot},
    {"n_structure_object_with_trailing_garbage.json", kAfterRoot},
    {"n_structure_trailing_#.json", kAfterRoot},
    {"n_structure_incomplete_UTF8_BOM.json", kBeforeRoot},
    {"n_number_+1.json", kDigits},
    {"n_number_-01.json", kDigits},
    {"n_number_neg_int_starting_with_zero.json", kDigits},
    {"n_number_with_leading_zero.json", kDigits},
    {"n_number_+Inf.json", kStrtod},
    {"n_number_-2..json", kStrtod},
    {"n_number_-NaN.json", kStrtod},
    {"n_number_0.e1.json", kStrtod},
    {"n_number_2.e+3.json", kStrtod},
    {"n_number_2.e-3.json", kStrtod},
    {"n_number_2.e3.json", kStrtod},
    {"n_number_hex_1_digit.json", kStrtod},
    {"n_number_hex_2_digits.json", kStrtod},
    {"n_number_minus_infinity.json", kStrtod},
    {"n_number_neg_real_without_int_part.json", kStrtod},
    {"n_number_real_without_fractional_part.json", kStrtod},
    {"n_string_unescaped_ctrl_char.json", kRawBytes},
    {"n_string_unescaped_newline.json", kRawBytes},
    {"n_string_unescaped_tab.json", kRawBytes},
    {"n_structure_null-byte-outside-string.json", kZeroByte},
};

} // namespace

TEST(JsonTestSuite, ValidDocumentsGiveTheValuesPythonReads)
{
    const std::vector<std::string> files = Files("y_");
    // Catches a corpus that is present but incomplete, which would otherwise pass with few
    // documents checked.
    ASSERT_GT(files.size(), 90u);
    std::vector<std::string> paths;
    for (const std::string& f : files)
        paths.push_back(CorpusDir() + "/" + f);
    const std::map<std::string, std::string> python = jsontest::PythonCanon(paths);

    int containers = 0;
    int scalars = 0;
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        const auto it = python.find(CorpusDir() + "/" + f);
        ASSERT_NE(it, python.end());
        // A leading '!' marks a file that python refused, followed by its complaint.
        ASSERT_NE(it->second[0], '!') << it->second;
        JsonValue value;
        wxArrayString errors;
        const int result = Parse(Read(f), JSONREADFLAG_NONE, value, &errors);
        const char first = it->second[0];
        // The first character of the Canon text tells the kind of root: '[' or '{' for a
        // container, 's' for a string, 'n' for a number or null.
        if (first == '[' || first == '{') {
            ++containers;
            EXPECT_EQ(result, 0) << jsontest::Utf8(wxJoin(errors, '\n'));
            EXPECT_EQ(Canon(value), it->second);
        } else {
            ++scalars;
            // Must stop the test here on a mismatch, because the next check indexes errors[0].
            ASSERT_EQ(errors.size(), 1u);
            // Drops whatever precedes the message, up to and including the three characters " - ".
            // The position is found in the wxString but used on the UTF-8 text, so the two agree
            // only while that prefix is ASCII.
            EXPECT_EQ(jsontest::Utf8(errors[0]).substr(errors[0].find(" - ") + 3),
                      "Cannot find a start object/array character");
        }
    }
    // Both counts must be above zero, or one of the two branches was not tested.
    EXPECT_GT(containers, 0);
    EXPECT_GT(scalars, 0);
}

TEST(JsonTestSuite, InvalidDocumentsGiveAnErrorOrAreListed)
{
    // Collected during the loop so that entries of the table can be checked in the other direction
    // afterwards.
    std::set<std::string> accepted;
    for (const std::string& f : Files("n_")) {
        JsonValue value;
        if (Parse(Read(f), JSONREADFLAG_NONE, value) == 0) {
            accepted.insert(f);
            EXPECT_TRUE(kAcceptedInvalid.count(f)) << f << " is accepted without an error";
        }
    }
    for (const auto& entry : kAcceptedInvalid)
        EXPECT_TRUE(accepted.count(entry.first)) << entry.first << " is listed but now gives an error";
}

TEST(JsonTestSuite, EveryFileReadsSafelyWithAnyFlags)
{
    // 0xFF sets the eight low flag bits at once, including combinations that the other rows leave
    // out.
    const int flagSets[] = {JSONREADFLAG_NONE, JSONREADFLAG_LENIENT,
                            JSONREADFLAG_LENIENT | JSONREADFLAG_KEEP_COMMENTS | JSONREADFLAG_BUFFERS_OK,
                            0xFF};
    for (const std::string& f : Files("")) {
        const std::string doc = Read(f);
        for (int flags : flagSets) {
            JsonValue value;
            const int result = Parse(doc, flags, value);
            EXPECT_GE(result, 0) << f;
            // The count may go one above the 30 that Parse() hands to the reader.
            EXPECT_LE(result, 31) << f;
            // Whatever was read can be written.
            wxString text;
            // The value may be only partly filled after errors. The text is not compared; the
            // point is that writing it runs to the end.
            JsonWriter(JSONWRITESTYLE_PRETTY | JSONWRITESTYLE_COMMENTS).Write(value, text);
        }
    }
}

TEST(JsonTestSuite, MangledDocumentsReadSafely)
{
    // Fixed seed: the same mangled documents every run.
    std::mt19937 rng(20240611);
    std::vector<std::string> docs;
    for (const std::string& f : Files("")) {
        const std::string doc = Read(f);
        // Each round copies one document and reads it once per flag set, so large ones are kept
        // out of the pool.
        if (doc.size() < 4096)
            docs.push_back(doc);
    }
    // Brackets, separators, quotes, comment marks and the letters and signs of numbers and
    // literals. The last two are bytes that are not valid UTF-8 alone: a continuation byte and a
    // lead byte.
    const char pieces[] = "{}[]:,\"'/*\\\n\r\t 0-+eE.tfnu\x80\xC3";
    const int flagSets[] = {JSONREADFLAG_NONE, JSONREADFLAG_LENIENT | JSONREADFLAG_KEEP_COMMENTS,
                            JSONREADFLAG_KEEP_COMMENTS | JSONREADFLAG_COMMENT_FOLLOWS | JSONREADFLAG_BUFFERS_OK};
    int clean = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string doc = docs[rng() % docs.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the size, so that an insertion can land after the last
            // character; for "[1]" it runs from 0 to 3. Erasing and overwriting have nothing to
            // act on there and skip the edit.
            const size_t pos = doc.empty() ? 0 : rng() % (doc.size() + 1);
            // The -1 keeps the terminating zero of the literal out of the choice.
            const char c = pieces[rng() % (sizeof pieces - 1)];
            switch (rng() % 3) {
            case 0:
                doc.insert(pos, 1, c);
                break;
            case 1:
                if (pos < doc.size())
                    doc.erase(pos, 1);
                break;
            default:
                if (pos < doc.size())
                    doc[pos] = c;
                break;
            }
        }
        for (int flags : flagSets) {
            JsonValue value;
            const int result = Parse(doc, flags, value);
            // The flag sets other than NONE are only read, without comparing anything. Documents
            // with errors also stop here, as their value may be incomplete.
            if (result != 0 || flags != JSONREADFLAG_NONE)
                continue;
            // What reads without an error reads the same after writing.
            ++clean;
            for (int style : {JSONWRITESTYLE_COMPACT, JSONWRITESTYLE_PRETTY}) {
                wxString text;
                JsonWriter(style).Write(value, text);
                JsonValue again;
                JsonReader reader(JSONREADFLAG_NONE, 30);
                EXPECT_EQ(reader.Parse(text, &again), 0) << jsontest::Utf8(text);
                // The first reading keeps more digits than the writer does: 3.14159265358979 comes
                // back as 3.141592654. The reader also takes "inf" and "nan", which are written as
                // null. Rounded() applies both changes to the expected value.
                EXPECT_TRUE(again.IsSameAs(jsontest::Rounded(value))) << jsontest::Utf8(text);
            }
        }
    }
    // Shows that enough mangled documents were still readable for the write and read-back check to
    // mean something.
    EXPECT_GT(clean, 100);
}
