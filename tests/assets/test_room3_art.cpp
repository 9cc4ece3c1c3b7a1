// Room 3's pictures against room 3's own table (PlayArea3::roomTable()): the numbers the room
// plays by must land on the right spots of the built pictures. Each held tool that works on a
// piece has its working end painted where the probe sits (finger at the anchor, probe at the
// tip offset); the dryer's smoke, from where the room attaches it, blows into the probe box; the
// done marks sit on the thumbs' painted holders; every piece lies on the teeth where the room
// places it; the loose tooth fills the place of the tooth it hides; and the tilt hints, where the
// room shows them, leave the teeth free. Pictures another room draws are checked once they are
// in the build.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtPicture.h"
#include "PlayArea3.h"
#include "RoomTool.h"
#include "eng/base/Random.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/particles/ParticleEmitter.h"

using tc::test::ArtPicture;
using tc::test::built;
using tc::test::kMouthAt;
using tc::test::kProbeHalf;
using tc::test::kUpperTeethAt;

namespace {

class RoomThreeArt : public tc::test::RoomArt {
  protected:
    RoomThreeArt() : RoomArt(PlayArea3::roomTable(), "Scree3_Tool3.png") {}
};

std::string dustName(int i) {
    return tc::test::dirtName(PlayArea3::roomTable(), i);
}

}  // namespace

// Tools 2 to 6 work on pieces: their working end is painted within 6 units of the probe's
// centre and fills part of its box; the dryer works at a distance, so its nozzle, where the
// smoke rides, is painted instead. The water tools aim at the whole water area and are left out.
TEST_F(RoomThreeArt, HeldToolsWorkWhereTheProbeIs) {
    int checked = 0;
    for (int n = 2; n < room.tools(); ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        if (!built(t.heldImage)) continue;  // drawn by another room, not in this build yet
        ArtPicture p;
        ASSERT_TRUE(p.load(t.heldImage));
        ++checked;
        const float tx = p.probe(t).x, ty = p.probe(t).y;
        if (n == 6) {
            const float ex = 25.0f, ey = p.h() - 30.0f;
            EXPECT_LT(p.distanceToPaint(ex, ey, 12.0f), 6.0f)
                << "nozzle at (" << ex << ", " << ey << ") not drawn";
            EXPECT_LT(std::hypot(tx - ex, ty - ey), 80.0f) << "the nozzle is far from the film it dries";
            continue;
        }
        EXPECT_LT(p.distanceToPaint(tx, ty, 20.0f), 6.0f)
            << "nothing drawn at the probe (" << tx << ", " << ty << ")";
        EXPECT_GT(p.coverage(tx, ty, kProbeHalf), 0.08f);
    }
    EXPECT_GE(checked, 3);  // at least this room's own tube and dryer and room 1's drill
}

// The gel tube is held at its centre in room 5 with the probe 100 above the finger; its nozzle
// is the working point there too.
TEST_F(RoomThreeArt, TheGelTubeWorksWithItsNozzleInBothRoomsThatHoldIt) {
    ArtPicture p;
    ASSERT_TRUE(p.load("Scree3_Tool3.png"));
    const RoomTool& t = room.tool[2];
    const eng::Vec2 here = p.probe(t);
    const eng::Vec2 room5{0.5f * p.w(), 0.5f * p.h() + 100.0f};
    EXPECT_LT(here.distance(room5), 1.0f);
    EXPECT_LT(p.distanceToPaint(here.x, here.y, 20.0f), 3.0f);
}

// The dryer's smoke, from (25, height - 30) of the held picture, blows into the probe box in
// nine frames out of ten once under way.
TEST_F(RoomThreeArt, TheDryersSmokeBlowsOnTheProbe) {
    const RoomTool& t = room.tool[5];
    ArtPicture p;
    ASSERT_TRUE(p.load(t.heldImage));
    const float tx = p.probe(t).x - 25.0f;
    const float ty = p.probe(t).y - (p.h() - 30.0f);
    const eng::ParticleConfig* c = eng::ParticleConfigCache::instance().get("smok.plist");
    ASSERT_NE(c, nullptr);
    eng::Random::seed(7);
    eng::ParticleEmitter e;
    e.reset(*c);
    const eng::AffineTransform id = eng::AffineTransform::identity();
    int frames = 0, hits = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        e.update(1.0f / 60.0f, id);
        if (frame <= 45) continue;
        ++frames;
        bool hit = false;
        for (size_t i = 0; i < e.count(); ++i) {
            if (e.particle(i).color.a < 0.15f) continue;
            const eng::Vec2 q = e.worldPosition(i, id);
            hit |= std::fabs(q.x - tx) < kProbeHalf && std::fabs(q.y - ty) < kProbeHalf;
        }
        hits += hit;
    }
    EXPECT_GE(hits, frames * 9 / 10) << "the smoke misses (" << tx << ", " << ty << ") from the nozzle";
}

// Done marks sit at (thumb width / 2, 20) on thumbs 2 to 6: on the painted holder; every thumb
// is big enough for a small finger at the 0.8 the room shows it at.
TEST_F(RoomThreeArt, DoneMarksSitOnTheThumbs) {
    for (int n = 2; n < room.tools(); ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        if (!built(t.thumbImage)) continue;
        ArtPicture p;
        ASSERT_TRUE(p.load(t.thumbImage));
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w() * static_cast<float>(t.thumbScale), 80.0f);
    }
}

// Every piece, unscaled at its position, lies on the teeth: its centre and most of its painted
// pixels cover a tooth picture placed where the rooms put them (tooth 5, hidden in this room,
// included: the loose piece stands in its place).
TEST_F(RoomThreeArt, DirtLiesOnTheTeeth) {
    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load());
    for (int i = 1; i <= room.dirtCount(); ++i) {
        SCOPED_TRACE(dustName(i));
        ArtPicture d;
        ASSERT_TRUE(d.load(dustName(i)));
        const eng::Vec2 pos = room.dirtPos[i - 1];
        EXPECT_TRUE(teeth.onTooth(pos)) << "the centre misses the teeth";
        const tc::test::DirtOnTeeth on = tc::test::dirtOnTeeth(d, pos, teeth);
        EXPECT_GE(on.onTeeth(), on.painted * 7 / 10)
            << on.onTeeth() << " of " << on.painted << " pixels on a tooth";
    }
}

// Upper tooth 5 is hidden until the loose piece is pulled: the piece must cover what of the
// tooth shows below the gums, so that no gap shows before the pull.
TEST_F(RoomThreeArt, TheLoosePieceFillsThePlaceOfTheToothItHides) {
    ArtPicture tooth, gums, loose;
    ASSERT_TRUE(tooth.load("Char_Up_teeth5.png"));
    ASSERT_TRUE(gums.load("Open_mouth2.png"));
    ASSERT_TRUE(loose.load(dustName(PlayArea3::kLoosePiece)));
    const eng::Vec2 pos = room.dirtPos[PlayArea3::kLoosePiece - 1];
    int shows = 0, covered = 0;
    for (float y = 0.5f; y < tooth.h(); y += 1.0f)
        for (float x = 0.5f; x < tooth.w(); x += 1.0f) {
            if (!tooth.painted(x, y)) continue;
            const eng::Vec2 p{kUpperTeethAt.x - tooth.w() / 2 + x, kUpperTeethAt.y - tooth.h() / 2 + y};
            if (gums.paintedAt(kMouthAt, p)) continue;  // under the gum
            ++shows;
            covered += loose.paintedAt(pos, p);
        }
    ASSERT_GT(shows, 500);
    EXPECT_GE(covered, shows * 9 / 10) << covered << " of " << shows;
}

// Where the room shows them, the phone (at the window's middle + 200, jumping up to 50 higher)
// and the tilt pictogram (middle - 60, pulsing between 0.7 and 1) are pictures of their own:
// the phone stays off the upper teeth, so the gripped piece stays in sight.
TEST_F(RoomThreeArt, TheTiltHintsLeaveTheUpperTeethInSight) {
    ArtPicture phone, text, gums;
    ASSERT_TRUE(phone.load("Hint_Phone.png"));
    ASSERT_TRUE(gums.load("Open_mouth2.png"));
    ASSERT_TRUE(text.load("Hint_text.png"));
    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load());
    const eng::Vec2 phoneAt{384.0f, 512.0f + 200.0f};
    int painted = 0, onTeeth = 0;
    for (float y = 0.5f; y < phone.h(); y += 1.0f)
        for (float x = 0.5f; x < phone.w(); x += 1.0f) {
            if (!phone.painted(x, y)) continue;
            ++painted;
            const eng::Vec2 p{phoneAt.x - phone.w() / 2 + x, phoneAt.y - phone.h() / 2 + y};
            if (gums.paintedAt(kMouthAt, p)) continue;  // roots under the gums and lips
            onTeeth += teeth.onUpper(p.x, p.y);
        }
    EXPECT_GT(painted, 2000);
    EXPECT_EQ(onTeeth, 0);
    // Both keep a clear margin: nothing but a shadow's faint tail reaches their edges.
    for (const ArtPicture* p : {&phone, &text}) {
        int edge = 0;
        for (float x = 0.5f; x < p->w(); x += 1.0f)
            edge = std::max({edge, p->alpha(x, 0.5f), p->alpha(x, p->h() - 0.5f)});
        for (float y = 0.5f; y < p->h(); y += 1.0f)
            edge = std::max({edge, p->alpha(0.5f, y), p->alpha(p->w() - 0.5f, y)});
        EXPECT_LT(edge, 16);
    }
}
