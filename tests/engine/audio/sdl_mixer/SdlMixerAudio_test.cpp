// The SDL2_mixer backend. These run on SDL's "dummy" audio driver, which mixes without a
// sound card, so they need no device; LUMO_AUDIO_DEVICE_TESTS=1 runs them on the machine's
// real default device instead (and skips them when none opens).

#include "engine/audio/sdl_mixer/SdlMixerAudio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {
using engine::SdlMixerAudio;

// Plays real files through mixer channels and checks effect ids, channel volumes, the chunk cache
// and the music state. The fixture points FileUtils at the test data, chooses the audio driver
// through the environment and only then creates the backend, because SDL picks its driver when
// audio is opened. An unset variable, or a value other than "1", selects the dummy driver. The
// last test stands outside the fixture and makes opening fail on purpose.
bool realDevice() {
    const char* v = std::getenv("LUMO_AUDIO_DEVICE_TESTS");
    return v && std::string(v) == "1";
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.reset();
        files.setAssetRoot(std::string(LUMO_SOURCE_DIR) + "/tests/engine/audio");
        files.addSearchPath("data");
        if (!realDevice())
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        backend_ = engine::makeSdlMixerAudio();
        // When no device opens, the factory returns a different backend; the cast then gives null
        // and the test is skipped instead of failing.
        audio_ = dynamic_cast<SdlMixerAudio*>(backend_.get());
        if (!audio_)
            GTEST_SKIP() << "no audio device opens here";
    }
    // GoogleTest runs this after a skipped SetUp too. The backend goes first, while the driver
    // setting and file paths it was created with are still in place.
    void TearDown() override {
        backend_.reset();
        unsetenv("SDL_AUDIODRIVER");
        engine::FileUtils::getInstance().reset();
    }
    std::unique_ptr<engine::AudioBackend> backend_;
    // Points into backend_ without owning it.
    SdlMixerAudio* audio_ = nullptr;
};

TEST_F(SdlMixerAudioTest, DecodesMp3EffectsAndMusic) {
    for (const char* file : {"tone_half_second.mp3", "tone_one_second_22k.mp3"}) {
        audio_->preloadEffect(file);
    }
    // A file that fails to decode is not cached, so a lower count reveals missing MP3 support.
    EXPECT_EQ(audio_->cachedEffects(), 2u) << "this SDL2_mixer cannot decode MP3";
    audio_->playMusic("tone_one_second_22k.mp3", true);
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->pauseMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    audio_->resumeMusic();
    EXPECT_TRUE(audio_->isMusicPlaying());
    audio_->stopMusic();
    audio_->resumeMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST_F(SdlMixerAudioTest, SixteenOverlappingEffectsAllPlayFromOneCachedChunk) {
    std::set<engine::EffectId> ids;
    for (int i = 0; i < 16; ++i) {
        // Looping keeps each effect alive until it is stopped, so the channel count below does not
        // depend on timing.
        const auto id = audio_->playEffect("tone_half_second.mp3", true, 1.0f, 0.0f, 1.0f);
        ASSERT_NE(id, 0u) << "effect " << i;
        ids.insert(id);
    }
    // The set drops duplicates, so 16 entries prove that no id was handed out twice.
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(audio_->playingChannels(), 16);
    EXPECT_EQ(audio_->cachedEffects(), 1u);
    audio_->stopAllEffects();
    EXPECT_EQ(audio_->playingChannels(), 0);
}

TEST_F(SdlMixerAudioTest, StaleIdNeverStopsANewerSoundOnTheSameChannel) {
    const auto old = audio_->playEffect("tone_half_second.mp3", true);
    audio_->stopEffect(old);
    // The freed channel is the first free one, so the next sound takes it.
    const auto newer = audio_->playEffect("tone_half_second.mp3", true);
    ASSERT_NE(newer, 0u);
    // Ids must differ between plays even when the channel is the same; otherwise the stop below
    // would silence the newer sound.
    EXPECT_NE(newer, old);
    audio_->stopEffect(old);
    EXPECT_TRUE(audio_->isEffectPlaying(newer));
    audio_->stopEffect(newer);
    EXPECT_FALSE(audio_->isEffectPlaying(newer));
}

TEST_F(SdlMixerAudioTest, GainSetsTheChannelVolume) {
    // Gain is clamped to 0..1 and scaled to the mixer's 0..128: 0.5 gives 64, 7.0 is cut to 128
    // and -1.0 is raised to 0.
    const struct {
        float gain;
        int volume;
    } cases[] = {{1.0f, 128}, {0.5f, 64}, {0.0f, 0}, {7.0f, 128}, {-1.0f, 0}};
    for (const auto& c : cases) {
        // The pan of 0.3 must leave the channel volume untouched.
        const auto id = audio_->playEffect("tone_half_second.mp3", true, 1.0f, 0.3f, c.gain);
        EXPECT_EQ(audio_->effectVolume(id), c.volume) << "gain " << c.gain;
        audio_->stopEffect(id);
    }
}

TEST_F(SdlMixerAudioTest, MissingFilePlaysNothing) {
    EXPECT_EQ(audio_->playEffect("no-such-sound.mp3"), 0u);
    audio_->playMusic("no-such-music.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST(SdlMixerAudioFallback, NoDeviceGivesTheSilentBackendAndOneLogLine) {
    // An unknown driver name makes opening the audio device fail on any machine.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    auto old = engine::setLogSink(
        [&](engine::LogLevel, std::string_view tag, std::string_view m) { lines.emplace_back(m); });
    auto backend = engine::makeSdlMixerAudio();
    // The sink refers to the local vector, so the old one is put back before that vector goes
    // away.
    engine::setLogSink(std::move(old));
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<engine::SilentAudio*>(backend.get()), nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
