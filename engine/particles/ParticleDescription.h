#pragma once
// A particle effect as described by a particle-designer property list (docs/particle-format.md).
// Plain data with the defaults of an empty file; ParticleSystem runs it.
//
// Units: positions and lengths in pixels of the system's own space (y up), angles in degrees
// counter-clockwise from +x as the files give them, times in seconds, colours 0..1.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

// A decoded picture: RGBA8, straight (not premultiplied) alpha, rows top to bottom.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

enum class ParticleEmitterMode { Gravity = 0, Radius = 1 };

// Free: particles stay where they were emitted when the system moves. Relative: they move
// with the system's parent. Grouped: they move with the system itself.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleDescription {
    std::string fileName;  // the file it was read from, for messages

    ParticleEmitterMode mode = ParticleEmitterMode::Gravity;
    int maxParticles = 100;
    float duration = -1;             // seconds of emission; -1: for ever
    float emissionRate = 0;          // particles a second; from maxParticles / lifespan when absent
    bool autoRemoveOnFinish = true;  // a finite system removes itself once its last particle died

    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;  // gravity mode
    float gravityX = 0, gravityY = 0;    // pixels / s^2
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;

    // Radius mode: the radius runs from maxRadius (start) to minRadius (end; -1 keeps the
    // start radius) while the particle turns by rotatePerSecond degrees a second.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float lifespan = 1, lifespanVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;       // -1: the start size
    float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise on screen
    float rotationEnd = 0, rotationEndVariance = 0;
    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor finishColor, finishColorVariance{0, 0, 0, 0};

    float sourceX = 0, sourceY = 0;  // emitter position in the system's space
    float sourceVarianceX = 0, sourceVarianceY = 0;
    ParticlePositionType positionType = ParticlePositionType::Free;
    bool yFlipped = false;  // yCoordFlipped -1: the file's y axis points down

    // GL blend factors as the files give them: 1 one, 770 source alpha, 771 one minus source
    // alpha, 772 destination alpha...; source 770 or 1 with destination 1 is additive.
    int blendSource = 770, blendDestination = 771;

    std::string textureFileName;
    DecodedImage embeddedTexture;  // from textureImageData, empty when absent

    [[nodiscard]] bool isAdditive() const { return blendDestination == 1; }
    [[nodiscard]] bool isInfinite() const { return duration < 0; }
};

class ParticleReader {
public:
    // Parses a property list. Returns nullopt (and writes "<file>: <what>" to `error` and the
    // log) for a malformed file; unknown keys are ignored.
    [[nodiscard]] static std::optional<ParticleDescription> parse(std::string_view text,
                                                                  const std::string& fileName,
                                                                  std::string* error = nullptr);
    // Reads the file through the engine's search paths.
    [[nodiscard]] static std::optional<ParticleDescription> readFile(const std::string& fileName,
                                                                     std::string* error = nullptr);

    // Pictures above this many pixels are refused (a damaged size field must not allocate
    // gigabytes).
    static constexpr int64_t kMaxPixels = 4096 * 4096;
    static constexpr int kMaxParticles = 20000;
};

// Decodes base64 text (whitespace ignored); nullopt on a character outside the alphabet.
[[nodiscard]] std::optional<std::string> decodeBase64(std::string_view text);
// Inflates gzip or zlib data; nullopt when damaged or larger than maxBytes once unpacked.
[[nodiscard]] std::optional<std::string> inflateData(std::string_view data, size_t maxBytes);
// Decodes PNG or TIFF bytes into straight-alpha RGBA; empty image and a message on failure.
[[nodiscard]] DecodedImage decodeImageBytes(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine
