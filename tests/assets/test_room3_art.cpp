// Room 3's pictures against room 3's own table (PlayArea3::roomTable()): the numbers the room
// plays by must land on the right spots of the built pictures. Each held tool that works on a
// piece has its working end painted where the probe sits (finger at the anchor, probe at the
// tip offset); the dryer's smoke, from where the room attaches it, blows into the probe box; the
// done marks sit on the thumbs' painted holders; every piece lies on the teeth where the room
// places it; the loose tooth fills the place of the tooth it hides; and the tilt hints, where the
// room shows them, leave the teeth free. Pictures another room draws are checked once they are
// in the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayArea3.h"
#include "RoomTool.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Random.h"
#include "eng/particles/ParticleConfig.h"
#include "eng/particles/ParticleEmitter.h"
#include "eng/renderer/Texture2D.h"

namespace {

const std::string kAssets = TC_ASSET_DIR;
constexpr float kProbeHalf = 20.0f;  // "brush.png" is 40 x 40: the probe box
const eng::Vec2 kUpperTeethAt{384.0f, 527.97f};
const eng::Vec2 kLowerTeethAt{383.0f, 530.97f};
const eng::Vec2 kMouthAt{384.0f, 529.97f};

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
    /// Painted at the design point p, the picture's centre at `at` (unscaled, unturned).
    bool paintedAt(eng::Vec2 at, eng::Vec2 p) const {
        return painted(p.x - at.x + w() / 2, p.y - at.y + h() / 2);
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

bool built(const std::string& file) {
    return std::filesystem::exists(kAssets + "/" + file);
}

class RoomThreeArt : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!built("Scree3_Tool3.png")) GTEST_SKIP() << "assets not built in " << kAssets;
        eng::FileUtils::instance().setSearchPaths({kAssets});
    }
    const RoomTable& room = PlayArea3::roomTable();
};

std::string dustName(int i) {
    char name[64];
    std::snprintf(name, sizeof name, PlayArea3::roomTable().dirtPattern, i);
    return name;
}

}  // namespace

// Tools 2 to 6 work on pieces: their working end is painted within 6 units of the probe's
// centre and fills part of its box; the dryer works at a distance, so its nozzle, where the
// smoke rides, is painted instead. The water tools aim at the whole water area and are left out.
TEST_F(RoomThreeArt, HeldToolsWorkWhereTheProbeIs) {
    int checked = 0;
    for (int n = 2; n < room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        if (!built(t.heldImage)) continue;  // drawn by another room, not in this build yet
        Picture p;
        ASSERT_TRUE(p.load(t.heldImage));
        ++checked;
        const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x, ty = t.heldAnchor.y * p.h() + t.tipOffset.y;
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
    Picture p;
    ASSERT_TRUE(p.load("Scree3_Tool3.png"));
    const RoomTool& t = room.tool[2];
    const eng::Vec2 here{t.heldAnchor.x * p.w() + t.tipOffset.x, t.heldAnchor.y * p.h() + t.tipOffset.y};
    const eng::Vec2 room5{0.5f * p.w(), 0.5f * p.h() + 100.0f};
    EXPECT_LT(here.distance(room5), 1.0f);
    EXPECT_LT(p.distanceToPaint(here.x, here.y, 20.0f), 3.0f);
}

// The dryer's smoke, from (25, height - 30) of the held picture, blows into the probe box in
// nine frames out of ten once under way.
TEST_F(RoomThreeArt, TheDryersSmokeBlowsOnTheProbe) {
    const RoomTool& t = room.tool[5];
    Picture p;
    ASSERT_TRUE(p.load(t.heldImage));
    const float tx = t.heldAnchor.x * p.w() + t.tipOffset.x - 25.0f;
    const float ty = t.heldAnchor.y * p.h() + t.tipOffset.y - (p.h() - 30.0f);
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
    for (int n = 2; n < room.tools; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        if (!built(t.thumbImage)) continue;
        Picture p;
        ASSERT_TRUE(p.load(t.thumbImage));
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w() * static_cast<float>(t.thumbScale), 80.0f);
    }
}

// Every piece, unscaled at its position, lies on the teeth: its centre and most of its painted
// pixels cover a tooth picture placed where the rooms put them (tooth 5, hidden in this room,
// included: the loose piece stands in its place).
TEST_F(RoomThreeArt, DirtLiesOnTheTeeth) {
    std::vector<Picture> teeth;
    std::vector<eng::Vec2> at;
    for (int i = 1; i <= 9; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Char_Up_teeth%d.png", i);
        teeth.emplace_back();
        ASSERT_TRUE(teeth.back().load(name)) << name;
        at.push_back(kUpperTeethAt);
        if (i > 8) continue;
        std::snprintf(name, sizeof name, "Char_Down_teeth%d.png", i);
        teeth.emplace_back();
        ASSERT_TRUE(teeth.back().load(name)) << name;
        at.push_back(kLowerTeethAt);
    }
    const auto onTooth = [&](eng::Vec2 p) {
        for (size_t k = 0; k < teeth.size(); ++k)
            if (teeth[k].paintedAt(at[k], p)) return true;
        return false;
    };
    for (int i = 1; i <= room.dirtCount; ++i) {
        SCOPED_TRACE(dustName(i));
        Picture d;
        ASSERT_TRUE(d.load(dustName(i)));
        const eng::Vec2 pos = room.dirtPos[i - 1];
        EXPECT_TRUE(onTooth(pos)) << "the centre misses the teeth";
        int painted = 0, over = 0;
        for (float y = 0.5f; y < d.h(); y += 1.0f)
            for (float x = 0.5f; x < d.w(); x += 1.0f)
                if (d.painted(x, y)) {
                    ++painted;
                    over += onTooth({pos.x - d.w() / 2 + x, pos.y - d.h() / 2 + y});
                }
        EXPECT_GE(over, painted * 7 / 10) << over << " of " << painted << " pixels on a tooth";
    }
}

// Upper tooth 5 is hidden until the loose piece is pulled: the piece must cover what of the
// tooth shows below the gums, so that no gap shows before the pull.
TEST_F(RoomThreeArt, TheLoosePieceFillsThePlaceOfTheToothItHides) {
    Picture tooth, gums, loose;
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
    Picture phone, text, gums;
    ASSERT_TRUE(phone.load("Hint_Phone.png"));
    ASSERT_TRUE(gums.load("Open_mouth2.png"));
    ASSERT_TRUE(text.load("Hint_text.png"));
    std::vector<Picture> upper(9);
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(upper[static_cast<size_t>(i - 1)].load("Char_Up_teeth" + std::to_string(i) + ".png"));
    const eng::Vec2 phoneAt{384.0f, 512.0f + 200.0f};
    int painted = 0, onTeeth = 0;
    for (float y = 0.5f; y < phone.h(); y += 1.0f)
        for (float x = 0.5f; x < phone.w(); x += 1.0f) {
            if (!phone.painted(x, y)) continue;
            ++painted;
            const eng::Vec2 p{phoneAt.x - phone.w() / 2 + x, phoneAt.y - phone.h() / 2 + y};
            if (gums.paintedAt(kMouthAt, p)) continue;  // roots under the gums and lips
            for (const Picture& t : upper) onTeeth += t.paintedAt(kUpperTeethAt, p);
        }
    EXPECT_GT(painted, 2000);
    EXPECT_EQ(onTeeth, 0);
    // Both keep a clear margin: nothing but a shadow's faint tail reaches their edges.
    for (const Picture* p : {&phone, &text}) {
        int edge = 0;
        for (float x = 0.5f; x < p->w(); x += 1.0f)
            edge = std::max({edge, p->alpha(x, 0.5f), p->alpha(x, p->h() - 0.5f)});
        for (float y = 0.5f; y < p->h(); y += 1.0f)
            edge = std::max({edge, p->alpha(0.5f, y), p->alpha(p->w() - 0.5f, y)});
        EXPECT_LT(edge, 16);
    }
}
