// Driver scripts for the treatment rooms, written in the room's own design coordinates. A
// RoomScript knows the frame size and whether it gives the tall layout, and turns a point of the
// room layer into the view pixels the driver expects (undoing the layer's squeeze in the tall
// layout); it knows where a tool's thumb is painted (read from the thumb's picture, so a tap
// lands on the tool and not on the transparent corner of its picture) and where the finger
// must be to put a tool's working tip on a point. Commands are stamped with a running clock; a
// dump or screenshot moves it on by one frame, so it shows what came before it and nothing after.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "RoomTool.h"
#include "eng/math/Geometry.h"

namespace tc::test {

/// The folder of built assets the tests read and the game runs on (TC_TEST_ASSETS overrides).
std::string roomAssetDir();

struct RoomLayout {
    int width = 768;
    int height = 1024;
    /// The frame's short side over its long side is at most 0.7: the room is squeezed.
    bool tall() const;
    std::string size() const { return std::to_string(width) + "x" + std::to_string(height); }
    /// Iphone_Pos of this layout: 167 when tall, else 0.
    float iphonePos() const { return tall() ? 167.0f : 0.0f; }
};

class RoomScript {
  public:
    /// pieces: where the room's dirt lies (room layer space), piece 1 first, as the test holds
    /// it (the room's design, not its table: a piece moved in the table must fail the tests);
    /// a script that aims at no dirt may leave it empty.
    RoomScript(const RoomTable& table, RoomLayout layout, std::vector<eng::Vec2> pieces = {})
        : table_(table), layout_(layout), pieces_(std::move(pieces)) {}

    /// A point of the room layer as "x y" view pixels.
    std::string view(eng::Vec2 p) const;
    /// A painted point of tool n's thumb on the tray (room layer space), the thumbs at home.
    eng::Vec2 thumb(int n) const;
    /// The order the tray draws its thumbs in, back to front, as the rooms are designed: the
    /// shower, the vacuum, then the others from left to right (tools 2 to T-1).
    std::vector<int> drawOrder() const;
    /// Whether thumb n's picture is solidly painted at p (room layer space), the thumbs at home.
    bool painted(int n, eng::Vec2 p) const;
    /// Two thumbs painted over each other: a point of the tray where both pictures are solidly
    /// painted and no third one is, the thumb drawn behind and the one in front.
    struct Overlap {
        int back;
        int front;
        eng::Vec2 at;
    };
    /// Every pair of thumbs that overlap on the tray (on screen, in this layout).
    std::vector<Overlap> overlaps() const;
    /// The finger for tool n's working tip at p.
    eng::Vec2 fingerFor(int n, eng::Vec2 p) const;
    /// Where dirt piece i (1..N) lies (room layer space), as the test gave it.
    eng::Vec2 piece(int i) const { return pieces_.at(static_cast<size_t>(i - 1)); }
    /// Centre of the water area.
    static eng::Vec2 water() { return {386.0f, 493.23f}; }
    /// Where the finishing toothbrush lies once the next button is tapped.
    static eng::Vec2 toothbrush() { return {60.0f, 250.0f}; }
    /// The finger that puts the toothbrush's head on its ring in the mouth at (377.01, 545): the
    /// head is drawn 20 left of and 85 below the finger (the germ hunt starts there).
    static eng::Vec2 brushInMouth() { return {397.01f, 630.0f}; }

    // Commands at the clock's time; wait() moves the clock on.
    RoomScript& wait(double seconds);
    RoomScript& at(double seconds);
    RoomScript& down(eng::Vec2 p);
    RoomScript& move(eng::Vec2 p);
    /// count move events to p in this one frame.
    RoomScript& moves(eng::Vec2 p, int count);
    RoomScript& up(eng::Vec2 p);
    RoomScript& tap(eng::Vec2 p);
    /// The first touch of the room: the lamp (a tap away from every tool), then 0.5 s.
    RoomScript& lampOn();
    /// Picks tool n (touch down on its thumb).
    RoomScript& pick(int n);
    /// One move per frame from a to b over seconds.
    RoomScript& slide(eng::Vec2 a, eng::Vec2 b, double seconds);
    RoomScript& dump(const std::string& file);
    RoomScript& screenshot(const std::string& file);
    RoomScript& back();
    /// A key pressed and let go: "back", "up", "down", "left", "right" or a key code.
    RoomScript& key(const std::string& name);
    RoomScript& tilt(double x, double y, double z);
    /// Tool n picked and held on each of pieces in turn (0.05 s after the pick): movesPerPiece
    /// moves of the finger there, a screenshot shot + i + ".png" 0.3 s into piece i; let go on
    /// the last piece, then 1 s for the tool to fly home.
    RoomScript& workOn(int n, std::initializer_list<int> pieces, int movesPerPiece, const std::string& shot);
    /// The next button tapped, the toothbrush dragged from its spot until its head is on its
    /// ring in 0.3 s and let go; 0.2 s later a dump to file, then the back key and 0.2 s.
    RoomScript& finishAndLeave(const std::string& file);
    /// Water tool n (shower or vacuum) picked and slid from its thumb onto the water in 0.3 s,
    /// moved on by nudge in 0.8 s, screenshot shot, back in 1.0 s, let go; then settle seconds.
    RoomScript& workWater(int n, eng::Vec2 nudge, const std::string& shot, double settle);
    /// The toothbrush dragged in 0.5 s to 40 under the mouth (screenshot brushShot), then into
    /// it in 0.2 s; screenshot huntShot 0.5 s later.
    RoomScript& brushIntoMouth(const std::string& brushShot, const std::string& huntShot);
    /// The script, ending with quit after the last command.
    std::string text() const;
    /// The clock, in seconds (a whole number of frames).
    double now() const { return static_cast<double>(frame_) / 60.0; }

    /// Runs it headless in the room named start, for the chosen patient, with more arguments
    /// of the driver (say {"--accelerometer", "yes"}: a device with a tilt sensor).
    GameRun run(const std::string& start, int patient = 1, const std::vector<std::string>& extra = {}) const;
    /// Runs it headless in the room named start on an asset folder holding only a picture index
    /// that names none of the game's pictures: every picture, particle file, skeleton and sound
    /// missing. A run still going after kStallSeconds of wall time (a room that stalls without
    /// its pictures) is killed: its status is then 137 and its log says so.
    GameRun runWithoutAssets(const std::string& start) const;
    /// Far longer than such a run takes (well under a second, a few under the sanitizers).
    static constexpr double kStallSeconds = 60.0;

  private:
    RoomScript& line(const std::string& command);

    const RoomTable& table_;
    RoomLayout layout_;
    std::vector<eng::Vec2> pieces_;
    long frame_ = 12;  // 0.2 s: the room is built and running
    std::string text_;
};

/// The run ended normally; else its errors and its folder are shown.
#define ASSERT_RAN(run) ASSERT_EQ((run).status, 0) << (run).errors << " in " << (run).dir

// --- reading dumps ---

/// The room layer of a dump (first node whose type is name).
const json* roomLayer(const json& dump, const std::string& name);
/// The first child of node showing this picture, searched depth-first; null when none.
const json* withImage(const json& node, const std::string& image);
/// Every node showing this picture.
std::vector<const json*> allWithImage(const json& node, const std::string& image);
/// Effects started, by file, in order.
std::vector<std::string> effectFiles(const GameRun& run);
/// How many times a file was started as an effect.
int countEffect(const GameRun& run, const std::string& file);

}  // namespace tc::test
