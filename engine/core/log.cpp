/*
 * Keeps the newest messages in a process-wide ring buffer and echoes them to stderr according to
 * level. Public calls reach the shared state through state() and hold its mutex for the whole
 * operation; the helpers ending in Locked rely on that and take no lock. The mutex is not
 * recursive, so code running under it must not call back into Log.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace mk {
namespace {

struct LogState {
    std::mutex mutex;
    // Ring buffer: lines[(head + i) % kLogCapacity] for i in [0, count) is oldest to newest.
    std::vector<std::string> lines = std::vector<std::string>(kLogCapacity);
    // Stays 0 until the ring is full, then marks the oldest line.
    std::size_t head = 0;
    std::size_t count = 0;
    bool echoWarnings = true;
    bool echoInfo = false;
    std::set<std::string, std::less<>> onceKeys;
};

// Built on first use and never destroyed, so logging from static destructors or from threads
// still running at exit stays safe.
LogState& state() {
    // Initialising a function-local static is thread-safe, so threads that log first at the same
    // moment share one state.
    static LogState* s = new LogState();
    return *s;
}

// Caller holds the mutex.
void appendLocked(LogState& s, LogLevel level, std::string_view message) {
    if (s.count < kLogCapacity) {
        s.lines[(s.head + s.count) % kLogCapacity].assign(message);
        ++s.count;
    } else {
        // When full, the oldest slot takes the new line and its successor becomes the oldest; from
        // 1999 the head wraps to 0.
        s.lines[s.head].assign(message);
        s.head = (s.head + 1) % kLogCapacity;
    }
    // Echo under the lock so lines from different threads never interleave on stderr.
    const int len = static_cast<int>(message.size());
    switch (level) {
    case LogLevel::Info:
        // The explicit length is needed because a string_view may lack a terminating null.
        if (s.echoInfo) std::fprintf(stderr, "%.*s\n", len, message.data());
        break;
    case LogLevel::Warning:
        if (s.echoWarnings) std::fprintf(stderr, "warning: %.*s\n", len, message.data());
        break;
    case LogLevel::Error:
        if (s.echoWarnings) std::fprintf(stderr, "error: %.*s\n", len, message.data());
        break;
    }
}

std::vector<std::string> lastLocked(const LogState& s, std::size_t n) {
    // Keeps the subtraction below from wrapping. With 2000 lines held and n = 10, copying starts
    // at i = 1990.
    if (n > s.count) n = s.count;
    std::vector<std::string> out;
    out.reserve(n);
    for (std::size_t i = s.count - n; i < s.count; ++i)
        out.push_back(s.lines[(s.head + i) % kLogCapacity]);
    return out;
}

}  // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::warn(std::string_view message) { write(LogLevel::Warning, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    appendLocked(s, level, message);
}

std::vector<std::string> Log::last(std::size_t n) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return lastLocked(s, n);
}

std::vector<std::string> Log::all() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return lastLocked(s, s.count);
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < s.count; ++i) {
        std::string& line = s.lines[(s.head + i) % kLogCapacity];
        line.clear();
        // Asks for the text's memory back; the vector keeps its size, which the modulo indexing
        // depends on.
        line.shrink_to_fit();
    }
    s.head = 0;
    s.count = 0;
    s.onceKeys.clear();
}

bool Log::contains(std::string_view needle) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < s.count; ++i)
        if (s.lines[(s.head + i) % kLogCapacity].find(needle) != std::string::npos) return true;
    return false;
}

void Log::setEcho(bool toStderr) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echoWarnings = toStderr;
    s.echoInfo = toStderr;
}

void Log::resetEcho() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echoWarnings = true;
    s.echoInfo = false;
}

std::size_t Log::size() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.count;
}

bool Log::once(std::string_view key, LogLevel level, std::string_view message) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Only the key counts: a repeat with another message or level is dropped too.
    if (s.onceKeys.find(key) != s.onceKeys.end()) return false;
    s.onceKeys.emplace(key);
    // Calling write() here would lock the mutex already held.
    appendLocked(s, level, message);
    return true;
}

}  // namespace mk
