#pragma once
/// Private to the physics module: where Bullet's memory comes from.
///
/// Bullet allocates as it works, not only when objects are made: a compound shape's pair builds
/// its child algorithms and pair tables when two shapes begin to touch and frees them when they
/// part, a capsule's contact test does the same every frame, the solver's arrays grow with a
/// busy step, and a parked body coming back gets a new broadphase entry. All of it goes through
/// Bullet's allocator hook to the free lists here: blocks in power-of-two classes from 32 bytes
/// to 128 KB, taken from the heap in slabs of 64 KB (one block a slab from 16 KB up) and kept
/// for the next user when Bullet frees them, never given back, with a store of free blocks
/// topped up after each load (keepSpare). Larger blocks come from the heap
/// each time. So once a scene has touched, parted and stepped as much as it will, Bullet takes
/// nothing from the heap. Any thread may allocate and free (one lock).
///
/// The hook is set before main (static initialisation of this module), so every Bullet block
/// of the process is one of ours. Under AddressSanitizer a free block is poisoned until it is
/// handed out again.

#include <cstddef>

namespace mk::bt {

struct MemoryFigures {
    size_t heapBytes = 0;   ///< taken from the heap for the free lists so far (slabs)
    size_t slabs = 0;       ///< how many times the free lists went to the heap
    size_t largeBlocks = 0; ///< blocks above the largest class, each from the heap, so far
    size_t inUse = 0;       ///< blocks Bullet holds now
    size_t freeBlocks = 0;  ///< blocks waiting in the free lists now
};

/// What the pool has done so far (for tests and benchmarks).
MemoryFigures memoryFigures();
/// True once Bullet's allocations go through the free lists (always, after static start-up).
bool memoryPooled();
/// Tops the free lists up to their store: a 64 KB slab's worth of blocks of each class up to
/// 8 KB, four blocks of 16 to 64 KB, two of 128 KB (about 1.3 MB when all are free). The world
/// asks for it when it is made and after each load, so play takes from the store.
void keepSpare();

}  // namespace mk::bt
