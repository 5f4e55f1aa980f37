#include "engine/audio/SoundDuration.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {
namespace {

// libsndfile reads the bytes through these procedures: a cursor over memory that never
// moves outside it.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t pos = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    const sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
    m->pos = std::clamp<sf_count_t>(base + offset, 0, size);
    return m->pos;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(m->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m->pos);
    std::memcpy(out, m->bytes.data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->pos;
}

// The playing time of an open sound, or nothing when libsndfile cannot tell it.
std::optional<double> durationOf(SNDFILE* sound, const SF_INFO& info) {
    if (!sound)
        return std::nullopt;
    sf_close(sound);
    if (info.samplerate <= 0 || info.frames < 0 || info.frames == SF_COUNT_MAX)
        return std::nullopt;
    return static_cast<double>(info.frames) / info.samplerate;
}

std::optional<double> containerDuration(std::string_view bytes) {
    MemoryFile file{bytes, 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    return durationOf(sf_open_virtual(&io, SFM_READ, &info, &file), info);
}

// libmpg123 reads the bytes through these.
ssize_t mpegRead(void* user, void* out, size_t count) {
    return static_cast<ssize_t>(memoryRead(out, static_cast<sf_count_t>(count), user));
}

off_t mpegSeek(void* user, off_t offset, int whence) {
    return static_cast<off_t>(memorySeek(offset, whence, user));
}

// MPEG audio: every frame is parsed (mpg123_scan), so a truncated file counts what it holds
// and not what its header promised; the encoder's delay and padding are not played.
std::optional<double> mpegDuration(std::string_view bytes) {
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> mh(mpg123_new(nullptr, nullptr),
                                                                 mpg123_delete);
    if (!mh)
        return std::nullopt;
    mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    MemoryFile file{bytes, 0};
    if (mpg123_replace_reader_handle(mh.get(), mpegRead, mpegSeek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh.get(), &file) != MPG123_OK)
        return std::nullopt;
    std::optional<double> seconds;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_scan(mh.get()) == MPG123_OK &&
        mpg123_getformat(mh.get(), &rate, &channels, &encoding) == MPG123_OK && rate > 0) {
        const off_t samples = mpg123_length(mh.get());
        if (samples > 0)
            seconds = static_cast<double>(samples) / static_cast<double>(rate);
    }
    mpg123_close(mh.get());
    return seconds;
}

}  // namespace

std::optional<double> soundDurationOfBytes(std::string_view bytes) {
    if (bytes.empty())
        return std::nullopt;
    // RIFF WAVE and the other containers libsndfile knows; anything else may be MPEG audio.
    if (bytes.size() >= 4 && (bytes.starts_with("RIFF") || bytes.starts_with("RIFX") ||
                              bytes.starts_with("FORM") || bytes.starts_with("OggS") ||
                              bytes.starts_with("fLaC")))
        return containerDuration(bytes);
    return mpegDuration(bytes);
}

std::optional<double> soundDurationOfFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string bytes;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return soundDurationOfBytes(bytes);
}

}  // namespace engine
