#pragma once
/// A trace of the game's start, for profiling it: with MK_STARTUP_TRACE set, one line on
/// stderr as each step is done, with the milliseconds since the process started. The start-up
/// benchmark gives its children the steady clock's reading at their spawn (MK_STARTUP_EPOCH_NS,
/// nanoseconds); without it the count starts when the program's statics are made, after the
/// libraries are loaded. Costs nothing without MK_STARTUP_TRACE.

namespace mk::app {

/// Prints "  <step> at <ms> ms" when tracing.
void startupTrace(const char* step);

}  // namespace mk::app
