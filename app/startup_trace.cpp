/*
 * Prints timed start-up steps to stderr. Whether to trace is decided once, at the first call, and
 * the zero point is fixed at the first traced step, so all lines share one origin.
 */
#include "app/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace mk::app {

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point gStatics = Clock::now();

Clock::time_point epoch() {
    if (const char* ns = std::getenv("MK_STARTUP_EPOCH_NS"); ns && *ns) {
        char* end = nullptr;
        const long long v = std::strtoll(ns, &end, 10);
        // Text that is not entirely a positive decimal, such as "12ms" or "0", falls back to
        // gStatics.
        if (end && *end == '\0' && v > 0) return Clock::time_point(std::chrono::nanoseconds(v));
    }
    return gStatics;
}

}  // namespace

void startupTrace(const char* step) {
    static const bool on = std::getenv("MK_STARTUP_TRACE") != nullptr;
    if (!on) return;
    static const Clock::time_point from = epoch();
    std::fprintf(stderr, "  %-28s at %6.1f ms\n", step,
                 std::chrono::duration<double, std::milli>(Clock::now() - from).count());
}

}  // namespace mk::app
