#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "engine/core/asan_poison.h"

namespace mk::bt {

namespace {

constexpr size_t kHeader = 16;  // keeps the block 16-byte aligned, as malloc's are
constexpr int kMinShift = 5;    // 32 bytes
constexpr int kClasses = 13;    // 32 B .. 128 KB
constexpr int kLarge = kClasses;
constexpr size_t kSlab = 64 * 1024;
constexpr uint32_t kMagic = 0x6d6b6274;  // "mkbt": a block of ours

struct Header {
    uint32_t cls;
    uint32_t magic;
    uint64_t pad;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};

size_t classSize(int c) { return size_t{1} << (kMinShift + c); }

int classOf(size_t total) {
    if (total <= classSize(0)) return 0;
    const int shift = std::bit_width(total - 1);  // the power of two at or above total
    return shift - kMinShift < kClasses ? shift - kMinShift : kLarge;
}

struct Pool {
    std::mutex lock;
    FreeBlock* free[kClasses] = {};
    size_t freeCount[kClasses] = {};
    void* slabs = nullptr;  // each slab's first word links the one before (they stay reachable)
    MemoryFigures figures;

    // Hands out one block of class c, going to the heap for a slab when the list is empty.
    char* take(int c) {
        if (!free[c]) refill(c);
        FreeBlock* b = free[c];
        MK_UNPOISON(b, classSize(c));
        free[c] = b->next;
        --freeCount[c];
        return reinterpret_cast<char*>(b);
    }

    void give(char* block, int c) {
        auto* b = reinterpret_cast<FreeBlock*>(block);
        b->next = free[c];
        free[c] = b;
        ++freeCount[c];
        MK_POISON(block + sizeof(FreeBlock), classSize(c) - sizeof(FreeBlock));
    }

    void refill(int c) {
        const size_t size = classSize(c);
        const size_t count = size >= kSlab / 4 ? 1 : kSlab / size;
        const size_t bytes = kHeader + size * count;
        char* slab = static_cast<char*>(::operator new(bytes));
        *reinterpret_cast<void**>(slab) = slabs;
        slabs = slab;
        for (size_t i = count; i-- > 0;) give(slab + kHeader + i * size, c);
        figures.heapBytes += bytes;
        ++figures.slabs;
    }
};

Pool& pool() {
    static Pool* p = new Pool;  // never destroyed: Bullet objects may be freed by other statics
    return *p;
}

void* allocate(size_t n) {
    const int c = classOf(n + kHeader);
    char* block;
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> g(p.lock);
        ++p.figures.inUse;
        if (c == kLarge) {
            ++p.figures.largeBlocks;
            block = nullptr;
        } else {
            block = p.take(c);
        }
    }
    if (!block) block = static_cast<char*>(::operator new(n + kHeader));
    auto* h = reinterpret_cast<Header*>(block);
    h->cls = static_cast<uint32_t>(c);
    h->magic = kMagic;
    return block + kHeader;
}

void release(void* ptr) {
    if (!ptr) return;
    char* block = static_cast<char*>(ptr) - kHeader;
    auto* h = reinterpret_cast<Header*>(block);
    if (h->magic != kMagic) std::abort();  // not a block of ours: freeing it would corrupt the lists
    const int c = static_cast<int>(h->cls);
    h->magic = 0;
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    --p.figures.inUse;
    if (c == kLarge)
        ::operator delete(block);
    else
        p.give(block, c);
}

// The free blocks kept in store for each class: a 64 KB slab's worth of a small class, a few
// blocks of a large one (the solver's arrays, which grow with a busy step's contacts and joints:
// a ragdoll's first fall).
size_t spareOf(int c) {
    const size_t size = classSize(c);
    return size < kSlab / 4 ? 2 * kSlab / size : size < kSlab * 2 ? 8 : 4;
}

bool install() {
    pool();
    btAlignedAllocSetCustom(allocate, release);
    return true;
}

// Before main, so that no Bullet block of the process comes from elsewhere.
const bool installed = install();

}  // namespace

MemoryFigures memoryFigures() {
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    MemoryFigures f = p.figures;
    for (size_t n : p.freeCount) f.freeBlocks += n;
    return f;
}

bool memoryPooled() { return installed; }

void keepSpare() {
    Pool& p = pool();
    std::lock_guard<std::mutex> g(p.lock);
    for (int c = 0; c < kClasses; ++c)
        while (p.freeCount[c] < spareOf(c)) p.refill(c);
}

}  // namespace mk::bt
