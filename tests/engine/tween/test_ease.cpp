// The 33 ease curves: order and numbering as the data stores them, and their values at sample
// points, checked against the closed forms of the curves (written independently of ease.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/ease.h"

using namespace mk;

namespace {

// Expected values of one curve at 10, 25, 50, 75 and 100 percent progress. A row's position in the
// table is its ease code, so rows may not be sorted or inserted freely. Too many rows fail to
// compile, but too few would leave trailing rows with a null name and zero samples. Progress 0 has
// no column because every curve is checked to start at 0.
struct Row {
    const char* name;
    float at10, at25, at50, at75, at100;
};

// In code order 0..32.
constexpr Row kTable[kEaseCount] = {
    {"easeInQuad", 0.010000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f},
    {"easeOutQuad", 0.190000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f},
    {"easeInOutQuad", 0.020000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f},
    {"easeInCubic", 0.001000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f},
    {"easeOutCubic", 0.271000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f},
    {"easeInOutCubic", 0.004000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f},
    {"easeInQuart", 0.000100f, 0.003906f, 0.062500f, 0.316406f, 1.000000f},
    {"easeOutQuart", 0.343900f, 0.683594f, 0.937500f, 0.996094f, 1.000000f},
    {"easeInOutQuart", 0.000800f, 0.031250f, 0.500000f, 0.968750f, 1.000000f},
    {"easeInQuint", 0.000010f, 0.000977f, 0.031250f, 0.237305f, 1.000000f},
    {"easeOutQuint", 0.409510f, 0.762695f, 0.968750f, 0.999023f, 1.000000f},
    {"easeInOutQuint", 0.000160f, 0.015625f, 0.500000f, 0.984375f, 1.000000f},
    {"easeInSine", 0.012312f, 0.076120f, 0.292893f, 0.617317f, 1.000000f},
    {"easeOutSine", 0.156434f, 0.382683f, 0.707107f, 0.923880f, 1.000000f},
    {"easeInOutSine", 0.024472f, 0.146447f, 0.500000f, 0.853553f, 1.000000f},
    {"easeInExpo", 0.001953f, 0.005524f, 0.031250f, 0.176777f, 1.000000f},
    {"easeOutExpo", 0.500000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f},
    {"easeInOutExpo", 0.001953f, 0.015625f, 0.500000f, 0.984375f, 1.000000f},
    {"easeInCirc", 0.005013f, 0.031754f, 0.133975f, 0.338562f, 1.000000f},
    {"easeOutCirc", 0.435890f, 0.661438f, 0.866025f, 0.968246f, 1.000000f},
    {"easeInOutCirc", 0.010102f, 0.066987f, 0.500000f, 0.933013f, 1.000000f},
    {"linear", 0.100000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f},
    {"spring", 0.312877f, 0.663337f, 1.051016f, 0.986345f, 1.000000f},
    {"easeInBounce", 0.011875f, 0.027344f, 0.234375f, 0.527344f, 1.000000f},
    {"easeOutBounce", 0.075625f, 0.472656f, 0.765625f, 0.972656f, 1.000000f},
    {"easeInOutBounce", 0.030000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f},
    {"easeInBack", -0.014314f, -0.064137f, -0.087698f, 0.182590f, 1.000000f},
    {"easeOutBack", 0.408828f, 0.817410f, 1.087697f, 1.064137f, 1.000000f},
    {"easeInOutBack", -0.037519f, -0.099682f, 0.500000f, 1.099682f, 1.000000f},
    {"easeInElastic", 0.001953f, -0.005524f, -0.015625f, 0.088388f, 1.000000f},
    {"easeOutElastic", 1.250000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f},
    {"easeInOutElastic", 0.000339f, 0.011969f, 0.500000f, 0.988031f, 1.000000f},
    {"punch", 0.433013f, -0.153093f, -0.027063f, 0.000000f, 0.000000f},
};

}  // namespace

// Takes each code through the enum value to its name and back, then samples the curve. For
// example, code 2 is easeInOutQuad, which at 0.25 gives 2 * 0.25 * 0.25 = 0.125.
TEST(Ease, CodesNamesAndSamplesOfAllCurves) {
    for (int code = 0; code < kEaseCount; ++code) {
        const Row& row = kTable[code];
        SCOPED_TRACE(row.name);
        auto e = easeFromCode(code);
        // The result is optional and is dereferenced below, so a missing code must stop the test
        // here.
        ASSERT_TRUE(e);
        EXPECT_EQ(easeName(*e), row.name);
        EXPECT_EQ(easeFromName(row.name), e);
        EXPECT_NEAR(ease01(*e, 0.f), 0.f, 1e-6f);
        // The tolerance leaves room for the table's six decimals and for float rounding; the two
        // ends are held to a tighter one.
        EXPECT_NEAR(ease01(*e, 0.10f), row.at10, 2e-5f);
        EXPECT_NEAR(ease01(*e, 0.25f), row.at25, 2e-5f);
        EXPECT_NEAR(ease01(*e, 0.50f), row.at50, 2e-5f);
        EXPECT_NEAR(ease01(*e, 0.75f), row.at75, 2e-5f);
        // The end value is 1 for all curves but punch, which returns to 0.
        EXPECT_NEAR(ease01(*e, 1.f), row.at100, 1e-6f);
    }
    // Moving an enum value and its table row together would still pass the loop, so these fixed
    // numbers guard codes that stored data relies on.
    EXPECT_EQ(static_cast<int>(EaseType::linear), 21);
    EXPECT_EQ(static_cast<int>(EaseType::punch), 32);
}

TEST(Ease, MapsOntoAnyRangeAndClampsProgress) {
    // easeOutQuad from 10 to -10: a quarter of the way is 10 - 20 * 0.4375.
    EXPECT_NEAR(ease(EaseType::easeOutQuad, 10.f, -10.f, 0.25f), 1.25f, 1e-5f);
    // Progress is clamped before the curve is applied: unclamped, -1 would give 0 and 3 would give
    // 8. The curve's output is not held to the range, since easeOutBack reaches about 1.088 at its
    // middle.
    EXPECT_FLOAT_EQ(ease(EaseType::linear, 2.f, 4.f, -1.f), 2.f);
    EXPECT_FLOAT_EQ(ease(EaseType::linear, 2.f, 4.f, 3.f), 4.f);
    // Punch knocks away and settles back at its start.
    EXPECT_FLOAT_EQ(ease(EaseType::punch, 5.f, 6.f, 1.f), 5.f);
}

TEST(Ease, UnknownNamesAndCodesAreEmpty) {
    EXPECT_FALSE(easeFromName("easeOutWobble"));
    EXPECT_FALSE(easeFromName(""));
    // Valid codes are 0 to 32, so -1 and 33 are the nearest ones outside.
    EXPECT_FALSE(easeFromCode(-1));
    EXPECT_FALSE(easeFromCode(33));
    // Names are matched without regard to case.
    EXPECT_EQ(easeFromName("EASEOUTEXPO"), EaseType::easeOutExpo);
}
