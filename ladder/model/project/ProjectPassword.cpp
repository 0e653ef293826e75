/*
 * Writes and checks the 32-byte password field with its form byte. Storing cuts the text, draws a
 * salt, derives a key and only then overwrites the caller's field; matching derives the key again
 * with the stored salt. Old text fields are still matched as text. The replaceable random source
 * is the only shared state.
 */
#include "ladder/model/project/ProjectPassword.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "ladder/InstallPoints.h"
#include "support/digest/Pbkdf2.h"
#include "support/digest/SecureZero.h"

namespace {

// 32 - 16 = 16 bytes, the part of the field after the salt.
constexpr size_t kKeySize = ProjectPassword_FieldSize - ProjectPassword_SaltSize;

// getrandom may return fewer bytes than asked or be interrupted by a signal, hence the loop.
bool SystemRandom(uint8_t* buffer, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = getrandom(buffer + done, length - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Null selects SystemRandom.
std::atomic<bool (*)(uint8_t*, size_t)> g_random{nullptr};

bool RandomBytes(uint8_t* buffer, size_t length)
{
    // Loaded once, so the test and the call see the same pointer.
    bool (*source)(uint8_t*, size_t) = g_random.load();
    return (source ? source : SystemRandom)(buffer, length);
}

// Applied when storing and when matching, so a 40-byte password is accepted through its first 32
// bytes.
std::string CutToField(const std::string& text)
{
    return text.substr(0, ProjectPassword_FieldSize);
}

// Visits all n bytes, so the time does not show where the first difference lies.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n)
{
    uint8_t diff = 0;
    for (size_t i = 0; i < n; ++i)
        diff |= static_cast<uint8_t>(a[i] ^ b[i]);
    return diff == 0;
}

bool Derive(const std::string& password, const uint8_t* salt, uint8_t* key)
{
    return pbkdf2_hmac_sha1(reinterpret_cast<const unsigned char*>(password.data()),
                            static_cast<uint32_t>(password.size()), salt, ProjectPassword_SaltSize,
                            ProjectPassword_Iterations, key, kKeySize);
}

} // namespace

bool ProjectPassword_IsSet(const uint8_t* field, uint8_t form)
{
    return form == ProjectPasswordForm::Hashed || field[0] != 0;
}

bool ProjectPassword_Store(const std::string& password, uint8_t* field, uint8_t* form)
{
    const std::string text = CutToField(password);
    if (text.empty()) {
        std::memset(field, 0, ProjectPassword_FieldSize);
        *form = ProjectPasswordForm::Text;
        return true;
    }
    // Built aside, so a failure below leaves the caller's field as it was.
    uint8_t next[ProjectPassword_FieldSize];
    // A first byte of zero would read as "no password" where only the first
    // byte is looked at, so the salt never starts with one.
    do {
        if (!RandomBytes(next, ProjectPassword_SaltSize))
            return false;
    } while (next[0] == 0);
    if (!Derive(text, next, next + ProjectPassword_SaltSize))
        return false;
    std::memcpy(field, next, sizeof next);
    *form = ProjectPasswordForm::Hashed;
    SecureZero(next, sizeof next);
    return true;
}

bool ProjectPassword_Matches(const uint8_t* field, uint8_t form, const std::string& typed)
{
    if (!ProjectPassword_IsSet(field, form))
        return true;
    const std::string text = CutToField(typed);
    if (form == ProjectPasswordForm::Hashed) {
        uint8_t key[kKeySize];
        // A failed derivation counts as no match, and the unfilled key is not compared.
        const bool ok = Derive(text, field, key) && SameBytes(key, field + ProjectPassword_SaltSize, kKeySize);
        SecureZero(key, sizeof key);
        return ok;
    }
    // The text form: up to 32 bytes, without a terminator when full; both
    // sides are compared as texts padded with zeros.
    uint8_t typedPadded[ProjectPassword_FieldSize] = {};
    uint8_t storedPadded[ProjectPassword_FieldSize] = {};
    // Stops at a zero byte, as the stored text does.
    std::memcpy(typedPadded, text.data(), strnlen(text.data(), text.size()));
    std::memcpy(storedPadded, field,
                strnlen(reinterpret_cast<const char*>(field), ProjectPassword_FieldSize));
    const bool ok = SameBytes(typedPadded, storedPadded, ProjectPassword_FieldSize);
    SecureZero(typedPadded, sizeof typedPadded);
    SecureZero(storedPadded, sizeof storedPadded);
    return ok;
}

// Returns the previous source for restoring; null brings the system source back.
ProjectPasswordRandomSource InstallProjectPasswordRandomSource(ProjectPasswordRandomSource source)
{
    return g_random.exchange(source);
}
