// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "RoomScript.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "BuiltPictures.h"
#include "eng/renderer/Texture2D.h"

namespace tc::test {

namespace {

// The room layer's design size; view() scales it to whatever frame size the layout gives.
constexpr float kDesignW = 768.0f;
constexpr float kDesignH = 1024.0f;
// One frame in seconds, so wait(kFrame) comes to exactly one step of the frame clock.
constexpr double kFrame = 1.0 / 60.0;

// The time of frame k, rounded down to the microsecond: a command at that time is delivered in
// frame k itself (the first frame at or after it), never in the next one.
std::string frameTime(long k) {
    // Frame 1 lies at 16666.67 microseconds and is written 0.016666; rounding to nearest would
    // give 0.016667, just past the frame, and the command would slip into frame 2.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", std::floor(static_cast<double>(k) / 60.0 * 1e6) / 1e6);
    return buf;
}

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Each picture is loaded once per process, since the searches below test thousands of points on
// it. A std::map keeps its elements in place when others are added, so the references handed out,
// and the pointers in Placed, stay valid. The map has no lock: call this from one thread.
const eng::Image& picture(const std::string& file) {
    static std::map<std::string, eng::Image> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    eng::Image img;
    tc::test::loadBuiltPicture(roomAssetDir(), file, img);
    return cache.emplace(file, std::move(img)).first->second;
}

// A thumb on the tray: its picture and its place, as the room sets it.
struct Placed {
    // Not owned; points into the cache of picture().
    const eng::Image* img;
    eng::Vec2 pos;
    float rotation;
    eng::Vec2 anchor;
    float scale;

    // Takes a point of the picture, u to the right and v up from its lower left corner, to the
    // room layer: offset from the anchor, scaled, then turned clockwise for a positive rotation.
    // At 90 degrees and scale 1, a point 10 right of the anchor lands 10 below pos.
    eng::Vec2 toRoom(float u, float v) const {
        const float x = (u - anchor.x * static_cast<float>(img->width)) * scale;
        const float y = (v - anchor.y * static_cast<float>(img->height)) * scale;
        const float r = eng::degToRad(rotation);
        return {pos.x + x * std::cos(r) + y * std::sin(r), pos.y - x * std::sin(r) + y * std::cos(r)};
    }
    // The inverse of toRoom(): turns the offset back, divides by the scale (which must not be 0)
    // and looks up the pixel. Any alpha above 0 counts as painted; a point outside the picture
    // does not.
    bool painted(eng::Vec2 p) const {
        const float r = eng::degToRad(rotation);
        const float dx = p.x - pos.x, dy = p.y - pos.y;
        const float x = (dx * std::cos(r) - dy * std::sin(r)) / scale;
        const float y = (dx * std::sin(r) + dy * std::cos(r)) / scale;
        const float u = x + anchor.x * static_cast<float>(img->width);
        const float v = y + anchor.y * static_cast<float>(img->height);
        // Floor, not a plain cast: a cast would turn -0.5 into column 0 and count a point just
        // outside the picture as inside.
        const int px = static_cast<int>(std::floor(u));
        // The rows are stored top first while v runs up, so v = 0 is the last row.
        const int py = img->height - 1 - static_cast<int>(std::floor(v));
        if (px < 0 || py < 0 || px >= img->width || py >= img->height) return false;
        return img->rgba[(static_cast<size_t>(py) * static_cast<size_t>(img->width) +
                          static_cast<size_t>(px)) *
                             4 +
                         3] > 0;
    }
};

}  // namespace

std::string roomAssetDir() {
    if (const char* dir = std::getenv("TC_TEST_ASSETS")) return dir;
    return TC_ASSET_DIR;
}

// Independent of orientation: 640x1136 gives 0.56 and is tall, 768x1024 gives 0.75 and is not.
bool RoomLayout::tall() const {
    const float shortSide = static_cast<float>(std::min(width, height));
    const float longSide = static_cast<float>(std::max(width, height));
    return shortSide / longSide <= 0.7f;
}

std::string RoomScript::view(eng::Vec2 p) const {
    // The layer scales about its centre; the tall layout squeezes it to 0.75 vertically.
    const double glY = layout_.tall() ? 512.0 + (p.y - 512.0) * 0.75 : p.y;
    // View pixels run down from the top, room units up from the bottom, hence the flip. In the
    // 640x1136 layout the point (384, 800) is first squeezed to y = 728 and comes out as "320.000
    // 328.375".
    const double vx = p.x * layout_.width / kDesignW;
    const double vy = layout_.height - glY * layout_.height / kDesignH;
    return fmt(vx) + " " + fmt(vy);
}

namespace {

// Tools are numbered from 1 but stored from 0. The tall layout has the whole tray 170 lower, so
// the same thumb has a different place, and perhaps a different reachable part, in each layout.
Placed placedThumb(const RoomTable& table, const RoomLayout& layout, int k) {
    const RoomTool& t = table.tool[k - 1];
    const float trayY = layout.tall() ? -170.0f : 0.0f;
    return Placed{&picture(t.thumbImage),
                  {t.thumbPos.x, t.thumbPos.y + trayY},
                  t.thumbRotation,
                  t.thumbAnchor,
                  static_cast<float>(t.thumbScale)};
}

}  // namespace

std::vector<int> RoomScript::drawOrder() const {
    // With six tools this gives 1, 6, 2, 3, 4, 5. It needs at least two tools, as 1 and the last
    // are both put in unconditionally.
    std::vector<int> order{1, table_.tools()};
    for (int n = 2; n < table_.tools(); ++n) order.push_back(n);
    return order;
}

bool RoomScript::painted(int n, eng::Vec2 p) const {
    const Placed me = placedThumb(table_, layout_, n);
    // Solid: painted a few units all round, so that rounding cannot move the press off it.
    for (float dy = -3.0f; dy <= 3.0f; dy += 3.0f)
        for (float dx = -3.0f; dx <= 3.0f; dx += 3.0f)
            if (!me.painted(p + eng::Vec2{dx, dy})) return false;
    return true;
}

std::vector<RoomScript::Overlap> RoomScript::overlaps() const {
    std::vector<Overlap> out;
    const std::vector<int> order = drawOrder();
    // The room y that view() maps to the bottom edge of the frame: in the tall layout 512 - 512 /
    // 0.75 = -170.67, so the search reaches below 0 there.
    const float screenBottom = layout_.tall() ? 512.0f - 512.0f / 0.75f : 0.0f;
    for (size_t b = 0; b < order.size(); ++b)
        for (size_t f = b + 1; f < order.size(); ++f) {
            const int back = order[b], front = order[f];
            bool found = false;
            // Scans a grid 2 units apart from the bottom left and keeps the first point that fits,
            // so a pair appears at most once.
            for (float y = screenBottom + 10.0f; y < 450.0f && !found; y += 2.0f)
                for (float x = 10.0f; x < kDesignW - 10.0f && !found; x += 2.0f) {
                    const eng::Vec2 p{x, y};
                    if (!painted(back, p) || !painted(front, p)) continue;
                    // The third thumb is tested at the point alone and with any alpha, so even its
                    // faint edge rules the point out.
                    bool third = false;
                    for (int k : order)
                        third =
                            third || (k != back && k != front && placedThumb(table_, layout_, k).painted(p));
                    if (third) continue;
                    out.push_back({back, front, p});
                    found = true;
                }
        }
    return out;
}

eng::Vec2 RoomScript::thumb(int n) const {
    auto placed = [&](int k) { return placedThumb(table_, layout_, k); };
    const std::vector<int> order = drawOrder();
    const Placed me = placed(n);
    const eng::Image& img = *me.img;
    // The fallback when no point qualifies: the thumb's own position, which need not be painted or
    // uncovered.
    eng::Vec2 best = me.pos;
    float bestDistance = std::numeric_limits<float>::max();
    const float screenBottom = layout_.tall() ? 512.0f - 512.0f / 0.75f : 0.0f;
    // Stricter than painted(): samples up to 4 pixels away in each direction must lie inside the
    // picture with an alpha of at least 200, which keeps the press off soft edges.
    auto solid = [&](int px, int py) {
        for (int dy = -4; dy <= 4; dy += 2)
            for (int dx = -4; dx <= 4; dx += 2) {
                const int x = px + dx, y = py + dy;
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
                if (img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                              static_cast<size_t>(x)) *
                                 4 +
                             3] < 200)
                    return false;
            }
        return true;
    };
    for (int py = 0; py < img.height; py += 3)
        for (int px = 0; px < img.width; px += 3) {
            if (!solid(px, py)) continue;
            // Aims at the pixel's centre and turns the row, counted from the top, into a height
            // from the bottom: row 0 of a picture 100 high gives v = 99.5, which painted() maps
            // back to row 0.
            const eng::Vec2 p =
                me.toRoom(static_cast<float>(px) + 0.5f, static_cast<float>(img.height - py) - 0.5f);
            if (p.x < 10 || p.x > kDesignW - 10 || p.y < screenBottom + 20) continue;
            bool hidden = false;  // a thumb drawn in front of it here would be picked instead
            // Only thumbs later in the drawing order can cover this one. Tool n must be in that
            // order, or the + 1 would step past the end.
            for (auto k = std::find(order.begin(), order.end(), n) + 1; k < order.end() && !hidden; ++k)
                hidden = placed(*k).painted(p);
            if (hidden) continue;
            // Of the points left, the one nearest the thumb's position wins.
            const float d = p.distance(me.pos);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    return best;
}

eng::Vec2 RoomScript::fingerFor(int n, eng::Vec2 p) const {
    // The tip sits at finger + tipOffset, so the offset is taken off: for an offset of (10, 100),
    // a tip at (386, 493) needs the finger at (376, 393).
    return p - table_.tool[n - 1].tipOffset;
}

RoomScript& RoomScript::line(const std::string& command) {
    // Writing a command does not move the clock, so chained commands share a frame until wait(),
    // slide(), dump() or screenshot() moves it on.
    text_ += frameTime(frame_) + " " + command + "\n";
    return *this;
}

RoomScript& RoomScript::wait(double seconds) {
    // Rounds to whole frames: 0.05 s is 3 frames, and anything under half a frame adds none.
    frame_ += std::lround(seconds * 60.0);
    return *this;
}
RoomScript& RoomScript::at(double seconds) {
    // Sets the clock outright instead of adding to it; a time before now() stamps the next
    // commands earlier than those already written.
    frame_ = std::lround(seconds * 60.0);
    return *this;
}
RoomScript& RoomScript::down(eng::Vec2 p) {
    return line("down " + view(p));
}
RoomScript& RoomScript::move(eng::Vec2 p) {
    return line("move " + view(p));
}
RoomScript& RoomScript::moves(eng::Vec2 p, int count) {
    for (int i = 0; i < count; ++i) move(p);
    return *this;
}
RoomScript& RoomScript::up(eng::Vec2 p) {
    return line("up " + view(p));
}
RoomScript& RoomScript::tap(eng::Vec2 p) {
    return line("tap " + view(p));
}
RoomScript& RoomScript::lampOn() {
    return tap({384.0f, 800.0f}).wait(0.6);
}
RoomScript& RoomScript::pick(int n) {
    // Leaves the finger down; the caller must end the hold with up().
    return down(thumb(n));
}
RoomScript& RoomScript::slide(eng::Vec2 a, eng::Vec2 b, double seconds) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60.0)));
    // Starts at 1 and steps the clock first, so no move is written for a itself and the last one
    // reaches b: 0.3 s gives 18 moves in 18 frames. Even a zero time gives one move.
    for (int i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        ++frame_;
        move(a + (b - a) * f);
    }
    return *this;
}
RoomScript& RoomScript::dump(const std::string& file) {
    return line("dump " + file).wait(kFrame);
}
RoomScript& RoomScript::screenshot(const std::string& file) {
    return line("screenshot " + file).wait(kFrame);
}
RoomScript& RoomScript::back() {
    return line("key back");
}
RoomScript& RoomScript::key(const std::string& name) {
    return line("key " + name);
}
RoomScript& RoomScript::tilt(double x, double y, double z) {
    return line("tilt " + fmt(x) + " " + fmt(y) + " " + fmt(z));
}
RoomScript& RoomScript::workOn(int n, std::initializer_list<int> pieces, int movesPerPiece,
                               const std::string& shot) {
    pick(n).wait(0.05);
    for (int i : pieces) {
        const eng::Vec2 f = fingerFor(n, piece(i));
        // The first move brings the finger to the piece and movesPerPiece more follow. For 10,
        // five come in the same frame, four after the screenshot and one a frame later, so the
        // screenshot shows the work about half done.
        move(f).moves(f, movesPerPiece / 2).wait(0.3).screenshot(shot + std::to_string(i) + ".png");
        moves(f, movesPerPiece - movesPerPiece / 2 - 1).wait(1.0 / 60.0).move(f);
    }
    // Reads the last piece, so the list must not be empty.
    return wait(0.1).up(fingerFor(n, piece(*(pieces.end() - 1)))).wait(1.0);
}
RoomScript& RoomScript::finishAndLeave(const std::string& file) {
    tap({720.0f, 970.0f}).wait(0.5).down({60.0f, 250.0f}).slide({60.0f, 250.0f}, brushInMouth(), 0.3);
    // The dump comes before the back key, so it still shows the room.
    return up(brushInMouth()).wait(0.2).dump(file).back().wait(0.2);
}
RoomScript& RoomScript::workWater(int n, eng::Vec2 nudge, const std::string& shot, double settle) {
    // The slide starts at the very point pick() pressed, as thumb() gives the same answer each
    // time, so the tool makes no jump.
    const eng::Vec2 f = fingerFor(n, water());
    pick(n).slide(thumb(n), f, 0.3).slide(f, f + nudge, 0.8);
    return screenshot(shot).slide(f + nudge, f, 1.0).up(f).wait(settle);
}
RoomScript& RoomScript::brushIntoMouth(const std::string& brushShot, const std::string& huntShot) {
    const eng::Vec2 brush = toothbrush(), mouth = brushInMouth();
    // Expects the next button to have been tapped already, and leaves the finger down in the mouth
    // at the end.
    down(brush).slide(brush, mouth - eng::Vec2{0.0f, 40.0f}, 0.5).screenshot(brushShot);
    return slide(mouth - eng::Vec2{0.0f, 40.0f}, mouth, 0.2).wait(0.5).screenshot(huntShot);
}

std::string RoomScript::text() const {
    // Quit comes 6 frames (0.1 s) after the clock and is not stored, so text() can be called again
    // and the script continued.
    return text_ + frameTime(frame_ + 6) + " quit\n";
}

GameRun RoomScript::run(const std::string& start, int patient, const std::vector<std::string>& extra) const {
    RunOptions options;
    options.size = layout_.size();
    options.start = start;
    options.patient = patient;
    options.extra = extra;
    // Hands the game the folder that the thumbs' pictures are read from, so that presses fit what
    // it draws.
    if (std::getenv("TC_TEST_ASSETS"))
        options.extra.insert(options.extra.end(), {"--assets", roomAssetDir()});
    return runGame(text(), options);
}

GameRun RoomScript::runWithoutAssets(const std::string& start) const {
    // Only a picture index (the game does not start without one) naming none of the game's
    // pictures: each is then looked for as a file of its own, and missing.
    // A folder of this process's own: the room's tests in both layouts run side by side, and one
    // writing the index while another's game reads it made that game refuse to start.
    const std::string empty = ::testing::TempDir() + start + "-no-assets-" + std::to_string(::getpid());
    std::filesystem::create_directories(empty);
    // The temporary stream closes at the end of this statement, so the index is fully written
    // before the game starts.
    std::ofstream(empty + "/pictures.atlas")
        << "tc-atlas 1\npage placeholder.png w=1 h=1 premultiplied=1\n"
           "region placeholder.png x=0 y=0 w=1 h=1 ow=1 oh=1 ox=0 oy=0\n";
    RunOptions options;
    options.size = layout_.size();
    options.start = start;
    options.extra = {"--assets", empty};
    GameProcess process(text(), options);
    GameRun run = process.wait(kStallSeconds);
    std::error_code ignored;
    // Runs only after the game has ended; the error code keeps a failed clean-up from throwing and
    // failing the test.
    std::filesystem::remove_all(empty, ignored);
    // 128 + 9 is the status of a process ended by signal 9 (SIGKILL); the added text makes
    // ASSERT_RAN show why.
    if (run.status == 128 + 9)
        run.errors += "\n(the run did not end within " + std::to_string(static_cast<int>(kStallSeconds)) +
                      " s and was killed)";
    return run;
}

// --- dumps ---

const json* roomLayer(const json& dump, const std::string& name) {
    return findType(dump, name);
}

const json* withImage(const json& node, const std::string& image) {
    return findImage(node, image);
}

std::vector<const json*> allWithImage(const json& node, const std::string& image) {
    // The pointers lead into node, which must outlive them. A node without a picture reads as an
    // empty name.
    return findNodes(node, [&](const json& j) { return j.value("image", "") == image; });
}

std::vector<std::string> effectFiles(const GameRun& run) {
    return run.effects();
}

int countEffect(const GameRun& run, const std::string& file) {
    int count = 0;
    // Compares whole file names and counts every start, repeats included.
    for (const std::string& f : run.effects()) count += f == file ? 1 : 0;
    return count;
}

}  // namespace tc::test
