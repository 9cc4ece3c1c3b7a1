// The particle node in the running scene: frame-loop updates, parse-once caching, empty nodes
// for missing and broken files (truncated and garbage files too), free and relative emitters
// on a moving parent, and the self-removal of a finished system.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Random.h"
#include "eng/nodes/Layer.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kData = std::string(TC_TEST_DATA) + "/particles/";

std::string readData(const std::string& name) {
    std::ifstream in(kData + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ParticleSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::test::ensureGL();
        eng::FileUtils::instance().setSearchPaths({kData});
        eng::Random::seed(7);
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_);
    }
    void TearDown() override {
        eng::setMinimumLogLevel(eng::LogLevel::Info);
        eng::test::resetDirector();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kFrame, false);
    }
    eng::Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, RunsFromTheFrameLoopEvenWhenHidden) {
    auto* ps = eng::ParticleSystem::create("rise.plist");
    ASSERT_TRUE(ps->isLoaded());
    EXPECT_STREQ(ps->typeName(), "Particles");
    EXPECT_EQ(ps->dump()["plist"], "rise.plist");
    EXPECT_EQ(ps->getTotalParticles(), 100u);
    ps->setVisible(false);  // hint rings wait hidden and must be in full swing when shown
    scene_->addChild(ps);
    frames(27);  // 0.45 s: born at 0, 0.1 ... 0.4 s
    EXPECT_EQ(ps->getParticleCount(), 5u);
    EXPECT_TRUE(ps->isActive());
    EXPECT_FALSE(ps->isAutoRemoveOnFinish()) << "endless systems stay";
}

TEST_F(ParticleSystemTest, FileIsReadOncePerProcess) {
    const size_t before = eng::FileUtils::instance().readCount("rise.plist");
    EXPECT_LE(before, 1u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(eng::ParticleSystem::create("rise.plist")->isLoaded());
    EXPECT_EQ(eng::FileUtils::instance().readCount("rise.plist"), 1u);

    // A broken file is read once too, and stays an empty node.
    const std::string dir = eng::test::makeTempDir("particles-once");
    writeFile(dir + "broken_once.plist", "<plist><dict><key>version</key>");
    eng::FileUtils::instance().setSearchPaths({kData, dir});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(eng::ParticleSystem::create("broken_once.plist")->isLoaded());
    EXPECT_EQ(eng::FileUtils::instance().readCount("broken_once.plist"), 1u);
}

TEST_F(ParticleSystemTest, MissingFileGivesAnEmptyNodeThatStays) {
    auto* ps = eng::ParticleSystem::create("no_such_particles.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->isLoaded());
    EXPECT_EQ(ps->dump()["plist"], "no_such_particles.plist");
    scene_->addChild(ps);
    frames(10);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene_) << "an empty node never counts as finished";
    ps->resetSystem();
    ps->update(1.0f);
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItself) {
    auto* holder = eng::Node::create();
    scene_->addChild(holder);
    eng::RefPtr<eng::ParticleSystem> burst(eng::ParticleSystem::create("burst.plist"));
    eng::RefPtr<eng::ParticleSystem> kept(eng::ParticleSystem::create("burst.plist"));
    ASSERT_TRUE(burst->isAutoRemoveOnFinish()) << "finite files remove themselves by default";
    kept->setAutoRemoveOnFinish(false);
    holder->addChild(burst.get(), 20);
    holder->addChild(kept.get());

    frames(30);  // 0.5 s: done emitting, particles still alive
    EXPECT_FALSE(burst->isActive());
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_EQ(burst->getParent(), holder);

    frames(15);  // 0.75 s: the last died at 0.7 s
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(burst->getReferenceCount(), 1u) << "only this test still holds it";
    EXPECT_EQ(kept->getParent(), holder);
    EXPECT_EQ(holder->getChildrenCount(), 1u);

    // The kept one starts over when reset, and a removed one can be added again.
    kept->resetSystem();
    holder->addChild(burst.get());
    burst->resetSystem();
    frames(5);  // born at 0 and 0.05 s
    EXPECT_TRUE(kept->isActive());
    EXPECT_EQ(kept->getParticleCount(), 2u);
    EXPECT_EQ(burst->getParticleCount(), 2u) << "added again, it updates again";
}

TEST_F(ParticleSystemTest, StoppedSelfRemovingSystemGoesWhenEmpty) {
    auto* ps = eng::ParticleSystem::create("rise.plist");
    ps->setAutoRemoveOnFinish(true);
    scene_->addChild(ps);
    frames(30);
    ps->stopSystem();
    frames(30);
    EXPECT_EQ(ps->getParent(), scene_) << "its particles still live";
    frames(31);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindRelativeOnesFollowTheParent) {
    for (const auto type : {eng::PositionType::Free, eng::PositionType::Relative}) {
        auto* tool = eng::Node::create();
        tool->setPosition(100, 100);
        scene_->addChild(tool);
        auto* ps = eng::ParticleSystem::create("rise.plist");
        ps->setPositionType(type);
        ps->setPosition(50, 0);
        tool->addChild(ps);
        frames(15);  // 0.25 s: born at 0, 0.1 and 0.2 s with the emitter at x = 150
        tool->setPosition(300, 100);
        frames(6);  // 0.35 s: one more born at 0.3 s, at x = 350
        const eng::AffineTransform m = ps->getNodeToWorldTransform();
        const eng::ParticleEmitter& e = ps->getEmitter();
        ASSERT_EQ(e.count(), 4u);
        int atOld = 0, atNew = 0;
        for (size_t i = 0; i < e.count(); ++i) {
            const eng::Vec2 p = e.worldPosition(i, m);
            EXPECT_GE(p.y, 100.0f);
            atOld += std::abs(p.x - 150.0f) < 1e-3f;
            atNew += std::abs(p.x - 350.0f) < 1e-3f;
        }
        EXPECT_EQ(atOld, type == eng::PositionType::Free ? 3 : 0);
        EXPECT_EQ(atNew, type == eng::PositionType::Free ? 1 : 4);
        tool->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TruncatedAndGarbageFilesGiveEmptyNodes) {
    const std::string valid = readData("full.plist");
    const size_t complete = valid.find("</plist>") + std::string("</plist>").size();
    const std::string dir = eng::test::makeTempDir("particles-fuzz");
    eng::FileUtils::instance().setSearchPaths({kData, dir});
    eng::setMinimumLogLevel(eng::LogLevel::Error);  // thousands of expected "malformed" lines
    eng::Renderer renderer;

    // Creates a node from bytes through a file of its own, runs and draws it.
    int index = 0;
    const auto load = [&](const std::string& bytes) {
        const std::string name = "fuzz_" + std::to_string(index++) + ".plist";
        writeFile(dir + name, bytes);
        auto* ps = eng::ParticleSystem::create(name);
        scene_->addChild(ps);
        for (int i = 0; i < 3; ++i) ps->update(0.1f);
        ps->visit(renderer);
        renderer.clear();
        const bool loaded = ps->isLoaded();
        ps->removeFromParent();
        return loaded;
    };

    // Every prefix: only those that hold the whole document load.
    for (size_t len = 0; len <= valid.size(); ++len) {
        eng::ParticleConfig c;
        std::string error;
        const bool parsed = eng::parseParticleConfig(std::string_view(valid).substr(0, len), c, error);
        EXPECT_EQ(parsed, len >= complete) << "prefix of " << len << " bytes";
    }
    for (size_t len = 0; len <= valid.size(); len += 7)
        EXPECT_EQ(load(valid.substr(0, len)), len >= complete);
    EXPECT_TRUE(load(valid));

    // Random bytes, bare and behind a plausible start.
    std::mt19937 gen(1234);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 600);
    for (int n = 0; n < 150; ++n) {
        std::string junk(static_cast<size_t>(length(gen)), '\0');
        for (char& ch : junk) ch = static_cast<char>(byte(gen));
        EXPECT_FALSE(load(junk));
        EXPECT_FALSE(load("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>version</key>" + junk));
    }

    // A few bytes of the valid file changed: loaded or empty, never a crash, never a huge pool.
    std::uniform_int_distribution<size_t> pos(0, valid.size() - 1);
    for (int n = 0; n < 300; ++n) {
        std::string mutated = valid;
        for (int k = 0; k < 3; ++k) mutated[pos(gen)] = static_cast<char>(byte(gen));
        load(mutated);
        eng::ParticleConfig c;
        std::string error;
        if (eng::parseParticleConfig(mutated, c, error)) {
            EXPECT_LE(c.maxParticles, eng::kMaxParticlesPerSystem);
        }
    }
}
