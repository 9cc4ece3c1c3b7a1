// The puller's grip as a step of its own, in rooms 3 and 6 and both layouts, on a device without
// a tilt sensor (the desktop's mouse): a sweep across a piece grips nothing, the puller grips
// where it stops (or is let go), and only a second, outward movement pulls the piece out; in
// room 6 the way to an upper bit across the lower one grips the upper one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayArea3.h"
#include "PlayArea6.h"
#include "RoomDump.h"
#include "RoomScript.h"

using eng::Vec2;
using namespace tc::test;

namespace {

const RoomLayout kLayouts[] = {{768, 1024}, {640, 1136}};
// Room 3's loose piece and room 6's three bits, as the rooms are designed.
const Vec2 kLoose{371.52f, 624.01f};
const std::vector<Vec2> kRoom3Pieces = {
    {322.1f, 617.02f},  {424.43f, 621.52f}, {514.28f, 473.26f}, {371.52f, 624.01f}, {478.34f, 611.53f},
    {304.63f, 461.78f}, {468.86f, 460.28f}, {274.68f, 611.04f}, {412.95f, 450.8f},
};
const std::vector<Vec2> kRoom6Bits = {{425.93f, 626.01f}, {525.77f, 601.55f}, {361.04f, 445.81f}};
// The puller gripping: room 3's rest on the loose piece, room 6's pose on its upper bit 1.
const Vec2 kRoom3Grip{372.05f, 451.76f}, kRoom6GripBit1{424.97f, 457.51f};
constexpr int kRoom3Puller = 5, kRoom6Puller = 2;

const json* phone(const RoomDump& d) {
    return d.child("Hint_Phone.png");
}

}  // namespace

TEST(TiltStep, Room3ASweepAcrossTheLoosePieceGripsNothingAStopGripsAndAnOutwardPullPulls) {
    for (const RoomLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.size());
        RoomScript s(PlayArea3::roomTable(), layout, kRoom3Pieces);
        const Vec2 on = s.fingerFor(kRoom3Puller, kLoose);
        // Across the piece from left to right and on, without a stop, and let go away from it.
        s.lampOn().pick(kRoom3Puller).slide(s.thumb(kRoom3Puller), on - Vec2{150.0f, 0.0f}, 0.3);
        s.slide(on - Vec2{150.0f, 0.0f}, on + Vec2{150.0f, 0.0f}, 0.4);
        s.slide(on + Vec2{150.0f, 0.0f}, on + Vec2{150.0f, -250.0f}, 0.3).up(on + Vec2{150.0f, -250.0f});
        s.wait(1.0).dump("swept.json");
        // The same way with a stop on the piece: it grips; small moves there keep the grip.
        s.pick(kRoom3Puller).slide(s.thumb(kRoom3Puller), on, 0.4).wait(0.3).dump("gripped.json");
        s.slide(on, on - Vec2{0.0f, 40.0f}, 0.2).dump("held.json");
        // Outward, away from the piece: it comes out.
        s.slide(on - Vec2{0.0f, 40.0f}, on - Vec2{0.0f, 160.0f}, 0.3).up(on - Vec2{0.0f, 160.0f});
        s.wait(0.1).dump("pulled.json");
        const GameRun run = s.run("PlayArea3");
        ASSERT_RAN(run);

        const RoomDump swept(run.dump("swept.json"), "PlayArea3", PlayArea3::roomTable());
        ASSERT_TRUE(swept.ok());
        EXPECT_FALSE(visible(phone(swept)));
        EXPECT_FLOAT_EQ(num(swept.dirt(4), "y"), kLoose.y);
        EXPECT_EQ(actions(swept.dirt(4)), 0);
        EXPECT_NE(tag(swept.mark(kRoom3Puller)), 1);
        EXPECT_TRUE(visible(swept.thumb(kRoom3Puller)));  // home again, open

        const RoomDump gripped(run.dump("gripped.json"), "PlayArea3", PlayArea3::roomTable());
        EXPECT_TRUE(visible(phone(gripped)));
        const json* puller = gripped.child("Scree6_Tool1_1.png");
        EXPECT_FLOAT_EQ(num(puller, "x"), kRoom3Grip.x);
        EXPECT_FLOAT_EQ(num(puller, "y"), kRoom3Grip.y);
        const RoomDump held(run.dump("held.json"), "PlayArea3", PlayArea3::roomTable());
        EXPECT_TRUE(visible(phone(held)));
        EXPECT_EQ(actions(held.dirt(4)), 0);
        const RoomDump pulled(run.dump("pulled.json"), "PlayArea3", PlayArea3::roomTable());
        EXPECT_FALSE(visible(phone(pulled)));
        EXPECT_EQ(actions(pulled.dirt(4)), 1) << "the piece jumps and falls";
        EXPECT_EQ(tag(pulled.mark(kRoom3Puller)), 1);
    }
}

TEST(TiltStep, Room6TheWayToAnUpperBitAcrossTheLowerOneGripsTheUpperOne) {
    for (const RoomLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.size());
        RoomScript s(PlayArea6::roomTable(), layout, kRoom6Bits);
        const Vec2 lower = s.fingerFor(kRoom6Puller, s.piece(3)),
                   upper = s.fingerFor(kRoom6Puller, s.piece(1));
        // Over the lower bit's middle without stopping, on to upper bit 1, and a stop there.
        s.lampOn().pick(kRoom6Puller).slide(s.thumb(kRoom6Puller), lower, 0.3);
        s.slide(lower, upper, 0.3).wait(0.3).dump("gripped.json");
        s.up(upper).wait(0.1);
        // A second stroke begun on the puller and drawn outward pulls the bit.
        s.down(kRoom6GripBit1).slide(kRoom6GripBit1, kRoom6GripBit1 - Vec2{0.0f, 130.0f}, 0.3);
        s.up(kRoom6GripBit1 - Vec2{0.0f, 130.0f}).wait(0.1).dump("pulled.json");
        const GameRun run = s.run("PlayArea6");
        ASSERT_RAN(run);

        const RoomDump g(run.dump("gripped.json"), "PlayArea6", PlayArea6::roomTable());
        ASSERT_TRUE(g.ok());
        EXPECT_TRUE(visible(phone(g)));
        const json* puller = g.child("Scree6_Tool1_1.png");
        EXPECT_FLOAT_EQ(num(puller, "x"), kRoom6GripBit1.x);
        EXPECT_FLOAT_EQ(num(puller, "y"), kRoom6GripBit1.y);
        EXPECT_FLOAT_EQ(num(puller, "rotation"), 0.0f);
        const RoomDump p(run.dump("pulled.json"), "PlayArea6", PlayArea6::roomTable());
        EXPECT_EQ(actions(p.dirt(1)), 1) << "bit 1 jumps and falls";
        EXPECT_EQ(actions(p.dirt(3)), 0) << "the lower bit stays";
        EXPECT_FLOAT_EQ(num(p.dirt(3), "y"), kRoom6Bits[2].y);
    }
}
