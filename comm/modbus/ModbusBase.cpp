/*
 * Stores the response time-out within its limits: asking for 20 stores 50 and returns false.
 */
#include "comm/modbus/ModbusBase.h"

#include <algorithm>

bool CModBusBase::SetTimeout(uint32_t ms)
{
    const uint32_t v = std::clamp<uint32_t>(ms, 50, 9000);
    m_timeout.store(v);
    return v == ms;
}
