#pragma once
/// Asserts for programming errors (an empty Ref dereferenced, a phase list whose slots disagree,
/// a pop without a push): never for bad outside input, which gets a message and is handled.
///
///     MK_ASSERT(ref.get(), "an empty Ref dereferenced");
///
/// On when MK_ASSERTS is 1 (the build turns it on with the tests, so the test build always
/// checks). A failing assert calls the handler, which never returns: the default one prints one
/// line ("marksman: assertion failed: <condition>: <message> (<file>:<line>)") and aborts; every
/// test binary installs one that fails the running test with that text and throws
/// AssertionFailure, so the test stops there and the next one runs.

#include <stdexcept>
#include <string>

namespace mk {

/// What the test build's handler throws.
class AssertionFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Called with the failed condition's text, the message and where it is. It must not return
/// (throw or end the process); if it does, the process aborts.
using AssertHandler = void (*)(const char* condition, const char* message, const char* file, int line);

/// Installs handler (nullptr: the default one) and returns the one it replaced.
AssertHandler setAssertHandler(AssertHandler handler);
/// The one line a failed assert reports.
std::string assertionText(const char* condition, const char* message, const char* file, int line);
/// Reports a failed assert through the handler.
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace mk

#if MK_ASSERTS
#define MK_ASSERT(condition, message) \
    (static_cast<bool>(condition) ? void(0) : ::mk::assertFailed(#condition, message, __FILE__, __LINE__))
#else
#define MK_ASSERT(condition, message) void(0)
#endif
