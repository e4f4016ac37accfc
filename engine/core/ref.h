#pragma once
/// Weak references to scene objects and components.
///
/// Every `Object` owns a small shared life token. A `Ref<T>` holds the token and the pointer;
/// once the object is destroyed the token is cleared and every `Ref` to it reads as empty
/// (`get()` returns nullptr, `bool(ref)` is false). Refs never dangle and never own.
///
/// An object that lives on but starts a new life (a pooled bullet parked and later handed out
/// again as the next shot) can end every Ref taken to it so far with endRefs(): to whoever
/// watched the old shot it is gone, exactly as if it had been destroyed, while Refs taken after
/// the call work as usual. The token counts these lives; a Ref remembers the one it was taken in.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/assert.h"
#include "engine/core/routine_frames.h"

namespace mk {

namespace detail {
struct LifeToken {
    bool alive = true;
    uint32_t life = 0;  // bumped by Object::endRefs
};

/// Keeps the life tokens (with their counts) in the small-block free lists the routine frames
/// use: objects come and go in play (a tween on a widget, an effect), and a token given back
/// by one is the next one's, so making an object allocates no token once the lists hold some.
template <class T>
struct LifeTokenAllocator {
    using value_type = T;
    LifeTokenAllocator() = default;
    template <class U>
    LifeTokenAllocator(const LifeTokenAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocRoutineFrame(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freeRoutineFrame(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LifeTokenAllocator<U>&) const noexcept { return true; }
};

inline std::shared_ptr<LifeToken> makeLifeToken() {
    return std::allocate_shared<LifeToken>(LifeTokenAllocator<LifeToken>{});
}

/// Tops this thread's free list for life tokens up to `count` (a screen's worth of widgets'
/// tweens starting at once after a quiet mission that gave none back).
void reserveLifeTokens(std::size_t count);
}  // namespace detail

/// Base of everything a Ref can point at (scene objects, transforms, components).
class Object {
public:
    Object() : token_(detail::makeLifeToken()) {}
    /// Copies get a fresh identity: a copy is a different object.
    Object(const Object&) : token_(detail::makeLifeToken()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        token_->alive = false;
        deaths_.fetch_add(1, std::memory_order_relaxed);
    }

    /// True until the object is destroyed (refs read empty from then on).
    bool alive() const { return token_->alive; }
    /// How many objects have been destroyed so far. While it stays the same, every object a
    /// Ref pointed at still exists, so a holder of many Refs (a skeleton's bones) may keep plain
    /// pointers and check its Refs only when this count moved. (endRefs() empties Refs without
    /// a death; the object, and so a plain pointer to it, lives on.)
    static uint64_t deathCount() { return deaths_.load(std::memory_order_relaxed); }
    const std::shared_ptr<detail::LifeToken>& lifeToken() const { return token_; }
    /// Every Ref taken to this object until now reads empty from now on, as after destruction;
    /// the object itself lives on and new Refs to it work. Parts sharing the object's life (its
    /// transform) go with it.
    void endRefs() { ++token_->life; }

protected:
    /// Ends every reference to this object now (called on destruction).
    void kill() {
        if (!token_->alive) return;
        token_->alive = false;
        deaths_.fetch_add(1, std::memory_order_relaxed);
    }
    /// For parts that live and die with another object (a transform with its scene object).
    void shareLifeWith(const Object& owner) { token_ = owner.token_; }

private:
    std::shared_ptr<detail::LifeToken> token_;
    static inline std::atomic<uint64_t> deaths_{0};
};

/// Weak handle to an Object of type T. Cheap to copy; compare with == and test with bool.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (!p) return;
        token_ = p->lifeToken();
        life_ = token_->life;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    /// The object, or nullptr once it has been destroyed (or has ended its Refs since).
    T* get() const { return token_ && token_->alive && token_->life == life_ ? ptr_ : nullptr; }
    /// The object; the Ref must not be empty (test it first).
    T* operator->() const {
        T* p = get();
        MK_ASSERT(p, "an empty Ref dereferenced (the object was destroyed or never set)");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
        life_ = 0;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    std::shared_ptr<detail::LifeToken> token_;
    T* ptr_ = nullptr;
    uint32_t life_ = 0;  // the token's life this Ref was taken in
};

}  // namespace mk
