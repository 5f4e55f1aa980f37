// Every control a child taps on the front screens is at least 80 x 80 design units: about
// 7 mm on a 6.5-inch phone. Measured on a 768 x 1024 window, where one design unit is one
// pixel, with the pulses at rest.

#include <gtest/gtest.h>

#include "app/LumoButtonLayer.h"
#include "app/LumoMainLayer.h"
#include "app/LumoReaderManager.h"
#include "app/LumoScreenManager.h"
#include "app/LumoUiLayer.h"
#include "host/common/NodeQuery.h"
#include "support/GameTest.h"
#include "support/Touches.h"

namespace {

using namespace lumo;
using testing_support::GameTest;

class FrontControlsTest : public GameTest {
protected:
    // Checks every visible node below `root` named one of `names`, at its resting size (its
    // pulse stopped); the count found.
    int expectFingerSized(engine::Node* root, std::initializer_list<const char*> names) {
        int found = 0;
        for (const char* name : names) {
            for (engine::Node* n : lumo::host::findNodes(root, {{name, std::nullopt}})) {
                if (!lumo::host::isShown(n))
                    continue;
                ++found;
                n->stopAllActions();
                n->setScale(1);
                const engine::Rect box = lumo::host::windowBounds(n);
                EXPECT_GE(box.size.width, 80) << name << " tag " << n->getTag();
                EXPECT_GE(box.size.height, 80) << name << " tag " << n->getTag();
            }
        }
        return found;
    }
};

TEST_F(FrontControlsTest, EveryFrontControlIsAtLeastEightyUnitsSquare) {
    launch();
    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Home, false);
    advance(2.5);
    EXPECT_EQ(expectFingerSized(director()->getRunningScene(), {"start", "common", "btn"}), 3);

    LumoScreenManager::getInstance()->changeScene(CURRENTSCENE::Map, false);
    advance(1);
    EXPECT_EQ(expectFingerSized(director()->getRunningScene(), {"step", "jiangbei", "minigame"}), 9);

    LumoButtonLayer::getInstance()->onSetOn(nullptr);
    advance(0.5);
    EXPECT_EQ(expectFingerSized(LumoButtonLayer::getInstance(),
                                {"mainbtn_set_off", "mainbtn_home", "mainbtn_collect",
                                 "mainbtn_music_on", "mainbtn_save", "mainbtn_common",
                                 "mainbtn_more"}),
              7);
    LumoButtonLayer::getInstance()->onSetOff(nullptr);
    advance(0.5);

    testing_support::tap(LumoReaderManager::findNode(LumoMainLayer::getInstance()->getUINode(),
                                                     "minigame", "minigame/minigame.csb"));
    EXPECT_EQ(expectFingerSized(LumoUiLayer::getInstance(),
                                {"close", "jieshuiguo", "dadishu", "rongpingzi"}),
              4);
}

}  // namespace
