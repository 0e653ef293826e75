// The record a configuration page puts on the clipboard in its private
// format: a head naming the page's kind (its block code), the record's version
// and the data length, then the data. A paste takes the data only when kind,
// version and length are the ones the page expects, so nothing from another
// program or another page reaches the parameter image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "KvPg", u32 kind, u16 version, u32 length, the data (little-endian).
constexpr size_t PageClip_HeadBytes = 14;

std::string PageClip_Pack(uint32_t kind, uint16_t version, const std::string& data);
// The data of a record of that kind and version holding exactly `length` bytes.
bool PageClip_Unpack(const std::string& record, uint32_t kind, uint16_t version, size_t length, std::string& data);
