/*
 * Keeps the progress of a treatment in the visibility of the nodes: a hidden spot has been
 * pressed, a hidden pus is wiped up or has not come up yet. Nodes with equal tags belong together.
 * Each tool checks what the one before it left behind, so they take effect in the order press,
 * swab, disinfect.
 */
#include "scenes/spa/SpaBlemishes.h"

#include "engine/actions/IntervalActions.h"
#include "scenes/spa/SpaEffects.h"

namespace lumo::spa {

namespace {

// Whether a child named `name` with `tag` is hidden; `every`: all such children are hidden
// (true when there is none), else at least one is.
bool hiddenWithTag(engine::Node* container, const std::string& name, int tag, bool every) {
    bool any = false;
    for (engine::Node* n : container->getChildren()) {
        if (n->getName() != name || n->getTag() != tag)
            continue;
        if (n->isVisible() && every)
            return false;
        any = any || !n->isVisible();
    }
    // With two spots of tag 3 and one of them hidden, `every` gives false and the other mode true.
    // With no spot of that tag it is the reverse.
    return every || any;
}

}  // namespace

void pressSpots(LumoBaseView& view, const Blemishes& b, engine::Vec2 point,
                const std::string& sound, const std::function<void()>& beforePus) {
    if (!b.container)
        return;
    for (engine::Node* spot : b.container->getChildren()) {
        if (spot->getName() != b.spot || !spot->isVisible() ||
            !view.getIsClickNodeRect(spot, point, kSpotReach))
            continue;
        // Hidden at once, because the visibility test above is what keeps the next move from
        // pressing the same spot and playing the sound again.
        spot->setVisible(false);
        view.onPlayEffect(sound);
        for (engine::Node* pus : b.container->getChildren()) {
            if (pus->getName() != b.pus || pus->getTag() != spot->getTag())
                continue;
            if (beforePus)
                beforePus();
            pus->setVisible(true);
            pus->setScale(0);
            pus->runAction(engine::ScaleTo::create(kFadeTime, 1));
        }
    }
}

void swabPus(LumoBaseView& view, const Blemishes& b, engine::Vec2 point, const std::string& sound) {
    if (!b.container)
        return;
    for (engine::Node* pus : b.container->getChildren()) {
        if (pus->getName() != b.pus || !view.getIsClickNodeRect(pus, point, kSpotReach))
            continue;
        // takeAway comes last because it starts the fade. Its false for a pus already fading keeps
        // the sound from repeating while the swab stays there.
        if (hiddenWithTag(b.container, b.spot, pus->getTag(), false) && takeAway(pus))
            view.onPlayEffect(sound);
    }
}

void disinfectMarks(LumoBaseView& view, const Blemishes& b, engine::Vec2 point,
                    const std::string& sound) {
    if (!b.container)
        return;
    for (engine::Node* mark : b.container->getChildren()) {
        if (mark->getName() != b.mark || !view.getIsClickNodeRect(mark, point, kSpotReach))
            continue;
        const int tag = mark->getTag();
        // A wiped pus stays visible until its 0.5 s fade ends, so the mark cannot go earlier. A
        // mark with no pus of its tag needs only its spots gone.
        if (hiddenWithTag(b.container, b.spot, tag, true) &&
            hiddenWithTag(b.container, b.pus, tag, true) && takeAway(mark))
            view.onPlayEffect(sound);
    }
}

}  // namespace lumo::spa
