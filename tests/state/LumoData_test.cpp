#include "state/LumoData.h"

#include <gtest/gtest.h>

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
    d->setCoinNum(37);
    d->setRewardVideoStepNum(2);
    d->setTouFa(4);
    d->setPrinceYiFu(3);
    d->setFirstHome(true);
    lumo::LumoLocalManager::getInstance()->onWriteLocal();

    lumo::LumoMain::shutdown();  // the process ends; the store stays
    lumo::LumoLocalManager::getInstance()->onReadLocal();

    EXPECT_EQ(d->getCoinNum(), 37);
    EXPECT_EQ(d->getRewardVideoStepNum(), 2);
    EXPECT_EQ(d->getTouFa(), 10);
    EXPECT_EQ(d->getPrinceYiFu(), 1);
    EXPECT_FALSE(d->getFirstHome());
}

}  // namespace
