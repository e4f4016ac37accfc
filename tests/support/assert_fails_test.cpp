// Linked into every test binary: a failed MK_ASSERT fails the test that tripped it. It is
// recorded with GoogleTest first (so a catch on the way, such as a routine's, cannot hide it),
// then thrown, so the test stops there instead of going on with a broken invariant.
#include <gtest/gtest.h>

#include "engine/core/assert.h"

namespace {

[[noreturn]] void failTheTest(const char* condition, const char* message, const char* file, int line) {
    const std::string text = mk::assertionText(condition, message, file, line);
    ADD_FAILURE_AT(file, line) << text;
    throw mk::AssertionFailure(text);
}

const bool installed = (mk::setAssertHandler(&failTheTest), true);

}  // namespace
