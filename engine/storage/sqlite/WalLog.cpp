#include "engine/storage/sqlite/WalLog.h"

#include <cstring>

namespace engine::sqlite {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit: checksum words big-endian

std::uint32_t bigEndian32(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t littleEndian32(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

struct Checksum {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    bool operator==(const Checksum&) const = default;
};

// The log's checksum over `size` bytes (a multiple of 8) from `at`, continuing `sum`.
Checksum checksum(const std::string& b, std::size_t at, std::size_t size, Checksum sum, bool bigEndianWords) {
    for (std::size_t i = at; i < at + size; i += 8) {
        const std::uint32_t x0 = bigEndianWords ? bigEndian32(b, i) : littleEndian32(b, i);
        const std::uint32_t x1 = bigEndianWords ? bigEndian32(b, i + 4) : littleEndian32(b, i + 4);
        sum.s0 += x0 + sum.s1;
        sum.s1 += x1 + sum.s0;
    }
    return sum;
}

struct Header {
    std::uint32_t pageSize = 0;
    std::uint32_t salt1 = 0;
    std::uint32_t salt2 = 0;
    Checksum sum;
    bool bigEndianWords = false;
};

bool readHeader(const std::string& b, Header& h) {
    if (b.size() < kHeaderSize)
        return false;
    const std::uint32_t magic = bigEndian32(b, 0);
    if ((magic & ~1u) != kMagic)
        return false;
    h.bigEndianWords = (magic & 1u) != 0;
    h.pageSize = bigEndian32(b, 8);
    if (h.pageSize < 512 || h.pageSize > 65536 || (h.pageSize & (h.pageSize - 1)) != 0)
        return false;
    h.salt1 = bigEndian32(b, 16);
    h.salt2 = bigEndian32(b, 20);
    h.sum = {.s0 = bigEndian32(b, 24), .s1 = bigEndian32(b, 28)};
    return checksum(b, 0, 24, {}, h.bigEndianWords) == h.sum;
}

struct FrameCheck {
    WalFrame frame;
    bool ours = false;    // carries this log's salts
    bool intact = false;  // and its checksum, continued from `previous`, is right
    Checksum stored;
};

FrameCheck checkFrame(const std::string& b, std::size_t at, const Header& h, Checksum previous) {
    FrameCheck c;
    c.frame = {.page = bigEndian32(b, at),
               .databasePages = bigEndian32(b, at + 4),
               .dataOffset = at + kFrameHeaderSize};
    c.ours = bigEndian32(b, at + 8) == h.salt1 && bigEndian32(b, at + 12) == h.salt2;
    c.stored = {.s0 = bigEndian32(b, at + 16), .s1 = bigEndian32(b, at + 20)};
    Checksum sum = checksum(b, at, 8, previous, h.bigEndianWords);
    sum = checksum(b, at + kFrameHeaderSize, h.pageSize, sum, h.bigEndianWords);
    c.intact = c.ours && c.frame.page != 0 && sum == c.stored;
    return c;
}

// A header that does not check out: rebuilt from what the frames say. The salts are the
// first frame's; the byte order and page size those with which it checks out; the running
// checksum starts from the header's stored one or, when that is what is damaged, from the
// checksum of the rebuilt header.
bool mendHeader(const std::string& b, Header& h) {
    if (b.size() < kHeaderSize + kFrameHeaderSize)
        return false;
    h.salt1 = bigEndian32(b, kHeaderSize + 8);
    h.salt2 = bigEndian32(b, kHeaderSize + 12);
    const Checksum stored{.s0 = bigEndian32(b, 24), .s1 = bigEndian32(b, 28)};
    for (const bool bigEndianWords : {false, true}) {
        for (std::uint32_t pageSize = 512; pageSize <= 65536; pageSize *= 2) {
            if (b.size() < kHeaderSize + kFrameHeaderSize + pageSize)
                break;
            std::string rebuilt = b.substr(0, kHeaderSize);
            const std::uint32_t fields[] = {kMagic | (bigEndianWords ? 1u : 0u), 3007000, pageSize,
                                            bigEndian32(b, 12), h.salt1, h.salt2};
            for (std::size_t i = 0; i < 6; ++i) {
                for (int j = 0; j < 4; ++j)
                    rebuilt[i * 4 + j] = static_cast<char>(fields[i] >> (24 - 8 * j));
            }
            h.bigEndianWords = bigEndianWords;
            h.pageSize = pageSize;
            for (const Checksum seed : {stored, checksum(rebuilt, 0, 24, {}, bigEndianWords)}) {
                h.sum = seed;
                if (checkFrame(b, kHeaderSize, h, seed).intact)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

WalLog readWalLog(const std::string& bytes) {
    WalLog log;
    Header h;
    if (!readHeader(bytes, h)) {
        if (!mendHeader(bytes, h))
            return log;
        log.headerMended = true;
    }
    log.valid = true;
    log.pageSize = h.pageSize;
    const std::size_t frameSize = kFrameHeaderSize + h.pageSize;
    log.frameCount = (bytes.size() - kHeaderSize) / frameSize;

    // The intact start, as SQLite replays it.
    Checksum running = h.sum;
    std::vector<WalFrame> pending;
    std::size_t i = 0;
    for (; i < log.frameCount; ++i) {
        const FrameCheck c = checkFrame(bytes, kHeaderSize + i * frameSize, h, running);
        if (!c.intact)
            break;
        running = c.stored;
        pending.push_back(c.frame);
        if (c.frame.databasePages != 0) {
            log.replayed.insert(log.replayed.end(), pending.begin(), pending.end());
            pending.clear();
        }
    }
    if (i == log.frameCount)
        return log;

    // Past the first bad frame: each later frame of this log is checked against the
    // checksum its predecessor carries, so one damaged frame does not hide the rest.
    const FrameCheck first = checkFrame(bytes, kHeaderSize + i * frameSize, h, running);
    if (!first.ours)
        return log;  // an older log's frames: where this log ends
    log.damagedFrame = static_cast<long>(i);
    Checksum previous = first.stored;
    int framesSinceCommit = 0;
    for (++i; i < log.frameCount; ++i) {
        const FrameCheck c = checkFrame(bytes, kHeaderSize + i * frameSize, h, previous);
        if (!c.ours)
            break;
        previous = c.stored;
        if (!c.intact)
            continue;
        ++framesSinceCommit;
        if (c.frame.databasePages != 0) {
            ++log.droppedCommits;
            log.droppedFrames += framesSinceCommit;
            framesSinceCommit = 0;
        }
    }
    return log;
}

std::string applyWalLog(std::string database, const std::string& logBytes, const WalLog& log) {
    if (log.replayed.empty())
        return database;
    const std::size_t pageSize = log.pageSize;
    for (const WalFrame& f : log.replayed) {
        const std::size_t at = (static_cast<std::size_t>(f.page) - 1) * pageSize;
        if (database.size() < at + pageSize)
            database.resize(at + pageSize, '\0');
        std::memcpy(database.data() + at, logBytes.data() + f.dataOffset, pageSize);
    }
    database.resize(static_cast<std::size_t>(log.replayed.back().databasePages) * pageSize, '\0');
    return database;
}

}  // namespace engine::sqlite
