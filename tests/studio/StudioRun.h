// Playing the decoration studio through the headless driver: scripts written in the studio
// layer's own coordinates (the space its elements are placed in) and turned into view pixels
// for the normal (768 x 1024) or the tall (640 x 1136) layout, dumps searched by element name,
// and screenshots and saved photos read back as pixels.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace studio {

using tc::test::GameRun;
using tc::test::json;

struct Layout {
    const char* name;
    bool tall;
    int width, height;  // frame pixels
    /// Iphone_Pos of this layout.
    double P() const { return tall ? 167.0 : 0.0; }
};
inline constexpr Layout kNormal{"normal", false, 768, 1024};
inline constexpr Layout kTall{"tall", true, 640, 1136};

/// A point in the studio layer's space.
struct Pt {
    double x, y;
};
/// A point of the tool tray in the studio layer's space (the tray is 170 lower when tall).
inline Pt tray(const Layout& l, double x, double y) {
    return {x, y + (l.tall ? -170.0 : 0.0)};
}

/// Where a studio point shows in the frame (view pixels, y down): the layer is squeezed to
/// 0.75 about its centre when tall, then the design space is stretched over the frame.
Pt toView(const Layout& l, Pt p);
/// The studio point under a view pixel (the inverse of toView).
Pt fromView(const Layout& l, Pt v);

/// A driver script built in studio coordinates; str() ends it with quit.
class Script {
  public:
    explicit Script(const Layout& l) : layout_(l) { out_.precision(10); }
    Script& tap(double t, Pt p) { return line(t, "tap", p); }
    Script& down(double t, Pt p) { return line(t, "down", p); }
    Script& move(double t, Pt p) { return line(t, "move", p); }
    Script& up(double t, Pt p) { return line(t, "up", p); }
    Script& drag(double t, Pt a, Pt b, double seconds);
    Script& shot(double t, const std::string& file) { return raw(t, "screenshot " + file); }
    Script& dump(double t, const std::string& file) { return raw(t, "dump " + file); }
    Script& raw(double t, const std::string& command);
    std::string str(double quitAt) const;

  private:
    Script& line(double t, const char* cmd, Pt p);
    Layout layout_;
    std::ostringstream out_;
};

/// Runs the studio with patient 1 (seed 1) on the script.
GameRun run(const Layout& l, const Script& script, double quitAt, int patient = 1);

/// The first node of that element name, searched depth-first; "a/b" finds b inside a.
const json* named(const json& dump, const std::string& path);
/// Every node of that name, in drawing order.
std::vector<const json*> allNamed(const json& dump, const std::string& name);

/// An RGBA picture read from a PNG file (screenshot or saved photo); empty if unreadable.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    static Picture load(const std::string& path);
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
/// Mean absolute difference per colour channel of two pictures over a view-pixel rectangle
/// (clipped to both pictures).
double meanDifference(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1);
/// Whether the pixel is within `tolerance` of the colour in every channel.
bool near(const uint8_t* px, int r, int g, int b, int tolerance);

}  // namespace studio
