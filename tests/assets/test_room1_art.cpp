// Room 1's pictures against room 1's own table (PlayArea::roomTable()): the numbers the room
// plays by must land on the right spots of the built pictures. Each held tool's working end is
// painted where the probe sits (finger at the anchor, probe at the tip offset); the shower's and
// the spray's jets, from where the room attaches them, hit the probe box; the vacuum's flow
// frames run inside its tube; the done marks sit on the thumbs' painted holders; and every dirt
// piece lies on the teeth where the room places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayArea.h"
#include "RoomTool.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/particles/ParticleEmitter.h"
#include "eng/renderer/Texture2D.h"

namespace {

const std::string kAssets = TC_ASSET_DIR;
constexpr float kProbeHalf = 20.0f;  // "brush.png" is 40 x 40: the probe box

// A decoded picture addressed in design units from its lower left corner, y up.
struct Picture {
    eng::Image img;
    bool load(const std::string& file) {
        const auto bytes = eng::FileUtils::instance().getContents(file);
        return bytes && img.decodePng(bytes->data(), bytes->size());
    }
    float w() const { return static_cast<float>(img.width); }
    float h() const { return static_cast<float>(img.height); }
    /// Alpha at (x, y), 0 outside.
    int alpha(float x, float y) const {
        const int px = static_cast<int>(std::floor(x)), py = img.height - 1 - static_cast<int>(std::floor(y));
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) return 0;
        return img
            .rgba[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 4 +
                  3];
    }
    bool painted(float x, float y) const { return alpha(x, y) > 128; }
    /// Share of painted pixels in the box of half size r round (x, y).
    float coverage(float x, float y, float r) const {
        int n = 0, in = 0;
        for (float yy = y - r; yy < y + r; yy += 1.0f)
            for (float xx = x - r; xx < x + r; xx += 1.0f, ++n) in += painted(xx, yy);
        return n ? static_cast<float>(in) / static_cast<float>(n) : 0.0f;
    }
    /// Distance from (x, y) to the nearest painted pixel, up to limit.
    float distanceToPaint(float x, float y, float limit) const {
        float best = limit;
        for (float dy = -limit; dy <= limit; dy += 1.0f)
            for (float dx = -limit; dx <= limit; dx += 1.0f)
                if (painted(x + dx, y + dy)) best = std::min(best, std::hypot(dx, dy));
        return best;
    }
};

class RoomOneArt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "/Scree1_Tool2.png"))
            GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
    }
    const RoomTable& room = PlayArea::roomTable();
};

}  // namespace

// Tools that touch the teeth themselves have their working end under the probe: painted within
// 6 units of the probe's centre and filling part of its box. Spraying tools have their nozzle,
// where the particle system rides, painted instead (their jets are checked below).
TEST_F(RoomOneArt, HeldToolsWorkWhereTheProbeIs) {
    for (int n = 1; n <= room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        Picture p;
        ASSERT_TRUE(p.load(t.heldImage));
        const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x, ty = t.heldAnchor.y * p.h() + t.tipOffset.y;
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
            Picture f;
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
    for (int n = 1; n <= room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        if (!t.particle) continue;
        ++jets;
        SCOPED_TRACE(t.particle);
        Picture p;
        ASSERT_TRUE(p.load(t.heldImage));
        const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x - t.particleAt.x;
        const float ty = t.heldAnchor.y * p.h() + t.tipOffset.y - (p.h() + t.particleAt.y);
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

// The vacuum's flow frames, centred at (3.56, flowAnimationY) of the vacuum's picture, draw
// their bubbles over the vacuum's tube, not beside it.
TEST_F(RoomOneArt, FlowBubblesRunInsideTheVacuumTube) {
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

// Done marks sit at (thumb width / 2, mark y) on thumbs 2 to T-1: on painted holder.
TEST_F(RoomOneArt, DoneMarksSitOnTheThumbs) {
    for (int n = 2; n < room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        Picture p;
        ASSERT_TRUE(p.load(t.thumbImage));
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w(), 90.0f) << "a thumb a small finger can find";
    }
}

// Every dirt piece, unscaled at its position, lies on the teeth: most of its painted pixels
// cover a painted pixel of one of the tooth pictures (placed where the rooms put them).
TEST_F(RoomOneArt, DirtLiesOnTheTeeth) {
    std::vector<Picture> teeth;
    std::vector<eng::Vec2> at;
    for (int i = 1; i <= 9; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Char_Up_teeth%d.png", i);
        teeth.emplace_back();
        ASSERT_TRUE(teeth.back().load(name)) << name;
        at.emplace_back(384.0f, 527.97f);
        if (i > 8) continue;
        std::snprintf(name, sizeof name, "Char_Down_teeth%d.png", i);
        teeth.emplace_back();
        ASSERT_TRUE(teeth.back().load(name)) << name;
        at.emplace_back(383.0f, 530.97f);
    }
    const auto onTooth = [&](float x, float y) {  // design point
        for (size_t k = 0; k < teeth.size(); ++k)
            if (teeth[k].painted(x - at[k].x + teeth[k].w() / 2, y - at[k].y + teeth[k].h() / 2)) return true;
        return false;
    };
    for (int i = 1; i <= room.dirtCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, room.dirtPattern, i);
        SCOPED_TRACE(name);
        Picture d;
        ASSERT_TRUE(d.load(name));
        const eng::Vec2 pos = room.dirtPos[i - 1];
        EXPECT_TRUE(onTooth(pos.x, pos.y)) << "the centre misses the teeth";
        int painted = 0, over = 0;
        for (float y = 0.5f; y < d.h(); y += 1.0f)
            for (float x = 0.5f; x < d.w(); x += 1.0f)
                if (d.painted(x, y)) {
                    ++painted;
                    over += onTooth(pos.x - d.w() / 2 + x, pos.y - d.h() / 2 + y);
                }
        EXPECT_GE(over, painted * 7 / 10) << over << " of " << painted << " pixels on a tooth";
    }
}
