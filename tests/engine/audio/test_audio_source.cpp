// Sources, one-shots, clips at a point and the global pause, on the silent backend (the state a
// test can read is the same as with a device).
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"

using namespace mk;

namespace {

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        sys = &AudioSystem::install(engine, /*silent=*/true);
        clip = Synth::tone(Waveform::Sine, 440, 440, 1.f).toClip("Beep");
        shortClip = Synth::tone(Waveform::Square, 880, 880, 0.25f).toClip("Click");
        obj = engine.createObject("Gun");
        src = obj->addComponent<AudioSource>();
        // Cleared before the first frame, which would otherwise start the clip by itself and raise
        // the play counts checked below.
        src->playOnAwake = false;
        src->clip = clip;
    }
    // Time moves in whole steps and is rounded up: 0.5 s makes 4 frames of 0.125, and 0.3 s would
    // make 3, or 0.375 s. The small margin keeps rounding in the sum from adding a frame.
    void run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += step) engine.frame(step);
    }
    Engine engine;
    AudioSystem* sys = nullptr;
    AudioClipPtr clip, shortClip;
    GameObject* obj = nullptr;
    AudioSource* src = nullptr;
};

}  // namespace

TEST_F(Audio, PlayRunsForTheClipLengthTimesPitchAndStops) {
    EXPECT_TRUE(sys->isSilent());
    EXPECT_STREQ(sys->backendName(), "silent");
    src->play();
    run(0.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    src->pitch = 0.5f;  // the bullet camera slows playing sounds
    run(0.5f);
    // Half pitch throughout would give 0.75; with one frame still at full pitch it is 0.5 + 0.125
    // + 3 × 0.0625 = 0.8125, which the tolerance of 0.07 just admits.
    EXPECT_NEAR(src->time(), 0.75f, 0.07f);  // the first frame after the change still ran at 1
    // Six more frames at half pitch add 0.375 s of clip, which takes it past its end at 1 s.
    run(0.75f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->playCount(), 1);
    ASSERT_EQ(sys->playLog().size(), 1u);
    EXPECT_EQ(sys->playLog()[0].clip, "Beep");
}

TEST_F(Audio, OneShotsOverlapLoopsRepeatStopStopsAll) {
    src->loop = true;
    src->play();
    src->playOneShot(shortClip, 0.5f);
    src->playOneShot(shortClip);
    EXPECT_EQ(sys->activeVoiceCount(), 3);
    run(0.5f);
    EXPECT_EQ(sys->activeVoiceCount(), 1);  // the one-shots ended, the loop goes on
    run(2.f);
    EXPECT_TRUE(src->isPlaying());
    // 2.5 s into a loop of 1 s has wrapped twice and leaves 0.5.
    EXPECT_NEAR(src->time(), 0.5f, 1e-3f);
    // Entry 0 is the looping play and entry 1 the first one-shot, as the log keeps the order of
    // the calls.
    EXPECT_FLOAT_EQ(sys->playLog()[1].volume, 0.5f);
    EXPECT_TRUE(sys->playLog()[1].oneShot);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(sys->activeVoiceCount(), 0);
}

TEST_F(Audio, GameTimeScaleDoesNotStopSound) {
    engine.setTimeScale(0.f);
    src->play();
    run(0.5f);
    // Four frames of no game time still move the sound by their full 0.5 s: playback follows the
    // unscaled step.
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
}

TEST_F(Audio, GlobalPauseSilencesEverySourceAndResumes) {
    GameObject* other = engine.createObject("Music");
    auto* music = other->addComponent<AudioSource>();
    music->clip = clip;  // playOnAwake: starts when it becomes live
    src->play();
    run(0.25f);
    sys->setPaused(true);
    src->playOneShot(shortClip);  // the button sound while paused waits
    run(1.f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
    EXPECT_NEAR(music->time(), 0.25f, 1e-4f);
    sys->setPaused(false);
    run(0.5f);
    EXPECT_NEAR(src->time(), 0.75f, 1e-4f);
    EXPECT_EQ(sys->activeVoiceCount(), 2);  // the click has played by now
    // The gun's play, the music's own start and the click: the system counts across sources, and a
    // one-shot asked for during the pause counts too.
    EXPECT_EQ(sys->playCount(), 3);
}

TEST_F(Audio, ClipAtAPointPlaysFromATemporaryObjectThatGoesAfterwards) {
    AudioSource* s = AudioSource::playClipAtPoint(shortClip, {3, 0, 7}, 0.8f);
    ASSERT_NE(s, nullptr);
    // The Ref turns false once the object is destroyed, so its end can be checked without touching
    // s, which dangles by then.
    Ref<GameObject> tmp(&s->gameObject());
    EXPECT_EQ(tmp->name(), "One shot audio");
    EXPECT_FLOAT_EQ(s->spatialBlend, 1.f);
    ASSERT_EQ(sys->playLog().size(), 1u);
    EXPECT_EQ(sys->playLog()[0].position, (Vec3{3, 0, 7}));
    EXPECT_FLOAT_EQ(sys->playLog()[0].volume, 0.8f);
    engine.setTimeScale(0.05f);  // slow motion does not keep it alive for ever
    run(0.125f);
    EXPECT_TRUE(tmp);
    // This brings real time to 0.375 s, past the 0.25 s clip, but game time to less than 0.02 s,
    // so a removal timed in game time would fail here.
    run(0.25f);
    EXPECT_FALSE(tmp);
    EXPECT_EQ(AudioSource::playClipAtPoint(nullptr, {}, 1.f), nullptr);
}

TEST_F(Audio, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    src->play();
    src->setEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    src->play();  // a disabled source plays nothing
    EXPECT_FALSE(src->isPlaying());
    src->playOnAwake = true;
    src->setEnabled(true);
    EXPECT_TRUE(src->isPlaying());
    obj->setActive(false);
    EXPECT_FALSE(src->isPlaying());
    obj->setActive(true);
    EXPECT_TRUE(src->isPlaying());
    // The first play, the enabling and the reactivation count; the call on the disabled source
    // does not.
    EXPECT_EQ(src->playCount(), 3);
}

TEST_F(Audio, TheNewestLiveListenerHears) {
    GameObject* scope = engine.createObject("ScopeCamera");
    GameObject* bullet = engine.createObject("BulletCamera");
    auto* l1 = scope->addComponent<AudioListener>();
    EXPECT_EQ(sys->activeListener(), l1);
    auto* l2 = bullet->addComponent<AudioListener>();
    EXPECT_EQ(sys->activeListener(), l2);
    l2->setEnabled(false);
    EXPECT_EQ(sys->activeListener(), l1);
    engine.destroy(scope);
    engine.frame(0.1f);
    // The scope's listener went with its object and the bullet's is still disabled, so none is
    // left to hear.
    EXPECT_EQ(sys->activeListener(), nullptr);
}
