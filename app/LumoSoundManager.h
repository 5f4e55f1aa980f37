#pragma once
// Music and sound effects with the global sound switch of the button bar. File names are
// asset names found through the search folders ("click_btn.mp3" lives in "sound"). The
// switch is not stored between runs. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace lumo {

class LumoSoundManager {
public:
    static LumoSoundManager* getInstance();
    // Sound on, no loop effects (tests and hosts that start over).
    static void resetInstance();

    void onPlayBgSound(const std::string& file);
    void onPreloaderBgSound(const std::string& file);
    void onPlayEffect(const std::string& file);
    void onPreloadEffect(const std::string& file);
    // Stops every playing effect whatever the switch; the loop list is kept.
    void onStopAllEffect();
    // Starts a looping effect (sound on only) and remembers it by name.
    void onPlayLoopEffect(const std::string& file);
    // Stops the first remembered loop of that name.
    void onStopLoopEffect(const std::string& file);
    void onStopAllLoopEffect();
    // The switch: off stops effects, forgets loops and pauses the music; on resumes it.
    void onStopSound();
    void onPlaySound();
    // Around a rewarded video: pause and resume the music if sound is on.
    void onStopBgSoundAD();
    void onPlayBgSoundAD();

    [[nodiscard]] bool isSoundOn() const { return soundOn_; }
    // Loops started and not stopped, in order; the names are owned copies.
    [[nodiscard]] const std::vector<std::pair<std::string, engine::EffectId>>& loopEffects() const {
        return loops_;
    }

private:
    LumoSoundManager() = default;
    bool soundOn_ = true;
    std::vector<std::pair<std::string, engine::EffectId>> loops_;
};

}  // namespace lumo
