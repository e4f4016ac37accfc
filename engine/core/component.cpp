/*
 * Turns a component's enabled flag into live state through its owner, drops unused phase hooks on
 * their first call, and passes routine requests to the engine's scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace mk {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so a component without an owner keeps it.
    if (!owner_ || destroyQueued_) return;
    // In an open creation batch nothing wakes here; closeBatch refreshes the object later.
    if (on && owner_->activeInHierarchy() && !owner_->inBatch_)
        owner_->activateComponent(*this);
    else if (!on && live_)
        owner_->deactivateComponent(*this);
}

// The base hooks mark the component as not taking part in their phase; the engine then drops
// it from that phase's list for good.
void Component::update() {
    noHook_ |= 1u << static_cast<int>(Phase::Update);
    // live_ is unchanged; componentLive sees the new bit and removes the entry, leaving a hole so
    // the running loop's indexes hold.
    owner_->engine().componentLive(*this, live_);
}
void Component::lateUpdate() {
    noHook_ |= 1u << static_cast<int>(Phase::LateUpdate);
    owner_->engine().componentLive(*this, live_);
}
void Component::fixedUpdate() {
    noHook_ |= 1u << static_cast<int>(Phase::FixedUpdate);
    owner_->engine().componentLive(*this, live_);
}
void Component::onGUI() {
    noHook_ |= 1u << static_cast<int>(Phase::Gui);
    owner_->engine().componentLive(*this, live_);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A component queued for destruction starts nothing, even while still live.
    if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) return {};
    return owner_->engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle h) {
    if (owner_) owner_->engine().routines().stop(h);
}

void Component::stopAllRoutines() {
    if (owner_) owner_->engine().routines().stopAll(*this);
}

}  // namespace mk
