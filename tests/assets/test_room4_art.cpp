// Room 4's pictures against room 4's own table (PlayArea4::roomTable()): each held tool's working
// end is painted where the probe sits (the scrubber's just above the finger), the scrubber's
// holder has one size and one spot for the check mark whether it is full or empty, the check
// marks sit on the thumbs' holders, and the dirt lies on the teeth where the room places it.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ArtPicture.h"
#include "PlayArea4.h"

using tc::test::ArtPicture;

namespace {

class RoomFourArt : public tc::test::RoomArt {
  protected:
    RoomFourArt() : RoomArt(PlayArea4::roomTable(), "Scree4_Tool1.png") {}
};

}  // namespace

TEST_F(RoomFourArt, HeldToolsWorkWhereTheProbeIs) {
    tc::test::expectToolsWorkAtProbe(room, 2, 4);
}

// Thumb 3 swaps between its full and its empty picture in place: same size (so it does not jump)
// and the check mark on painted holder in both.
TEST_F(RoomFourArt, DoneMarksSitOnTheThumbsFullOrEmpty) {
    tc::test::expectMarksOnThumbs(room);
    ArtPicture full, empty;
    ASSERT_TRUE(full.load("Scree4_Thumb_Tool1_1.png"));
    ASSERT_TRUE(empty.load("Scree4_Thumb_Tool1_2.png"));
    EXPECT_EQ(full.img.width, empty.img.width);
    EXPECT_EQ(full.img.height, empty.img.height);
    EXPECT_TRUE(empty.painted(empty.w() / 2, room.tool[2].doneMarkY));
    // The full holder shows the scrubber above the holder's rim; the empty one does not.
    EXPECT_GT(full.coverage(full.w() / 2, full.h() - 52.0f, 8.0f), 0.5f);
    EXPECT_LT(empty.coverage(empty.w() / 2, empty.h() - 52.0f, 8.0f), 0.1f);
}

TEST_F(RoomFourArt, DirtLiesOnTheTeeth) {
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
        EXPECT_GE(on.onTeeth(), on.painted * 7 / 10) << on.onTeeth() << " of " << on.painted << " on a tooth";
    }
}
