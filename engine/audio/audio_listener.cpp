/*
 * Enabling a listener installs the audio system if needed; disabling only looks it up, so shutting
 * down creates none.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"

namespace mk {

void AudioListener::onEnable() { AudioSystem::of(gameObject().engine()).listenerLive(*this, true); }

void AudioListener::onDisable() {
    if (auto* sys = gameObject().engine().system<AudioSystem>()) sys->listenerLive(*this, false);
}

}  // namespace mk
