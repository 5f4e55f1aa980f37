// Playing times read from sound file headers, and robustness against damaged files.

#include "engine/audio/SoundDuration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

namespace {

// Feeds sound data to the duration reader as real MP3 files, as WAVE files built in memory and as
// damaged bytes, and checks the seconds or the absence of a result. The small put helpers append
// little-endian numbers, from which a WAVE file is assembled whose declared data size may differ
// from the bytes present. The damage test starts from both kinds of sound.
const std::string kData = std::string(LUMO_SOURCE_DIR) + "/tests/engine/audio/data/";

// A file that cannot be opened gives an empty string, just like an empty file, so callers assert
// that the result is not empty before relying on it.
std::string readBytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string out;
    if (!f)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

// Lowest byte first: 0x12345678 is appended as 78 56 34 12.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A RIFF WAVE file: 16-bit PCM, with an extra chunk before "data" as some tools write.
std::string wave(int rate, int channels, std::uint32_t dataBytes, std::uint32_t declared) {
    std::string fmt;
    put16(fmt, 1);
    put16(fmt, static_cast<std::uint16_t>(channels));
    put32(fmt, static_cast<std::uint32_t>(rate));
    // Bytes per second with two bytes per sample: 48000 Hz stereo gives 48000 * 2 * 2 = 192000.
    put32(fmt, static_cast<std::uint32_t>(rate * channels * 2));
    put16(fmt, static_cast<std::uint16_t>(channels * 2));
    put16(fmt, 16);
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    body += "LIST";
    // The size says 3 although four bytes follow. A reader that does not round odd sizes up would
    // look for "data" one byte too early.
    put32(body, 3);
    body += "abc";
    body.push_back('\0');  // padding of the odd-sized chunk
    body += "data";
    // Written as given, so it can promise more than dataBytes; the RIFF size below counts the
    // bytes really present.
    put32(body, declared);
    body += std::string(dataBytes, '\0');
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

TEST(SoundDuration, ReadsThePlayingTimeOfKnownFiles) {
    // The stereo WAV holds 48000 bytes at 192000 per second, so 0.25 s. The truncated one declares
    // 32000 bytes, or 2 s at 16000 per second, but holds 8000; the expected 0.5 s follows the
    // bytes present.
    const struct {
        const char* name;
        std::string bytes;
        double seconds;
        double tolerance;
    } cases[] = {
        // MP3 adds encoder delay and pads to whole frames of 26 ms (44.1 kHz) or 26 ms
        // (22.05 kHz, 576 samples).
        {"CBR 44.1 kHz with an ID3v2 tag", readBytes(kData + "tone_half_second.mp3"), 0.5, 0.06},
        {"VBR 22.05 kHz", readBytes(kData + "tone_one_second_22k.mp3"), 1.0, 0.08},
        {"WAV stereo 48 kHz", wave(48000, 2, 48000 * 4 / 4, 48000), 0.25, 1e-9},
        {"WAV truncated data", wave(8000, 1, 8000, 16000 * 2), 0.5, 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const auto seconds = engine::soundDurationOfBytes(c.bytes);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, c.seconds, c.tolerance);
    }
}

TEST(SoundDuration, GivesNothingForWhatIsNoSound) {
    static const char kNoFormat[] = "RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd";
    // The explicit length keeps the zero bytes inside the literal and drops only its terminator;
    // building from the pointer alone would stop at the first zero.
    const std::string riffNoFormat(kNoFormat, sizeof kNoFormat - 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "just some words, not a sound at all"},
        {"RIFF but not WAVE", std::string("RIFF\4\0\0\0AVI ", 12)},
        {"data before format", riffNoFormat},
        {"a lone frame sync", std::string("\xff\xfb\x90", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(engine::soundDurationOfBytes(c.bytes).has_value());
    }
    EXPECT_FALSE(engine::soundDurationOfFile(kData + "no-such-file.mp3").has_value());
}

TEST(SoundDuration, SurvivesTruncatedAndScrambledFiles) {
    const std::string mp3 = readBytes(kData + "tone_half_second.mp3");
    ASSERT_FALSE(mp3.empty());
    const auto full = engine::soundDurationOfBytes(mp3);
    ASSERT_TRUE(full.has_value());
    const auto half = engine::soundDurationOfBytes(std::string_view(mp3).substr(0, mp3.size() / 2));
    ASSERT_TRUE(half.has_value());
    // Half the file must still be readable and must give a shorter time, so the result has to
    // depend on the data present.
    EXPECT_LT(*half, *full);

    // Random damage must never read out of bounds (run under the asan preset) or hang.
    srand48(7);
    for (int round = 0; round < 300; ++round) {
        // Odd rounds damage the MP3, even rounds a fresh WAVE file; the fixed seed makes each run
        // draw the same damage.
        std::string bytes = round % 2 ? mp3 : wave(22050, 1, 2000, 2000);
        const int flips = 1 + static_cast<int>(lrand48() % 20);
        for (int i = 0; i < flips; ++i) {
            bytes[lrand48() % bytes.size()] = static_cast<char>(lrand48() % 256);
        }
        // The new length runs from 0 to the full size, both included, so empty and uncut inputs
        // can occur.
        bytes.resize(lrand48() % (bytes.size() + 1));
        const auto seconds = engine::soundDurationOfBytes(bytes);
        // Either outcome is accepted for damaged input, but a time that is given must not be
        // negative; a NaN would fail the comparison as well.
        if (seconds) {
            EXPECT_GE(*seconds, 0.0);
        }
    }
}

}  // namespace
