// CRC-32 over 1 MiB: the library's checksum against a plain 256-entry table loop
// of the same polynomial, the form it replaced.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/pack/Crc32.h"

namespace {

std::string Buffer()
{
    // A linear congruential generator with a fixed start gives the same bytes in each run. The top
    // byte is used because the low bits of such a generator repeat after short periods.
    std::string b(1 << 20, '\0');
    uint32_t x = 12345;
    for (char& c : b) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return b;
}

uint32_t TableLoop(const void* bytes, size_t count)
{
    // Built once, on the first call; later calls only look values up.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            // Entry n is the byte n after eight steps, each shifting one bit out and mixing in the
            // bit-reversed polynomial when that bit was 1.
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    // The register starts as all ones and is inverted at the end, so no input at all gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void BM_Crc32(benchmark::State& state)
{
    const std::string b = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32_Update(b.data(), b.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_Crc32);

void BM_TableLoop(benchmark::State& state)
{
    const std::string b = Buffer();
    // Compares the results before timing, which also builds the table outside the measured loop.
    if (TableLoop(b.data(), b.size()) != Crc32_Update(b.data(), b.size()))
        state.SkipWithError("the two forms differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(TableLoop(b.data(), b.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.size()));
}
BENCHMARK(BM_TableLoop);

} // namespace
