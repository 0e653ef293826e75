// The GPRS modem's text template: the time stamp put on it when the channel is
// applied, its stored byte form (CP936 and one zero byte) and its .ctxt files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <wx/string.h>

constexpr const char* Ctext_StartMarker = "<### ";
constexpr const char* Ctext_EndMarker = "###>";
// The stored run, its zero byte included, fits a group's payload.
constexpr size_t Ctext_StoredRoom = 8192;

// The text with a fresh start marker line carrying `timeText`, its lines
// trimmed, blank lines dropped, and nothing before the old start marker line
// or from the first end marker on.
wxString Ctext_Stamp(const wxString& text, const wxString& timeText);
// The same with the local time of the program's clock.
wxString Ctext_StampNow(const wxString& text);

// The CP936 form of a text; false when a character has none.
bool Ctext_Encode(const wxString& text, std::string& bytes);
// The text's CP936 bytes and a zero into `destination`; the number written.
// 0 (nothing written) for an empty text, a text without a CP936 form, and one
// whose run does not fit `capacity`.
size_t Ctext_ToBytes(uint8_t* destination, size_t capacity, const wxString& text);
// A stored run back into text, up to its first zero byte. False (text empty)
// when the bytes are not CP936.
bool Ctext_FromBytes(const uint8_t* bytes, size_t length, wxString& text);

// Bytes left in the command area of `areaBytes` when the other groups use
// `usedByOthers` and the text takes its CP936 length (no zero counted). May
// be negative.
int64_t Ctext_RemainBytes(int64_t areaBytes, int64_t usedByOthers, const wxString& text);
// The same on the live document for command-area slot `slot` (-1: the channel
// has none, every group counts as used).
int64_t Ctext_RemainBytesInDoc(int slot, const wxString& text);

// A .ctxt file: exactly the text's CP936 bytes, no byte-order mark, no zero.
// Written whole (a failed write leaves an old file as it was), created 0600.
bool Ctext_SaveFile(const wxString& path, const wxString& text, wxString* error = nullptr);
bool Ctext_LoadFile(const wxString& path, wxString& text, wxString* error = nullptr);
