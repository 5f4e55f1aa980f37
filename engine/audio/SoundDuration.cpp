#include "engine/audio/SoundDuration.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::optional<double> waveDuration(const unsigned char* data, size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const std::uint32_t length = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && pos + 8 + 16 <= size) {
            byteRate = le32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0)
                return std::nullopt;
            // A truncated file plays what it holds.
            const size_t available = size - (pos + 8);
            const size_t bytes = length < available ? length : available;
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length.
        const size_t next = pos + 8 + static_cast<size_t>(length) + (length & 1);
        if (next <= pos)
            break;
        pos = next;
    }
    return std::nullopt;
}

struct MpegFrame {
    size_t length = 0;  // bytes, header included
    int samples = 0;    // per channel
    int sampleRate = 0;
};

// Decodes the 4-byte frame header at p; false when it is not one.
bool mpegFrame(const unsigned char* p, MpegFrame& out) {
    if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0)
        return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    static const int kBitrates[2][3][15] = {
        // MPEG 1: layer I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG 2 and 2.5
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3][3] = {
        {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    const int rate = kRates[version == 0 ? 0 : (version == 2 ? 1 : 2)][rateIndex];
    if (layerIndex == 0) {
        out.samples = 384;
        out.length = static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    } else {
        out.samples = (layerIndex == 2 && !mpeg1) ? 576 : 1152;
        out.length = static_cast<size_t>(out.samples / 8 * bitrate / rate + padding);
    }
    out.sampleRate = rate;
    return out.length >= 4;
}

// True when the frame only carries an encoder's "Xing"/"Info" header and no audio.
bool isInfoFrame(const unsigned char* p, size_t length) {
    for (size_t off = 4; off + 4 <= length && off < 40; ++off) {
        if (std::memcmp(p + off, "Xing", 4) == 0 || std::memcmp(p + off, "Info", 4) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<double> mpegDuration(const unsigned char* data, size_t size) {
    size_t pos = 0;
    // An ID3v2 tag: "ID3", version, flags, then a 28-bit size in four 7-bit bytes.
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
        const size_t tag = (static_cast<size_t>(data[6] & 0x7f) << 21) | ((data[7] & 0x7f) << 14) |
                           ((data[8] & 0x7f) << 7) | (data[9] & 0x7f);
        pos = 10 + tag + ((data[5] & 0x10) ? 10 : 0);
    }
    double seconds = 0;
    int frames = 0;
    bool first = true;
    while (pos + 4 <= size) {
        MpegFrame frame;
        // A frame counts only when it is followed by another frame or by the end of the
        // data; anything else is resynchronised byte by byte.
        if (!mpegFrame(data + pos, frame) || pos + frame.length > size) {
            ++pos;
            continue;
        }
        MpegFrame next;
        const size_t after = pos + frame.length;
        if (after + 4 <= size && !mpegFrame(data + after, next) && frames == 0) {
            ++pos;
            continue;
        }
        if (!(first && isInfoFrame(data + pos, frame.length))) {
            seconds += static_cast<double>(frame.samples) / frame.sampleRate;
            ++frames;
        }
        first = false;
        pos = after;
    }
    if (frames == 0)
        return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<double> soundDurationOfBytes(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
        return waveDuration(data, bytes.size());
    }
    return mpegDuration(data, bytes.size());
}

std::optional<double> soundDurationOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return soundDurationOfBytes(bytes);
}

}  // namespace engine
