// A decoded built picture for the art tests of the treatment rooms, addressed in design units
// from its lower left corner with y up (the way the rooms place pictures), the teeth of the open
// mouth where the rooms put them, and the fixture and checks every room's art test shares.
// Header only; main thread only (the file search paths are
// global).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BuiltPictures.h"
#include "RoomTool.h"
#include "eng/base/FileUtils.h"
#include "eng/math/Geometry.h"
#include "eng/renderer/Texture2D.h"

namespace tc::test {

/// Where the build puts the pictures.
inline const std::string kArtDir = TC_ASSET_DIR;
/// Half the side of the probe box ("brush.png" is 40 x 40).
constexpr float kProbeHalf = 20.0f;
/// Centres of the upper and lower tooth pictures and of the mouth pictures in most rooms.
constexpr eng::Vec2 kUpperTeethAt{384.0f, 527.97f};
constexpr eng::Vec2 kLowerTeethAt{383.0f, 530.97f};
constexpr eng::Vec2 kMouthAt{384.0f, 529.97f};

/// Whether `file` is in the built pictures (a picture another room draws may not be yet).
inline bool built(const std::string& file) {
    return pictureBuilt(kArtDir, file);
}

struct ArtPicture {
    eng::Image img;
    /// The built picture whole, as drawn (cut from its atlas page: BuiltPictures.h).
    bool load(const std::string& file) { return loadBuiltPicture(kArtDir, file, img); }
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
    /// Painted at the design point p, the picture's centre at `centre` (unscaled, unturned).
    bool paintedAt(eng::Vec2 centre, eng::Vec2 p) const {
        return painted(p.x - centre.x + w() / 2, p.y - centre.y + h() / 2);
    }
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
    /// Every painted pixel's centre.
    std::vector<eng::Vec2> paint() const {
        std::vector<eng::Vec2> out;
        for (float y = 0.5f; y < h(); y += 1.0f)
            for (float x = 0.5f; x < w(); x += 1.0f)
                if (painted(x, y)) out.push_back({x, y});
        return out;
    }
    /// Where the probe of tool t sits in this picture held by the finger at t's anchor.
    eng::Vec2 probe(const RoomTool& t) const {
        return {t.heldAnchor.x * w() + t.tipOffset.x, t.heldAnchor.y * h() + t.tipOffset.y};
    }
};

/// The file name of the room's dirt piece i (1-based), from its pattern.
inline std::string dirtName(const RoomTable& room, int i) {
    char name[64];
    std::snprintf(name, sizeof name, room.dirtPattern, i);
    return name;
}

/// The painted pixels of a picture laid unscaled with its centre at `centre`, and how many of
/// them land on a design point for which `under` holds.
struct Overlap {
    int painted = 0, over = 0;
};
template <class Under>
Overlap overlap(const ArtPicture& piece, eng::Vec2 centre, Under under) {
    Overlap r;
    for (float y = 0.5f; y < piece.h(); y += 1.0f)
        for (float x = 0.5f; x < piece.w(); x += 1.0f)
            if (piece.painted(x, y)) {
                ++r.painted;
                r.over += under(eng::Vec2{centre.x - piece.w() / 2 + x, centre.y - piece.h() / 2 + y});
            }
    return r;
}

/// The teeth of the open mouth, each picture placed where the room puts it (most rooms at
/// kUpperTeethAt and kLowerTeethAt).
struct Teeth {
    std::vector<ArtPicture> upper, lower;
    eng::Vec2 upperAt = kUpperTeethAt, lowerAt = kLowerTeethAt;
    /// Loads upper teeth 1 to 9 and lower teeth 1 to 8; false if one is missing.
    bool load(eng::Vec2 upperCentre = kUpperTeethAt, eng::Vec2 lowerCentre = kLowerTeethAt) {
        upperAt = upperCentre;
        lowerAt = lowerCentre;
        char name[64];
        for (int i = 1; i <= 9; ++i) {
            std::snprintf(name, sizeof name, "Char_Up_teeth%d.png", i);
            upper.emplace_back();
            if (!upper.back().load(name)) return false;
            if (i > 8) continue;
            std::snprintf(name, sizeof name, "Char_Down_teeth%d.png", i);
            lower.emplace_back();
            if (!lower.back().load(name)) return false;
        }
        return true;
    }
    /// Whether the design point lies on an upper (or lower) tooth.
    bool onUpper(float x, float y) const { return on(upper, upperAt, x, y); }
    bool onLower(float x, float y) const { return on(lower, lowerAt, x, y); }
    bool onTooth(float x, float y) const { return onUpper(x, y) || onLower(x, y); }
    bool onTooth(eng::Vec2 p) const { return onTooth(p.x, p.y); }

  private:
    static bool on(const std::vector<ArtPicture>& row, eng::Vec2 at, float x, float y) {
        for (const ArtPicture& t : row)
            if (t.paintedAt(at, {x, y})) return true;
        return false;
    }
};

/// How a dirt picture, unscaled at pos, lies on the teeth: its painted pixels, and how many of
/// them cover an upper and a lower tooth.
struct DirtOnTeeth {
    int painted = 0, upper = 0, lower = 0;
    int onTeeth() const { return upper + lower; }
};
inline DirtOnTeeth dirtOnTeeth(const ArtPicture& d, eng::Vec2 pos, const Teeth& teeth) {
    DirtOnTeeth r;
    for (float y = 0.5f; y < d.h(); y += 1.0f)
        for (float x = 0.5f; x < d.w(); x += 1.0f) {
            if (!d.painted(x, y)) continue;
            ++r.painted;
            const float dx = pos.x - d.w() / 2 + x, dy = pos.y - d.h() / 2 + y;
            if (teeth.onUpper(dx, dy))
                ++r.upper;
            else if (teeth.onLower(dx, dy))
                ++r.lower;
        }
    return r;
}

/// The fixture of a room's art test: the room's table, and the built pictures as the search
/// path; skips when `probeFile` (one of the room's own pictures) is not built.
class RoomArt : public ::testing::Test {
  protected:
    RoomArt(const RoomTable& table, const char* probeFile) : room(table), probeFile_(probeFile) {}
    void SetUp() override {
        if (!built(probeFile_)) GTEST_SKIP() << "assets not built in " << kArtDir;
        eng::FileUtils::instance().setSearchPaths({kArtDir});
    }
    const RoomTable& room;

  private:
    const char* probeFile_;
};

/// Checks that tools first..last have their working end under the probe: painted within 6 units
/// of the probe's centre and filling part of its box.
inline void expectToolsWorkAtProbe(const RoomTable& room, int first, int last) {
    for (int n = first; n <= last; ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.heldImage);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.heldImage));
        const eng::Vec2 tip = p.probe(t);
        EXPECT_LT(p.distanceToPaint(tip.x, tip.y, 20.0f), 6.0f)
            << "nothing drawn at the probe (" << tip.x << ", " << tip.y << ")";
        EXPECT_GT(p.coverage(tip.x, tip.y, kProbeHalf), 0.08f);
    }
}

/// Checks that the done marks sit at (thumb width / 2, mark y) on painted holder on thumbs 2 to
/// T-1, and that each thumb is at least 90 wide.
inline void expectMarksOnThumbs(const RoomTable& room) {
    for (int n = 2; n < room.tools(); ++n) {
        const RoomTool& t = room.tool[n - 1];
        SCOPED_TRACE(t.thumbImage);
        ArtPicture p;
        ASSERT_TRUE(p.load(t.thumbImage));
        EXPECT_TRUE(p.painted(p.w() / 2, t.doneMarkY));
        EXPECT_GE(p.w(), 90.0f) << "a thumb a small finger can find";
    }
}

/// Checks that the vacuum's flow frames, centred at `at` of the vacuum's picture, draw their
/// bubbles over its tube, not beside it.
inline void expectFlowInsideVacuumTube(eng::Vec2 at) {
    ArtPicture v;
    ASSERT_TRUE(v.load("Scree1_Thumb_Tool6.png"));
    for (int k = 1; k <= 3; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "LastFlow_Animation%d.png", k);
        SCOPED_TRACE(name);
        ArtPicture f;
        ASSERT_TRUE(f.load(name));
        const Overlap o = overlap(f, at, [&](eng::Vec2 q) { return v.painted(q.x, q.y); });
        EXPECT_GT(o.painted, 200);
        EXPECT_GE(o.over, o.painted * 95 / 100);
    }
}

}  // namespace tc::test
