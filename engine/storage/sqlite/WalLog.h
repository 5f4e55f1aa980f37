#pragma once
// Reads an SQLite write-ahead log by itself, as its file format is documented: a 32-byte
// header (magic, format, page size, checkpoint sequence, two salts, a checksum), then
// frames of a 24-byte header (page number, database size in pages after a commit or 0,
// the two salts, a running checksum) followed by one page.
//
// SQLite replays the frames from the first up to the last commit before the first frame
// that does not check out (wrong salts or checksum). A frame damaged in the middle of the
// log therefore silently drops every commit after it; this reader also finds the intact
// commits it dropped, so the store can say so. Frames left from an earlier log (other
// salts) and a torn last frame are not damage: a kill or a checkpoint leaves them. A
// damaged header is rebuilt from the frames (SQLite would ignore the whole log).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::sqlite {

struct WalFrame {
    std::uint32_t page = 0;            // page number in the database, from 1
    std::uint32_t databasePages = 0;   // size of the database after this commit; 0: no commit
    std::size_t dataOffset = 0;        // where the page's bytes start in the log
};

struct WalLog {
    bool valid = false;                // a log header that checks out, or could be mended
    // The header was damaged and is rebuilt from the frames that check out with it; SQLite
    // ignores such a log entirely.
    bool headerMended = false;
    std::uint32_t pageSize = 0;
    // The frames SQLite replays: up to and including the last commit of the intact start.
    std::vector<WalFrame> replayed;
    // The first frame that does not check out although it carries this log's salts; -1
    // when every frame of this log checks out.
    long damagedFrame = -1;
    // Intact commits (and their frames) after the damaged frame, which SQLite drops.
    int droppedCommits = 0;
    int droppedFrames = 0;
    std::size_t frameCount = 0;        // whole frames in the file, of any log

    [[nodiscard]] bool dropsCommits() const { return droppedCommits > 0; }
};

WalLog readWalLog(const std::string& bytes);

// The database as it stands after the replayed commits: each frame's page written over
// `database` (grown or cut to the last commit's size). `database` unchanged when the log
// has no commit.
std::string applyWalLog(std::string database, const std::string& logBytes, const WalLog& log);

}  // namespace engine::sqlite
