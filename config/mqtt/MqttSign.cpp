/*
 * Derives the client id, user name and password with which a device signs in to each cloud
 * platform. Inputs and outputs are C strings, and the output buffers must have the sizes named in
 * the header. Each signing function checks its inputs, composes the text to be signed, hashes it
 * with the device's key and returns 0, or -1 on failure; Baidu's only splits and copies. The
 * OneNET and Tencent variants also depend on the clock, and Tencent's on a connection id whose
 * source can be replaced.
 */
#include "config/mqtt/MqttSign.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <utility>

#include "config/InstallPoints.h"
#include "support/digest/Base64.h"
#include "support/digest/Hmac.h"
#include "support/digest/SecureZero.h"
#include "support/digest/Sha256.h"
#include "support/time/Clock.h"

namespace {

// Empty means that the ids are made from the clock.
MqttConnIdSource g_connId;

// Appears both in the signed text and in the token, and the two must agree for the signature to
// match.
constexpr char kOnenetVersion[] = "2018-10-31";
constexpr char kOnenetMethod[] = "sha256";
constexpr uint32_t kOnenetLifetime = 315360000u;  // 3,650 days
constexpr uint32_t kTencentLifetime = 946080000u; // 10,950 days
constexpr char kTencentAppId[] = "12010126";
constexpr size_t kKeyBytes = 64;

// Looks at no more than limit + 1 bytes, and limit + 1 as the result means too long. With a limit
// of 20, a text of 20 characters gives 20 and one of 25 gives 21.
size_t Length(const char* s, size_t limit)
{
    const void* end = std::memchr(s, 0, limit + 1);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - s) : limit + 1;
}

// Decodes a Base64 key into at most 64 bytes; false when it does not decode.
bool DecodeKey(const char* text, unsigned char* key, uint32_t& keyLength)
{
    keyLength = 0;
    const size_t n = std::strlen(text);
    if (n > 0xFFFF)
        return false;
    return base64_decode(key, kKeyBytes, &keyLength, reinterpret_cast<const unsigned char*>(text),
                         static_cast<uint32_t>(n)) == 0;
}

} // namespace

uint32_t MqttSign_Now()
{
    return static_cast<uint32_t>(Clock_Seconds());
}

// Writes two digits per byte and no terminator. MqttSign_aliyun gets its terminator from having
// cleared the password buffer first.
void MqttSign_HexUpper(const unsigned char* bytes, uint16_t count, char* text)
{
    static const char digits[] = "0123456789ABCDEF";
    for (uint16_t i = 0; i < count; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
}

// Returns the number of characters written, -1 for bad arguments or -2 when the output is too
// small. No terminator is added, so callers place it themselves. The 10 characters of "products/p"
// become the 12 of "products%2Fp".
int MqttSign_UrlEncode(const char* text, int length, char* out, int size)
{
    if (length < 0 || size < 0)
        return -1;
    if (length == 0)
        return 0;
    if (!text || !out)
        return -1;
    static const char digits[] = "0123456789ABCDEF";
    int at = 0;
    int i = 0;
    for (; i < length && at < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
            c == '*' || c == '_') {
            out[at++] = static_cast<char>(c);
        } else if (c == ' ') {
            out[at++] = '+';
        } else {
            // An escape is written whole or not at all.
            if (size - at < 3)
                return -2;
            out[at++] = '%';
            out[at++] = digits[c >> 4];
            out[at++] = digits[c & 15];
        }
    }
    // The loop also ends when the output is full, so input left over at that point means it did
    // not fit.
    return i == length ? at : -2;
}

// Two draws make one character: the first picks lower case, upper case or digit, the second the
// member. The same seed gives the same id, so changing the order or number of draws changes the
// result. The buffer needs six bytes.
void MqttSign_ConnIdOfSeed(uint32_t seed, char* out)
{
    std::minstd_rand generator(seed);
    for (int i = 0; i < 5; ++i) {
        const uint32_t kind = generator() % 3;
        const uint32_t member = generator();
        out[i] = kind == 0 ? static_cast<char>('a' + member % 26)
                 : kind == 1 ? static_cast<char>('A' + member % 26)
                             : static_cast<char>('0' + member % 10);
    }
    out[5] = 0;
}

void MqttSign_RandConnId(char* out)
{
    if (g_connId) {
        g_connId(out);
        // Terminated here, so an installed source has to fill only the five characters.
        out[5] = 0;
        return;
    }
    MqttSign_ConnIdOfSeed(MqttSign_Now(), out);
}

// Hands back the previous source, so a caller can put it back later. An empty source returns to
// ids made from the clock.
MqttConnIdSource InstallMqttConnIdSource(MqttConnIdSource source)
{
    return std::exchange(g_connId, std::move(source));
}

int MqttSign_aliyun(const char* productKey, const char* deviceName, const char* deviceSecret, char* clientId,
                    char* userName, char* password, int tls)
{
    // The outputs are cleared before the checks, so bad arguments leave empty texts rather than
    // old ones.
    if (clientId)
        std::memset(clientId, 0, MqttSign_AliyunClientIdBytes);
    if (userName)
        std::memset(userName, 0, MqttSign_UserNameBytes);
    if (password)
        std::memset(password, 0, MqttSign_PasswordBytes);
    if (!productKey || !deviceName || !deviceSecret || !clientId || !userName || !password)
        return -1;
    const size_t pk = Length(productKey, 20), dn = Length(deviceName, 32), ds = Length(deviceSecret, 64);
    if (pk > 20 || dn > 32 || ds > 64)
        return -1;
    // The value 88 and the device name must be the same here as in the signed text below.
    std::snprintf(clientId, MqttSign_AliyunClientIdBytes, "%s|timestamp=88,securemode=%d,signmethod=hmacsha256|",
                  deviceName, tls > 0 ? 2 : 3);
    std::snprintf(userName, MqttSign_UserNameBytes, "%s&%s", deviceName, productKey);
    // The longest accepted inputs need 8 + 32 + 10 + 32 + 10 + 20 + 11 = 123 characters, which
    // leaves ample room.
    char signing[200];
    const int n = std::snprintf(signing, sizeof signing, "clientId%sdeviceName%sproductKey%stimestamp88",
                                deviceName, deviceName, productKey);
    unsigned char digest[32];
    if (n < 0 || static_cast<size_t>(n) >= sizeof signing ||
        hmac_sha256(reinterpret_cast<const unsigned char*>(signing), static_cast<uint32_t>(n),
                    reinterpret_cast<const unsigned char*>(deviceSecret), static_cast<uint32_t>(ds), digest) != 0)
        return -1;
    MqttSign_HexUpper(digest, sizeof digest, password);
    SecureZero(digest, sizeof digest);
    return 0;
}

// No hash is involved: the key itself is the password. The endpoint buffer is optional, while the
// other pointers are required.
int MqttSign_baidu(const char* userText, const char* key, char* clientId, char* userName, char* password,
                   char* endpoint)
{
    if (clientId)
        std::memset(clientId, 0, MqttSign_AliyunClientIdBytes);
    if (userName)
        std::memset(userName, 0, MqttSign_UserNameBytes);
    if (password)
        std::memset(password, 0, MqttSign_PasswordBytes);
    if (endpoint)
        std::memset(endpoint, 0, MqttSign_EndpointBytes);
    if (!userText || !key || !clientId || !userName || !password)
        return -1;
    const size_t user = Length(userText, 63), keyLength = Length(key, 64);
    if (user > 63 || keyLength > 64)
        return -1;
    std::memcpy(userName, userText, user);
    std::memcpy(password, key, keyLength);
    // The split is at the first slash, so "a/b/c" gives the endpoint "a" and the client id "b/c".
    // A name without a slash is refused.
    const char* slash = std::strchr(userName, '/');
    if (!slash)
        return -1;
    if (endpoint)
        std::memcpy(endpoint, userName, static_cast<size_t>(slash - userName));
    std::strcpy(clientId, slash + 1);
    return 0;
}

// Writes the three outputs only after every step has succeeded, so a failure leaves them
// untouched.
int MqttSign_onenet(const char* productId, const char* deviceName, const char* accessKey, char* clientId,
                    char* userName, char* token)
{
    if (!productId || !deviceName || !accessKey || !clientId || !userName || !token)
        return -1;
    const size_t pid = Length(productId, 63), dn = Length(deviceName, 63);
    if (pid > 63 || dn > 63)
        return -1;
    const uint32_t et = MqttSign_Now() + kOnenetLifetime;
    char resource[256];
    int n = std::snprintf(resource, sizeof resource, "products/%s/devices/%s", productId, deviceName);
    if (n < 0 || n >= static_cast<int>(sizeof resource))
        return -1;
    const int resourceLength = n;
    char signing[256];
    // The signed lines are expiry, method, resource and version, in this order. The resource is
    // signed in plain form, while the token carries it URL-encoded.
    n = std::snprintf(signing, sizeof signing, "%u\n%s\n%s\n%s", et, kOnenetMethod, resource, kOnenetVersion);
    if (n < 0 || n >= static_cast<int>(sizeof signing))
        return -1;
    unsigned char key[kKeyBytes];
    uint32_t keyLength = 0;
    if (!DecodeKey(accessKey, key, keyLength))
        return -1;
    unsigned char digest[32];
    const int hashed = hmac_sha256(reinterpret_cast<const unsigned char*>(signing), static_cast<uint32_t>(n), key,
                                   keyLength, digest);
    // Wiped before the hash result is tested, so that both ways out are covered.
    SecureZero(key, sizeof key);
    if (hashed != 0)
        return -1;
    unsigned char signature[512];
    uint32_t signatureLength = 0;
    if (base64_encode(signature, sizeof signature, &signatureLength, digest, sizeof digest) != 0)
        return -1;
    char encodedResource[256];
    char encodedSignature[512];
    const int er = MqttSign_UrlEncode(resource, resourceLength, encodedResource, sizeof encodedResource);
    // A result that fills the buffer exactly is refused too, because the terminator needs one more
    // byte.
    if (er < 0 || er >= static_cast<int>(sizeof encodedResource))
        return -1;
    encodedResource[er] = 0;
    // Base64 can contain "+", "/" and "=", which would be misread between the token's "&"
    // separators, so the signature is encoded as well.
    const int es = MqttSign_UrlEncode(reinterpret_cast<const char*>(signature), static_cast<int>(signatureLength),
                                      encodedSignature, sizeof encodedSignature);
    if (es < 0 || es >= static_cast<int>(sizeof encodedSignature))
        return -1;
    encodedSignature[es] = 0;
    char composed[MqttSign_TokenBytes];
    n = std::snprintf(composed, sizeof composed, "version=%s&res=%s&et=%u&method=%s&sign=%s", kOnenetVersion,
                      encodedResource, et, kOnenetMethod, encodedSignature);
    if (n < 0 || n >= static_cast<int>(sizeof composed))
        return -1;
    std::memcpy(token, composed, static_cast<size_t>(n) + 1);
    std::memcpy(clientId, deviceName, dn + 1);
    std::memcpy(userName, productId, pid + 1);
    return 0;
}

int MqttSign_tencent(const char* productId, const char* deviceName, const char* devicePsk, char* clientId,
                     char* userName, char* password)
{
    if (!productId || !deviceName || !devicePsk || !clientId || !userName || !password)
        return -1;
    // The id is composed locally first; it is both the client id and the start of the user name.
    char id[MqttSign_TencentClientIdBytes];
    int n = std::snprintf(id, sizeof id, "%s%s", productId, deviceName);
    if (n < 0 || n >= static_cast<int>(sizeof id))
        return -1;
    char connId[6];
    MqttSign_RandConnId(connId);
    // Must stay unsigned: a clock of 1,700,000,000 gives 2,646,080,000, past the signed 32-bit
    // range.
    const uint32_t expiry = MqttSign_Now() + kTencentLifetime;
    char user[MqttSign_UserNameBytes];
    n = std::snprintf(user, sizeof user, "%s;%s;%s;%u", id, kTencentAppId, connId, expiry);
    if (n < 0 || n >= static_cast<int>(sizeof user))
        return -1;
    unsigned char key[kKeyBytes];
    uint32_t keyLength = 0;
    if (!DecodeKey(devicePsk, key, keyLength))
        return -1;
    // Forty hex digits of the SHA-1 result and the terminator.
    char hex[41] = {};
    // The hash covers the complete user name, so the exact text signed here must also be the one
    // handed out below.
    const int hashed = hmac_sha1_hex(reinterpret_cast<const unsigned char*>(user), static_cast<uint32_t>(n), hex,
                                     key, keyLength);
    SecureZero(key, sizeof key);
    if (hashed != 0)
        return -1;
    std::memcpy(clientId, id, std::strlen(id) + 1);
    std::memcpy(userName, user, static_cast<size_t>(n) + 1);
    std::snprintf(password, MqttSign_TencentPasswordBytes, "%s;hmacsha1", hex);
    return 0;
}
