// Animation sampling: key-frame interpolation and bone world transforms.

#include <cmath>
#include <numbers>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

// skY turns the x axis and skX the y axis, so unequal angles shear. With both at 90 and scale 1,
// the point (1, 0) goes to (0, 1), which is downwards on screen: a clockwise quarter turn.
AffineTransform BoneTransform::toMatrix() const {
    constexpr float kRad = std::numbers::pi_v<float> / 180.f;
    const float ax = skX * kRad, ay = skY * kRad;
    return {scX * std::cos(ay), scX * std::sin(ay), -scY * std::sin(ax), scY * std::cos(ax), x, y};
}

namespace {

// Cubic Bezier from (0,0) to (1,1) with control points (x1,y1), (x2,y2): y at x = t.
float bezierAt(const std::vector<float>& p, float t) {
    // The caller has checked that there are at least four values.
    const float x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
    auto coord = [](float a, float b, float s) {
        const float u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Bisection on x (monotonic for control x in 0..1, good enough otherwise).
    float lo = 0, hi = 1, s = t;
    // Each round halves the range, so 24 of them bring s to within about 6e-8, near the limit of
    // float.
    for (int i = 0; i < 24; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < t)
            lo = s;
        else
            hi = s;
    }
    return coord(y1, y2, s);
}

}  // namespace

float TweenCurve::apply(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    switch (kind) {
        case Kind::Hold:
            return 0;
        case Kind::Linear:
            return t;
        case Kind::Eased: {
            // -1..0 blends towards ease in, 0..1 towards ease out, 1..2 towards ease in-out.
            if (easing < 0) {
                // Easing sets how far to blend away from linear: at t 0.5, easing -0.5 gives 0.5 -
                // 0.25 * 0.5 = 0.375. Easing 0 falls to the next case and stays linear.
                const float in = t * t;
                return t + (in - t) * (-easing);
            }
            if (easing <= 1) {
                const float out = 1 - (1 - t) * (1 - t);
                return t + (out - t) * easing;
            }
            const float inOut = t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
            return t + (inOut - t) * (easing - 1);
        }
        case Kind::Bezier:
            return points.size() >= 4 ? bezierAt(points, t) : t;
    }
    return t;
}

namespace {

// The key frame holding `frame`, its successor (wrapping to the first when the last key
// tweens over a length) and the eased progress between them.
template <class K>
struct Segment {
    // Null when the timeline has no keys, and the setup value then stays. With `from` set and `to`
    // null, the value of `from` holds without a blend.
    const K* from = nullptr;
    const K* to = nullptr;
    float t = 0;
};

template <class K>
Segment<K> locate(const std::vector<K>& keys, float frame) {
    Segment<K> s;
    if (keys.empty())
        return s;
    size_t i = 0;
    // Keys are in order of start; find the last that starts at or before `frame`.
    size_t lo = 0, hi = keys.size();
    // Narrows the range to one key: starts 0, 10, 20 and frame 12 give key 1. A frame before the
    // first start gives key 0, and apply() clamps its negative progress to 0.
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].start <= frame)
            lo = mid;
        else
            hi = mid;
    }
    i = lo;
    s.from = &keys[i];
    const K& k = keys[i];
    if (k.tween.kind == TweenCurve::Kind::Hold || k.duration <= 0)
        return s;
    // A last key with a duration runs towards the first key, so that a loop closes without a jump;
    // a lone key has nothing to run towards and holds.
    const K* next = i + 1 < keys.size() ? &keys[i + 1] : (keys.size() > 1 ? &keys[0] : nullptr);
    if (!next)
        return s;
    s.to = next;
    s.t = k.tween.apply((frame - k.start) / k.duration);
    return s;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Shortest turn from a to b, plus whole turns.
float turn(float a, float b, float extraTurns) {
    // fmod leaves less than a full turn either way, so one correction is enough: from 170 to -170
    // is -340, which becomes 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d + 360.f * extraTurns;
}

// A timeline's own frame for the animation frame `frame` (legacy offset and speed).
float timelineFrame(const BoneTimeline& tl, const AnimationData& anim, float frame) {
    // Besides saving work, this keeps the last frame: the fmod below would turn a frame equal to
    // the duration into 0.
    if (tl.offset == 0 && tl.timeScale == 1)
        return frame;
    const float d = anim.duration;
    if (d <= 0)
        return 0;
    // An offset of 0.25 in a 40-frame animation moves frame 35 to 45, which wraps to 5. A negative
    // offset can leave f below 0, hence the correction after fmod.
    float f = frame * tl.timeScale + tl.offset * d;
    f = std::fmod(f, d);
    if (f < 0)
        f += d;
    return f;
}

}  // namespace

// Works in three steps: setup values, then the timelines on top, then world matrices from the root
// down. The pose is overwritten in full, so one object can be reused from frame to frame.
void sampleArmature(const ArmatureData& armature, const AnimationData* anim, float frame,
                    ArmaturePose& pose) {
    const size_t nb = armature.bones.size(), ns = armature.slots.size();
    pose.boneLocal.resize(nb);
    pose.boneWorld.resize(nb);
    pose.displayIndex.resize(ns);
    pose.color.resize(ns);
    // Needed on each call, since the bone keys below are added to or multiplied into these values;
    // starting from the last pose would pile them up.
    for (size_t i = 0; i < nb; ++i)
        pose.boneLocal[i] = armature.bones[i].transform;
    for (size_t i = 0; i < ns; ++i) {
        pose.displayIndex[i] = armature.slots[i].displayIndex;
        pose.color[i] = armature.slots[i].color;
    }

    if (anim) {
        frame = std::clamp(frame, 0.f, anim->duration);
        for (const BoneTimeline& tl : anim->bones) {
            if (tl.bone < 0 || static_cast<size_t>(tl.bone) >= nb)
                continue;
            BoneTransform& t = pose.boneLocal[static_cast<size_t>(tl.bone)];
            const float f = timelineFrame(tl, *anim, frame);
            if (auto s = locate(tl.translate, f); s.from) {
                float x = s.from->v0, y = s.from->v1;
                if (s.to) {
                    x = lerp(x, s.to->v0, s.t);
                    y = lerp(y, s.to->v1, s.t);
                }
                // Keys are relative to the setup pose: setup x 50 with key 10 gives 60, while
                // setup scale 2 with key 1.5 gives 3.
                t.x += x;
                t.y += y;
            }
            if (auto s = locate(tl.rotate, f); s.from) {
                float kx = s.from->v0, ky = s.from->v1;
                if (s.to) {
                    kx += turn(s.from->v0, s.to->v0, s.from->extraTurns) * s.t;
                    ky += turn(s.from->v1, s.to->v1, s.from->extraTurns) * s.t;
                }
                t.skX += kx;
                t.skY += ky;
            }
            if (auto s = locate(tl.scale, f); s.from) {
                float x = s.from->v0, y = s.from->v1;
                if (s.to) {
                    x = lerp(x, s.to->v0, s.t);
                    y = lerp(y, s.to->v1, s.t);
                }
                t.scX *= x;
                t.scY *= y;
            }
        }
        for (const SlotTimeline& tl : anim->slots) {
            if (tl.slot < 0 || static_cast<size_t>(tl.slot) >= ns)
                continue;
            const auto si = static_cast<size_t>(tl.slot);
            // Display changes are steps, so only the key that holds the frame counts and its
            // progress is ignored.
            if (auto s = locate(tl.display, frame); s.from)
                pose.displayIndex[si] = s.from->displayIndex;
            if (auto s = locate(tl.color, frame); s.from) {
                SlotColor c = s.from->color;
                if (s.to) {
                    c.a = lerp(c.a, s.to->color.a, s.t);
                    c.r = lerp(c.r, s.to->color.r, s.t);
                    c.g = lerp(c.g, s.to->color.g, s.t);
                    c.b = lerp(c.b, s.to->color.b, s.t);
                }
                // Unlike bone keys, a colour key replaces the setup colour.
                pose.color[si] = c;
            }
        }
    }

    // Parents stand before children in the list, so a parent's world matrix is ready when its
    // child needs it.
    for (size_t i = 0; i < nb; ++i) {
        const BoneData& b = armature.bones[i];
        AffineTransform local = pose.boneLocal[i].toMatrix();
        if (b.parent < 0) {
            pose.boneWorld[i] = local;
            continue;
        }
        const AffineTransform& full = pose.boneWorld[static_cast<size_t>(b.parent)];
        // The bone sits where the parent's full transform puts it; what it inherits of the
        // parent's turn and size depends on its flags.
        const Vec2 origin =
            b.inheritTranslation ? full.apply(Vec2(local.tx, local.ty)) : Vec2(local.tx, local.ty);
        AffineTransform linear = full;
        linear.tx = linear.ty = 0;
        if (!b.inheritScale || !b.inheritRotation) {
            const float sx = std::hypot(full.a, full.b), sy = std::hypot(full.c, full.d);
            if (!b.inheritScale) {
                // Keep the parent's turn (and mirroring), drop its size.
                if (sx > 0)
                    linear.a /= sx, linear.b /= sx;
                if (sy > 0)
                    linear.c /= sy, linear.d /= sy;
            }
            if (!b.inheritRotation) {
                const float kx = b.inheritScale ? sx : 1.f, ky = b.inheritScale ? sy : 1.f;
                // The axis lengths are never negative, so a mirrored parent's flip is dropped
                // along with its turn.
                linear = AffineTransform::scaling(kx, ky);
            }
        }
        local.tx = local.ty = 0;
        AffineTransform world = linear * local;
        // The position was taken through the parent's full matrix even if turn or scale is not
        // inherited: a parent at (100, 0) turned by 90 puts a child offset of (10, 0) at (100,
        // 10).
        world.tx = origin.x;
        world.ty = origin.y;
        pose.boneWorld[i] = world;
    }
}

// The first match wins among equal names; callers must test for -1 before using the result as an
// index.
int ArmatureData::findBone(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == n)
            return static_cast<int>(i);
    }
    return -1;
}

int ArmatureData::findSlot(std::string_view n) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == n)
            return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes into the animations vector and is valid only while that vector is unchanged.
const AnimationData* ArmatureData::findAnimation(std::string_view n) const {
    for (const auto& a : animations) {
        if (a.name == n)
            return &a;
    }
    return nullptr;
}

const ArmatureData* SkeletonData::findArmature(std::string_view n) const {
    for (const auto& a : armatures) {
        if (a.name == n)
            return &a;
    }
    return nullptr;
}

// A linear search, made for each image slot on each draw, so its cost grows with the size of the
// atlas.
const SubTextureData* TextureAtlasData::find(std::string_view n) const {
    for (const auto& s : subTextures) {
        if (s.name == n)
            return &s;
    }
    return nullptr;
}

}  // namespace engine
