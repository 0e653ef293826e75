// The project password field of the project header: 32 bytes and a form byte.
// Form 0 (old files) holds the password text itself; form 1, the form written
// here, holds a 16-byte salt and 16 bytes of PBKDF2-HMAC-SHA1 of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t ProjectPassword_FieldSize = 32;
constexpr size_t ProjectPassword_SaltSize = 16;
constexpr uint32_t ProjectPassword_Iterations = 20000;

namespace ProjectPasswordForm {
enum : uint8_t {
    Text = 0,
    Hashed = 1,
};
}

// The field protects the project (a hashed field always does).
bool ProjectPassword_IsSet(const uint8_t* field, uint8_t form);

// Stores the hashed form of `password` (8-bit text, cut to 32 bytes) with a
// fresh salt from the system's random source into `field` and `form`. An empty
// password zeroes both. False, and nothing changed, when no random bytes could
// be had.
bool ProjectPassword_Store(const std::string& password, uint8_t* field, uint8_t* form);

// Whether `typed` (8-bit text, cut to 32 bytes) opens the field; true when no
// password is set. Both forms are compared in constant time.
bool ProjectPassword_Matches(const uint8_t* field, uint8_t form, const std::string& typed);

// The salt comes from the system's random source unless another is installed
// (InstallProjectPasswordRandomSource, ladder/InstallPoints.h).
