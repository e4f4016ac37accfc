#pragma once
/// Where routines keep their coroutine frames. Starting a routine makes a frame for its locals;
/// with the heap that is an allocation every time a door opens or a hint blinks. Ended frames go
/// to a free list of their size class instead (32-byte classes up to kLargestPooledFrame) and the
/// next routine of that class takes one from there, so a routine allocates only the first time
/// its class is used (or when more of them run at once than ever before). Larger frames come from
/// the heap as before.
///
/// The lists belong to the thread that ends a frame: no locks, and a frame made on one thread
/// may end on another. Each thread's lists keep at most kPooledFramesPerClass frames of a class
/// and give everything back to the heap when the thread exits. Under AddressSanitizer a pooled
/// frame is poisoned until it is handed out again, so a use after the routine's end still shows.
///
/// Other small objects that come and go in play as routines do (a tween started on a widget)
/// may keep their storage in these lists too, through their own operator new and delete.

#include <cstddef>

namespace mk::detail {

inline constexpr std::size_t kRoutineFrameClass = 32;
inline constexpr std::size_t kLargestPooledFrame = 2048;
inline constexpr std::size_t kPooledFramesPerClass = 256;

void* allocRoutineFrame(std::size_t size);
void freeRoutineFrame(void* frame, std::size_t size) noexcept;

/// Tops this thread's lists up to `perClass` frames of each class up to `upTo` bytes, so that
/// the first routines of a kind (a screen's first blink, the end of a mission) find a frame.
void prewarmRoutineFrames(std::size_t perClass, std::size_t upTo);

/// Tops this thread's list for blocks of `size` bytes up to `count` blocks.
void reserveRoutineFrames(std::size_t size, std::size_t count);

/// Frames waiting in this thread's free lists (all classes).
std::size_t pooledRoutineFrames() noexcept;
/// Frames this thread has taken from the heap for its pool since it started.
std::size_t routineFramesMade() noexcept;

}  // namespace mk::detail
