// Room 2's pictures against room 2's own table (PlayArea2::roomTable()): each held tool's working
// end is painted where the probe sits (finger at the anchor, probe at the tip offset), the
// spray's nozzle is where the room hangs its smoke, the check marks sit on the thumbs' holders,
// and the dirt lies on the teeth where the room places it (the film, which the room places in
// the open middle of the mouth, hangs from the upper front teeth down to the lower ones).
#include <gtest/gtest.h>

#include <filesystem>

#include "ArtPicture.h"
#include "PlayArea2.h"

using tc::test::ArtPicture;

namespace {

const std::string kAssets = TC_ASSET_DIR;
constexpr float kProbeHalf = 20.0f;  // "brush.png" is 40 x 40: the probe box

class RoomTwoArt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Scree2_Tool2.png"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
    }
    const RoomTable& room = PlayArea2::roomTable();
};

}  // namespace

TEST_F(RoomTwoArt, HeldToolsWorkWhereTheProbeIs) {
    for (int n = 2; n <= 4; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.heldImage));
        const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x, ty = t.heldAnchor.y * p.h() + t.tipOffset.y;
        EXPECT_LT(p.distanceToPaint(tx, ty, 20.0f), 6.0f)
            << "nothing drawn at the probe (" << tx << ", " << ty << ")";
        EXPECT_GT(p.coverage(tx, ty, kProbeHalf), 0.08f);
    }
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
        const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x, ty = t.heldAnchor.y * p.h() + t.tipOffset.y;
        EXPECT_LT(std::hypot(tx - ex, ty - ey), kProbeHalf) << "the probe is off the nozzle";
    }
}

TEST_F(RoomTwoArt, DoneMarksSitOnTheThumbs) {
    for (int n = 2; n < room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.thumbImage));
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w(), 90.0f) << "a thumb a small finger can find";
    }
}

TEST_F(RoomTwoArt, DirtLiesOnTheTeeth) {
    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load());
    for (int i = 1; i <= room.dirtCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, room.dirtPattern, i);
        SCOPED_TRACE(name);
        ArtPicture d;
        ASSERT_TRUE(d.load(name));
        const tc::test::DirtOnTeeth on = tc::test::dirtOnTeeth(d, room.dirtPos[i - 1], teeth);
        std::printf("%s: %d painted, %d on upper, %d on lower teeth\n", name, on.painted, on.upper, on.lower);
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
