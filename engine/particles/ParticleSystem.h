#pragma once
// A running particle effect: emits, moves and draws the particles of a ParticleDescription.
//
// Spaces: the emitter sits at the node's origin; particle positions are in the node's own
// space (pixels, y up) and the node's transform applies to all of them when drawn. Free
// particles keep the window position they were born at when the node moves afterwards,
// relative ones keep their place in the parent's space, grouped ones move with the node.
//
// Randomness comes from the system's own generator, seeded per system (setSeed), so a run
// with the same seeds and steps gives the same particles.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/particles/ParticleDescription.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    // Reads the description through the search paths (descriptions are cached by resolved
    // path). Null, with a log line naming the file, when it cannot be read.
    static ParticleSystem* create(const std::string& plistFile);
    // texture: the picture of each particle; null looks it up from the description.
    static ParticleSystem* createWithDescription(std::shared_ptr<const ParticleDescription> d,
                                                 Texture* texture = nullptr);

    [[nodiscard]] const ParticleDescription& getDescription() const { return *desc_; }
    [[nodiscard]] int getParticleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] int getTotalParticles() const { return desc_->maxParticles; }
    // Emitting now (false once the duration has passed or after stopSystem).
    [[nodiscard]] bool isActive() const { return active_; }
    [[nodiscard]] float getElapsed() const { return elapsed_; }
    // Stops emitting; living particles run out.
    void stopSystem();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();
    // A finite system removes itself from its parent once emission has ended and its last
    // particle has died (the description's autoRemoveOnFinish, true unless it says no).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setSeed(uint32_t seed) { rng_.seed(seed); }
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }

    // Advances the simulation by dt seconds (called every frame while running).
    void update(float dt) override;
    void draw(Renderer& renderer, const DrawState& state) override;
    [[nodiscard]] const char* typeName() const override { return "ParticleSystem"; }

    // Drops the cached descriptions (the director's purge does so too).
    static void purgeCache();

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    bool initWith(std::shared_ptr<const ParticleDescription> d, Texture* texture);

private:
    struct Particle {
        Vec2 pos;    // node space, from the emitter
        Vec2 start;  // where the system was at birth (window for free, parent space for relative)
        ParticleColor color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // gravity mode
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius mode
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    float random11();  // uniform in [-1, 1]
    void emitOne();
    [[nodiscard]] Vec2 currentStart() const;
    void loadTexture();

    std::shared_ptr<const ParticleDescription> desc_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = true;
};

}  // namespace engine
