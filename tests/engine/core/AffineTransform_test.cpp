// Transforms and rectangles: composition order, inversion, clockwise rotation with y up.

#include "engine/core/AffineTransform.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"

namespace {
using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

// The tolerance is absolute, which suits the small coordinates used here. Rotated points need it
// because a turn by 90 degrees need not give an exact 0 in float.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

struct RotationCase {
    float degrees;
    Vec2 in;
    Vec2 out;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as RotationCase.
void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.degrees << " degrees: (" << c.in.x << ", " << c.in.y << ") to (" << c.out.x << ", "
        << c.out.y << ")";
}

class Rotation : public ::testing::TestWithParam<RotationCase> {};

// Clockwise as seen on screen with y up: +x turns towards -y.
TEST_P(Rotation, TurnsClockwise) {
    const auto& c = GetParam();
    expectNear(AffineTransform::rotationClockwise(c.degrees).apply(c.in), c.out);
}

INSTANTIATE_TEST_SUITE_P(AffineTransform, Rotation,
                         ::testing::Values(RotationCase{0, {1, 0}, {1, 0}},
                                           RotationCase{90, {1, 0}, {0, -1}},
                                           RotationCase{90, {0, 1}, {1, 0}},
                                           RotationCase{180, {1, 2}, {-1, -2}},
                                           RotationCase{-90, {1, 0}, {0, 1}},
                                           RotationCase{45, {0, 2}, {1.41421f, 1.41421f}}),
                         [](const testing::TestParamInfo<RotationCase>& info) {
                             // The name is built from the angle and the input only, with fractions
                             // cut off. Rows of 45 and 45.5 degrees for the same point would get
                             // the same name, and GoogleTest refuses duplicates.
                             const RotationCase& c = info.param;
                             return testing_support::caseName(
                                 std::to_string(static_cast<int>(c.degrees)) + " degrees of x " +
                                 std::to_string(static_cast<int>(c.in.x)) + " y " +
                                 std::to_string(static_cast<int>(c.in.y)));
                         });

TEST(AffineTransform, ProductAppliesRightHandSideFirst) {
    const auto t = AffineTransform::translation(10, 0);
    const auto s = AffineTransform::scaling(2, 3);
    // Scaling comes first: (1, 1) becomes (2, 3), then moves by 10 to (12, 3).
    expectNear((t * s).apply({1, 1}), {12, 3});
    // Here the move comes first: (1, 1) becomes (11, 1), then scales to (22, 3).
    expectNear((s * t).apply({1, 1}), {22, 3});
}

TEST(AffineTransform, InverseUndoesCompositeTransform) {
    // Applied to a point from right to left: scale, rotate, translate. The scale is uneven, so it
    // does not commute with the rotation, and an inverse that undid the parts in the wrong order
    // would miss the points below.
    const auto m = AffineTransform::translation(5, -7) * AffineTransform::rotationClockwise(30) *
                   AffineTransform::scaling(2, 0.5f);
    const auto inv = m.inverted();
    for (Vec2 p : {Vec2(0, 0), Vec2(3, 4), Vec2(-10, 2.5f)})
        expectNear(inv.apply(m.apply(p)), p);
    // The loop checked the inverse applied after m; this product checks it applied before m.
    const auto id = m * inv;
    EXPECT_NEAR(id.a, 1, 1e-5f);
    EXPECT_NEAR(id.d, 1, 1e-5f);
    EXPECT_NEAR(id.tx, 0, 1e-4f);
}

TEST(AffineTransform, CollapsedTransformInvertsToIdentity) {
    // A zero x scale makes the determinant 0, so no true inverse exists and the identity is
    // returned in its place.
    EXPECT_EQ(AffineTransform::scaling(0, 1).inverted(), AffineTransform::identity());
}

TEST(AffineTransform, RectBecomesBoundingBoxOfCorners) {
    const Rect r(0, 0, 40, 20);
    // A quarter turn clockwise takes (x, y) to (y, -x), so the corners land on (0, 0), (0, -40),
    // (20, 0) and (20, -40). Width and height swap.
    const Rect box = AffineTransform::rotationClockwise(90).apply(r);
    EXPECT_NEAR(box.minX(), 0, 1e-4f);
    EXPECT_NEAR(box.minY(), -40, 1e-4f);
    EXPECT_NEAR(box.size.width, 20, 1e-4f);
    EXPECT_NEAR(box.size.height, 40, 1e-4f);
}

TEST(Rect, ContainsAndIntersectsCountEdges) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner is 10 + 30 and 20 + 40, and it still belongs to the rectangle.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 30}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // corners touch
    EXPECT_TRUE(r.intersectsRect(Rect(0, 0, 100, 100)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(10, 61, 5, 5)));
    EXPECT_EQ(r.unionWith(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
}

}  // namespace
