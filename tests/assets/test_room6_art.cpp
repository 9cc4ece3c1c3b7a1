// Room 6's pictures against room 6's own table (PlayArea6::roomTable() and its gap places): the
// puller's beaks are where the probe is and, in each of the room's grip poses, on the broken bit;
// each bit stands in the gap of the tooth it replaces; the gap rings lie on the missing teeth;
// every design picture is its tooth's shape on its tooth's canvas; the brace held at the probe
// lines up with the fitted one and lies on the teeth; the picker thumbs fit their cells and the
// done marks sit on the thumbs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayArea6.h"
#include "RoomTool.h"
#include "eng/base/FileUtils.h"
#include "eng/renderer/Texture2D.h"

namespace {

const std::string kAssets = TC_ASSET_DIR;
constexpr float kProbeHalf = 20.0f;  // "brush.png" is 40 x 40: the probe box
const eng::Vec2 kUpperAt{383.0f, 530.16f};
const eng::Vec2 kLowerAt{383.0f, 530.97f};

// A decoded picture addressed in design units from its lower left corner, y up.
struct Picture {
    eng::Image img;
    bool load(const std::string& file) {
        const auto bytes = eng::FileUtils::instance().getContents(file);
        return bytes && img.decodePng(bytes->data(), bytes->size());
    }
    float w() const { return static_cast<float>(img.width); }
    float h() const { return static_cast<float>(img.height); }
    int alpha(float x, float y) const {
        const int px = static_cast<int>(std::floor(x)), py = img.height - 1 - static_cast<int>(std::floor(y));
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) return 0;
        return img
            .rgba[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 4 +
                  3];
    }
    bool painted(float x, float y) const { return alpha(x, y) > 128; }
    /// Painted at a design point, the picture centred at `at`.
    bool paintedAt(eng::Vec2 at, float x, float y) const {
        return painted(x - at.x + w() / 2, y - at.y + h() / 2);
    }
    float coverage(float x, float y, float r) const {
        int n = 0, in = 0;
        for (float yy = y - r; yy < y + r; yy += 1.0f)
            for (float xx = x - r; xx < x + r; xx += 1.0f, ++n) in += painted(xx, yy);
        return n ? static_cast<float>(in) / static_cast<float>(n) : 0.0f;
    }
    float distanceToPaint(float x, float y, float limit) const {
        float best = limit;
        for (float dy = -limit; dy <= limit; dy += 1.0f)
            for (float dx = -limit; dx <= limit; dx += 1.0f)
                if (painted(x + dx, y + dy)) best = std::min(best, std::hypot(dx, dy));
        return best;
    }
};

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

class RoomSixArt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Scree6_Tool1_2.png"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
    }
    const RoomTable& room = PlayArea6::roomTable();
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
            Picture p;
            ASSERT_TRUE(p.load(file));
            const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x,
                        ty = t.heldAnchor.y * p.h() + t.tipOffset.y;
            EXPECT_LT(p.distanceToPaint(tx, ty, 20.0f), 6.0f)
                << "nothing at the probe (" << tx << ", " << ty << ")";
            EXPECT_GT(p.coverage(tx, ty, kProbeHalf), 0.08f);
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
    Picture puller;
    ASSERT_TRUE(puller.load("Scree6_Tool1_1.png"));
    const float dx = t.tipOffset.x, dy = t.tipOffset.y;  // the probe from the anchor, unturned
    for (int k = 1; k <= 3; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, room.dirtPattern, k);
        SCOPED_TRACE(name);
        Picture bit;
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
        char name[64];
        std::snprintf(name, sizeof name, room.dirtPattern, k);
        SCOPED_TRACE(name);
        Picture bit, tooth;
        ASSERT_TRUE(bit.load(name));
        ASSERT_TRUE(tooth.load(toothName(g.upper, g.tooth)));
        const eng::Vec2 pos = room.dirtPos[k - 1], at = g.upper ? kUpperAt : kLowerAt;
        int painted = 0, over = 0;
        for (float y = 0.5f; y < bit.h(); y += 1.0f)
            for (float x = 0.5f; x < bit.w(); x += 1.0f)
                if (bit.painted(x, y)) {
                    ++painted;
                    over += tooth.paintedAt(at, pos.x - bit.w() / 2 + x, pos.y - bit.h() / 2 + y);
                }
        EXPECT_GT(painted, 400);
        EXPECT_GE(over, painted * 8 / 10) << over << " of " << painted << " pixels in the gap";
    }
    for (const Gap& g : kGaps) {
        Picture tooth;
        ASSERT_TRUE(tooth.load(toothName(g.upper, g.tooth)));
        const eng::Vec2 ring = PlayArea6::gapRingPos(g.ring);
        EXPECT_TRUE(tooth.paintedAt(g.upper ? kUpperAt : kLowerAt, ring.x, ring.y)) << "ring " << g.ring;
    }
    EXPECT_LT(PlayArea6::gapRingPos(6).y, 0.0f);
}

// Every design of every gap is that gap's tooth: the same canvas and nearly the same painted area
// (a tooth in a new colour, not a new shape), so it meets its neighbours as the plain one does.
TEST_F(RoomSixArt, DesignTeethHaveTheShapeOfTheToothTheyReplace) {
    for (const Gap& g : kGaps) {
        Picture plain;
        ASSERT_TRUE(plain.load(toothName(g.upper, g.tooth)));
        for (int design = 1; design <= 8; ++design) {
            char name[64];
            std::snprintf(name, sizeof name, "UP_Teeth%d_Patten_%d.png", design, g.pattern);
            SCOPED_TRACE(name);
            Picture p;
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
    Picture brace;
    ASSERT_TRUE(brace.load(t.heldImage));
    // Held: centre = finger + (0.5 - anchor) x size, finger = ring - probe offset.
    const eng::Vec2 ring = PlayArea6::gapRingPos(PlayArea6::kBraceRing);
    const float cx = ring.x - t.tipOffset.x + (0.5f - t.heldAnchor.x) * brace.w();
    const float cy = ring.y - t.tipOffset.y + (0.5f - t.heldAnchor.y) * brace.h();
    EXPECT_NEAR(cx, ring.x, 2.0f);
    EXPECT_NEAR(cy, ring.y, 2.0f);

    std::vector<Picture> teeth(17);
    std::vector<eng::Vec2> at;
    for (int i = 1; i <= 9; ++i) {
        ASSERT_TRUE(teeth[static_cast<size_t>(i - 1)].load(toothName(true, i)));
        at.push_back(kUpperAt);
    }
    for (int i = 1; i <= 8; ++i) {
        ASSERT_TRUE(teeth[static_cast<size_t>(8 + i)].load(toothName(false, i)));
        at.push_back(kLowerAt);
    }
    int painted = 0, over = 0;
    for (float y = 0.5f; y < brace.h(); y += 1.0f)
        for (float x = 0.5f; x < brace.w(); x += 1.0f) {
            if (!brace.painted(x, y)) continue;
            ++painted;
            const float px = ring.x - brace.w() / 2 + x, py = ring.y - brace.h() / 2 + y;
            for (size_t k = 0; k < teeth.size(); ++k)
                if (teeth[k].paintedAt(at[k], px, py)) {
                    ++over;
                    break;
                }
        }
    EXPECT_GT(painted, 2000);
    EXPECT_GE(over, painted * 7 / 10) << over << " of " << painted << " pixels on a tooth";
}

// The vacuum's flow frames, centred at (3.56, flowAnimationY) of the vacuum's picture, draw
// their bubbles over its clear tube, not in the air beside the hose.
TEST_F(RoomSixArt, FlowBubblesRunInsideTheVacuumTube) {
    const RoomTool& vacuum = room.tool[room.tools - 1];
    Picture v;
    ASSERT_TRUE(v.load(vacuum.heldImage));
    for (int k = 1; k <= 3; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "LastFlow_Animation%d.png", k);
        SCOPED_TRACE(name);
        Picture f;
        ASSERT_TRUE(f.load(name));
        const float x0 = 3.56f - f.w() / 2, y0 = room.flowAnimationY - f.h() / 2;
        int bubble = 0, over = 0;
        for (float y = 0.5f; y < f.h(); y += 1.0f)
            for (float x = 0.5f; x < f.w(); x += 1.0f)
                if (f.painted(x, y)) {
                    ++bubble;
                    over += v.painted(x0 + x, y0 + y);
                }
        EXPECT_GT(bubble, 200);
        EXPECT_GE(over, bubble * 95 / 100);
    }
}

// The picker's nine thumbs fit its cells (185 apart across, 130 down) and are big enough for a
// small finger; the thumbs on the tray carry their done marks on painted pixels.
TEST_F(RoomSixArt, PickerThumbsFitTheirCellsAndMarksSitOnTheTrayThumbs) {
    for (int n = 1; n <= PlayArea6::kDesigns; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "design_teeth_thumb%d.png", n);
        Picture p;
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
        Picture p;
        ASSERT_TRUE(p.load(file)) << file;
        EXPECT_TRUE(p.painted(p.w() / 2, markY)) << file;
        EXPECT_GE(p.w(), 90.0f) << file;
    }
    Picture full, empty;
    ASSERT_TRUE(full.load("Scree6_Thumb_Tool3.png"));
    ASSERT_TRUE(empty.load("Scree6_Thumb_Tool3_1.png"));
    EXPECT_EQ(full.img.width, empty.img.width);
    EXPECT_EQ(full.img.height, empty.img.height);
}
