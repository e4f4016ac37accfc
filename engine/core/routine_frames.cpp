#include "engine/core/routine_frames.h"

#include <new>
#include <vector>

#include "engine/core/ref.h"

#include "engine/core/asan_poison.h"

namespace mk::detail {

namespace {

constexpr std::size_t kClasses = kLargestPooledFrame / kRoutineFrameClass;

struct FreeFrame {
    FreeFrame* next;
};

// Plain data with constant initialisation: it stays usable while the thread's other
// thread-locals are torn down (a frame may end during that), after the lists were emptied.
struct FreeLists {
    FreeFrame* head[kClasses];
    std::size_t count[kClasses];
    std::size_t made;
    bool closed;  // the thread is exiting: frames go straight back to the heap
};
constinit thread_local FreeLists tLists{};

// Gives the thread's pooled frames back when the thread exits. Touched on the first pooling,
// which registers its destructor.
struct Drain {
    bool armed = false;
    ~Drain() {
        tLists.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c) {
            const std::size_t size = (c + 1) * kRoutineFrameClass;
            while (FreeFrame* f = tLists.head[c]) {
                MK_UNPOISON(f, size);
                tLists.head[c] = f->next;
                ::operator delete(f);
            }
            tLists.count[c] = 0;
        }
    }
};
thread_local Drain tDrain;

// The class of a frame of `size` bytes; kClasses when it is too large to pool.
std::size_t classOf(std::size_t size) {
    if (size == 0 || size > kLargestPooledFrame) return kClasses;
    return (size - 1) / kRoutineFrameClass;
}

}  // namespace

void* allocRoutineFrame(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c == kClasses) return ::operator new(size);
    const std::size_t classSize = (c + 1) * kRoutineFrameClass;
    if (FreeFrame* f = tLists.head[c]) {
        MK_UNPOISON(f, classSize);  // (the link was never poisoned)
        tLists.head[c] = f->next;
        --tLists.count[c];
        return f;
    }
    ++tLists.made;
    return ::operator new(classSize);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = classOf(size);
    if (c == kClasses) {
        ::operator delete(frame);
        return;
    }
    const std::size_t classSize = (c + 1) * kRoutineFrameClass;
    if (tLists.closed || tLists.count[c] >= kPooledFramesPerClass) {
        ::operator delete(frame);
        return;
    }
    tDrain.armed = true;
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = tLists.head[c];
    tLists.head[c] = f;
    ++tLists.count[c];
    // The link stays readable: the leak checker follows the list through it (it skips
    // poisoned memory, and would call every frame after the first one lost).
    MK_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame), classSize - sizeof(FreeFrame));
}

void reserveRoutineFrames(std::size_t size, std::size_t count) {
    const std::size_t c = classOf(size);
    if (tLists.closed || c == kClasses) return;
    count = count < kPooledFramesPerClass ? count : kPooledFramesPerClass;
    const std::size_t classSize = (c + 1) * kRoutineFrameClass;
    while (tLists.count[c] < count) {
        ++tLists.made;
        freeRoutineFrame(::operator new(classSize), classSize);
    }
}

void prewarmRoutineFrames(std::size_t perClass, std::size_t upTo) {
    for (std::size_t c = 0; c < kClasses && c * kRoutineFrameClass < upTo; ++c)
        reserveRoutineFrames((c + 1) * kRoutineFrameClass, perClass);
}

void reserveLifeTokens(std::size_t count) {
    // Tokens held at once come from the list first, then from the heap; given back together
    // they leave at least `count` in it.
    std::vector<std::shared_ptr<LifeToken>> held;
    held.reserve(count);
    for (std::size_t i = 0; i < count; ++i) held.push_back(makeLifeToken());
}

std::size_t pooledRoutineFrames() noexcept {
    std::size_t n = 0;
    for (std::size_t c = 0; c < kClasses; ++c) n += tLists.count[c];
    return n;
}

std::size_t routineFramesMade() noexcept { return tLists.made; }

}  // namespace mk::detail
