// Lookups in a full tag hash against a small one, and renaming the last tag of
// a long list against a short one. Allocations during the timed loops are
// counted through a replaced global allocator and reported as "allocs".
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "config/tag/HashImage.h"
#include "config/tag/TagModel.h"
#include "config/tag/TagNameCheck.h"

namespace {

std::atomic<long> g_allocs{0};

std::vector<HashEntry> Entries(size_t n)
{
    std::vector<HashEntry> e;
    for (size_t i = 0; i < n; ++i)
        e.push_back({"Tag" + std::to_string(i), "5v" + std::to_string(2 * i)});
    return e;
}

// The largest entry set whose image stays within 16,384 bytes.
std::vector<uint8_t> FullImage(std::vector<HashEntry>& entries)
{
    std::vector<uint8_t> image, last;
    std::vector<HashEntry> lastEntries;
    for (size_t n = 8;; n += 8) {
        entries = Entries(n);
        if (HashImage_Build(HashMagic_Tags, entries, image) != HashBuild_Ok)
            break;
        last = image;
        lastEntries = entries;
    }
    entries = lastEntries;
    return last;
}

void Lookups(benchmark::State& state, bool full)
{
    std::vector<HashEntry> entries;
    std::vector<uint8_t> image;
    if (full) {
        image = FullImage(entries);
    } else {
        entries = Entries(8);
        HashImage_Build(HashMagic_Tags, entries, image);
    }
    size_t i = 0;
    const long before = g_allocs.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HashFile_Find(entries[i].key.c_str(), image.data()));
        if (++i == entries.size())
            i = 0;
    }
    state.counters["allocs"] = static_cast<double>(g_allocs.load() - before);
    state.counters["bytes"] = static_cast<double>(image.size());
    state.counters["entries"] = static_cast<double>(entries.size());
}

void BM_LookupFullImage(benchmark::State& state) { Lookups(state, true); }
void BM_LookupEightEntries(benchmark::State& state) { Lookups(state, false); }

void Rename(benchmark::State& state, int tags)
{
    g_RegEx_Sel = 0;
    CTagList list;
    for (int i = 0; i < tags; ++i)
        list.AddFromText(wxString::Format("Tag%d,vw%d", i, 2 * i), -1);
    const wxString names[2] = {"Renamed_a", "Renamed_b"};
    int k = 0;
    for (auto _ : state) {
        list.SetName(names[k], static_cast<size_t>(tags - 1));
        k ^= 1;
    }
}

void BM_SetNameLast1500(benchmark::State& state) { Rename(state, 1500); }
void BM_SetNameLast15(benchmark::State& state) { Rename(state, 15); }

} // namespace

// The standard library's containers pair these with the replaced new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n)
{
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

BENCHMARK(BM_LookupFullImage);
BENCHMARK(BM_LookupEightEntries);
BENCHMARK(BM_SetNameLast1500);
BENCHMARK(BM_SetNameLast15);
