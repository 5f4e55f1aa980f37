#pragma once
// The playing time of a sound file, read from its headers without decoding: MPEG audio
// (MP3, with or without an ID3v2 tag) by walking its frames, and RIFF WAVE from its format
// and data chunks. The recording backend uses it so that an effect lasts as long as the
// real sound would.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds, or nullopt when the bytes are no sound file of a known kind (or are damaged
// beyond the first frame). Never reads past the end of `bytes`.
[[nodiscard]] std::optional<double> soundDurationOfBytes(std::string_view bytes);
// The same for a file on disk (a full path); nullopt when it cannot be read.
[[nodiscard]] std::optional<double> soundDurationOfFile(const std::string& path);

}  // namespace engine
