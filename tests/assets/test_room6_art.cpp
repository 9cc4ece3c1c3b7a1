// Room 6's pictures against room 6's own table (PlayArea6::roomTable() and its gap places): the
// puller's beaks are where the probe is and, in each of the room's grip poses, on the broken bit;
// each bit stands in the gap of the tooth it replaces; the gap rings lie on the missing teeth;
// every design picture is its tooth's shape on its tooth's canvas; the brace held at the probe
// lines up with the fitted one and lies on the teeth; the picker thumbs fit their cells and the
// done marks sit on the thumbs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ArtPicture.h"
#include "PlayArea6.h"
#include "RoomTool.h"

using tc::test::ArtPicture;

namespace {

// This room's upper teeth sit a little lower than in the other rooms; the lower ones as there.
const eng::Vec2 kUpperAt{383.0f, 530.16f};
const eng::Vec2 kLowerAt = tc::test::kLowerTeethAt;

// The fillable gaps: ring, the tooth that fills it and its pattern index.
struct Gap {
    int ring;
    bool upper;
    int tooth;
    int pattern;
};
const Gap kGaps[6] = {{1, true, 4, 1},  {2, true, 6, 2},  {3, true, 8, 3},
                      {4, false, 3, 4}, {5, false, 4, 5}, {7, false, 7, 6}};

std::string toothName(bool upper, int i) {
    return std::string(upper ? "Char_Up_teeth" : "Char_Down_teeth") + std::to_string(i) + ".png";
}

class RoomSixArt : public tc::test::RoomArt {
  protected:
    RoomSixArt() : RoomArt(PlayArea6::roomTable(), "Scree6_Tool1_2.png") {}
};

}  // namespace

// The puller (open and gripping) and the design tool have their working end under the probe.
TEST_F(RoomSixArt, HeldToolsWorkWhereTheProbeIs) {
    for (const int n : {2, 3}) {
        const RoomTool& t = room.tool[n - 1];
        std::vector<std::string> pictures{t.heldImage};
        if (n == 2) pictures.emplace_back("Scree6_Tool1_1.png");
        for (const std::string& file : pictures) {
            SCOPED_TRACE(file);
            ArtPicture p;
            ASSERT_TRUE(p.load(file));
            const float tx = p.probe(t).x, ty = p.probe(t).y;
            EXPECT_LT(p.distanceToPaint(tx, ty, 20.0f), 6.0f)
                << "nothing at the probe (" << tx << ", " << ty << ")";
            EXPECT_GT(p.coverage(tx, ty, tc::test::kProbeHalf), 0.08f);
        }
    }
}

// Where the room puts the gripping puller for bit k (position, clockwise turn), its beaks (the
// probe point of the picture) land on the painted bit.
TEST_F(RoomSixArt, TheGrippingPullersBeaksLandOnEachBit) {
    const struct {
        eng::Vec2 at;
        float rotation;
    } poses[3] = {{{424.97f, 457.51f}, 0.0f}, {{488.34f, 445.53f}, 13.0f}, {{365.0f, 620.0f}, 180.0f}};
    const RoomTool& t = room.tool[1];
    ArtPicture puller;
    ASSERT_TRUE(puller.load("Scree6_Tool1_1.png"));
    const float dx = t.tipOffset.x, dy = t.tipOffset.y;  // the probe from the anchor, unturned
    for (int k = 1; k <= 3; ++k) {
        const std::string name = tc::test::dirtName(room, k);
        SCOPED_TRACE(name);
        ArtPicture bit;
        ASSERT_TRUE(bit.load(name));
        const double a = -static_cast<double>(poses[k - 1].rotation) * M_PI / 180.0;  // clockwise
        const float bx = poses[k - 1].at.x + static_cast<float>(dx * std::cos(a) - dy * std::sin(a));
        const float by = poses[k - 1].at.y + static_cast<float>(dx * std::sin(a) + dy * std::cos(a));
        const eng::Vec2 pos = room.dirtPos[k - 1];
        const float lx = bx - pos.x + bit.w() / 2, ly = by - pos.y + bit.h() / 2;
        EXPECT_LT(bit.distanceToPaint(lx, ly, 30.0f), 8.0f) << "beaks at (" << bx << ", " << by << ")";
    }
}

// Each broken bit stands where the tooth it replaces would be (that tooth is missing), and
// every gap ring lies on its missing tooth; ring 6 is below the screen.
TEST_F(RoomSixArt, BitsAndGapRingsAreOnTheMissingTeeth) {
    const int gapOfBit[3] = {2, 3, 5};
    for (int k = 1; k <= 3; ++k) {
        const Gap& g = kGaps[gapOfBit[k - 1] - 1];
        const std::string name = tc::test::dirtName(room, k);
        SCOPED_TRACE(name);
        ArtPicture bit, tooth;
        ASSERT_TRUE(bit.load(name));
        ASSERT_TRUE(tooth.load(toothName(g.upper, g.tooth)));
        const eng::Vec2 pos = room.dirtPos[k - 1], at = g.upper ? kUpperAt : kLowerAt;
        int painted = 0, over = 0;
        for (float y = 0.5f; y < bit.h(); y += 1.0f)
            for (float x = 0.5f; x < bit.w(); x += 1.0f)
                if (bit.painted(x, y)) {
                    ++painted;
                    over += tooth.paintedAt(at, {pos.x - bit.w() / 2 + x, pos.y - bit.h() / 2 + y});
                }
        EXPECT_GT(painted, 400);
        EXPECT_GE(over, painted * 8 / 10) << over << " of " << painted << " pixels in the gap";
    }
    for (const Gap& g : kGaps) {
        ArtPicture tooth;
        ASSERT_TRUE(tooth.load(toothName(g.upper, g.tooth)));
        const eng::Vec2 ring = PlayArea6::gapRingPos(g.ring);
        EXPECT_TRUE(tooth.paintedAt(g.upper ? kUpperAt : kLowerAt, ring)) << "ring " << g.ring;
    }
    EXPECT_LT(PlayArea6::gapRingPos(6).y, 0.0f);
}

// Every design of every gap is that gap's tooth: the same canvas and nearly the same painted area
// (a tooth in a new colour, not a new shape), so it meets its neighbours as the plain one does.
TEST_F(RoomSixArt, DesignTeethHaveTheShapeOfTheToothTheyReplace) {
    for (const Gap& g : kGaps) {
        ArtPicture plain;
        ASSERT_TRUE(plain.load(toothName(g.upper, g.tooth)));
        for (int design = 1; design <= 8; ++design) {
            char name[64];
            std::snprintf(name, sizeof name, "UP_Teeth%d_Patten_%d.png", design, g.pattern);
            SCOPED_TRACE(name);
            ArtPicture p;
            ASSERT_TRUE(p.load(name));
            ASSERT_EQ(p.img.width, plain.img.width);
            ASSERT_EQ(p.img.height, plain.img.height);
            int both = 0, either = 0;
            for (float y = 0.5f; y < p.h(); y += 1.0f)
                for (float x = 0.5f; x < p.w(); x += 1.0f) {
                    const bool a = p.painted(x, y), b = plain.painted(x, y);
                    both += a && b;
                    either += a || b;
                }
            ASSERT_GT(either, 0);
            EXPECT_GT(static_cast<double>(both) / either, 0.9) << both << " of " << either;
        }
    }
}

// Held at the finger with the probe on ring 8, the brace covers the place of the fitted one; the
// fitted brace lies on the teeth (most of it over a painted tooth, every gap filled).
TEST_F(RoomSixArt, TheBraceLinesUpWithItsRingAndLiesOnTheTeeth) {
    const RoomTool& t = room.tool[3];
    ArtPicture brace;
    ASSERT_TRUE(brace.load(t.heldImage));
    // Held: centre = finger + (0.5 - anchor) x size, finger = ring - probe offset.
    const eng::Vec2 ring = PlayArea6::gapRingPos(PlayArea6::kBraceRing);
    const float cx = ring.x - t.tipOffset.x + (0.5f - t.heldAnchor.x) * brace.w();
    const float cy = ring.y - t.tipOffset.y + (0.5f - t.heldAnchor.y) * brace.h();
    EXPECT_NEAR(cx, ring.x, 2.0f);
    EXPECT_NEAR(cy, ring.y, 2.0f);

    tc::test::Teeth teeth;
    ASSERT_TRUE(teeth.load(kUpperAt, kLowerAt));
    const tc::test::Overlap on =
        tc::test::overlap(brace, ring, [&](eng::Vec2 p) { return teeth.onTooth(p); });
    const int painted = on.painted, over = on.over;
    EXPECT_GT(painted, 2000);
    EXPECT_GE(over, painted * 7 / 10) << over << " of " << painted << " pixels on a tooth";
}

// The vacuum's flow frames, centred at (3.56, 1800) of the vacuum's picture as in every room, draw
// their bubbles over its clear tube, not in the air beside the hose.
TEST_F(RoomSixArt, FlowBubblesRunInsideTheVacuumTube) {
    tc::test::expectFlowInsideVacuumTube({3.56f, 1800.0f});
}

// The picker's nine thumbs fit its cells (185 apart across, 130 down) and are big enough for a
// small finger; the thumbs on the tray carry their done marks on painted pixels.
TEST_F(RoomSixArt, PickerThumbsFitTheirCellsAndMarksSitOnTheTrayThumbs) {
    for (int n = 1; n <= PlayArea6::kDesigns; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "design_teeth_thumb%d.png", n);
        ArtPicture p;
        ASSERT_TRUE(p.load(name)) << name;
        EXPECT_LE(p.w(), 185.0f) << name;
        EXPECT_LE(p.h(), 130.0f) << name;
        EXPECT_GE(p.w(), 90.0f) << name;
        EXPECT_GE(p.h(), 90.0f) << name;
        EXPECT_TRUE(p.painted(p.w() / 2, p.h() / 2)) << name;
    }
    std::vector<std::pair<std::string, float>> thumbs;
    for (int n = 2; n <= 4; ++n) thumbs.emplace_back(room.tool[n - 1].thumbImage, room.tool[n - 1].doneMarkY);
    thumbs.emplace_back("Scree6_Thumb_Tool3_1.png", room.tool[3].doneMarkY);
    for (const auto& [file, markY] : thumbs) {
        ArtPicture p;
        ASSERT_TRUE(p.load(file)) << file;
        EXPECT_TRUE(p.painted(p.w() / 2, markY)) << file;
        EXPECT_GE(p.w(), 90.0f) << file;
    }
    ArtPicture full, empty;
    ASSERT_TRUE(full.load("Scree6_Thumb_Tool3.png"));
    ASSERT_TRUE(empty.load("Scree6_Thumb_Tool3_1.png"));
    EXPECT_EQ(full.img.width, empty.img.width);
    EXPECT_EQ(full.img.height, empty.img.height);
}
