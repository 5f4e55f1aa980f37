/*
 * Turns particle descriptions into running effects: it loads and caches the descriptions, finds a
 * picture for each, then emits, moves and draws the particles. create resolves the path, takes the
 * parsed description from a shared cache or reads it, and passes it to createWithDescription,
 * whose initWith seeds the generator, loads the texture and schedules update. Each update emits
 * first, then ages and moves the living particles, and last may remove a finished system from its
 * parent. emitOne fixes a particle's random values and its rates of change at birth, so update
 * only has to integrate them. draw changes no particle state.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/core/FailedAssets.h"
#include "engine/core/FileUtils.h"
#include "engine/core/RequiredAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr float kRad = std::numbers::pi_v<float> / 180.f;

// Descriptions are held as shared pointers to const, so systems made from one file use the same
// object and nothing set on one system can alter another.
struct DescriptionCache {
    std::unordered_map<std::string, std::shared_ptr<const ParticleDescription>> byPath;
    FailedAssets failed;  // kept through purges: a damaged file stays damaged
    bool hooked = false;
};

DescriptionCache& cache() {
    static DescriptionCache c;
    return c;
}

// Each new system gets the next seed, so two bursts differ but a run repeats exactly.
uint32_t nextSeed() {
    static uint32_t seed = 20240601u;
    return seed++;
}

// A soft white disc, for descriptions whose picture is missing.
Texture* fallbackTexture() {
    const std::string key = "#particle-fallback-disc";
    if (Texture* t = TextureCache::getInstance().getTextureForKey(key))
        return t;
    // The buffer starts as opaque white and only the alpha byte is rewritten: full near the
    // centre, falling linearly to 0 at the rim. Pixel centres are mapped to -1..1, so x = y = 16
    // gives 0.03125 on both axes, a distance of about 0.044 and an alpha of 243. Corners lie
    // further than 1 from the centre and clamp to 0.
    constexpr int kSize = 32;
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            px[(y * kSize + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
        }
    }
    Image* img = Image::createWithRGBA(kSize, kSize, px.data());
    return img ? TextureCache::getInstance().addImage(*img, key) : nullptr;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

}  // namespace

// Running systems hold their own reference to the description, so they carry on unharmed; the next
// create for a path reads its file again.
void ParticleSystem::purgeCache() {
    cache().byPath.clear();
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance().fullPath(plistFile);
    if (path.empty()) {
        logError("particles", plistFile + ": no such particle file");
        reportMissingAsset(plistFile, {}, "no such file");
        return nullptr;
    }
    DescriptionCache& c = cache();
    // The flag keeps this to one purge hook, however many systems are created.
    if (!c.hooked) {
        c.hooked = true;
        Director::getInstance()->addPurgeHook([] { ParticleSystem::purgeCache(); });
    }
    std::shared_ptr<const ParticleDescription> desc;
    if (auto it = c.byPath.find(path); it != c.byPath.end()) {
        desc = it->second;
    } else {
        // A path that failed earlier gives null here without being read again; the branches below
        // remember each failure under the resolved path.
        if (c.failed.recall(path, plistFile))
            return nullptr;
        auto text = FileUtils::getInstance().readAll(path);
        if (!text) {
            c.failed.remember(path, "cannot read the file");
            reportMissingAsset(plistFile, {}, "cannot read the file");
            return nullptr;
        }
        std::string why;
        auto parsed = ParticleReader::parse(*text, plistFile, &why);
        if (!parsed) {
            c.failed.remember(path, why);
            reportMissingAsset(plistFile, {}, why);
            return nullptr;
        }
        // The parser was given the caller's name for its messages. From here on the resolved path
        // is needed: loadTexture takes the picture's folder from it and builds the key of the
        // embedded picture with it. It has to be set before the description becomes const.
        parsed->fileName = path;
        desc = std::make_shared<const ParticleDescription>(std::move(*parsed));
        c.byPath[path] = desc;
    }
    return createWithDescription(std::move(desc));
}

ParticleSystem* ParticleSystem::createWithDescription(std::shared_ptr<const ParticleDescription> d,
                                                      Texture* texture) {
    if (!d)
        return nullptr;
    auto* s = new (std::nothrow) ParticleSystem();
    if (!s)
        return nullptr;
    if (!s->initWith(std::move(d), texture)) {
        s->release();
        return nullptr;
    }
    // The caller gets an autoreleased pointer and must take a reference of its own to keep the
    // system.
    s->autorelease();
    return s;
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWith(std::shared_ptr<const ParticleDescription> d, Texture* texture) {
    if (!Node::init())
        return false;
    // The description must be in place before loadTexture and before any update, as both
    // dereference it.
    desc_ = std::move(d);
    // Copied from the description so that setAutoRemoveOnFinish changes this system alone.
    autoRemove_ = desc_->autoRemoveOnFinish;
    rng_.seed(nextSeed());
    // update emits only while the count is below maxParticles, so the vector does not grow past
    // this reservation.
    particles_.reserve(static_cast<size_t>(desc_->maxParticles));
    texture_ = texture;
    if (!texture_)
        loadTexture();
    scheduleUpdate();
    return true;
}

// Tries the named picture, then the embedded one, then the plain disc. A named picture that is
// found but gives no texture also falls through to the next choice.
void ParticleSystem::loadTexture() {
    const ParticleDescription& d = *desc_;
    TextureCache& tc = TextureCache::getInstance();
    FileUtils& fu = FileUtils::getInstance();
    if (!d.textureFileName.empty()) {
        // The picture usually sits beside the description; then the search paths.
        std::string candidate;
        if (auto slash = d.fileName.find_last_of('/'); slash != std::string::npos) {
            // For example, "fx/fire.plist" with the picture "spark.png" gives "fx/spark.png".
            const std::string beside = d.fileName.substr(0, slash + 1) + d.textureFileName;
            if (!fu.findPath(beside).empty())
                candidate = beside;
        }
        if (candidate.empty() && !fu.findPath(d.textureFileName).empty())
            candidate = d.textureFileName;
        if (!candidate.empty())
            texture_ = tc.addImage(candidate);
        if (texture_)
            return;
    }
    if (!d.embeddedTexture.empty()) {
        // Keyed by the description's file, so later systems of the same effect reuse the texture
        // instead of building it again.
        const std::string key = d.fileName + "#textureImageData";
        texture_ = tc.getTextureForKey(key);
        if (!texture_) {
            const DecodedImage& e = d.embeddedTexture;
            if (Image* img = Image::createWithRGBA(e.width, e.height, e.rgba.data()))
                texture_ = tc.addImage(*img, key);
        }
        if (texture_)
            return;
    }
    if (d.textureFileName.empty()) {
        logWarn("particles", d.fileName + ": no picture; drawing plain discs");
    } else {
        reportMissingAsset(d.fileName, {},
                           "picture \"" + d.textureFileName + "\" not found; drawing plain discs");
    }
    texture_ = fallbackTexture();
}

// Each call advances the generator, so the number and order of calls in emitOne decide what a
// given seed produces. Adding, dropping or moving one changes every later particle.
float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(rng_);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// The generator is not reseeded, so the second run differs from the first unless setSeed is called
// as well.
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// The system's place in the space its particles are anchored to: window, parent, or none for
// grouped. emitOne stores it at birth and draw subtracts the present value, so both must use the
// same space.
Vec2 ParticleSystem::currentStart() const {
    switch (desc_->positionType) {
        case ParticlePositionType::Free:
            return convertToWorldSpace(Vec2(0, 0));
        case ParticlePositionType::Relative:
            return getPosition();
        case ParticlePositionType::Grouped:
            return {};
    }
    return {};
}

void ParticleSystem::emitOne() {
    const ParticleDescription& d = *desc_;
    Particle p{};
    p.timeToLive = std::max(0.f, d.lifespan + d.lifespanVariance * random11());
    // The floor applies only to the divisor of the rates below, keeping them finite when the
    // lifespan is 0. Such a particle still has no time to live and is dropped in the same update.
    const float life = std::max(p.timeToLive, 1e-4f);
    p.pos = {d.sourceVarianceX * random11(), d.sourceVarianceY * random11()};
    if (d.yFlipped)
        p.pos.y = -p.pos.y;
    p.start = currentStart();

    auto colorAt = [this](const ParticleColor& base, const ParticleColor& var) {
        return ParticleColor{
            clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
            clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
    };
    const ParticleColor c0 = colorAt(d.startColor, d.startColorVariance);
    const ParticleColor c1 = colorAt(d.finishColor, d.finishColorVariance);
    p.color = c0;
    p.deltaColor = {(c1.r - c0.r) / life, (c1.g - c0.g) / life, (c1.b - c0.b) / life,
                    (c1.a - c0.a) / life};

    const float s0 = std::max(0.f, d.startSize + d.startSizeVariance * random11());
    const float s1 =
        d.finishSize < 0 ? s0 : std::max(0.f, d.finishSize + d.finishSizeVariance * random11());
    p.size = s0;
    // Change per second over the whole life: from size 10 to 30 in 2 seconds gives 10. An unset
    // finish size copies the start size and gives 0.
    p.deltaSize = (s1 - s0) / life;
    const float r0 = d.rotationStart + d.rotationStartVariance * random11();
    const float r1 = d.rotationEnd + d.rotationEndVariance * random11();
    p.rotation = r0;
    p.deltaRotation = (r1 - r0) / life;

    // Held in radians from here. With a flipped y axis 90 degrees becomes -90, which points down
    // in the system's y-up space.
    float angle = (d.angle + d.angleVariance * random11()) * kRad;
    if (d.yFlipped)
        angle = -angle;
    if (d.mode == ParticleEmitterMode::Gravity) {
        const float speed = d.speed + d.speedVariance * random11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVariance * random11();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * random11();
    } else {
        const float startRadius = d.maxRadius + d.maxRadiusVariance * random11();
        const float endRadius =
            d.minRadius < 0 ? startRadius : d.minRadius + d.minRadiusVariance * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Converted with kRad, so the field holds radians per second, matching p.angle.
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * random11()) * kRad;
        // Replaces the offset drawn from the source variance: in radius mode a particle starts on
        // its circle around the emitter.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * startRadius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const ParticleDescription& d = *desc_;
    if (active_) {
        elapsed_ += dt;
        if (d.emissionRate > 0) {
            // Time not yet spent on a particle stays in the counter. At 50 particles a second the
            // interval is 0.02, so a step of 0.05 emits two and carries 0.01 over.
            const float interval = 1.f / d.emissionRate;
            emitCounter_ += dt;
            // Never more than a full set in one step, however long the step.
            emitCounter_ =
                std::min(emitCounter_, interval * static_cast<float>(d.maxParticles + 1));
            while (emitCounter_ >= interval &&
                   particles_.size() < static_cast<size_t>(d.maxParticles)) {
                emitOne();
                emitCounter_ -= interval;
            }
            // A full system saves up no time, otherwise the backlog would come out as a burst once
            // particles die.
            if (particles_.size() >= static_cast<size_t>(d.maxParticles))
                emitCounter_ = 0;
        }
        // Checked after emitting, so the step that reaches the duration still emits its share.
        if (!d.isInfinite() && elapsed_ >= d.duration)
            stopSystem();
    }

    const float gy = d.yFlipped ? -d.gravityY : d.gravityY;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Removal by moving the last particle into the gap, which is cheap but does not keep
            // the order. The index stays put because the particle moved in has not been updated
            // yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (d.mode == ParticleEmitterMode::Gravity) {
            Vec2 radial;
            const float len = p.pos.length();
            // On the emitter itself there is no outward direction, and dividing by the length
            // would fail; only gravity acts there.
            if (len > 1e-6f)
                radial = p.pos / len;
            // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + Vec2(d.gravityX, gy);
            // Velocity changes before position, so a particle already moves by this step's
            // acceleration.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Runs last because removal may drop the final outside reference. An infinite system is never
    // removed here, even after stopSystem.
    if (!active_ && particles_.empty() && autoRemove_ && !d.isInfinite() && getParent()) {
        RefPtr<ParticleSystem> keep(this);  // alive until this call returns
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || particles_.empty())
        return;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    if (tw <= 0 || th <= 0)
        return;
    const BlendMode blend = desc_->isAdditive() ? BlendMode::Additive : BlendMode::Normal;
    // Offsets of free and relative particles: where the system was at their birth, seen
    // from where it is now, in node space.
    const ParticlePositionType type = desc_->positionType;
    const Vec2 now = currentStart();
    const AffineTransform toNode =
        type == ParticlePositionType::Free ? state.world.inverted() : getParentToNodeTransform();
    // The picture's longer side, which is scaled to the particle's size: a 64 by 32 picture at
    // size 16 gets a scale of 0.25 and covers 16 by 8.
    const float half = tw > th ? tw : th;
    for (const Particle& p : particles_) {
        if (p.size <= 0 || p.color.a <= 0)
            continue;
        Vec2 at = p.pos;
        // Cancels the system's own movement since the birth. If it has moved 10 to the right
        // without turning or scaling, start - now is (-10, 0) and the particle is drawn 10 further
        // left, where it was. Only the vector part of the transform counts, as this is a
        // difference of two positions.
        if (type != ParticlePositionType::Grouped)
            at += toNode.applyVector(p.start - now);
        // Particles are drawn in whole-pixel sizes, turns of 5 degrees and tints in steps of
        // 8, so the compositor keeps one scaled, turned and tinted picture for each and
        // copies it (particles of one effect share most of them).
        const float size = std::max(1.f, std::round(p.size));
        const float turn = std::round(p.rotation / 5.f) * 5.f;
        // The cap is needed because rounding can pass the byte range: 255 / 8 rounds to 32, which
        // gives 256.
        auto channel = [](float c, uint8_t node) {
            return static_cast<uint8_t>(std::min(255.f, std::round(c * node / 8.f) * 8.f));
        };
        const Color3B tint{channel(p.color.r, state.color.r), channel(p.color.g, state.color.g),
                           channel(p.color.b, state.color.b)};
        const float k = size / half;
        // Read from right to left: centre the picture on the origin, scale it, turn it, then move
        // it to the particle's place, so it turns about its own middle.
        const AffineTransform local =
            AffineTransform::translation(at.x, at.y) * AffineTransform::rotationClockwise(turn) *
            AffineTransform::scaling(k, k) * AffineTransform::translation(-tw / 2, -th / 2);
        const auto alpha = static_cast<uint8_t>(std::lround(p.color.a * state.opacity));
        renderer.drawTexture(texture_.get(), state.world * local, alpha, tint, blend,
                             DrawHint::Cached);
    }
}

}  // namespace engine
