/*
 * Blinks by switching the visibility of the lids in an endless action, separate from the direct
 * switch in shutEyes. That switch does not stop the blinking, so eyes stay shut only while
 * `heldShut` returns true.
 */
#include "scenes/spa/SpaEyes.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

namespace lumo::spa {

void blinkForever(engine::Node* lids, std::function<bool()> heldShut, float openSeconds) {
    if (!lids)
        return;
    lids->setVisible(false);
    lids->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(openSeconds),
        engine::Show::create(),
        engine::DelayTime::create(kBlinkShut),
        engine::CallFuncN::create([heldShut = std::move(heldShut)](engine::Node* n) {
            // Asked anew at the end of each blink, so whatever it captures must live as long as
            // the action.
            if (!heldShut || !heldShut())
                n->setVisible(false);
        }),
    })));
}

void shutEyes(engine::Node* lids, engine::Node* eyes, bool close) {
    if (lids)
        lids->setVisible(close);
    if (eyes)
        eyes->setVisible(!close);
}

}  // namespace lumo::spa
