// The recording backend: what the game's sound calls leave playing, step by step.

#include "engine/audio/RecordingAudio.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Director.h"

namespace {
using engine::RecordingAudio;
using Op = RecordingAudio::Op;
using Music = RecordingAudio::MusicState;
// Drives a sound backend that plays nothing and keeps its own clock: tests start effects, push
// time forward in frames of 1/60 s, then ask which ids still play and what the call log holds.
// Most tests advance the fixture's own instance by hand, while one lets Director ticks do it. The
// remaining tests cover the process-wide Audio slot and the music state of SilentAudio. FileUtils,
// the Director and the installed backend are shared by the whole process, so they are reset or put
// back after use.
constexpr float kFrame = 1.0f / 60;

class RecordingAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.reset();
        files.setAssetRoot(std::string(LUMO_SOURCE_DIR) + "/tests/engine/audio");
        files.addSearchPath("data");
        // Names that resolve to no file last this long, so a one-shot play of one ends after 60
        // frames.
        audio_.setDefaultEffectLength(1.0);
    }
    void TearDown() override { engine::FileUtils::getInstance().reset(); }

    void advanceFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            audio_.advance(kFrame);
    }
    RecordingAudio audio_;
};

TEST_F(RecordingAudioTest, OneShotEffectEndsAfterItsLengthAndLoopNever) {
    // The half-second MP3 is found under "data" and lasts its real length; a file that is
    // not there lasts the default second.
    const auto click = audio_.playEffect("tone_half_second.mp3");
    const auto missing = audio_.playEffect("shower.mp3");
    const auto loop = audio_.playEffect("shower.mp3", true);
    EXPECT_NE(click, 0u);
    EXPECT_NE(click, missing);
    // The expected tail has 25 characters; comparing only that much keeps the test independent of
    // the source directory in front of it.
    EXPECT_EQ(audio_.calls()[0].path.substr(audio_.calls()[0].path.size() - 25),
              "data/tone_half_second.mp3");
    // An unresolved name is logged with an empty path, yet it still gets an id and plays.
    EXPECT_TRUE(audio_.calls()[1].path.empty());

    advanceFrames(27);  // 0.45 s
    EXPECT_TRUE(audio_.isEffectPlaying(click));
    advanceFrames(12);  // 0.65 s
    EXPECT_FALSE(audio_.isEffectPlaying(click));
    EXPECT_TRUE(audio_.isEffectPlaying(missing));
    // 27 + 12 + 21 = 60 frames. The float nearest to 1/60 lies slightly above it, so sixty steps
    // add up to just over 1.0 s and the default length counts as reached.
    advanceFrames(21);  // 1.0 s
    EXPECT_FALSE(audio_.isEffectPlaying(missing));
    // 6000 frames are 100 s, a hundred times the default length.
    advanceFrames(6000);
    EXPECT_TRUE(audio_.isEffectPlaying(loop));
    // Two plays used this name; the one-shot has ended, so only the loop is counted.
    EXPECT_EQ(audio_.playingCount("shower.mp3"), 1u);
}

TEST_F(RecordingAudioTest, StopByIdStopsThatPlayOnly) {
    // The last two arguments are pan and gain, which are read back from the log below.
    const auto first = audio_.playEffect("shower.mp3", true, 1.0f, -0.5f, 0.25f);
    const auto second = audio_.playEffect("shower.mp3", true);
    audio_.stopEffect(first);
    EXPECT_FALSE(audio_.isEffectPlaying(first));
    EXPECT_TRUE(audio_.isEffectPlaying(second));
    // A stale id stops nothing.
    audio_.stopEffect(first);
    // 0 is the id that stands for no sound, so stopping it must leave the other play alone too.
    audio_.stopEffect(0);
    EXPECT_TRUE(audio_.isEffectPlaying(second));

    const auto& play = audio_.calls()[0];
    EXPECT_EQ(play.op, Op::PlayEffect);
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.25f);
    // Calls are logged whether or not they change anything: first, first again and 0 make three
    // stops.
    EXPECT_EQ(audio_.count(Op::StopEffect), 3u);
    EXPECT_EQ(audio_.count(Op::PlayEffect, "shower.mp3"), 2u);
}

TEST_F(RecordingAudioTest, StopAllEndsEveryEffectButNotTheMusic) {
    audio_.playMusic("bg.mp3", true);
    audio_.playEffect("a.mp3", true);
    audio_.playEffect("b.mp3");
    audio_.stopAllEffects();
    EXPECT_TRUE(audio_.playingEffects().empty());
    EXPECT_TRUE(audio_.isMusicPlaying());
}

TEST_F(RecordingAudioTest, PausedEffectsDoNotAge) {
    const auto id = audio_.playEffect("a.mp3");
    audio_.pauseAllEffects();
    // 120 frames are 2 s, twice the length of the effect, so it would have ended if its age grew
    // while paused.
    advanceFrames(120);
    EXPECT_TRUE(audio_.isEffectPlaying(id));
    audio_.resumeAllEffects();
    // The effect was paused at age zero, so it now needs its full 60 frames.
    advanceFrames(60);
    EXPECT_FALSE(audio_.isEffectPlaying(id));
}

TEST_F(RecordingAudioTest, MusicPausesResumesAndNeverRestartsWhenStopped) {
    // Pausing or resuming with no music loaded must not invent a state; both rows expect Stopped.
    const struct {
        const char* step;
        void (RecordingAudio::*call)();
        Music after;
    } steps[] = {
        {"resume before any music", &RecordingAudio::resumeMusic, Music::Stopped},
        {"pause before any music", &RecordingAudio::pauseMusic, Music::Stopped},
    };
    for (const auto& s : steps) {
        (audio_.*s.call)();
        EXPECT_EQ(audio_.musicState(), s.after) << s.step;
    }
    audio_.playMusic("bg.mp3", true);
    EXPECT_TRUE(audio_.isMusicPlaying());
    EXPECT_TRUE(audio_.musicLoops());
    audio_.pauseMusic();
    EXPECT_EQ(audio_.musicState(), Music::Paused);
    EXPECT_FALSE(audio_.isMusicPlaying());
    audio_.resumeMusic();
    EXPECT_EQ(audio_.musicState(), Music::Playing);
    audio_.stopMusic();
    // Resume acts on paused music only. After a stop it changes nothing, though the name of the
    // last file stays readable.
    audio_.resumeMusic();
    EXPECT_EQ(audio_.musicState(), Music::Stopped);
    EXPECT_EQ(audio_.musicFile(), "bg.mp3");
}

TEST_F(RecordingAudioTest, DirectorTicksDriveItOnceAttached) {
    auto* director = engine::Director::getInstance();
    director->reset();
    audio_.attachToDirector();
    const auto id = audio_.playEffect("a.mp3");
    // 59 ticks reach about 0.98 s, one frame short of the end; the next tick finishes the effect.
    for (int i = 0; i < 59; ++i)
        director->tick(kFrame);
    EXPECT_TRUE(audio_.isEffectPlaying(id));
    director->tick(kFrame);
    EXPECT_FALSE(audio_.isEffectPlaying(id));

    audio_.detachFromDirector();
    const auto next = audio_.playEffect("a.mp3");
    // After detaching, 2 s of ticks must not age the new effect, so it still plays.
    for (int i = 0; i < 120; ++i)
        director->tick(kFrame);
    EXPECT_TRUE(audio_.isEffectPlaying(next));
    director->reset();
}

TEST(Audio, IsSilentUntilABackendIsInstalled) {
    // install() hands back the backend it replaces. Holding it in saved lets the last line restore
    // it for later tests.
    auto saved = engine::Audio::install(nullptr);
    EXPECT_NE(dynamic_cast<engine::SilentAudio*>(&engine::Audio::get()), nullptr);
    EXPECT_EQ(engine::Audio::get().playEffect("click_btn.mp3"), 0u);

    auto recording = std::make_unique<RecordingAudio>();
    // Ownership moves into the Audio slot on the next line, so raw is the only way left to read
    // the log. It is used only while that backend is installed.
    RecordingAudio* raw = recording.get();
    engine::Audio::install(std::move(recording));
    engine::Audio::get().playEffect("click_btn.mp3");
    EXPECT_EQ(raw->count(Op::PlayEffect, "click_btn.mp3"), 1u);
    engine::Audio::install(std::move(saved));
}

// No sound is made, but the state still follows the calls: resume works after a pause, not before
// the first play or after a stop.
TEST(SilentAudio, KeepsAConsistentMusicState) {
    engine::SilentAudio audio;
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("bg.mp3", true);
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace
