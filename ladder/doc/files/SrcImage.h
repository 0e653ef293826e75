// The controller source image: the .dev form of a project framed for the
// controller's source area (header numbers big-endian):
//
//   0  u16 length 18 + n (bit 15 clear)    2  0x55 0xAA
//   4  u16 sum of the n data bytes          6  10 zero bytes
//  16  n data bytes (the .dev form)          16 + n  0x55 0xAA
//  18 + n  0x88, only when 18 + n is odd (the stored image has an even size)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t SrcImage_HeaderSize = 16;
constexpr size_t SrcImage_FrameSize = 18;     // header and trailer
constexpr size_t SrcImage_MaxLength = 0x7FFF; // the length field's bit 15 stays clear
// Shortest length that can hold a project: the frame and a .dev header.
constexpr size_t SrcImage_MinLength = SrcImage_FrameSize + 22;

// Frames `n` bytes of a .dev form into `image`. False (and `image` empty) when
// 18 + n exceeds 32767.
bool SrcImage_Build(const void* dev, size_t n, std::string& image);
// The length in the header at `bytes`, or 0 when fewer than 16 bytes are given, the
// marker is not 0x55 0xAA, bit 15 of the length is set or the length is too short
// to hold a project.
uint32_t SrcImageHeaderLength(const void* bytes, size_t size);
// The .dev form inside an uploaded image: the header must be valid, `size` must equal
// its length and the image must end with 0x55 0xAA. The data sum is not checked (the
// gzip file inside carries its own check). False, and `dev` unchanged, otherwise.
bool SrcImage_Unpack(const void* image, size_t size, std::string& dev);
