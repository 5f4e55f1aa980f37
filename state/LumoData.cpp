#include "state/LumoData.h"

#include "engine/core/ProcessState.h"
#include "engine/render/RenderTexture.h"

namespace lumo {

namespace {
// Never destroyed: the record lives for the whole process.
LumoData* gData = nullptr;

class FreshData : public LumoData {};
}  // namespace

LumoData* LumoData::getInstance() {
    if (!gData) {
        gData = new FreshData();
        engine::registerReset("LumoData", [] { resetToDefaults(); });
    }
    return gData;
}

void LumoData::resetToDefaults() {
    LumoData* d = getInstance();
    // A fresh copy of the defaults replaces every field; the faces' handles let go of the
    // captured pictures.
    FreshData fresh;
    *d = fresh;
}

engine::RenderTexture* LumoData::getSaveFace() const {
    return SaveFace_.get();
}
void LumoData::setSaveFace(engine::RenderTexture* face) {
    SaveFace_ = face;
}
engine::RenderTexture* LumoData::getSavePrinceFace() const {
    return SavePrinceFace_.get();
}
void LumoData::setSavePrinceFace(engine::RenderTexture* face) {
    SavePrinceFace_ = face;
}

}  // namespace lumo
