#include "state/LumoData.h"

#include "engine/render/RenderTexture.h"

namespace lumo {

namespace {
// Never destroyed: the record lives for the whole process.
LumoData* gData = nullptr;

class FreshData : public LumoData {};
}  // namespace

LumoData* LumoData::getInstance() {
    if (!gData)
        gData = new FreshData();
    return gData;
}

void LumoData::resetToDefaults() {
    LumoData* d = getInstance();
    // The record holds one reference on each captured face: let go of them before the
    // fields are overwritten, or a start over would leak both pictures.
    for (engine::RenderTexture* face : {d->getSaveFace(), d->getSavePrinceFace()}) {
        if (face)
            face->release();
    }
    // The record is a plain value: a fresh copy of the defaults replaces every field.
    FreshData fresh;
    *d = fresh;
}

}  // namespace lumo
