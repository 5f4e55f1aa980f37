#pragma once
// The playing time of a sound file: MP3 through libmpg123 (with or without an ID3v2 tag;
// every frame counted, the encoder's delay and padding taken off), WAV and the other
// containers libsndfile reads through libsndfile. The recording backend uses it so that an
// effect lasts as long as the real sound would.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds, or nullopt when the bytes are no sound file of a known kind (or are damaged
// beyond reading). Never reads past the end of `bytes`.
[[nodiscard]] std::optional<double> soundDurationOfBytes(std::string_view bytes);
// The same for a file on disk (a full path); nullopt when it cannot be read.
[[nodiscard]] std::optional<double> soundDurationOfFile(const std::string& path);

}  // namespace engine
