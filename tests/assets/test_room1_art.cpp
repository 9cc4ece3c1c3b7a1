// Room 1's pictures against room 1's own table (PlayArea::roomTable()): the numbers the room
// plays by must land on the right spots of the built pictures. Each held tool's working end is
// painted where the probe sits (finger at the anchor, probe at the tip offset); the shower's and
// the spray's jets, from where the room attaches them, hit the probe box; the vacuum's flow
// frames run inside its tube; the done marks sit on the thumbs' painted holders; and every dirt
// piece lies on the teeth where the room places it.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ArtPicture.h"
#include "PlayArea.h"
#include "RoomTool.h"
#include "eng/base/Random.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/particles/ParticleEmitter.h"

using tc::test::ArtPicture;
using tc::test::kProbeHalf;

namespace {

class RoomOneArt : public tc::test::RoomArt {
  protected:
    RoomOneArt() : RoomArt(PlayArea::roomTable(), "Scree1_Tool2.png") {}
};

}  // namespace

// Tools that touch the teeth themselves have their working end under the probe: painted within
// 6 units of the probe's centre and filling part of its box. Spraying tools have their nozzle,
// where the particle system rides, painted instead (their jets are checked below).
TEST_F(RoomOneArt, HeldToolsWorkWhereTheProbeIs) {
    for (int n = 1; n <= room.tools(); ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.heldImage));
        const eng::Vec2 tip = p.probe(t);
        const float tx = tip.x, ty = tip.y;
        if (t.particle) {
            const float ex = t.particleAt.x, ey = p.h() + t.particleAt.y;
            EXPECT_LT(p.distanceToPaint(ex, ey, 12.0f), 6.0f)
                << "nozzle at (" << ex << ", " << ey << ") not drawn";
            continue;
        }
        EXPECT_LT(p.distanceToPaint(tx, ty, 20.0f), 6.0f)
            << "nothing drawn at the probe (" << tx << ", " << ty << ")";
        EXPECT_GT(p.coverage(tx, ty, kProbeHalf), 0.08f);
        for (const char* frame : t.pickFrames) {
            if (!frame) continue;
            ArtPicture f;
            ASSERT_TRUE(f.load(frame)) << frame;
            EXPECT_EQ(f.img.width, p.img.width) << frame << ": frames share the held picture's size";
            EXPECT_EQ(f.img.height, p.img.height) << frame;
            EXPECT_LT(f.distanceToPaint(tx, ty, 20.0f), 6.0f) << frame;
        }
    }
}

// The shower's and the spray's jets fly from where the room attaches them, (x, height + y) of
// the held picture, into the probe box in nine frames out of ten once under way, and what still
// shows of them does not fly much past it.
TEST_F(RoomOneArt, JetsHitTheProbe) {
    int jets = 0;
    for (int n = 1; n <= room.tools(); ++n) {
        const RoomTool& t = room.tool[n - 1];
        if (!t.particle) continue;
        ++jets;
        SCOPED_TRACE(t.particle);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.heldImage));
        const float tx = p.probe(t).x - t.particleAt.x;
        const float ty = p.probe(t).y - (p.h() + t.particleAt.y);
        const eng::ParticleConfig* c = eng::ParticleConfigCache::instance().get(t.particle);
        ASSERT_NE(c, nullptr);
        eng::Random::seed(7);
        eng::ParticleEmitter e;
        e.reset(*c);
        const eng::AffineTransform id = eng::AffineTransform::identity();
        int frames = 0, hits = 0;
        float reach = 0.0f;
        for (int frame = 1; frame <= 120; ++frame) {
            e.update(1.0f / 60.0f, id);
            if (frame <= 45) continue;  // the jet is under way
            ++frames;
            bool hit = false;
            for (size_t i = 0; i < e.count(); ++i) {
                if (e.particle(i).color.a < 0.15f) continue;  // faded out
                const eng::Vec2 q = e.worldPosition(i, id);
                hit |= std::fabs(q.x - tx) < kProbeHalf && std::fabs(q.y - ty) < kProbeHalf;
                reach = std::max(reach, std::hypot(q.x, q.y));
            }
            hits += hit;
        }
        EXPECT_GE(hits, frames * 9 / 10) << "the jet misses (" << tx << ", " << ty << ") from the nozzle";
        EXPECT_LT(reach, std::hypot(tx, ty) * 1.6f);
    }
    EXPECT_EQ(jets, 2);
}

// The vacuum's flow frames, centred at (3.56, 1800) of the vacuum's picture, draw
// their bubbles over the vacuum's tube, not beside it.
TEST_F(RoomOneArt, FlowBubblesRunInsideTheVacuumTube) {
    tc::test::expectFlowInsideVacuumTube({3.56f, 1800.0f});
}

// Done marks sit at (thumb width / 2, mark y) on thumbs 2 to T-1: on painted holder.
TEST_F(RoomOneArt, DoneMarksSitOnTheThumbs) {
    tc::test::expectMarksOnThumbs(room);
}

// Every dirt piece, unscaled at its position, lies on the teeth: most of its painted pixels
// cover a painted pixel of one of the tooth pictures (placed where the rooms put them).
TEST_F(RoomOneArt, DirtLiesOnTheTeeth) {
    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load());
    for (int i = 1; i <= room.dirtCount(); ++i) {
        const std::string name = tc::test::dirtName(room, i);
        SCOPED_TRACE(name);
        ArtPicture d;
        ASSERT_TRUE(d.load(name));
        const eng::Vec2 pos = room.dirtPos[i - 1];
        EXPECT_TRUE(teeth.onTooth(pos)) << "the centre misses the teeth";
        const tc::test::DirtOnTeeth on = tc::test::dirtOnTeeth(d, pos, teeth);
        EXPECT_GE(on.onTeeth(), on.painted * 7 / 10)
            << on.onTeeth() << " of " << on.painted << " pixels on a tooth";
    }
}
