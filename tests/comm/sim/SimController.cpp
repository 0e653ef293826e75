// The family's own function codes as the controller answers them.
#include "tests/comm/sim/SimDevice.h"

#include "comm/modbus/Handshake.h"
#include "comm/modbus/OnlinePassword.h"
#include "comm/modbus/ParamPassword.h"

#include <algorithm>
#include <cstring>

namespace ctrlsim {

namespace {

// Reads a word high byte first. There is no bounds check, so callers test the request length
// before they use it.
uint16_t Be16(const Bytes& b, size_t i) { return static_cast<uint16_t>(b[i] << 8 | b[i + 1]); }

} // namespace

// The fill values count upwards, 0xA0 to 0xAF in the source head and 0x50 to 0x6B in the extended
// status, so an answer shifted or cut on its way shows in a comparison. The controller name goes
// to offset 44 of the info block with its zero.
ControllerState::ControllerState()
{
    const char name[] = "SimCtrl";
    std::memcpy(info + 44, name, sizeof name);
    for (int i = 0; i < 16; ++i)
        sourceHead[i] = static_cast<uint8_t>(0xA0 + i);
    for (int i = 0; i < 28; ++i)
        extStatus[i] = static_cast<uint8_t>(0x50 + i);
}

// Put together from the current state at each call, so a lock opened by a password shows in the
// next answer. Bytes that are not set here stay zero.
Bytes ControllerState::DeviceInfo() const
{
    Bytes b(24, 0);
    b[1] = model;
    std::memcpy(b.data() + 4, identity, 12);
    b[16] = lock;
    b[23] = universal ? 'U' : 0;
    return b;
}

// The three scanTime bytes are not neighbours in the block: the first goes to byte 0, the others
// to 5 and 6. The twelve tail bytes fill 8 to 19.
Bytes ControllerState::RunStatus() const
{
    Bytes b(24, 0);
    b[0] = scanTime[0];
    b[1] = model;
    b[2] = runState;
    b[5] = scanTime[1];
    b[6] = scanTime[2];
    b[7] = lock;
    std::copy(statusTail, statusTail + 12, b.begin() + 8);
    return b;
}

// The change runs with the mutex held, so a request sees all of it or nothing. It must not call
// Update or State itself: the mutex is not recursive.
void Device::Update(const std::function<void(ControllerState&)>& change)
{
    std::lock_guard<std::mutex> lk(mx_);
    change(ctl_);
}

// Returns a copy, which a test can inspect without the lock but which does not follow later
// requests.
ControllerState Device::State()
{
    std::lock_guard<std::mutex> lk(mx_);
    return ctl_;
}

// Answers one request q, whose first byte is the function code, so q must not be empty. True means
// that r holds the reply, and an exception counts as a reply; false leaves an unknown code to the
// caller. The lock is held for the whole request, so the handlers called from here must not take
// it again.
bool Device::Family(const Bytes& q, Bytes& r)
{
    std::lock_guard<std::mutex> lk(mx_);
    const uint8_t f = q[0];
    std::vector<uint8_t>& ram = ctl_.ram;
    auto inRam = [&](size_t a, size_t n) { return a + n <= ram.size(); };
    switch (f) {
    case 0x45:
        return Control(q, r);
    case 0x41:
        return BlockRead(q, r);
    case 0x42:
        return BlockWrite(q, r);
    case 0x09:
        if (q.size() != 10)
            return r = Exception(f, 3), true;
        // The whole request is kept, function code included, so a test can compare it byte for
        // byte.
        ctl_.clock = q;
        r = {f, q[1]};
        return true;
    case 0x18: {
        if (q.size() != 3)
            return r = Exception(f, 3), true;
        // In these two modes the word in the request is the index of the first event wanted;
        // otherwise it picks a fifo. The endless mode ignores the index and always returns a full
        // page, so a reader finds no end.
        if (ctl_.eventsPaged || ctl_.eventsEndless) {
            const size_t start = Be16(q, 1);
            // The start is compared with the size before the subtraction, which would wrap around
            // for a start past the end. With 45 events, start 40 gives 5 records and start 45
            // none.
            const size_t n = ctl_.eventsEndless ? 20 : start >= ctl_.events.size() ? 0 : std::min<size_t>(20, ctl_.events.size() - start);
            // The byte count includes the two bytes of the record count: 20 records give 2 + 240 =
            // 242.
            const size_t bytes = 2 + 12 * n;
            r = {f, static_cast<uint8_t>(bytes >> 8), static_cast<uint8_t>(bytes & 0xFF), static_cast<uint8_t>(n >> 8),
                 static_cast<uint8_t>(n & 0xFF)};
            for (size_t i = 0; i < n; ++i) {
                const Bytes rec = ctl_.eventsEndless ? Bytes {0x23, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0} : ctl_.events[start + i];
                r.insert(r.end(), rec.begin(), rec.end());
            }
            return true;
        }
        const std::vector<Bytes>& records = ctl_.fifos[Be16(q, 1)];
        // At most 19 records, 2 + 228 = 230 bytes. They are not taken out, so the same request
        // gives the same answer again.
        const size_t n = std::min<size_t>(records.size(), 19);
        const size_t bytes = 2 + 12 * n;
        r = {f, static_cast<uint8_t>(bytes >> 8), static_cast<uint8_t>(bytes & 0xFF), static_cast<uint8_t>(n >> 8),
             static_cast<uint8_t>(n & 0xFF)};
        for (size_t i = 0; i < n; ++i)
            r.insert(r.end(), records[i].begin(), records[i].end());
        return true;
    }
    case 0x44:
    case 0x46: {
        // 0x44 carries address, mask and a set or clear flag, 0x46 only address and mask, hence
        // five and four bytes.
        if (q.size() != (f == 0x44 ? 5u : 4u))
            return r = Exception(f, 3), true;
        const uint16_t a = Be16(q, 1);
        if (!inRam(a, 1))
            return r = Exception(f, 2), true;
        // Only the bits in the mask change. 0x46 flips them; 0x44 sets them for a flag other than
        // zero and clears them for zero.
        if (f == 0x46)
            ram[a] ^= q[3];
        else if (q[4])
            ram[a] |= q[3];
        else
            ram[a] &= static_cast<uint8_t>(~q[3]);
        r = {f};
        return true;
    }
    case 0x47:
        return FileSystem(q, r);
    case 0x48:
        // Function 0x48 has two request forms, told apart by byte 5. Requests too short to have
        // that byte go to DeviceBlock as well.
        if (q.size() >= 6 && (q[5] == '2' || q[5] == '3'))
            return SingleById(q, r);
        return DeviceBlock(q, r);
    default:
        return false;
    }
}

bool Device::Control(const Bytes& q, Bytes& r)
{
    if (q.size() < 2)
        return r = Exception(0x45, 3), true;
    const uint8_t sub = q[1];
    // Good answers start with the function code and the sub code, and the cases append to them. A
    // refusal replaces r as a whole.
    r = {0x45, sub};
    auto append = [&](const uint8_t* p, size_t n) { r.insert(r.end(), p, p + n); };
    switch (sub) {
    case 0x01: {
        if (q.size() != 7 || q[2] != Handshake_MarkerA || q[3] != Handshake_MarkerB ||
            q[6] != Handshake_CheckByte(q[4], q[5]))
            return r = Exception(0x45, 3), true;
        // The answer byte is worked out from the request's check byte and q[4]. With
        // wrongAnswerByte it is one too high, which a client that checks it must notice.
        const uint8_t answer = static_cast<uint8_t>(Handshake_AnswerByte(q[6], q[4]) + (ctl_.wrongAnswerByte ? 1 : 0));
        r.push_back(ctl_.answerKind);
        r.push_back(Handshake_ModeLetter(ctl_.linkMode));
        r.push_back(answer);
        return true;
    }
    case 0x02: {
        // A delayed switch is counted in status reads, not in time. With a delay of 3 the first
        // two reads still report the old state and the third reports the new one. -1 means that no
        // switch is pending.
        if (ctl_.pendingRunState >= 0 && --ctl_.switchCountdown <= 0) {
            ctl_.runState = static_cast<uint8_t>(ctl_.pendingRunState);
            ctl_.pendingRunState = -1;
        }
        const Bytes b = ctl_.RunStatus();
        append(b.data(), b.size());
        return true;
    }
    case 0x03:
        if (q.size() != 3)
            return r = Exception(0x45, 3), true;
        if (ctl_.runSwitchDelay > 0) {
            ctl_.pendingRunState = q[2];
            ctl_.switchCountdown = ctl_.runSwitchDelay;
        } else {
            ctl_.runState = q[2];
        }
        // The reply repeats the requested state at once, even when the switch is delayed, so a
        // client learns of the real change only from the run status.
        r.push_back(q[2]);
        return true;
    case 0x04: {
        const Bytes b = ctl_.DeviceInfo();
        append(b.data(), b.size());
        return true;
    }
    case 0x05:
        append(ctl_.extStatus, sizeof ctl_.extStatus);
        return true;
    case 0x06:
        ++ctl_.resets;
        return true;
    case 0x07:
        if (q.size() != 3)
            return r = Exception(0x45, 3), true;
        // A refused area is answered with exception 4 and is not added to the erased list.
        if (ctl_.refusedErases.count(q[2]))
            return r = Exception(0x45, 4), true;
        ctl_.erased.push_back(q[2]);
        r.push_back(q[2]);
        return true;
    case 0x08: {
        // The header of the source the controller holds, when it holds one.
        const auto src = ctl_.areas.find(4);
        if (src != ctl_.areas.end() && src->second.bytes.size() >= sizeof ctl_.sourceHead)
            append(src->second.bytes.data(), sizeof ctl_.sourceHead);
        else
            append(ctl_.sourceHead, sizeof ctl_.sourceHead);
        return true;
    }
    case 0x09: {
        // Eleven bytes: function, sub code, key index and eight mixed password bytes. The index is
        // checked because it selects an identity byte as the key below.
        if (q.size() != 11 || q[2] >= OnlinePassword_KeyCount)
            return r = Exception(0x45, 3), true;
        uint8_t typed[OnlinePassword_Length];
        std::memcpy(typed, q.data() + 3, sizeof typed);
        OnlinePassword_Unmix(ctl_.identity[q[2]], typed);
        ++ctl_.passwordAttempts;
        uint8_t held[ParamPassword_AreaBytes] = {};
        // The last byte of the zeroed buffer is never written, so the held password always ends in
        // a zero.
        std::memcpy(held, ctl_.password.data(), std::min(ctl_.password.size(), sizeof held - 1));
        if (ctl_.passwordAsStored)
            SecretProtect_PwdScramble(held, sizeof held);
        // The length has to be exactly eight as well. Otherwise a shorter held password would
        // match typed bytes padded with zeros.
        ctl_.lastPasswordOk = ctl_.password.size() == sizeof typed && std::memcmp(typed, held, sizeof typed) == 0;
        if (ctl_.lastPasswordOk)
            ctl_.lock = 0x03;
        // Right or wrong, the answer is the device information. The client sees the result only in
        // the lock byte, which becomes 0x03 on success and stays as it was on failure.
        Bytes b = ctl_.DeviceInfo();
        // Byte 4 is the first identity byte, so the answer seems to come from another controller.
        if (ctl_.foreignPasswordAnswer)
            b[4] ^= 0xFF;
        append(b.data(), b.size());
        return true;
    }
    case 0x0A:
        // One zero byte stands between the sub code and the info block.
        r.push_back(0);
        append(ctl_.info, sizeof ctl_.info);
        return true;
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
        return Iap(q, r);
    default:
        return r = Exception(0x45, 1), true;
    }
}

bool Device::SingleById(const Bytes& q, Bytes& r)
{
    if (q.size() < 9)
        return r = Exception(0x48, 3), true;
    // The id comes low byte first, unlike the words in the other requests: 78 56 34 12 is
    // 0x12345678. The top byte is widened before the shift so that it cannot run into the sign bit
    // of an int.
    const uint32_t id = static_cast<uint32_t>(q[1] | q[2] << 8 | q[3] << 16 | static_cast<uint32_t>(q[4]) << 24);
    const uint8_t op = q[5], n = q[6];
    r.assign(q.begin(), q.begin() + 6);
    // A refused id gets a normal reply with 0x80 where the length would stand, not an exception.
    if (ctl_.refused.count(id)) {
        r.push_back(0x80);
        return true;
    }
    if (op == '2') {
        const Bytes& data = ctl_.params[id];
        const size_t count = std::min<size_t>(n, data.size());
        r.push_back(static_cast<uint8_t>(count));
        r.insert(r.end(), data.begin(), data.begin() + static_cast<long>(count));
        // The length byte already written keeps the full count while half the data is cut off: for
        // 4 bytes it says 4 and 2 follow. A single byte is left alone.
        if (ctl_.shortSingleReply && count > 1)
            r.resize(r.size() - count / 2);
        return true;
    }
    if (op == '3') {
        // The data starts at byte 9, so a write of 4 bytes has to be 13 long.
        if (q.size() != 9u + n)
            return r = Exception(0x48, 3), true;
        ctl_.params[id].assign(q.begin() + 9, q.end());
        r.push_back(n);
        return true;
    }
    return r = Exception(0x48, 1), true;
}

} // namespace ctrlsim
