// The cloud platforms' sign-in texts: fixtures, limits, and random inputs
// checked by python3's hmac, hashlib, base64 and urllib, openssl dgst and
// node's URLSearchParams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "config/InstallPoints.h"
#include "config/mqtt/MqttSign.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"

namespace {

// The program's clock fixed at a second; the connection id's source put back after.
struct SignClock : FixedClock {
    explicit SignClock(uint32_t t) : FixedClock(t) {}
    // A null source brings the real generator back. Doing it in the destructor covers a test that
    // a failed ASSERT leaves early, so a fixed id cannot reach the next test.
    ~SignClock() { InstallMqttConnIdSource(nullptr); }
};

// Holds the buffers the signer writes into. The password takes 64 hex digits and the terminator.
// Each call to Sign overwrites all three, so a result needed for a later comparison has to be
// copied first.
struct Aliyun {
    char clientId[150], userName[64], password[65];
    int Sign(const std::string& pk, const std::string& dn, const std::string& secret, int tls = 0)
    {
        return MqttSign_aliyun(pk.c_str(), dn.c_str(), secret.c_str(), clientId, userName, password, tls);
    }
};

// Runs a command and returns its output. A non-zero exit status fails the test but does not stop
// it, so callers still compare the text. An empty input is passed on as a null pointer, not as an
// empty text.
std::string Shell(const std::string& command, const std::string& input = "")
{
    std::string out;
    EXPECT_EQ(testutil::Run(command, &out, input.empty() ? nullptr : &input), 0) << command << "\n" << out;
    return out;
}

} // namespace

TEST(MqttSignAliyun, FixtureAndLimits)
{
    Aliyun a;
    ASSERT_EQ(a.Sign("a1PK0000001", "pump-07", "0123456789abcdef0123456789ABCDEF"), 0);
    EXPECT_STREQ(a.userName, "pump-07&a1PK0000001");
    EXPECT_STREQ(a.clientId, "pump-07|timestamp=88,securemode=3,signmethod=hmacsha256|");
    EXPECT_STREQ(a.password, "F353C8212B383B2EEAA778A1A1E0FC9D823EC2F13F4573AECC845914285B9CA8");
    // openssl's own HMAC of the signing text.
    std::string dgst = Shell("printf %s clientIdpump-07deviceNamepump-07productKeya1PK0000001timestamp88 | openssl dgst "
                           "-sha256 -hmac 0123456789abcdef0123456789ABCDEF");
    // openssl prints a label before the digest. The 64 characters behind the last blank are the
    // hex digits, without the line end.
    dgst = dgst.substr(dgst.rfind(' ') + 1, 64);
    // openssl writes the digits in lower case, the signer in upper case.
    for (char& c : dgst)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(dgst, a.password);
    // Copied because the next call to Sign writes into the same buffers.
    const std::string password = a.password, user = a.userName;
    ASSERT_EQ(a.Sign("a1PK0000001", "pump-07", "0123456789abcdef0123456789ABCDEF", 1), 0);
    EXPECT_STREQ(a.clientId, "pump-07|timestamp=88,securemode=2,signmethod=hmacsha256|");
    // The tls flag changes only securemode in the client id. That part is not in the signing text
    // shown above, so password and user name stay the same.
    EXPECT_EQ(a.password, password);
    EXPECT_EQ(a.userName, user);
    // Pairs around each limit: the last length accepted and the first refused, 20 and 21 for the
    // product key, 32 and 33 for the device name, 64 and 65 for the secret.
    const struct {
        size_t pk, dn, secret;
        int result;
    } limits[] = {{20, 1, 1, 0}, {21, 1, 1, -1}, {1, 32, 1, 0}, {1, 33, 1, -1}, {1, 1, 64, 0}, {1, 1, 65, -1}};
    for (const auto& l : limits)
        EXPECT_EQ(a.Sign(std::string(l.pk, 'p'), std::string(l.dn, 'd'), std::string(l.secret, 's')), l.result)
            << l.pk << " " << l.dn << " " << l.secret;
    EXPECT_EQ(MqttSign_aliyun(nullptr, "d", "s", a.clientId, a.userName, a.password, 0), -1);
}

TEST(MqttSignAliyun, RandomInputsAgreeWithPython)
{
    // A fixed seed gives the same engine sequence on each run.
    std::mt19937 rng(88);
    auto text = [&](int lo, int hi) {
        std::string s(static_cast<size_t>(std::uniform_int_distribution<int>(lo, hi)(rng)), 'x');
        // The 65 characters contain no blank and no line end, as these separate the fields and
        // rows sent to python.
        for (char& c : s)
            c = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."[rng() % 65];
        return s;
    };
    std::string input;
    for (int i = 0; i < 200; ++i) {
        Aliyun a;
        // The secret may be empty, which leaves two blanks in a row in its line. The script splits
        // at each single blank, so it still finds four fields there.
        const std::string pk = text(1, 20), dn = text(1, 32), secret = text(0, 64);
        ASSERT_EQ(a.Sign(pk, dn, secret), 0);
        ASSERT_EQ(std::strlen(a.password), 64u);
        input += pk + " " + dn + " " + secret + " " + a.password + "\n";
    }
    // Python builds the signing text itself and prints the number of rows that differ. The
    // expected output is therefore a bare 0.
    const std::string out = Shell(testutil::Python() + " -c \"import sys,hmac,hashlib\n"
                                                     "bad=0\n"
                                                     "for line in sys.stdin:\n"
                                                     "  pk,dn,s,pw=line.rstrip('\\n').split(' ')\n"
                                                     "  t='clientId'+dn+'deviceName'+dn+'productKey'+pk+'timestamp88'\n"
                                                     "  want=hmac.new(s.encode(),t.encode(),hashlib.sha256).hexdigest().upper()\n"
                                                     "  bad+= want!=pw or len(pw)!=64\n"
                                                     "print(bad)\"",
                                input);
    EXPECT_EQ(out, "0\n");
}

TEST(MqttSignBaidu, Table)
{
    char clientId[150], userName[64], password[65], endpoint[64];
    // A null endpoint in a row skips the two comparisons of the split parts. The name is stored
    // whole: 30 + 1 + 32 makes 63 characters, which fit a user name buffer of 64 with the
    // terminator, and one more is refused. An empty part before the slash is accepted.
    const struct {
        std::string user, key;
        int result;
        const char *endpoint, *clientId;
    } cases[] = {
        {"E/T", "k", 0, "E", "T"},
        {"E/T/x", "k", 0, "E", "T/x"},
        {"/T", "k", 0, "", "T"},
        {"ET", "k", -1, nullptr, nullptr},
        {std::string(30, 'e') + "/" + std::string(32, 't'), "k", 0, nullptr, nullptr}, // 63 characters
        {std::string(30, 'e') + "/" + std::string(33, 't'), "k", -1, nullptr, nullptr},
        {"E/T", std::string(64, 'k'), 0, "E", "T"},
        {"E/T", std::string(65, 'k'), -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MqttSign_baidu(c.user.c_str(), c.key.c_str(), clientId, userName, password, endpoint), c.result)
            << c.user;
        // After a refusal the buffers are not looked at, as this table makes no statement about
        // what they hold.
        if (c.result != 0)
            continue;
        EXPECT_EQ(userName, c.user);
        EXPECT_EQ(password, c.key);
        if (c.endpoint) {
            EXPECT_STREQ(endpoint, c.endpoint) << c.user;
            EXPECT_STREQ(clientId, c.clientId) << c.user;
        }
    }
}

TEST(MqttSignOnenet, FixtureAndFailures)
{
    // Fixes the expiry in the token: 1700000000 + 315360000 = 2015360000.
    SignClock clock(1700000000u);
    char clientId[64], userName[64], token[256];
    const char* key = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";
    ASSERT_EQ(MqttSign_onenet("PRD123", "dev 01", key, clientId, userName, token), 0);
    EXPECT_STREQ(clientId, "dev 01");
    EXPECT_STREQ(userName, "PRD123");
    EXPECT_STREQ(token, "version=2018-10-31&res=products%2FPRD123%2Fdevices%2Fdev+01&et=2015360000&method=sha256&"
                        "sign=LhjEfRsMByKf74XLjeaJKNFyRBFF1MDZddhSqnWQRoI%3D");
    const std::string first = token;
    // Without its "=" the key loses its unfinished last group and signs otherwise.
    ASSERT_EQ(MqttSign_onenet("PRD123", "dev 01", "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA", clientId, userName,
                              token),
              0);
    EXPECT_NE(first, token);
    // Everything before the signature is independent of the key, so a different key may change
    // only what follows "&sign=".
    EXPECT_EQ(std::string(token).substr(0, first.find("&sign=")), first.substr(0, first.find("&sign=")));
    clock.Advance(1000);
    ASSERT_EQ(MqttSign_onenet("PRD123", "dev 01", key, clientId, userName, token), 0);
    EXPECT_NE(first, token);
    // Failures: the key's characters, its size, the product id and the resource text.
    const std::string big = std::string(88, 'A'); // 66 bytes
    // The rows with "P" and "D" have a key with a wrong character, wrong padding, text after the
    // padding, or too many bytes. The next two have a name of 64 characters. In the last, each of
    // the 126 slashes grows to "%2F", which makes 378 characters from names that are short enough
    // on their own.
    const struct {
        std::string pid, dn, key;
    } bad[] = {
        {"P", "D", "AQID!A=="}, {"P", "D", "AQ==="}, {"P", "D", "AQ==A"}, {"P", "D", big},
        {std::string(64, 'p'), "D", key}, {"P", std::string(64, 'd'), key},
        {std::string(63, '/'), std::string(63, '/'), key}, // the encoded resource passes 255
    };
    for (const auto& b : bad) {
        // A marker in the output buffer: a failed call must not have written any part of a token
        // over it.
        std::strcpy(token, "kept");
        EXPECT_EQ(MqttSign_onenet(b.pid.c_str(), b.dn.c_str(), b.key.c_str(), clientId, userName, token), -1)
            << b.pid.size() << " " << b.dn.size() << " " << b.key;
        EXPECT_STREQ(token, "kept");
    }
    // The longest names that fit still sign.
    EXPECT_EQ(MqttSign_onenet(std::string(63, 'p').c_str(), std::string(63, 'd').c_str(), key, clientId, userName,
                              token),
              0);
}

TEST(MqttSignOnenet, RandomInputsAgreeWithPython)
{
    std::mt19937 rng(2018);
    SignClock clock(0);
    std::string input;
    for (int i = 0; i < 200; ++i) {
        // Takes the full 32-bit range, so the expiry wraps in some rows. A clock of 4294967295
        // gives 315359999, which is why the script reduces its sum modulo 2**32.
        const uint32_t now = static_cast<uint32_t>(rng());
        std::string pid(static_cast<size_t>(1 + rng() % 12), 'p'), dn(static_cast<size_t>(1 + rng() % 12), 'd');
        // The set includes the blank, "/", "+" and "=", which the token has to encode. It has no
        // tab or line end, since those separate the fields and rows.
        for (char& c : pid)
            c = "abcXYZ019 -_/+="[rng() % 15];
        for (char& c : dn)
            c = "abcXYZ019 -_."[rng() % 13];
        // Raw keys of 0 to 64 bytes, zero bytes included. They travel as hex because they could
        // not pass through a line of text as they are.
        std::string raw(static_cast<size_t>(rng() % 65), '\0');
        for (char& c : raw)
            c = static_cast<char>(rng());
        const std::string hexKey = testutil::Hex(raw);
        // The tab before the line end closes the key field, so the script's split returns the hex
        // digits without the line break.
        input += std::to_string(now) + "\t" + pid + "\t" + dn + "\t" + hexKey + "\t\n";
    }
    // python encodes the keys and drops the "=" of every third one below 61 bytes: its
    // unfinished last group is then lost (longer keys without it would count more than
    // 64 bytes before decoding and be refused).
    const std::string keys = Shell(testutil::Python() + " -c \"import sys,base64\n"
                                                      "for i,line in enumerate(sys.stdin):\n"
                                                      "  h=line.split('\\t')[3].replace(' ','')\n"
                                                      "  k=base64.b64encode(bytes.fromhex(h)).decode()\n"
                                                      "  print(k.rstrip('=') if i%3==0 and len(h)<=120 else k)\"",
                                 input);
    std::string lines;
    size_t at = 0, line = 0;
    // Walks python's answer line by line. A key of zero bytes gives an empty line, which still
    // counts as a row and is signed with an empty key.
    for (size_t next; (next = keys.find('\n', at)) != std::string::npos; at = next + 1, ++line) {
        const std::string key = keys.substr(at, next - at);
        // Takes the front row and removes it from input, so the rows stay in step with the keys,
        // which python printed in the same order.
        std::string row = input.substr(0, input.find('\n'));
        input.erase(0, input.find('\n') + 1);
        const std::string now = row.substr(0, row.find('\t'));
        // Each value is the position just behind a tab, the start of the product id, the device
        // name and the hex key. The lengths below subtract one more to leave out the tab.
        const size_t p1 = row.find('\t') + 1, p2 = row.find('\t', p1) + 1, p3 = row.find('\t', p2) + 1;
        const std::string pid = row.substr(p1, p2 - p1 - 1), dn = row.substr(p2, p3 - p2 - 1);
        // The signer reads the time from the clock, so it has to stand at the row's second before
        // the call.
        clock.Set(static_cast<uint32_t>(std::stoul(now)));
        char clientId[64], userName[64], token[256];
        ASSERT_EQ(MqttSign_onenet(pid.c_str(), dn.c_str(), key.c_str(), clientId, userName, token), 0) << key;
        EXPECT_EQ(clientId, dn);
        EXPECT_EQ(userName, pid);
        lines += now + "\t" + pid + "\t" + dn + "\t" + key + "\t" + token + "\n";
    }
    // The loop ends without complaint when python prints fewer lines, so the count makes sure that
    // all 200 rows were signed.
    EXPECT_EQ(line, 200u);
    // The script checks the token twice: its parsed fields against values computed anew, and its
    // exact text against python's own encoding of them, which also fixes the order and the
    // escapes. It cuts the key to whole groups of four first, to match the signer on keys without
    // their "=".
    const std::string out =
        Shell(testutil::Python() +
                " -c \"import sys,hmac,hashlib,base64,urllib.parse\n"
                "bad=0\n"
                "for line in sys.stdin:\n"
                "  now,pid,dn,key,token=line.rstrip('\\n').split('\\t')\n"
                "  q=dict(urllib.parse.parse_qsl(token,keep_blank_values=True))\n"
                "  et=(int(now)+315360000)%2**32\n"
                "  full=key[:len(key)//4*4]\n"
                "  k=base64.b64decode(full)\n"
                "  res='products/%s/devices/%s'%(pid,dn)\n"
                "  s=hmac.new(k,('%d\\nsha256\\n%s\\n2018-10-31'%(et,res)).encode(),hashlib.sha256).digest()\n"
                "  want={'version':'2018-10-31','res':res,'et':str(et),'method':'sha256','sign':base64.b64encode(s).decode()}\n"
                "  bad+= q!=want or urllib.parse.urlencode(want)!=token\n"
                "print(bad)\"",
            lines);
    EXPECT_EQ(out, "0\n");
}

TEST(MqttSignTencent, FixtureGeneratorAndLimits)
{
    SignClock clock(1700000000u);
    // Six bytes are the five characters of the id and the terminator. A fixed id is needed because
    // it is part of the signed text.
    InstallMqttConnIdSource([](char* out) { std::memcpy(out, "a1B2c", 6); });
    char clientId[80], userName[64], password[80];
    ASSERT_EQ(MqttSign_tencent("ABCDEFGHIJ", "dev1", "MDLvPcS7Lhv6ZTFgE7GzHw==", clientId, userName, password), 0);
    EXPECT_STREQ(clientId, "ABCDEFGHIJdev1");
    // The client id, a constant, the connection id and the expiry, joined by semicolons. The
    // expiry is the clock plus 946080000. This whole text is what the password signs, as the
    // python check below repeats.
    EXPECT_STREQ(userName, "ABCDEFGHIJdev1;12010126;a1B2c;2646080000");
    EXPECT_STREQ(password, "8cd4df220fa15b686b637d2f89edac61cd6433d2;hmacsha1");
    const std::string check = Shell(testutil::Python() + " -c \"import hmac,hashlib,base64\n"
                                                       "print(hmac.new(base64.b64decode('MDLvPcS7Lhv6ZTFgE7GzHw=='),"
                                                       "b'ABCDEFGHIJdev1;12010126;a1B2c;2646080000',hashlib.sha1).hexdigest())\"");
    EXPECT_EQ(check, "8cd4df220fa15b686b637d2f89edac61cd6433d2\n");
    // Client id of 80 characters; a client id of 37 fits the user name, 38 does not.
    const std::string psk = "MDLvPcS7Lhv6ZTFgE7GzHw==";
    EXPECT_EQ(MqttSign_tencent(std::string(40, 'p').c_str(), std::string(40, 'd').c_str(), psk.c_str(), clientId,
                               userName, password),
              -1);
    // The signer gets what it may take for a buffer of 64, and the 16 bytes behind it show a write
    // past the end.
    char guarded[64 + 16];
    std::memset(guarded, 0x7E, sizeof guarded);
    EXPECT_EQ(MqttSign_tencent(std::string(30, 'p').c_str(), std::string(7, 'd').c_str(), psk.c_str(), clientId,
                               guarded, password),
              0);
    // 37 characters of client id, 10 for ";12010126;", 5 for the connection id, 1 semicolon and 10
    // digits make 63, which just leaves room for the terminator. With 38 the text needs one byte
    // too many.
    EXPECT_EQ(std::strlen(guarded), 63u);
    std::memset(guarded, 0x7E, sizeof guarded);
    EXPECT_EQ(MqttSign_tencent(std::string(30, 'p').c_str(), std::string(8, 'd').c_str(), psk.c_str(), clientId,
                               guarded, password),
              -1);
    // Looks at the whole buffer, so the refused call may not have written even the beginning of
    // the user name.
    for (size_t i = 0; i < sizeof guarded; ++i)
        ASSERT_EQ(guarded[i], 0x7E) << i;
    EXPECT_EQ(MqttSign_tencent("P", "D", "\"MDEy\"", clientId, userName, password), -1);

    // The real generator: one second, one id; the process-wide rand() untouched.
    InstallMqttConnIdSource(nullptr);
    // Notes the first number after a known seed, then seeds again. If signing drew from rand() or
    // seeded it, the number drawn after the two calls would differ.
    std::srand(12345);
    const int expected = std::rand();
    std::srand(12345);
    char a[64], b[64];
    ASSERT_EQ(MqttSign_tencent("P", "D", psk.c_str(), clientId, a, password), 0);
    ASSERT_EQ(MqttSign_tencent("P", "D", psk.c_str(), clientId, b, password), 0);
    // The clock has not moved, and the real generator derives the id from the second, so both user
    // names are the same.
    EXPECT_STREQ(a, b);
    EXPECT_EQ(std::rand(), expected);
    std::set<std::string> ids;
    size_t digits = 0;
    // Feeds 3000 consecutive seconds straight to the generator, without going through the clock.
    // The buffer of 6 holds five characters and the terminator.
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        char id[6];
        MqttSign_ConnIdOfSeed(1700000000u + seed, id);
        ASSERT_EQ(std::strlen(id), 5u);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(id[i]))) << id;
            digits += std::isdigit(static_cast<unsigned char>(id[i])) ? 1 : 0;
        }
        ids.insert(id);
    }
    EXPECT_GT(ids.size(), 2900u); // other seconds, other ids
    // 3000 ids of 5 characters make 15000. A third of them should be digits, give or take 0.03, so
    // about 4550 to 5450. An even draw from the 62 letters and digits would give only about 0.16.
    EXPECT_NEAR(static_cast<double>(digits) / 15000.0, 1.0 / 3.0, 0.03);
}

TEST(MqttSignUrl, AgreesWithUrlSearchParams)
{
    // Chosen where form encoding differs from plain percent encoding: the blank becomes "+", "~"
    // is escaped and "*" is left alone. The two-byte character shows that escaping works byte by
    // byte.
    const std::string cases[] = {"a b", "~", "*-._", "/+=", "\xC3\xA9", "AZaz09", "x&y=z%"};
    std::string input, ours;
    for (const std::string& c : cases) {
        char out[64];
        const int n = MqttSign_UrlEncode(c.data(), static_cast<int>(c.size()), out, sizeof out);
        ASSERT_GT(n, 0) << c;
        // The text is built from the returned length, so nothing here depends on a terminator
        // behind the output.
        ours += std::string(out, static_cast<size_t>(n)) + "\n";
        input += testutil::Hex(c) + "\n";
    }
    // node: the form serializer writes "k=<value>"; the values are UTF-8 texts.
    const std::string node =
        Shell("node -e \"const lines=require('fs').readFileSync(0,'utf8').trim().split('\\n');"
            "for(const h of lines){const b=Buffer.from(h.replace(/ /g,''),'hex');"
            "const p=new URLSearchParams();p.append('k',b.toString('utf8'));"
            "console.log(p.toString().slice(2))}\"",
            input);
    EXPECT_EQ(ours, node);
    // Nothing to encode needs no buffer, so a null output with size 0 gives 0 and not an error.
    EXPECT_EQ(MqttSign_UrlEncode("", 0, nullptr, 0), 0);
    char out[8];
    // A negative length or size gives -1, which keeps a bad argument apart from the -2 for a
    // buffer that is too small.
    EXPECT_EQ(MqttSign_UrlEncode("a", -1, out, 8), -1);
    EXPECT_EQ(MqttSign_UrlEncode("a", 1, out, -1), -1);
    EXPECT_EQ(MqttSign_UrlEncode("ab/", 3, out, 4), -2); // two positions left for "%2F"
    EXPECT_EQ(MqttSign_UrlEncode("abc", 3, out, 2), -2);
    // "ab%2F" is five characters and fits a size of exactly 5, so no room for a terminator is
    // asked for.
    EXPECT_EQ(MqttSign_UrlEncode("ab/", 3, out, 5), 5);
}
