// Programming errors assert in every test build: an empty Ref dereferenced, a phase list whose
// slots disagree; the test build's handler fails the test, the game's prints one line and stops.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/assert.h"
#include "engine/core/engine.h"

namespace mk {
namespace {

[[noreturn]] void justThrow(const char* condition, const char* message, const char* file, int line) {
    throw AssertionFailure(assertionText(condition, message, file, line));
}

// Asserts that are meant to fire here throw without failing this test.
struct ExpectedAsserts {
    ExpectedAsserts() : previous(setAssertHandler(&justThrow)) {}
    ~ExpectedAsserts() { setAssertHandler(previous); }
    AssertHandler previous;
};

struct Quiet : Component {};

TEST(Asserts, ProgrammingErrorsAreCaughtWhereTheyHappen) {
    ExpectedAsserts expected;
    Ref<GameObject> never;
    EXPECT_THROW((void)never->name(), AssertionFailure);

    Engine engine;
    GameObject* g = engine.createObject("Gone");
    Ref<GameObject> gone(g);
    EXPECT_EQ(gone->name(), "Gone");
    engine.destroyImmediate(g);
    EXPECT_THROW((void)gone->name(), AssertionFailure);
    EXPECT_THROW((void)(*gone).name(), AssertionFailure);
    EXPECT_FALSE(gone) << "testing a Ref stays the way to ask";

    PhaseList list(Phase::Update);
    Quiet c;
    list.add(c);
    EXPECT_THROW(list.add(c), AssertionFailure) << "a component in a phase list twice";
}

TEST(Asserts, TheTestBuildsHandlerFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                MK_ASSERT(2 + 2 == 5, "arithmetic broke");
            } catch (const AssertionFailure&) {
            }
        },
        "assertion failed: 2 + 2 == 5: arithmetic broke");
}

TEST(AssertsDeathTest, TheGamesHandlerPrintsOneLineAndStops) {
    EXPECT_DEATH(
        {
            setAssertHandler(nullptr);
            MK_ASSERT(2 + 2 == 5, "arithmetic broke");
        },
        "marksman: assertion failed: 2 \\+ 2 == 5: arithmetic broke \\(.*test_assert.cpp:[0-9]+\\)");
}

}  // namespace
}  // namespace mk
