// Sounds: synthesised from oscillators and envelopes (no samples), mixed in double precision,
// quantised to 16 bits and encoded to constant-bit-rate mono MP3 through libsndfile (its
// MPEG layer III writer, LAME inside) with fixed options, so the same recipe always gives
// the same bytes.
//
// Times are seconds, frequencies hertz, gains linear (1 = full scale before the mix limit).
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "tools/assetgen/Writers.h"

namespace assetgen {

using nlohmann::json;
namespace fs = std::filesystem;
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// One tone or noise burst, ready for render(). The initial values double as the defaults
// voiceFrom() uses for keys a recipe leaves out. A `to` of 0 means no glide, and a `decay` of 0
// means the level holds until the release.
struct Voice {
    std::string wave = "sine";
    double start = 0, length = 0.2, from = 440, to = 0, gain = 0.5;
    double attack = 0.005, decay = 0, release = 0.02;
    double vibratoRate = 0, vibratoDepth = 0;  // hertz, fraction of the pitch
    uint32_t seed = 1;
};

// A tiny deterministic generator for noise voices (xorshift32).
struct Noise {
    // Must not be zero: shifts and xors of zero give zero for ever. render() swaps a zero seed for
    // 1.
    uint32_t s;
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Maps the 32-bit state to about -1..1.
        return (s / 4294967295.0) * 2 - 1;
    }
};

// Takes phase in whole cycles, not radians, and keeps just the fraction: 2.25 reads as 0.25, where
// a triangle is 0 on its way from -1 to 1. "noise" is not known here, because render() handles it
// before calling.
double osc(const std::string& wave, double phase) {
    double p = phase - std::floor(phase);
    if (wave == "sine")
        return std::sin(kTwoPi * p);
    if (wave == "triangle")
        return 1 - 4 * std::abs(p - 0.5);
    if (wave == "square")
        return std::tanh(4 * std::sin(kTwoPi * p)) * 0.7;  // softened edges
    if (wave == "saw")
        return (2 * p - 1) * 0.7;
    if (wave == "bell")  // a sine with a soft upper partial: chimes and bells
        return 0.7 * std::sin(kTwoPi * p) + 0.3 * std::sin(kTwoPi * p * 2.76);
    throw std::runtime_error("unknown wave \"" + wave + "\"");
}

// Adds one voice to `out` without clearing what is there, so voices overlap freely. The sum may
// pass full scale; writeSound() rescales the finished mix.
void render(const Voice& v, std::vector<double>& out, int rate, bool wrap) {
    const size_t n = out.size();
    const size_t first = static_cast<size_t>(std::lround(v.start * rate));
    const size_t count = static_cast<size_t>(std::lround(v.length * rate));
    Noise noise{v.seed ? v.seed : 1};
    double phase = 0, lowpass = 0;
    const double to = v.to > 0 ? v.to : v.from;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double k = v.length > 0 ? t / v.length : 0;
        // With from 440 and to 880, halfway gives 440 * 2^0.5, about 622 Hz, where a straight line
        // would give 660.
        double f = v.from * std::pow(to / v.from, k);  // glides evenly in pitch
        if (v.vibratoRate > 0)
            f *= 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
        // The phase is summed step by step because the pitch can change at each sample; f * t
        // would jump whenever f moves.
        phase += f / rate;
        double s;
        if (v.wave == "noise") {
            // Low-passed noise; the cut-off follows the voice's pitch.
            double a = std::min(1.0, kTwoPi * f / rate);
            // Moves the filter a share `a` of the way to the new noise value. At 440 Hz and a rate
            // of 44100, `a` is about 0.063; from about 7019 Hz it is held at 1 and the noise
            // passes unfiltered.
            lowpass += a * (noise.next() - lowpass);
            s = lowpass * 1.5;
        } else {
            s = osc(v.wave, phase);
        }
        double env = t < v.attack ? t / v.attack : 1;
        // The level falls to about 37% of its start each `decay` seconds, counted from the end of
        // the attack.
        if (v.decay > 0 && t > v.attack)
            env *= std::exp(-(t - v.attack) / v.decay);
        double left = v.length - t;
        // Multiplies into the envelope so far, so the fade starts from whatever level the voice
        // has then. With length 0.2 and release 0.02 it begins at 0.18 s and is at half by 0.19 s.
        if (left < v.release)
            env *= std::max(0.0, left / v.release);
        size_t at = first + i;
        // Without wrapping, the rest of the voice lies past the end and is dropped. With it,
        // sample 44200 of a 44100-sample loop lands on sample 100.
        if (at >= n) {
            if (!wrap)
                break;
            at %= n;
        }
        out[at] += s * env * v.gain;
    }
}

Voice voiceFrom(const json& j) {
    Voice v;
    v.wave = j.value("wave", v.wave);
    v.start = j.value("start", v.start);
    v.length = j.value("length", v.length);
    v.from = j.value("from", v.from);
    v.to = j.value("to", v.to);
    v.gain = j.value("gain", v.gain);
    // The floor of 0.1 ms keeps attack and release usable as divisors in render(), even when the
    // recipe says 0.
    v.attack = std::max(1e-4, j.value("attack", v.attack));
    v.decay = j.value("decay", v.decay);
    v.release = std::max(1e-4, j.value("release", v.release));
    // Vibrato is a two-element array, rate then depth; at() throws if it is shorter.
    if (j.contains("vibrato")) {
        v.vibratoRate = j["vibrato"].at(0).get<double>();
        v.vibratoDepth = j["vibrato"].at(1).get<double>();
    }
    v.seed = j.value("seed", 1u);
    // render() divides by `from` and raises the ratio to a power, which needs a positive start
    // pitch.
    if (v.from <= 0)
        throw std::runtime_error("a voice needs a positive \"from\" pitch");
    return v;
}

// "C5", "F#4", "Bb3" into hertz (A4 = 440).
double noteHz(const std::string& name) {
    // Semitones from the A of the same octave. Octave numbers change at C, so C to G lie below A
    // and B lies above.
    static const std::map<char, int> semis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                              {'G', -2}, {'A', 0},  {'B', 2}};
    if (name.size() < 2 || !semis.count(name[0]))
        throw std::runtime_error("bad note " + name);
    int s = semis.at(name[0]);
    size_t i = 1;
    if (name[i] == '#')
        s += 1, ++i;
    else if (name[i] == 'b')
        s -= 1, ++i;
    int octave = std::stoi(name.substr(i));
    // "C5" gives (-9 + 12) / 12 = 0.25 octaves above 440, about 523.25 Hz. "Bb3" gives (1 - 12) /
    // 12, about 233.08 Hz.
    return 440.0 * std::pow(2.0, (s + (octave - 4) * 12) / 12.0);
}

// A melody track: "C5/1 E5/0.5 -/1 ..." with durations in beats; "-" is a rest.
void addTrack(const json& track, double beat, std::vector<Voice>& voices, double& end) {
    std::string notes = track.at("notes").get<std::string>();
    double t = track.value("offset", 0.0) * beat;
    size_t i = 0;
    while (i < notes.size()) {
        while (i < notes.size() && (notes[i] == ' ' || notes[i] == '\n' || notes[i] == '|'))
            ++i;
        if (i >= notes.size())
            break;
        // A token runs to the next space, newline or bar line, or to the end of the text. Bar
        // lines only separate notes and have no effect on timing.
        size_t j = notes.find_first_of(" \n|", i);
        std::string tok = notes.substr(i, j == std::string::npos ? std::string::npos : j - i);
        i = j == std::string::npos ? notes.size() : j;
        auto slash = tok.find('/');
        if (slash == std::string::npos)
            throw std::runtime_error("note without length: " + tok);
        double beats = std::stod(tok.substr(slash + 1));
        std::string name = tok.substr(0, slash);
        if (name != "-") {
            // The track object is also the template for its notes: wave, gain, envelope and the
            // rest come from it, then pitch and timing are overwritten per note.
            Voice v = voiceFrom(track);
            v.from = noteHz(name);
            v.to = 0;
            v.start = t;
            // At 120 beats a minute a one-beat note takes 0.5 s but sounds for 0.475 s by default,
            // which leaves a small gap before the next.
            v.length = beats * beat * track.value("hold", 0.95);
            voices.push_back(v);
        }
        // Advances by the full written length, not the held one, so `hold` never shifts the
        // rhythm. Rests pass through here too.
        t += beats * beat;
    }
    end = std::max(end, t);
}

// The samples as 16-bit integers, as a WAV file would hold them.
std::vector<short> quantise(const std::vector<double>& samples) {
    std::vector<short> out;
    out.reserve(samples.size());
    for (double s : samples)
        out.push_back(static_cast<short>(std::lround(std::clamp(s, -1.0, 1.0) * 32767)));
    return out;
}

// Encodes mono samples as an MP3 file at a constant bit rate.
void writeMp3(const fs::path& path, const std::vector<double>& samples, int rate, int kbps) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr) +
                                 " (does this libsndfile write MP3?)");
    // libsndfile sets a constant bit rate from a compression level between 0 (the highest
    // rate of the MPEG version, 320 kbit/s at 32 kHz and above) and 1 (the lowest, 32).
    const bool mpeg1 = rate >= 32000;
    const double hi = mpeg1 ? 320 : 160;
    const double lo = mpeg1 ? 32 : 8;
    int mode = SF_BITRATE_MODE_CONSTANT;
    double level = std::clamp((hi - kbps) / (hi - lo), 0.0, 1.0);
    // (The bit rate mode answers 0 when it took the mode; the level answers SF_TRUE.)
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    const bool set = sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level) == SF_TRUE;
    const std::vector<short> pcm = quantise(samples);
    const auto frames = static_cast<sf_count_t>(pcm.size());
    const bool wrote = set && sf_write_short(f, pcm.data(), frames) == frames;
    const bool closed = sf_close(f) == 0;
    if (!wrote || !closed)
        throw std::runtime_error("cannot encode " + path.string());
}

}  // namespace

void writeSound(const json& item, Package& package, const fs::path& tempDir) {
    const std::string file = item.at("file").get<std::string>();
    const int rate = item.value("rate", 44100);
    const bool loop = item.value("loop", false);
    std::vector<Voice> voices;
    double end = item.value("seconds", 0.0);
    for (const auto& v : item.value("voices", json::array())) {
        voices.push_back(voiceFrom(v));
        end = std::max(end, voices.back().start + voices.back().length);
    }
    if (item.contains("melody")) {
        const json& m = item["melody"];
        double beat = 60.0 / m.at("tempo").get<double>();
        double tracksEnd = 0;
        for (const auto& t : m.at("tracks"))
            addTrack(t, beat, voices, tracksEnd);
        if (!item.contains("seconds"))
            end = std::max(end, tracksEnd);
    }
    if (voices.empty() || end <= 0)
        throw std::runtime_error("a sound needs voices");
    std::vector<double> mix(static_cast<size_t>(std::lround(end * rate)), 0.0);
    // A looping track wraps note tails round to its start, so the loop point has no seam.
    for (const auto& v : voices)
        render(v, mix, rate, loop);
    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    const double target = item.value("peak", 0.8);
    if (peak > 0)
        for (double& s : mix)
            s *= target / peak;
    fs::create_directories(tempDir);
    std::string base = file;
    for (char& c : base)
        if (c == '/')
            c = '_';
    fs::path mp3 = tempDir / (base + "." + std::to_string(getpid()) + ".mp3");
    try {
        writeMp3(mp3, mix, rate, item.value("kbps", 64));
        package.copyFile(file, mp3);
    } catch (...) {
        std::error_code ec;
        fs::remove(mp3, ec);
        throw;
    }
    fs::remove(mp3);
}

}  // namespace assetgen
