/*
 * Checks the single record of the look, coins, flags and captured faces: its values at launch,
 * what survives a restart and how it holds the faces. The object outlives LumoMain::shutdown(),
 * which puts it back to its defaults, so the same pointer is used before and after. Coins and the
 * reward video step come back through LumoLocalManager; the look does not.
 */
#include "state/LumoData.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "state/LumoLocalManager.h"
#include "support/GameTest.h"

namespace {

using lumo::LumoData;
using testing_support::GameTest;

class LumoDataTest : public GameTest {};

TEST_F(LumoDataTest, FreshLaunchHasTheDefaultLook) {
    const LumoData* d = LumoData::getInstance();
    // The princess.
    EXPECT_EQ(d->getTouFa(), 10);
    EXPECT_EQ(d->getYanJing(), 2);
    EXPECT_EQ(d->getTouShi(), 0);
    EXPECT_EQ(d->getErHuan(), 0);
    EXPECT_EQ(d->getXiangLian(), 0);
    EXPECT_EQ(d->getLianYiQun(), 0);
    EXPECT_EQ(d->getShouChi(), 0);
    EXPECT_EQ(d->getQunZi(), 1);
    EXPECT_EQ(d->getWeiBa(), 1);
    EXPECT_EQ(d->getMeiMao3(), 1);
    EXPECT_EQ(d->getJieMao4(), 1);
    // The prince.
    EXPECT_EQ(d->getPrinceYanJing(), 1);
    EXPECT_EQ(d->getPrinceTouFa(), 1);
    EXPECT_EQ(d->getPrinceYiFu(), 1);
    EXPECT_EQ(d->getPrinceWeiBa(), 1);
    EXPECT_EQ(d->getPrinceTouShi(), 0);
    EXPECT_EQ(d->getPrinceShouChi(), 0);
    // No faces, no flags.
    EXPECT_EQ(d->getSaveFace(), nullptr);
    EXPECT_EQ(d->getSavePrinceFace(), nullptr);
    EXPECT_FALSE(d->getFirstHome());
    EXPECT_FALSE(d->getIsCommon());
    EXPECT_FALSE(d->getBannerVisible());
    EXPECT_FALSE(d->getRewardVideoSuccess());
    EXPECT_EQ(d->getCoinNum(), 0);
}

TEST_F(LumoDataTest, RestartBringsTheLookBackButKeepsTheCoins) {
    LumoData* d = LumoData::getInstance();
    // Every value set here differs from its default, so a kept value and a reset one can be told
    // apart after the restart.
    d->setCoinNum(37);
    d->setRewardVideoStepNum(2);
    d->setTouFa(4);
    d->setPrinceYiFu(3);
    d->setFirstHome(true);
    // Must run before the shutdown, which clears the values in memory.
    lumo::LumoLocalManager::getInstance()->onWriteLocal();

    lumo::LumoMain::shutdown();  // the process ends; the store stays
    lumo::LumoLocalManager::getInstance()->onReadLocal();

    EXPECT_EQ(d->getCoinNum(), 37);
    EXPECT_EQ(d->getRewardVideoStepNum(), 2);
    EXPECT_EQ(d->getTouFa(), 10);
    EXPECT_EQ(d->getPrinceYiFu(), 1);
    EXPECT_FALSE(d->getFirstHome());
}

TEST_F(LumoDataTest, StartingOverLetsGoOfTheCapturedFaces) {
    LumoData* d = LumoData::getInstance();
    // Without these references a face would be destroyed when the record lets go, and its count
    // could not be read.
    std::vector<engine::RefPtr<engine::RenderTexture>> faces;  // the test's own references
    // Runs the same steps for the princess's and the prince's face through pointers to the two
    // setters.
    for (auto set : {&LumoData::setSaveFace, &LumoData::setSavePrinceFace}) {
        engine::RenderTexture* face = engine::RenderTexture::create(8, 8);
        ASSERT_NE(face, nullptr);
        faces.emplace_back(face);
        (d->*set)(face);
    }
    // A created texture also carries the pool's reference. Draining removes it, which leaves two:
    // the test's and the record's.
    engine::AutoreleasePool::getInstance().drain();
    for (const auto& face : faces)
        EXPECT_EQ(face->referenceCount(), 2u) << "the record holds each face it was given";

    lumo::LumoMain::shutdown();

    EXPECT_EQ(d->getSaveFace(), nullptr);
    EXPECT_EQ(d->getSavePrinceFace(), nullptr);
    for (const auto& face : faces)
        EXPECT_EQ(face->referenceCount(), 1u) << "the record still holds a face";
}

TEST_F(LumoDataTest, ANewFaceReplacesTheOldOneAndLetsItGo) {
    LumoData* d = LumoData::getInstance();
    engine::RefPtr<engine::RenderTexture> first(engine::RenderTexture::create(8, 8));
    engine::RefPtr<engine::RenderTexture> second(engine::RenderTexture::create(8, 8));
    ASSERT_TRUE(first && second);
    engine::AutoreleasePool::getInstance().drain();
    d->setSaveFace(first.get());
    // A setter that took a reference on each call without giving one back would bring the count to
    // 3 here.
    d->setSaveFace(first.get());  // the same face again keeps one reference
    EXPECT_EQ(first->referenceCount(), 2u);
    d->setSaveFace(second.get());
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_EQ(d->getSaveFace(), second.get());
    // Null is a valid value: it empties the slot and gives up the reference.
    d->setSaveFace(nullptr);
    EXPECT_EQ(second->referenceCount(), 1u);
}

}  // namespace
