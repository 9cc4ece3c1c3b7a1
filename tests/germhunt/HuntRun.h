// Helpers for driving the germ hunt through the headless driver: the room's layout read from a
// scene dump (targets, magnifier, painted grip points on the tray tools, found in the tools'
// own pictures), and a script builder that counts in frames of 1/60 s and writes touches in view
// pixels of the 768x1024 frame. Every command lands on the frame it names, so a test can reason
// about "one move per frame" exactly.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "GameRun.h"

namespace hunt {

using tc::test::json;

/// A point in design units (the layer's space, y up).
struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
float distance(P a, P b);

/// [x, y, width, height] in design units.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(P p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool intersects(const Box& o) const {
        return !(x + w < o.x || o.x + o.w < x || y + h < o.y || o.y + o.h < y);
    }
};

/// Where things are when the hunt starts (a dump at time 0).
struct Layout {
    P stains[4], plaques[4], germs[4];
    Box stainBoxes[4], plaqueBoxes[4];
    P cover, magnifier;
    Box magnifierBox, area, nextBox;
    /// A point well inside the painted part of each tray tool, on screen and off the magnifier.
    P grip[5];
    /// A point inside tray tool 1's box where its picture is clear (-1, -1 if none).
    P emptyOfTool1;
    /// Every target and fixture was found.
    bool ok = false;
    /// A grip was found on every tool.
    bool gripsOk = false;
};

/// The layout from a dump of the hunt; ok is false when a piece is missing.
Layout readLayout(const json& dump);

/// Every node of the dump showing this picture, in drawing order.
std::vector<const json*> nodesShowing(const json& dump, const std::string& image);
/// The germ skeletons in drawing order (germ 1 first).
std::vector<const json*> germNodes(const json& dump);
/// A node's box field.
Box boxOf(const json& node);

/// Builds a driver script frame by frame (view pixels of a 768x1024 frame).
class Script {
  public:
    /// Starts at frame `start`; the hunt is laid out by then.
    Script(const Layout& layout, int start = 6);

    int frame() const { return frame_; }
    /// Seconds at which the next command lands.
    double now() const { return frame_ / 60.0; }
    void wait(double seconds);
    void waitFrames(int frames) { frame_ += frames; }

    void down(P p);
    void move(P p);
    void up(P p);
    void tap(P p);
    void key(const std::string& code);
    void dump(const std::string& file);
    void screenshot(const std::string& file);

    /// Drags the magnifier so that the middle of its window lands as near q as the cover's
    /// range of x allows; 20 moves, then the finger lifts. Returns the cover's final place.
    P lookAt(P q);
    /// Drags the cover (not the window) to `to` along a line in `frames` moves.
    void dragCover(P to, int frames = 20);
    /// Picks tray tool k, jumps to `touch`, rubs there for `frames` frames (one move per frame,
    /// half a unit to and fro), lifts and waits until the tool is back in its tray.
    void useTool(int k, P touch, int frames);
    /// The pieces of useTool: press on tray tool k; `frames` moves at touch (the first jumps
    /// there, then every other move `jitter` units to the right); lift and wait for the tool to be back.
    void pick(int k);
    void rub(P touch, int frames, float jitter = 0.5f);
    void lift(P touch);

    P cover() const { return cover_; }
    /// The script text, ending with quit one frame after the last command.
    std::string text() const;

  private:
    void line(const std::string& command);
    const Layout& layout_;
    int frame_;
    P cover_;
    std::string text_;
};

/// Where the finger goes so that tool k's working point lands on `tip`.
P touchForTip(int k, P tip);

}  // namespace hunt

namespace hunt {

/// Runs the hunt (started directly) on a script with a seed.
tc::test::GameRun runHunt(const std::string& script, uint32_t seed, const std::string& size = "768x1024");
/// The layout of the hunt for a seed (one short run per seed, kept).
const Layout& layoutFor(uint32_t seed);

}  // namespace hunt
