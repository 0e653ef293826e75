// The SD card as the controller answers it (0x47): list by position in pages of
// 35 entries, list by path paging by itself, reads at a position by key or by
// path, delete, copy.
#include "tests/comm/sim/SimDevice.h"

#include <algorithm>
#include <cstdio>

namespace ctrlsim {

namespace {

using Card = ControllerState::SdCardModel;

// Writes 7 bytes in mixed order, the key's low 24 bits high byte first and the size low byte
// first: key 0x220101 with size 100 becomes 22 01 01 64 00 00 00.
void PutEntry(Bytes& r, uint32_t key, uint32_t size)
{
    r.push_back(static_cast<uint8_t>(key >> 16));
    r.push_back(static_cast<uint8_t>(key >> 8));
    r.push_back(static_cast<uint8_t>(key));
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<uint8_t>(size >> (8 * i)));
}

// Stops at the first zero byte or at the end of the request, so it stays in bounds even without a
// terminator.
std::string PathText(const Bytes& q, size_t from)
{
    std::string s;
    for (size_t i = from; i < q.size() && q[i]; ++i)
        s.push_back(static_cast<char>(q[i]));
    return s;
}

} // namespace

// With the default root, key 0x220105 gives M0:\SimCtrl\202201\220105. The mask limits the text to
// six digits, which fit the buffer together with the terminator.
std::string Card::PathOf(uint32_t key) const
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06X", key & 0xFFFFFF);
    return root + "20" + std::string(digits, 4) + "\\" + digits;
}

bool Device::FileSystem(const Bytes& q, Bytes& r)
{
    Card& sd = ctl_.sd;
    if (q.size() < 2)
        return r = Exception(0x47, 3), true;
    r = {0x47, q[1]};
    switch (q[1]) {
    case 0x33: {
        if (q.size() != 5)
            return r = Exception(0x47, 3), true;
        const uint32_t key = static_cast<uint32_t>(q[2] << 16 | q[3] << 8 | q[4]);
        // A missing file and one marked undeletable get the same exception 2.
        if (!sd.files.count(key) || sd.undeletable.count(key))
            return r = Exception(0x47, 2), true;
        sd.files.erase(key);
        r.insert(r.end(), {0, 0, 0, 0});
        return true;
    }
    case 0x34: {
        if (q.size() < 4)
            return r = Exception(0x47, 3), true;
        const uint16_t position = static_cast<uint16_t>(q[2] << 8 | q[3]);
        std::vector<std::pair<uint32_t, uint32_t>> page;
        uint16_t next = 0;
        // The scripted faults ignore the card's files and send 35 made-up entries. With both flags
        // set, stuckPosition decides the next position.
        if (sd.endlessPages || sd.stuckPosition) {
            for (int i = 0; i < 35; ++i)
                page.emplace_back(0x220101u + static_cast<uint32_t>(i), 100);
            next = sd.stuckPosition ? position : static_cast<uint16_t>(position + 35);
        } else if (position & 0x8000) {
            // The top bit of the position selects listing by path; the path must then follow and
            // end in a zero byte.
            if (q.size() < 5 || q.back() != 0)
                return r = Exception(0x47, 3), true;
            const std::string path = PathText(q, 4);
            // The last three characters are cut off and the rest serves as the folder prefix. A
            // shorter path leaves an empty prefix, which matches no file because each full path
            // contains a backslash.
            const std::string dir = path.size() >= 3 ? path.substr(0, path.size() - 3) : std::string();
            std::vector<std::pair<uint32_t, uint32_t>> all;
            for (const auto& f : sd.files) {
                const std::string p = sd.PathOf(f.first);
                // A further backslash after the prefix means the file lies in a subfolder, so
                // listing the root does not show the files of its month folders.
                if (p.compare(0, dir.size(), dir) == 0 && p.find('\\', dir.size()) == std::string::npos)
                    all.emplace_back(f.first, static_cast<uint32_t>(f.second.size()));
            }
            // The cursor lives in the card between requests and belongs to one folder; asking for
            // another folder starts from its first file.
            if (dir != sd.cursorDir) {
                sd.cursorDir = dir;
                sd.cursor = 0;
            }
            // Files may have been deleted since the last page, so the saved cursor can lie beyond
            // the list.
            const size_t from = std::min(sd.cursor, all.size());
            const size_t n = std::min<size_t>(35, all.size() - from);
            page.assign(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(from + n));
            // A short page resets the cursor, and the next request lists from the start again. 80
            // files come as 35, 35 and 10 with next positions 35, 70 and 0; exactly 35 files are
            // followed by one empty page.
            sd.cursor = n == 35 ? from + n : 0;
            next = static_cast<uint16_t>(sd.cursor);
        } else {
            // The position is an index into the files in key order, so deleting an earlier file
            // shifts the later ones down.
            size_t i = 0;
            for (const auto& f : sd.files) {
                if (i++ < position)
                    continue;
                if (page.size() == 35)
                    break;
                page.emplace_back(f.first, static_cast<uint32_t>(f.second.size()));
            }
            // At the end of the list the position stops moving and the page is empty.
            next = static_cast<uint16_t>(position + page.size());
        }
        r.push_back(static_cast<uint8_t>(next >> 8));
        r.push_back(static_cast<uint8_t>(next));
        // A full page is 245 bytes, which still fits the length byte.
        r.push_back(static_cast<uint8_t>(7 * page.size()));
        for (const auto& e : page)
            PutEntry(r, e.first, e.second);
        return true;
    }
    case 0x35: {
        if (q.size() < 10)
            return r = Exception(0x47, 3), true;
        const uint32_t key = static_cast<uint32_t>(q[2] << 16 | q[3] << 8 | q[4]);
        const uint32_t position = static_cast<uint32_t>(q[5]) << 24 | static_cast<uint32_t>(q[6]) << 16 |
                                  static_cast<uint32_t>(q[7]) << 8 | q[8];
        const uint8_t count = q[9];
        const Bytes* file = nullptr;
        // Key 0 means that a zero-terminated path follows the count; with any other key the
        // request must end at the count.
        if (key != 0) {
            if (q.size() != 10)
                return r = Exception(0x47, 3), true;
            const auto it = sd.files.find(key);
            file = it == sd.files.end() ? nullptr : &it->second;
        } else {
            if (q.size() < 11 || q.back() != 0)
                return r = Exception(0x47, 3), true;
            const std::string path = PathText(q, 10);
            for (const auto& f : sd.files) {
                if (sd.PathOf(f.first) == path)
                    file = &f.second;
            }
        }
        if (!file)
            return r = Exception(0x47, 2), true;
        // The file is looked up first, so a request for a missing one uses up no busy answer. Busy
        // answers do not count as answered reads either.
        if (sd.busyReads > 0) {
            --sd.busyReads;
            return r = Exception(0x47, 6), true;
        }
        // A negative readsBeforeCut turns this fault off; 0 fails from the first read that is not
        // busy.
        if (sd.readsBeforeCut >= 0 && sd.readsAnswered >= sd.readsBeforeCut)
            return r = Exception(0x47, 4), true;
        ++sd.readsAnswered;
        size_t asked = count;
        // The limit applies before the overrun, so both together answer up to readLimit + 1 bytes.
        if (sd.readLimit > 0)
            asked = std::min<size_t>(asked, static_cast<size_t>(sd.readLimit));
        if (sd.readOverrun)
            ++asked;
        // In a 300-byte file, 128 bytes asked at position 256 give 44; at or past the end the
        // length is 0 and no exception is raised.
        const size_t n = position >= file->size() ? 0 : std::min<size_t>(asked, file->size() - position);
        r.push_back(static_cast<uint8_t>(n));
        r.insert(r.end(), file->begin() + static_cast<long>(position >= file->size() ? file->size() : position),
                 file->begin() + static_cast<long>(position >= file->size() ? file->size() : position + n));
        return true;
    }
    case 0x36: {
        if (q.size() < 4 || q.size() != 4u + 3u * q[3])
            return r = Exception(0x47, 3), true;
        std::vector<uint32_t> keys;
        for (size_t i = 0; i < q[3]; ++i)
            keys.push_back(static_cast<uint32_t>(q[4 + 3 * i] << 16 | q[5 + 3 * i] << 8 | q[6 + 3 * i]));
        // The request is only recorded; the files on the card stay unchanged.
        sd.copies.emplace_back(q[2], keys);
        r.insert(r.end(), {0, 0});
        return true;
    }
    default:
        return r = Exception(0x47, 1), true;
    }
}

} // namespace ctrlsim
