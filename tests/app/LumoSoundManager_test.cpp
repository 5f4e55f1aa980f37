/*
 * Checks the sound manager against an audio recorder that keeps calls and playing state. One
 * on/off switch governs effects, loops and music, but differently: while it is off, effects and
 * loops are not started, whereas music is loaded and left paused so that it can be resumed.
 * Looping effects are kept in a list of name and effect id, which lets one be stopped by name
 * later.
 */
#include "app/LumoSoundManager.h"

#include <gtest/gtest.h>

#include "support/GameTest.h"

namespace {

using namespace lumo;
using testing_support::GameTest;
using Op = engine::RecordingAudio::Op;
using Music = engine::RecordingAudio::MusicState;

class SoundManagerTest : public GameTest {
protected:
    LumoSoundManager* sound() { return LumoSoundManager::getInstance(); }
};

TEST_F(SoundManagerTest, EffectsPlayOnceAtUnitPitchAndOnlyWithSoundOn) {
    sound()->onPlayEffect("click_btn.mp3");
    ASSERT_EQ(audio_->count(Op::PlayEffect, "click_btn.mp3"), 1u);
    // Held by reference, so its fields are read before a later call can change the record.
    const auto& call = audio_->calls().back();
    EXPECT_FALSE(call.loop);
    EXPECT_EQ(call.pitch, 1.0f);
    EXPECT_EQ(call.pan, 0.0f);
    EXPECT_EQ(call.gain, 1.0f);
    sound()->onStopSound();
    sound()->onPlayEffect("click_btn.mp3");
    EXPECT_EQ(audio_->count(Op::PlayEffect, "click_btn.mp3"), 1u);
}

TEST_F(SoundManagerTest, LoopEffectsAreStoppedByNameFirstOneFirst) {
    std::string name = "shower.mp3";
    sound()->onPlayLoopEffect(name);
    sound()->onPlayLoopEffect("shower.mp3");
    sound()->onPlayLoopEffect("brush.mp3");
    name = "changed";  // the list keeps its own copy of the name
    ASSERT_EQ(sound()->loopEffects().size(), 3u);
    EXPECT_EQ(sound()->loopEffects()[0].first, "shower.mp3");
    // Ids are taken now because stopping the first loop shifts the list.
    const engine::EffectId first = sound()->loopEffects()[0].second;
    const engine::EffectId second = sound()->loopEffects()[1].second;

    // Two entries share this name; one stop ends the older and leaves the newer playing.
    sound()->onStopLoopEffect("shower.mp3");
    EXPECT_FALSE(audio_->isEffectPlaying(first));
    EXPECT_TRUE(audio_->isEffectPlaying(second));
    ASSERT_EQ(sound()->loopEffects().size(), 2u);
    sound()->onStopLoopEffect("nothing.mp3");  // not listed: nothing happens
    EXPECT_EQ(sound()->loopEffects().size(), 2u);

    sound()->onStopAllLoopEffect();
    EXPECT_TRUE(sound()->loopEffects().empty());
    EXPECT_TRUE(audio_->playingEffects().empty());
}

TEST_F(SoundManagerTest, StopAllEffectsKeepsTheLoopList) {
    sound()->onPlayLoopEffect("shower.mp3");
    // Silences the loop but leaves its entry, unlike onStopAllLoopEffect().
    sound()->onStopAllEffect();
    EXPECT_TRUE(audio_->playingEffects().empty());
    EXPECT_EQ(sound()->loopEffects().size(), 1u);
}

TEST_F(SoundManagerTest, SwitchingOffForgetsLoopsAndSwitchingOnDoesNotRestartThem) {
    sound()->onPlayLoopEffect("shower.mp3");
    sound()->onStopSound();
    EXPECT_FALSE(sound()->isSoundOn());
    EXPECT_TRUE(sound()->loopEffects().empty());
    EXPECT_TRUE(audio_->playingEffects().empty());
    sound()->onPlayLoopEffect("shower.mp3");  // sound off: nothing listed
    EXPECT_TRUE(sound()->loopEffects().empty());
    // With nothing listed this has no effect, so callers need not check the switch first.
    sound()->onStopLoopEffect("shower.mp3");
    sound()->onPlaySound();
    EXPECT_TRUE(audio_->playingEffects().empty());
}

TEST_F(SoundManagerTest, MusicFollowsTheSwitch) {
    sound()->onStopSound();
    sound()->onPlayBgSound("sound/bg.mp3");
    EXPECT_EQ(audio_->musicState(), Music::Paused);  // not audible, not released
    EXPECT_TRUE(audio_->musicLoops());
    sound()->onPlaySound();
    EXPECT_EQ(audio_->musicState(), Music::Playing);
    sound()->onStopSound();
    EXPECT_EQ(audio_->musicState(), Music::Paused);
    sound()->onPlaySound();
    EXPECT_EQ(audio_->musicState(), Music::Playing);
}

TEST_F(SoundManagerTest, SwitchingOnResumesOnlyPausedMusic) {
    // No music has been started, so switching on has nothing to resume and the state stays
    // Stopped.
    sound()->onStopSound();
    sound()->onPlaySound();
    EXPECT_EQ(audio_->musicState(), Music::Stopped);
}

TEST_F(SoundManagerTest, RewardedVideoPausesAndResumesMusicOnlyWithSoundOn) {
    sound()->onPlayBgSound("sound/bg.mp3");
    sound()->onStopBgSoundAD();
    EXPECT_EQ(audio_->musicState(), Music::Paused);
    sound()->onPlayBgSoundAD();
    EXPECT_EQ(audio_->musicState(), Music::Playing);
    sound()->onStopSound();
    // Switching off pauses the music through the recorder; the record is cleared so that an empty
    // list proves the two calls below did nothing.
    audio_->clearCalls();
    sound()->onStopBgSoundAD();
    // The end of a video must not bring the music back for a player who has switched sound off.
    sound()->onPlayBgSoundAD();
    EXPECT_TRUE(audio_->calls().empty());
    EXPECT_EQ(audio_->musicState(), Music::Paused);
}

}  // namespace
