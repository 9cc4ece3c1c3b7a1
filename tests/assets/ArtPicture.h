// A decoded built picture for the art tests of the treatment rooms, addressed in design units
// from its lower left corner with y up (the way the rooms place pictures), and the teeth of the
// open mouth where the rooms put them. Owned by the rooms' test authors. Header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "eng/base/FileUtils.h"
#include "eng/math/Geometry.h"
#include "eng/renderer/Texture2D.h"

namespace tc::test {

struct ArtPicture {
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

/// The teeth of the open mouth, each picture placed where the rooms put it.
struct Teeth {
    std::vector<ArtPicture> upper, lower;
    bool load() {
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
    bool onUpper(float x, float y) const { return on(upper, {384.0f, 527.97f}, x, y); }
    bool onLower(float x, float y) const { return on(lower, {383.0f, 530.97f}, x, y); }
    bool onTooth(float x, float y) const { return onUpper(x, y) || onLower(x, y); }

  private:
    static bool on(const std::vector<ArtPicture>& row, eng::Vec2 at, float x, float y) {
        for (const ArtPicture& t : row)
            if (t.painted(x - at.x + t.w() / 2, y - at.y + t.h() / 2)) return true;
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

}  // namespace tc::test
