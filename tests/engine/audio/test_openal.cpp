// The OpenAL Soft backend on its null output device (no sound card needed): a source plays,
// its state is read back from OpenAL, and the global pause holds it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"

using namespace mk;

namespace {
// OpenAL Soft reads its driver list once, at its first use in the process.
const bool g_nullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();
}  // namespace

TEST(OpenAl, PlaysAndPausesOnTheNullDevice) {
    ASSERT_TRUE(g_nullDriver);
    auto backend = makeOpenAlBackend();
    if (!backend) GTEST_SKIP() << "OpenAL Soft has no null device here";
    Engine engine;
    auto* sys = engine.addSystem(std::make_unique<AudioSystem>(std::move(backend)));
    auto& audio = *static_cast<AudioSystem*>(sys);
    EXPECT_STREQ(audio.backendName(), "openal");
    auto* src = engine.createObject("Src")->addComponent<AudioSource>();
    src->playOnAwake = false;
    src->clip = Synth::tone(Waveform::Sine, 440, 440, 2.f).toClip("Tone");
    src->spatialBlend = 1;
    src->transform().setPosition({2, 0, 5});
    src->play();
    engine.frame(0.016f);
    EXPECT_TRUE(src->isPlaying());
    audio.setPaused(true);
    engine.frame(0.016f);
    EXPECT_TRUE(src->isPlaying());  // paused counts as playing
    audio.setPaused(false);
    src->playOneShot(Synth::tone(Waveform::Saw, 220, 220, 0.1f).toClip("Blip"));
    EXPECT_EQ(audio.activeVoiceCount(), 2);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
}
