// The firmware download as the controller answers it: modes, the job, the busy
// flag and percent advancing over status reads, erase, block writes and the
// information texts, with scripted faults.
#include "tests/comm/sim/SimDevice.h"

#include <algorithm>

namespace ctrlsim {

namespace {

using Model = ControllerState::IapModel;

void StartOperation(Model& m)
{
    m.busy = 1;
    m.percent = 0;
    m.current = m.operations == m.faultAt ? m.fault : Model::Fault::None;
    ++m.operations;
}

// Advances the running operation by one status read.
void Advance(Model& m)
{
    if (!m.busy)
        return;
    switch (m.current) {
    case Model::Fault::NeverConfirm:
        m.percent = 50;
        return;
    case Model::Fault::LeaveIap:
        m.state = 0;
        return;
    case Model::Fault::JobSwitch:
        m.job = static_cast<uint8_t>(m.job + 1);
        m.current = Model::Fault::None;
        return;
    default:
        break;
    }
    const int p = m.percent + m.step;
    if (p >= 100)
        m.percent = m.current == Model::Fault::PercentAbove100 ? 101 : 100;
    else
        m.percent = static_cast<uint8_t>(p);
}

} // namespace

bool Device::Iap(const Bytes& q, Bytes& r)
{
    Model& m = ctl_.iap;
    const uint8_t sub = q[1];
    auto status = [&] {
        r.push_back(m.state);
        r.push_back(m.job);
        r.push_back(m.busy);
        r.push_back(m.percent);
        // A finished operation is reported once with 100, then the job is idle.
        if (m.busy && m.percent == 100) {
            m.busy = 0;
            m.percent = 0;
        }
    };
    switch (sub) {
    case 0x14: {
        if (q.size() != 3)
            return r = Exception(0x45, 3), true;
        const std::string text = q[2] < 2 ? m.info[q[2]] : std::string();
        const size_t n = std::min<size_t>(text.size(), 237);
        r.push_back(static_cast<uint8_t>(n));
        r.insert(r.end(), text.begin(), text.begin() + static_cast<long>(n));
        return true;
    }
    case 0x15:
        if (q.size() != 4)
            return r = Exception(0x45, 3), true;
        m.modes.push_back(q[2]);
        if (q[2] == 1) {
            // Leaves IAP mode.
            m.state = 0;
            m.job = 0;
        } else {
            // Enters IAP mode with a new job (mode 2 also ends a running operation).
            m.state = 2;
            m.job = m.nextJob++;
        }
        m.busy = 0;
        m.percent = 0;
        status();
        return true;
    case 0x16:
        if (q.size() != 3)
            return r = Exception(0x45, 3), true;
        ++m.statusReads;
        Advance(m);
        status();
        return true;
    case 0x17:
        if (q.size() != 3)
            return r = Exception(0x45, 3), true;
        if (m.state != 2 || q[2] != m.job || m.busy)
            return r = Exception(0x45, 4), true;
        ++m.erases;
        m.memory.clear();
        StartOperation(m);
        status();
        return true;
    case 0x18: {
        if (q.size() < 8 || q.size() != 8u + q[7] || q[7] > 240)
            return r = Exception(0x45, 3), true;
        if (m.state != 2 || q[2] != m.job || m.busy)
            return r = Exception(0x45, 4), true;
        const uint32_t offset = static_cast<uint32_t>(q[3] | q[4] << 8 | q[5] << 16 | static_cast<uint32_t>(q[6]) << 24);
        const size_t n = q[7];
        if (offset > (1u << 20))
            return r = Exception(0x45, 2), true;
        if (m.memory.size() < offset + n)
            m.memory.resize(offset + n, 0xFF);
        std::copy(q.begin() + 8, q.end(), m.memory.begin() + offset);
        m.writes.emplace_back(offset, n);
        StartOperation(m);
        status();
        return true;
    }
    default:
        return r = Exception(0x45, 1), true;
    }
}

} // namespace ctrlsim
