// The package summary: the JSON text in the container description of every firmware
// image and ROM package, written from the section store and parsed back into module-wide
// fields. The summary buffer holds the text, its NUL and (for ROM packages) the carried
// block behind it. Texts in the buffer are CP936. Process-wide state, user-interface
// thread only.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

constexpr size_t kPackSummarySize = 1020;

// The 1020-byte summary buffer.
const char* PackSummary_Buffer();
// Length of the summary text (up to its NUL, at most 1020).
size_t PackSummary_TextLength();

// Fills the buffer from the section store:
//   {"product":..,"type":..,"name":..,"dt":..,"DataCnt":n,"Datas":[..]
//    [,"srccnt":n,"srcs":[..]]}
// Every text is a JSON string with '"', '\\' and control characters escaped. False, with
// the buffer zeroed, when a text is not CP936 or the summary and its NUL do not fit.
bool PackSummary_Write();

// Copies `length` bytes right behind the summary text's NUL; false, with nothing copied,
// when text length + length + 1 exceeds 1020.
bool PackSummary_AppendBlock(const void* block, size_t length);

// Zeroes the buffer and copies a package's description area into it (1020 bytes, or the
// whole area when shorter).
const char* PackSummary_Load(std::string_view description);

// Parses a summary text (CP936). False when it does not parse; the parsed fields are then
// unchanged. Otherwise the type and name texts, the section-name list ("Datas") and, with
// `withSources`, the source-name list ("srcs") are replaced; missing keys and values that
// are not strings leave their fields empty.
bool PackSummary_Parse(const char* text, bool withSources);
// The parsed fields as CP936 text (empty when none).
std::string PackSummary_Type();
std::string PackSummary_Name();
size_t PackSummary_DataCount();
// Null for an index at or past the count.
const std::string* PackSummary_DataName(size_t index);
size_t PackSummary_SourceCount();
const std::string* PackSummary_SourceName(size_t index);
// The parsed summary rewritten by the JSON writer (styled, indent step 3), as CP936 text.
std::string PackSummary_Text();
