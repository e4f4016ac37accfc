// Data names of the audio components: sources and the listener.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/data/components.h"
#include "engine/data/type_builder.h"

namespace mk {

// Asset kinds go into the process-wide AssetRegistry, component types through registerType.
void registerAudioComponents() {
    AssetRegistry::global().setKindName<AudioClip>("audio clip");
    // Every name here is a plain member, the clip included, so a write runs no AudioSource code.
    // The two distances are stored independently of each other.
    registerType<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("music", &AudioSource::music);
    // Registered without fields: data can name the component but has nothing to set on it.
    registerType<AudioListener>("AudioListener");
}

}  // namespace mk
