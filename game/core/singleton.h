#pragma once
/// Base of the game's global components (GameManager, AdsManager): the first instance that is
/// created or looked up survives every scene load; copies that later scenes bring destroy their
/// whole object when they are created.
///
/// `m_instance` is a weak reference, so once the surviving object is gone (a test's engine shut
/// down) it reads empty and the next lookup searches again. Main thread only.

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace mk {

template <class T>
class Singleton : public Component {
public:
    /// The surviving instance; found in the loaded scenes on first use (and then kept across
    /// loads). nullptr when no active T exists anywhere.
    static T* Instance() {
        if (!m_instance) {
            Engine* e = Engine::currentOrNull();
            if (!e) return nullptr;
            if (T* found = e->findObjectOfType<T>()) {
                m_instance = Ref<T>(found);
                e->dontDestroyOnLoad(&found->gameObject());
            }
        }
        return m_instance.get();
    }

    /// Creation step: keeps the first copy, removes any later one with its whole object.
    void awake() override {
        T* self = static_cast<T*>(this);
        if (!m_instance) {
            m_instance = Ref<T>(self);
            gameObject().engine().dontDestroyOnLoad(&gameObject());
        } else if (m_instance.get() != self) {
            duplicate_ = true;
            // Two copies on one object: only this component goes, not the survivor with it.
            if (&m_instance->gameObject() == &gameObject())
                gameObject().engine().destroy(this);
            else
                gameObject().engine().destroy(&gameObject());
        }
    }

    /// True for a later copy that is removing itself (its own steps should do nothing).
    bool isDuplicate() const { return duplicate_; }

    static inline Ref<T> m_instance;

private:
    bool duplicate_ = false;
};

}  // namespace mk
