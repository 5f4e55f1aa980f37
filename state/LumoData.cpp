#include "state/LumoData.h"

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
    // The record is a plain value: a fresh copy of the defaults replaces every field.
    FreshData fresh;
    *static_cast<LumoData*>(getInstance()) = fresh;
}

}  // namespace lumo
