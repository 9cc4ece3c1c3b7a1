// Room 4's pictures against room 4's own table (PlayArea4::roomTable()): each held tool's working
// end is painted where the probe sits (the scrubber's just above the finger), the scrubber's
// holder has one size and one spot for the check mark whether it is full or empty, the check
// marks sit on the thumbs' holders, and the dirt lies on the teeth where the room places it.
#include <gtest/gtest.h>

#include <filesystem>

#include "ArtPicture.h"
#include "PlayArea4.h"

using tc::test::ArtPicture;

namespace {

const std::string kAssets = TC_ASSET_DIR;
constexpr float kProbeHalf = 20.0f;  // "brush.png" is 40 x 40: the probe box

class RoomFourArt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Scree4_Tool1.png"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
    }
    const RoomTable& room = PlayArea4::roomTable();
};

}  // namespace

TEST_F(RoomFourArt, HeldToolsWorkWhereTheProbeIs) {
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

// Thumb 3 swaps between its full and its empty picture in place: same size (so it does not jump)
// and the check mark on painted holder in both.
TEST_F(RoomFourArt, DoneMarksSitOnTheThumbsFullOrEmpty) {
    for (int n = 2; n < room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.thumbImage));
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w(), 90.0f) << "a thumb a small finger can find";
    }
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
    for (int i = 1; i <= room.dirtCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, room.dirtPattern, i);
        SCOPED_TRACE(name);
        ArtPicture d;
        ASSERT_TRUE(d.load(name));
        const tc::test::DirtOnTeeth on = tc::test::dirtOnTeeth(d, room.dirtPos[i - 1], teeth);
        std::printf("%s: %d painted, %d on upper, %d on lower teeth\n", name, on.painted, on.upper, on.lower);
        ASSERT_GT(on.painted, 200);
        EXPECT_GE(on.onTeeth(), on.painted * 7 / 10) << on.onTeeth() << " of " << on.painted << " on a tooth";
    }
}
