#pragma once
/// An unordered list of raw pointers for an engine system's per-frame walk (tweens, animations,
/// particle systems, audio sources), with removal that is safe in the middle of a walk.
///
/// Each element keeps its own index in an `int` member that the list writes (pass a pointer to
/// that member). Outside a walk, remove() swaps the last element into the gap: O(1), no search.
/// During a walk, remove() leaves a null hole that is closed when the walk ends, so the walk
/// neither skips nor repeats anything; elements added during a walk wait for the next one.
/// Owns nothing; elements must remove themselves before they die.

#include <cstddef>
#include <vector>

#include "engine/core/assert.h"

namespace mk {

template <class T>
class SlotList {
public:
    explicit SlotList(int T::*slot) : slot_(slot) {}

    void add(T* t) {
        if ((t->*slot_) >= 0) return;
        t->*slot_ = static_cast<int>(items_.size());
        items_.push_back(t);
    }
    void remove(T* t) {
        const int i = t->*slot_;
        if (i < 0) return;
        MK_ASSERT(static_cast<size_t>(i) < items_.size() && items_[static_cast<size_t>(i)] == t,
                  "slot list corrupted: the element's slot holds another entry");
        if (walking_) {
            items_[static_cast<size_t>(i)] = nullptr;
            ++holes_;
        } else {
            T* last = items_.back();
            items_[static_cast<size_t>(i)] = last;
            last->*slot_ = i;
            items_.pop_back();
        }
        t->*slot_ = -1;  // after the swap: t may have been the last element
    }
    size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    void reserve(size_t n) { items_.reserve(n); }

    /// Calls f(T&) for every element present when the walk began and not removed since.
    template <class F>
    void forEach(F&& f) {
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* t = items_[i]) f(*t);
        if (--walking_ == 0 && holes_) compact();
    }

    /// As forEach, and before each element calls warm(later, k) for the elements k = 1..depth
    /// places further on, so a walk over many elements can start loading what the coming ones
    /// will read (warm only prefetches: it must not change anything).
    template <class F, class W>
    void forEachAhead(size_t depth, F&& f, W&& warm) {
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) {
            for (size_t k = 1; k <= depth && i + k < n; ++k)
                if (T* later = items_[i + k]) warm(*later, k);
            if (T* t = items_[i]) f(*t);
        }
        if (--walking_ == 0 && holes_) compact();
    }

private:
    void compact() {
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r)
            if (T* t = items_[r]) {
                t->*slot_ = static_cast<int>(w);
                items_[w++] = t;
            }
        items_.resize(w);
        holes_ = 0;
    }

    int T::*slot_;
    std::vector<T*> items_;
    size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace mk
