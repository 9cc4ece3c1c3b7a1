// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "HuntRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "BuiltPictures.h"
#include "eng/renderer/Texture2D.h"

namespace hunt {

namespace {

constexpr float kFrameHeight = 1024;

P pointOf(const json& node) {
    return {node.value("x", 0.0f), node.value("y", 0.0f)};
}

// The driver's pixels count down from the top while P counts up from the bottom, so y is flipped
// here and nowhere else: {400, 600} becomes "400.00 424.00".
std::string fmt(P p) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f", static_cast<double>(p.x),
                  static_cast<double>(kFrameHeight - p.y));
    return s;
}

// A point of a tray tool's picture whose 9x9 square is all opaque (painted) or all clear, on
// screen and off the boxes to avoid; the lowest such point, since the magnifier never comes
// down that far.
P findSpot(const json& tool, bool painted, const std::vector<Box>& avoid) {
    eng::Image image;
    // A picture that can't be loaded gives the same (-1, -1) as no spot found. Accepted points
    // have x of at least 12, so a negative x is a clear sign of failure.
    if (!tc::test::loadBuiltPicture(TC_ASSET_DIR, tool.value("image", ""), image)) return {-1, -1};
    const Box box = boxOf(tool);
    auto wanted = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return false;
        const uint8_t alpha =
            image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
                           4 +
                       3];
        // Soft edge pixels, with alpha from 1 to 249, count as neither painted nor clear, so a
        // spot can't rest on an outline.
        return painted ? alpha >= 250 : alpha == 0;
    };
    P best{-1, -1};
    // Rows are scanned from the bottom of the picture upwards, starting 4 pixels in so that the
    // 9x9 square fits.
    for (int py = image.height - 5; py >= 4; --py) {
        for (int px = 4; px < image.width - 4; px += 2) {
            // The middle of the pixel in design units, taking one picture pixel as one unit. Row
            // height - 5 gives box.y + 4.5.
            const P at{box.x + static_cast<float>(px) + 0.5f,
                       box.y + static_cast<float>(image.height - py) - 0.5f};
            if (at.x < 12 || at.x > 756 || at.y < 16 || at.y > 1008) continue;
            if (std::any_of(avoid.begin(), avoid.end(), [&](const Box& b) { return b.contains(at); }))
                continue;
            bool all = true;
            for (int dy = -4; dy <= 4 && all; ++dy)
                for (int dx = -4; dx <= 4 && all; ++dx) all = wanted(px + dx, py + dy);
            if (!all) continue;
            const float centre = box.x + box.w / 2;
            // The first row with a hit settles the height; within that row the point nearest the
            // box's middle wins.
            if (best.x < 0 || at.y < best.y - 0.5f ||
                (std::fabs(at.y - best.y) <= 0.5f && std::fabs(at.x - centre) < std::fabs(best.x - centre)))
                best = at;
        }
        if (best.x >= 0 && best.y < box.y + static_cast<float>(image.height - py) - 30) break;
    }
    return best;
}

}  // namespace

float distance(P a, P b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Box boxOf(const json& node) {
    const json& b = node["box"];
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

std::vector<const json*> nodesShowing(const json& dump, const std::string& image) {
    return tc::test::findNodes(dump, [&](const json& n) { return n.value("image", "") == image; });
}

std::vector<const json*> germNodes(const json& dump) {
    return tc::test::findNodes(dump, [](const json& n) { return n.value("type", "") == "Skeleton"; });
}

Layout readLayout(const json& dump) {
    Layout l;
    const auto stains = nodesShowing(dump, "blood_Dust1.png");
    const auto plaques = nodesShowing(dump, "Green_Dust1.png");
    const auto germs = germNodes(dump);
    const json* cover = tc::test::findImage(dump, "Black_image.png");
    const json* glass = tc::test::findImage(dump, "Find_Glass.png");
    const json* area = tc::test::findImage(dump, "dumy_glass.png");
    const json* next = tc::test::findImage(dump, "View_Next.png");
    // Exactly three of each target are required, because the loop below indexes them blindly.
    // Returning here leaves ok and gripsOk false.
    if (stains.size() != 3 || plaques.size() != 3 || germs.size() != 3 || !cover || !glass || !area || !next)
        return l;
    // Targets are numbered from 1 as in the tests, so slot 0 of each array stays at its default.
    for (int i = 1; i <= 3; ++i) {
        const size_t n = static_cast<size_t>(i - 1);
        l.stains[i] = pointOf(*stains[n]);
        l.stainBoxes[i] = boxOf(*stains[n]);
        l.plaques[i] = pointOf(*plaques[n]);
        l.plaqueBoxes[i] = boxOf(*plaques[n]);
        l.germs[i] = pointOf(*germs[n]);
    }
    l.cover = pointOf(*cover);
    l.magnifier = pointOf(*glass);
    l.magnifierBox = boxOf(*glass);
    l.area = boxOf(*area);
    l.nextBox = boxOf(*next);
    l.ok = true;
    l.gripsOk = true;
    for (int k = 1; k <= 4; ++k) {
        // The tray's copy comes first in drawing order (the held copies draw above everything).
        const auto tools = nodesShowing(dump, "Zoom_Tool" + std::to_string(k) + ".png");
        // A tool without a grip clears only gripsOk; ok stays true for tests that need no tools.
        l.grip[k] = tools.empty() ? P{-1, -1} : findSpot(*tools.front(), true, {l.magnifierBox, l.nextBox});
        if (l.grip[k].x < 0) l.gripsOk = false;
    }
    // An empty corner of tool 1's big picture, away from every other tool.
    std::vector<Box> others{l.magnifierBox, l.nextBox};
    for (int k = 2; k <= 4; ++k)
        for (const json* t : nodesShowing(dump, "Zoom_Tool" + std::to_string(k) + ".png"))
            others.push_back(boxOf(*t));
    const auto tool1 = nodesShowing(dump, "Zoom_Tool1.png");
    l.emptyOfTool1 = tool1.empty() ? P{-1, -1} : findSpot(*tool1.front(), false, others);
    return l;
}

// k must be 1 to 4. For tool 1 a tip at {400, 600} needs the finger at {240, 420}.
P touchForTip(int k, P tip) {
    static const P offsets[5] = {{}, {160, 180}, {0, 130}, {0, 230}, {-65, 200}};
    return tip - offsets[k];
}

// The layout is kept by reference and must outlive the script.
Script::Script(const Layout& layout, int start) : layout_(layout), frame_(start), cover_(layout.cover) {}

// Writes at the current frame without advancing it; callers step frame_ afterwards. Frame 6 is
// written as 5.5 / 60 = 0.09167.
void Script::line(const std::string& command) {
    // Half a frame early, so the command lands on exactly this frame.
    char t[32];
    std::snprintf(t, sizeof t, "%.5f ", (frame_ - 0.5) / 60.0);
    text_ += t + command + "\n";
}

void Script::wait(double seconds) {
    frame_ += static_cast<int>(std::lround(seconds * 60.0));
}
void Script::down(P p) {
    line("down " + fmt(p)), ++frame_;
}
void Script::move(P p) {
    line("move " + fmt(p)), ++frame_;
}
void Script::up(P p) {
    line("up " + fmt(p)), ++frame_;
}
void Script::tap(P p) {
    line("tap " + fmt(p)), frame_ += 4;
}
void Script::key(const std::string& code) {
    line("key " + code), ++frame_;
}
// Takes no frame of its own, so the next command gets the same time and follows it in the text.
void Script::dump(const std::string& file) {
    line("dump " + file);
}
void Script::screenshot(const std::string& file) {
    line("screenshot " + file);
}

// Presses the middle of the glass, 13 right of and 42 above the cover. cover_ has to track the
// scene, or the next drag would press in the wrong place. Uses frames + 2 frames in all.
void Script::dragCover(P to, int frames) {
    const P from = cover_ + P{13, 42};
    down(from);
    for (int f = 1; f <= frames; ++f) {
        const float u = static_cast<float>(f) / static_cast<float>(frames);
        const P p{from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u};
        move(p);
        // An x outside the range is skipped, not clamped, so the cover keeps its last x inside. A
        // finger going from 397 to 760 in 30 moves of 12.1 leaves it at 639, since the next move
        // is at 651.1.
        if (p.x >= 119 && p.x <= 645) cover_.x = p.x;
        cover_.y = p.y;
    }
    up(to);
}

P Script::lookAt(P q) {
    // The window's middle lies 23 right of and 42 above the cover: 13 and 42 to the glass, then 10
    // more to the window.
    P to = q - P{23, 42};
    // One unit inside the limits dragCover tests, so the last move still counts. A target at x
    // 84.22 would want the cover at 61.22; it stops at 120, with the window's middle at 143.
    to.x = std::clamp(to.x, 120.0f, 644.0f);
    dragCover(to);
    return cover_;
}

void Script::useTool(int k, P touch, int frames) {
    pick(k);
    rub(touch, frames);
    lift(touch);
}

// Needs a layout with gripsOk, since a missing grip would press at (-1, -1).
void Script::pick(int k) {
    down(layout_.grip[k]);
}

void Script::rub(P touch, int frames, float jitter) {
    // Alternating keeps each move different from the one before: touch x 400 gives 400, 400.5,
    // 400. The two decimals of fmt keep the half unit.
    for (int f = 0; f < frames; ++f) move(touch + P{(f % 2 == 0) ? 0.0f : jitter, 0});
}

void Script::lift(P touch) {
    up(touch);
    wait(1.1);  // home again at 1000 units per second, from anywhere on screen
}

std::string Script::text() const {
    char t[32];
    // Half a frame late, where commands are half a frame early, so a dump added last still has a
    // whole frame before quit.
    std::snprintf(t, sizeof t, "%.5f quit\n", (frame_ + 0.5) / 60.0);
    return "0 dump layout.json\n" + text_ + t;
}

}  // namespace hunt

#include <map>

namespace hunt {

tc::test::GameRun runHunt(const std::string& script, uint32_t seed, const std::string& size) {
    tc::test::RunOptions options;
    options.start = "Find_View";
    options.seed = seed;
    options.size = size;
    return tc::test::runGame(script, options);
}

const Layout& layoutFor(uint32_t seed) {
    // Map entries stay put when others are added, so a Script can hold on to the returned
    // reference. A layout that failed to read is kept too, and later calls get it again with ok
    // false.
    static std::map<uint32_t, Layout> layouts;
    auto it = layouts.find(seed);
    if (it == layouts.end()) {
        const tc::test::GameRun run = runHunt("0 dump layout.json\n0.02 quit", seed);
        it = layouts.emplace(seed, readLayout(run.dump("layout.json"))).first;
    }
    return it->second;
}

}  // namespace hunt
