#pragma once
/// Marking memory a pool holds as off limits to AddressSanitizer: MK_POISON(p, n) when a block
/// goes back to its free list, MK_UNPOISON(p, n) when it is handed out again. Without the
/// sanitizer both do nothing.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MK_ASAN_POISON 1
#endif
#endif
#if !defined(MK_ASAN_POISON) && defined(__SANITIZE_ADDRESS__)
#define MK_ASAN_POISON 1
#endif
#ifdef MK_ASAN_POISON
#include <sanitizer/asan_interface.h>
#define MK_POISON(p, n) __asan_poison_memory_region((p), (n))
#define MK_UNPOISON(p, n) __asan_unpoison_memory_region((p), (n))
#else
#define MK_POISON(p, n) ((void)(p), (void)(n))
#define MK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
