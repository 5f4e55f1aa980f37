#pragma once
// The one in-memory record of a run: what the princess and the prince wear (the item number
// picked for each part of the look), the two captured faces, the coin balance and the
// run-time flags the app shell and the host bridge share. Only CoinNum and
// RewardVideoStepNum are stored between runs (LumoLocalManager); the look starts from the
// defaults below at every launch. Main thread only.

#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class Node;
}  // namespace engine

namespace lumo {

// A property: a pair of virtual accessors without further logic, and its field.
#define LUMO_DATA_PROPERTY(Type, Name, Default) \
public:                                         \
    virtual Type get##Name() const {            \
        return Name##_;                         \
    }                                           \
    virtual void set##Name(Type value) {        \
        Name##_ = value;                        \
    }                                           \
                                                \
private:                                        \
    Type Name##_ = Default;

class LumoData {
public:
    // The single record, created with the defaults on first use and never destroyed.
    static LumoData* getInstance();
    // Back to the defaults of a fresh launch (tests and hosts that start over).
    static void resetToDefaults();

    virtual ~LumoData() = default;

    LUMO_DATA_PROPERTY(bool, FirstHome, false)
    LUMO_DATA_PROPERTY(bool, IsCommon, false)
    LUMO_DATA_PROPERTY(int, CoinNum, 0)
    // Princess: make-up.
    LUMO_DATA_PROPERTY(int, MeiMao1, 1)
    LUMO_DATA_PROPERTY(int, MeiMao2, 1)
    LUMO_DATA_PROPERTY(int, MeiMao3, 1)
    LUMO_DATA_PROPERTY(int, MeiMao4, 1)
    LUMO_DATA_PROPERTY(int, YanJing, 2)
    LUMO_DATA_PROPERTY(int, YanYing, 1)
    LUMO_DATA_PROPERTY(int, YanXian, 1)
    LUMO_DATA_PROPERTY(int, JieMao1, 1)
    LUMO_DATA_PROPERTY(int, JieMao2, 1)
    LUMO_DATA_PROPERTY(int, JieMao3, 1)
    LUMO_DATA_PROPERTY(int, JieMao4, 1)
    LUMO_DATA_PROPERTY(int, SaiHong, 1)
    LUMO_DATA_PROPERTY(int, KouHong, 1)
    // Princess: dress-up (0 = none where an item can be left off).
    LUMO_DATA_PROPERTY(int, QunZi, 1)
    LUMO_DATA_PROPERTY(int, TouShi, 0)
    LUMO_DATA_PROPERTY(int, ErHuan, 0)
    LUMO_DATA_PROPERTY(int, XiangLian, 0)
    LUMO_DATA_PROPERTY(int, LianYiQun, 0)
    LUMO_DATA_PROPERTY(int, TouFa, 10)  // the hair she starts with
    LUMO_DATA_PROPERTY(int, WeiBa, 1)
    LUMO_DATA_PROPERTY(int, ShouChi, 0)
    // Prince.
    LUMO_DATA_PROPERTY(int, PrinceYanJing, 1)
    LUMO_DATA_PROPERTY(int, PrinceMeiMao1, 1)
    LUMO_DATA_PROPERTY(int, PrinceMeiMao2, 1)
    LUMO_DATA_PROPERTY(int, PrinceMeiMao3, 1)
    LUMO_DATA_PROPERTY(int, PrinceMeiMao4, 1)
    LUMO_DATA_PROPERTY(int, PrinceJieMao1, 1)
    LUMO_DATA_PROPERTY(int, PrinceJieMao2, 1)
    LUMO_DATA_PROPERTY(int, PrinceJieMao3, 1)
    LUMO_DATA_PROPERTY(int, PrinceJieMao4, 1)
    LUMO_DATA_PROPERTY(int, PrinceTouFa, 1)
    LUMO_DATA_PROPERTY(int, PrinceShouChi, 0)
    LUMO_DATA_PROPERTY(int, PrinceYiFu, 1)
    LUMO_DATA_PROPERTY(int, PrinceWeiBa, 1)
    LUMO_DATA_PROPERTY(int, PrinceTouShi, 0)
    // The captured faces, owned by the record: setting one retains it and lets go of the
    // one before; a start over lets go of both.
public:
    virtual engine::RenderTexture* getSaveFace() const;
    virtual void setSaveFace(engine::RenderTexture* face);
    virtual engine::RenderTexture* getSavePrinceFace() const;
    virtual void setSavePrinceFace(engine::RenderTexture* face);

private:
    engine::RefPtr<engine::RenderTexture> SaveFace_;
    engine::RefPtr<engine::RenderTexture> SavePrinceFace_;

    // Mirrors the last banner request to the host.
    LUMO_DATA_PROPERTY(bool, BannerVisible, false)
    // The store panel on screen (not owned; the panel clears it when it goes).
    LUMO_DATA_PROPERTY(engine::Node*, RewardVideoStepView, nullptr)
    LUMO_DATA_PROPERTY(int, RewardVideoStepNum, 0)
    // The locked item a rewarded video is about to open (not owned).
    LUMO_DATA_PROPERTY(engine::Node*, OpenLock, nullptr)
    // The host reported a rewarded video ready; cleared when one is shown.
    LUMO_DATA_PROPERTY(bool, RewardVideoSuccess, false)

protected:
    LumoData() = default;
};

#undef LUMO_DATA_PROPERTY

}  // namespace lumo
