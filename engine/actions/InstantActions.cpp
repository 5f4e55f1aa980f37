/*
 * Performs one effect per update and ignores the progress value: a callback, a visibility switch
 * or the node's removal. All but the plain callback need a target and do nothing without one.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return finishCreate(new (std::nothrow) CallFunc(std::move(fn)));
}
void CallFunc::update(float t) {
    if (fn_)
        fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return finishCreate(new (std::nothrow) CallFuncN(std::move(fn)));
}
void CallFuncN::update(float t) {
    if (fn_ && target_)
        fn_(target_);
}

Show* Show::create() {
    return finishCreate(new (std::nothrow) Show());
}
void Show::update(float t) {
    if (target_)
        target_->setVisible(true);
}

Hide* Hide::create() {
    return finishCreate(new (std::nothrow) Hide());
}
void Hide::update(float t) {
    if (target_)
        target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return finishCreate(new (std::nothrow) RemoveSelf());
}
void RemoveSelf::update(float t) {
    if (!target_)
        return;
    // The parent may hold the last reference to the node, so this one keeps it alive until the
    // removal call has returned.
    RefPtr<Node> keep(target_);
    target_->removeFromParentAndCleanup(true);
}

}  // namespace engine
