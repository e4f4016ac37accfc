#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

namespace mk {
namespace {

// Pinned outputs: replays and seeded levels depend on this exact sequence. The numbers come
// from a separate implementation of splitmix64-seeded xoshiro256**.
TEST(RandomTest, SequenceForASeedIsPinned) {
    Random r(0);
    EXPECT_EQ(r.next(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(r.next(), 0xbf6e1f784956452aull);
    EXPECT_EQ(r.next(), 0x1a5f849d4933e6e0ull);

    Random d;  // default seed
    EXPECT_EQ(d.next(), 0xef33f17055244b74ull);
    EXPECT_EQ(d.next(), 0xe1f591112fb5051bull);

    r.seed(0x5eed);  // reseeding restarts the sequence
    EXPECT_EQ(r.next(), 0xef33f17055244b74ull);
}

TEST(RandomTest, SameSeedGivesSameMixedSequenceAndCopiesRepeat) {
    Random a(42), b(42), other(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const int ia = a.range(0, 1000), ib = b.range(0, 1000);
        EXPECT_EQ(ia, ib);
        const Vec3 va = a.onUnitSphere(), vb = b.onUnitSphere();
        EXPECT_EQ(va, vb);
        EXPECT_EQ(a.range(-3.f, 7.f), b.range(-3.f, 7.f));
        differs |= other.range(0, 1000) != ia;
    }
    EXPECT_TRUE(differs);
    Random copy = a;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(copy.next(), a.next());
}

TEST(RandomTest, IntRangeStaysInBoundsAndReachesEveryValue) {
    struct Case { int lo, hi; };
    const Case cases[] = {{0, 10}, {-5, 5}, {3, 4}, {-2, 1}, {INT_MAX - 3, INT_MAX},
                          {INT_MIN, INT_MIN + 3}};
    Random r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.hi) - c.lo);
    }
    // The full int range must not overflow the span.
    for (int i = 0; i < 1000; ++i) (void)r.range(INT_MIN, INT_MAX);
    // An empty or reversed range returns lo.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, IntRangeIsUniform) {
    Random r(11);
    int counts[6] = {};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[r.range(0, 6)];
    for (int c : counts) EXPECT_NEAR(c, kDraws / 6, 600);  // about 6.5 standard deviations
}

TEST(RandomTest, FloatsStayInTheirInclusiveRange) {
    Random r(3);
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        sum += v;
        const float f = r.range(-2.5f, 4.f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.f);
        const float rev = r.range(1.f, -1.f);  // reversed ends: still between them
        ASSERT_GE(rev, -1.f);
        ASSERT_LE(rev, 1.f);
        const float huge = r.range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(huge));
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    EXPECT_EQ(r.range(2.f, 2.f), 2.f);
}

// Means checked against the uniform distributions: E|p| = 3/4 in a ball, 2/3 in a disc, and
// E|z| = 1/2 on a sphere. Each mean component is near zero, so no direction is favoured.
TEST(RandomTest, GeometricSamplesAreUniformInTheirShapes) {
    Random r(5);
    constexpr int kDraws = 40000;
    Vec3 ballMean, sphereMean;
    double ballLen = 0, sphereAbsZ = 0, discLen = 0;
    Vec2 discMean;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 b = r.insideUnitSphere();
        ASSERT_LE(b.lengthSq(), 1.f);
        ballMean += b / kDraws;
        ballLen += b.length();

        const Vec3 s = r.onUnitSphere();
        ASSERT_NEAR(s.length(), 1.f, 1e-5f);
        sphereMean += s / kDraws;
        sphereAbsZ += std::fabs(s.z);

        const Vec2 d = r.insideUnitCircle();
        ASSERT_LE(d.x * d.x + d.y * d.y, 1.f);
        discMean += d / kDraws;
        discLen += d.length();
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ballMean[k], 0.f, 0.02f);
        EXPECT_NEAR(sphereMean[k], 0.f, 0.02f);
    }
    EXPECT_NEAR(discMean.x, 0.f, 0.02f);
    EXPECT_NEAR(discMean.y, 0.f, 0.02f);
    EXPECT_NEAR(ballLen / kDraws, 0.75, 0.01);
    EXPECT_NEAR(sphereAbsZ / kDraws, 0.5, 0.01);
    EXPECT_NEAR(discLen / kDraws, 2.0 / 3.0, 0.01);
}

}  // namespace
}  // namespace mk
