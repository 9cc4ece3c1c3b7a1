// Room 2's pictures against room 2's own table (PlayArea2::roomTable()): each held tool's working
// end is painted where the probe sits (finger at the anchor, probe at the tip offset), the
// spray's nozzle is where the room hangs its smoke, the check marks sit on the thumbs' holders,
// and the dirt lies on the teeth where the room places it (the film, which the room places in
// the open middle of the mouth, hangs from the upper front teeth down to the lower ones).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ArtPicture.h"
#include "PlayArea2.h"

using tc::test::ArtPicture;

namespace {

class RoomTwoArt : public tc::test::RoomArt {
  protected:
    RoomTwoArt() : RoomArt(PlayArea2::roomTable(), "Scree2_Tool2.png") {}
};

}  // namespace

TEST_F(RoomTwoArt, HeldToolsWorkWhereTheProbeIs) {
    tc::test::expectToolsWorkAtProbe(room, 2, 4);
}

// The smoke rides at (width - 40, height - 10) of the spray's picture: that is the nozzle, drawn
// in both frames, and the probe (where the spray works) is at the nozzle too, so the smoke
// comes out where the film wears away.
TEST_F(RoomTwoArt, SpraySmokesFromItsNozzleInBothFrames) {
    const RoomTool& t = room.tool[1];
    for (const char* frame : {"Scree2_Tool1_1.png", "Scree2_Tool1_2.png"}) {
        SCOPED_TRACE(frame);
        ArtPicture p;
        ASSERT_TRUE(p.load(frame));
        EXPECT_FLOAT_EQ(p.w(), 140.0f) << "both frames share one size";
        EXPECT_FLOAT_EQ(p.h(), 243.0f);
        const float ex = p.w() - 40.0f, ey = p.h() - 10.0f;
        EXPECT_LT(p.distanceToPaint(ex, ey, 12.0f), 6.0f)
            << "nozzle at (" << ex << ", " << ey << ") not drawn";
        const eng::Vec2 tip = p.probe(t);
        EXPECT_LT(std::hypot(tip.x - ex, tip.y - ey), tc::test::kProbeHalf) << "the probe is off the nozzle";
    }
}

TEST_F(RoomTwoArt, DoneMarksSitOnTheThumbs) {
    tc::test::expectMarksOnThumbs(room);
}

TEST_F(RoomTwoArt, DirtLiesOnTheTeeth) {
    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load());
    for (int i = 1; i <= room.dirtCount(); ++i) {
        const std::string name = tc::test::dirtName(room, i);
        SCOPED_TRACE(name);
        ArtPicture d;
        ASSERT_TRUE(d.load(name));
        const tc::test::DirtOnTeeth on = tc::test::dirtOnTeeth(d, room.dirtPos[i - 1], teeth);
        std::printf("%s: %d painted, %d on upper, %d on lower teeth\n", name.c_str(), on.painted, on.upper,
                    on.lower);
        ASSERT_GT(on.painted, 200);
        if (i == 1) {
            // Hanging across the open mouth: a good part of it on each row.
            EXPECT_GE(on.upper, on.painted / 5);
            EXPECT_GE(on.lower, on.painted / 8);
            continue;
        }
        EXPECT_GE(on.onTeeth(), on.painted * 7 / 10) << on.onTeeth() << " of " << on.painted << " on a tooth";
    }
}
