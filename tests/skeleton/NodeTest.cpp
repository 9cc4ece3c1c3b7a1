// Skeleton nodes: the factory and its cache, missing files and names, bounding boxes, dumps.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Ref.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Texture2D.h"
#include "mHelper.h"
#include "skel/SkeletonAnimation.h"

using namespace skel;
namespace fs = std::filesystem;

namespace {

const std::string kData = std::string(TC_TEST_DATA) + "/skeleton/";

class SkeletonNode : public ::testing::Test {
  protected:
    void SetUp() override { eng::FileUtils::instance().setSearchPaths({kData}); }
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

// A private copy of the test rig under a name no other test uses, so read counts start at 0.
std::string copyRig(const std::string& stem) {
    const std::string dir = eng::test::makeTempDir("skel");
    fs::copy_file(kData + "rig.json", dir + stem + ".json");
    fs::copy_file(kData + "rig.atlas", dir + stem + ".atlas");
    fs::copy_file(kData + "rig.png", dir + "rig.png");
    return dir;
}

TEST_F(SkeletonNode, FactoryReadsEachSkeletonOnceAndSharesItsData) {
    const std::string dir = copyRig("Character_9");
    eng::FileUtils::instance().setSearchPaths({dir, kData});
    auto& files = eng::FileUtils::instance();

    eng::RefPtr<SkeletonAnimation> first =
        mHelper::createAnimation("Character_9.json", "Character_9.atlas", 1.0f);
    eng::AutoreleasePool::instance().drain();  // the node survives only through our reference
    // A later call's atlas and scale are ignored: the kept data is reused.
    eng::RefPtr<SkeletonAnimation> second = mHelper::createAnimation("Character_9.json", "other.atlas", 3.0f);
    EXPECT_EQ(files.readCount("Character_9.json"), 1u);
    EXPECT_EQ(files.readCount("Character_9.atlas"), 1u);
    EXPECT_EQ(files.readCount("other.atlas"), 0u);
    ASSERT_NE(first->getSkeletonData(), nullptr);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_FLOAT_EQ(second->getSkeletonData()->scale(), 1.0f);
    EXPECT_FALSE(first->ownsSkeletonData());
    EXPECT_EQ(mHelper::skeleRendererCache.count("Character_9.json"), 1u);

    // Each node has its own tracks; destroying a node leaves the shared data intact.
    first->setAnimation(0, "Tap", false);
    second->setAnimation(0, "Idle", true);
    first->update(0.25f);
    second->update(0.25f);
    EXPECT_EQ(first->getCurrentName(), "Tap");
    EXPECT_EQ(second->getCurrentName(), "Idle");
    SkeletonData* shared = first->getSkeletonData();
    first.reset();
    second.reset();
    eng::RefPtr<SkeletonAnimation> third =
        mHelper::createAnimation("Character_9.json", "Character_9.atlas", 1.0f);
    EXPECT_EQ(third->getSkeletonData(), shared);
    EXPECT_EQ(third->getSkeletonData()->animations().size(), 3u);
    EXPECT_EQ(files.readCount("Character_9.json"), 1u);
}

TEST_F(SkeletonNode, MissingFilesGiveAnEmptyNodeThatSurvivesEverything) {
    testing::internal::CaptureStderr();
    eng::RefPtr<SkeletonAnimation> node = mHelper::createAnimation("Nobody.json", "Nobody.atlas", 1.0f);
    eng::RefPtr<SkeletonAnimation> again = mHelper::createAnimation("Nobody.json", "Nobody.atlas", 1.0f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Nobody.json"), std::string::npos);
    EXPECT_EQ(log.find("Nobody.json"), log.rfind("Nobody.json"));  // once, not per call
    ASSERT_NE(node.get(), nullptr);
    EXPECT_EQ(node->getSkeletonData(), nullptr);
    node->setPosition(30, 40);
    EXPECT_EQ(node->setAnimation(0, "Idle", true), nullptr);
    node->addAnimation(0, "Idle", true, 0);
    node->clearTracks();
    node->setToSetupPose();
    node->update(0.1f);
    EXPECT_EQ(node->findBone("root"), nullptr);
    EXPECT_EQ(node->getBoundingBox(), eng::Rect(30, 40, 0, 0));
    nlohmann::json dump;
    node->dumpFields(dump);
    EXPECT_EQ(dump["skeleton"], "");
    EXPECT_TRUE(dump["animation"].is_null());

    // A JSON file whose atlas is missing is an empty node as well.
    EXPECT_EQ(SkeletonAnimation::createWithFile("rig.json", "missing.atlas")->getSkeletonData(), nullptr);
}

TEST_F(SkeletonNode, UnknownAnimationSlotAndBoneAreLoggedOnceAndSurvived) {
    eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
    ASSERT_NE(node->getSkeletonData(), nullptr);
    node->setAnimation(0, "Idle", true);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(node->setAnimation(0, "Pain_Step_1", false), nullptr);
        EXPECT_EQ(node->addAnimation(0, "Pain_Step_1", false, 0), nullptr);
        EXPECT_EQ(node->findSlot("mouth"), nullptr);
        EXPECT_EQ(node->findBone("jaw"), nullptr);
        EXPECT_FALSE(node->setAttachment("tip", "nothing"));
        EXPECT_FALSE(node->setSkin("party"));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    for (const char* name : {"'Pain_Step_1'", "'mouth'", "'jaw'", "'tip/nothing'", "'party'"}) {
        const size_t at = log.find(name);
        EXPECT_NE(at, std::string::npos) << name << " in:\n" << log;
        EXPECT_EQ(log.find(name, at + 1), std::string::npos) << name << " logged more than once";
    }
    // The node kept what it was doing.
    node->update(0.5f);
    EXPECT_EQ(node->getCurrentName(), "Idle");
    EXPECT_NEAR(node->findBone("root")->y, 10.0f, 1e-4f);
}

TEST_F(SkeletonNode, BoundingBoxFollowsTheAttachmentsCurrentVertices) {
    // rig: red 40x40 centred on the root; blue 20x20 60 along the arm, which sits at (100, 0)
    // turned 90 degrees, so blue covers x 90..110, y 50..70 in skeleton space.
    eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
    EXPECT_EQ(node->getSkeletonBounds(), eng::Rect(-20, -20, 130, 90));
    node->setPosition(200, 300);
    node->setScale(2.0f);
    EXPECT_EQ(node->getBoundingBox(), eng::Rect(160, 260, 260, 180));

    // "Tap" turns the arm by -90 over 0.5 s: blue ends centred on (160, 0).
    node->setAnimation(0, "Tap", false);
    node->update(0.5f);
    EXPECT_NEAR(node->getSkeletonBounds().getMaxX(), 170.0f, 1e-3f);
    EXPECT_NEAR(node->getSkeletonBounds().getMaxY(), 20.0f, 1e-3f);
    const eng::Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), 200 + 2 * 170.0f, 1e-2f);
    // Seen through a base pointer as well (hit tests and scene dumps use Node's).
    const eng::Node* base = node.get();
    EXPECT_EQ(base->getBoundingBox(), box);

    // "Swap" hides the tip after 0.75 s; the box shrinks to the red square.
    node->setAnimation(0, "Swap", false);
    node->update(0.8f);
    EXPECT_EQ(node->getSkeletonBounds(), eng::Rect(-20, -20, 40, 40));
}

TEST_F(SkeletonNode, DumpNamesTheFileAndTrackZeroAnimation) {
    eng::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("rig.json", "rig.atlas");
    EXPECT_STREQ(node->typeName(), "Skeleton");
    nlohmann::json j = node->dump();
    EXPECT_EQ(j["type"], "Skeleton");
    EXPECT_EQ(j["skeleton"], "rig.json");
    EXPECT_TRUE(j["animation"].is_null());
    node->setAnimation(1, "Tap", false);
    node->addAnimation(0, "Idle", true, 0);
    j = node->dump();
    EXPECT_EQ(j["animation"], "Idle");
}

}  // namespace

// The kept data keeps no page picture: the nodes of a screen hold it, so it leaves with the last
// screen that shows the skeleton, stays through a change to a screen that shows it too, and is
// taken again by the next node that needs it.
TEST_F(SkeletonNode, APageLeavesWithTheLastScreenShowingItsSkeletonAndComesBack) {
    if (!eng::test::ensureGL()) GTEST_SKIP() << "no GL here";
    const std::string dir = copyRig("Character_8");
    eng::FileUtils::instance().setSearchPaths({dir, kData});
    eng::TextureCache& cache = eng::TextureCache::instance();
    eng::Director* d = eng::Director::getInstance();
    const auto screen = [](bool withSkeleton) {
        eng::Scene* s = eng::Scene::create();
        if (withSkeleton)
            s->addChild(mHelper::createAnimation("Character_8.json", "Character_8.atlas", 1.0f));
        return s;
    };
    d->runWithScene(screen(true));
    d->mainLoop(1.0 / 60, true);
    eng::Texture2D* page = cache.getTextureForKey("rig.png");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isLoaded());
    d->replaceScene(screen(true));
    d->mainLoop(1.0 / 60, true);
    EXPECT_EQ(cache.getTextureForKey("rig.png"), page) << "kept: the next screen shows it too";
    d->replaceScene(screen(false));
    d->mainLoop(1.0 / 60, true);
    EXPECT_EQ(cache.getTextureForKey("rig.png"), nullptr) << "let go with the last screen showing it";
    d->replaceScene(screen(true));
    d->mainLoop(1.0 / 60, false);  // entered, not drawn yet
    EXPECT_NE(cache.getTextureForKey("rig.png"), nullptr) << "taken again by the new node";
    eng::test::resetDirector();
}
