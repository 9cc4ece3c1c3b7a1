// No heap allocation per frame in steady state: updating ten running systems and queueing
// their quads must not touch the heap once the buffers have grown. The binary links the
// benchmarks' counting operator new.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "AllocCounter.h"
#include "GLTestEnv.h"
#include "eng/base/FileUtils.h"
#include "eng/nodes/Layer.h"
#include "eng/particles/ParticleSystem.h"
#include "eng/platform/Director.h"
#include "eng/renderer/Renderer.h"

TEST(ParticleAllocation, SteadyFramesAllocateNothing) {
    eng::test::ensureGL();
    eng::FileUtils::instance().setSearchPaths({std::string(TC_TEST_DATA) + "/particles/"});
    auto* root = eng::Node::create();
    eng::RefPtr<eng::Node> keep(root);
    for (int i = 0; i < 10; ++i) {
        auto* ps = eng::ParticleSystem::create("rise.plist");
        ASSERT_TRUE(ps->isLoaded());
        ps->setPosition(40.0f + 70.0f * static_cast<float>(i), 300.0f);
        ps->setPositionType(i % 2 ? eng::PositionType::Free : eng::PositionType::Relative);
        root->addChild(ps);
    }
    eng::Renderer renderer;
    const auto frame = [&] {
        for (eng::Node* child : root->getChildren()) child->update(1.0f / 60.0f);
        root->visit(renderer);
        renderer.clear();
    };
    for (int i = 0; i < 120; ++i) frame();  // two seconds: full of particles, buffers grown
    const size_t before = bench::allocations();
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(bench::allocations() - before, 0u);
    // Ten a second living a second: about ten each (one more at the instant of a birth).
    const size_t live = static_cast<eng::ParticleSystem*>(root->getChildren()[0])->getParticleCount();
    EXPECT_GE(live, 10u);
    EXPECT_LE(live, 11u);
}
