/*
 * Holds one process-wide handler for failed asserts, passes each failure to it and aborts if it
 * returns.
 */
#include "engine/core/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace mk {

namespace {

void printAndAbort(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "marksman: %s\n", assertionText(condition, message, file, line).c_str());
    // abort() need not flush streams, so the line is pushed out first.
    std::fflush(stderr);
    std::abort();
}

std::atomic<AssertHandler> s_handler{&printAndAbort};

}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    // Swaps in one atomic step, so the caller gets exactly the handler it replaced and can put it
    // back later.
    return s_handler.exchange(handler ? handler : &printAndAbort);
}

std::string assertionText(const char* condition, const char* message, const char* file, int line) {
    return std::string("assertion failed: ") + condition + ": " + message + " (" + file + ":" + std::to_string(line) + ")";
}

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    s_handler.load()(condition, message, file, line);
    std::abort();  // a handler that returned
}

}  // namespace mk
