// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "StudioRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "eng/renderer/Texture2D.h"

namespace studio {

// Turns test steps written in studio coordinates into driver script text, runs the game on it, and
// reads the resulting dumps and pictures back. Script passes points through toView as it appends
// each command, and run adds the closing quit through str. The lookup helpers then search a dump
// by name, while Picture and the pixel helpers compare decoded images.
Pt toView(const Layout& l, Pt p) {
    const double worldY = l.tall ? 512.0 + (p.y - 512.0) * 0.75 : p.y;
    return {p.x * l.width / 768.0, (1024.0 - worldY) * l.height / 1024.0};
}

Pt fromView(const Layout& l, Pt v) {
    // Undoes toView in reverse order: the flip and stretch first, then the squeeze. On the tall
    // layout, view y 142 gives worldY 896, then studio y 1024.
    const double worldY = 1024.0 - v.y * 1024.0 / l.height;
    return {v.x * 768.0 / l.width, l.tall ? 512.0 + (worldY - 512.0) / 0.75 : worldY};
}

Script& Script::raw(double t, const std::string& command) {
    // The command is written as is, so any coordinates in it must already be view pixels.
    out_ << t << ' ' << command << '\n';
    return *this;
}

Script& Script::line(double t, const char* cmd, Pt p) {
    const Pt v = toView(layout_, p);
    out_ << t << ' ' << cmd << ' ' << v.x << ' ' << v.y << '\n';
    return *this;
}

Script& Script::drag(double t, Pt a, Pt b, double seconds) {
    const Pt va = toView(layout_, a), vb = toView(layout_, b);
    out_ << t << " drag " << va.x << ' ' << va.y << ' ' << vb.x << ' ' << vb.y << ' ' << seconds << '\n';
    return *this;
}

// Leaves the buffer untouched, so the same script can be rendered again with another quit time.
std::string Script::str(double quitAt) const {
    return out_.str() + std::to_string(quitAt) + " quit\n";
}

GameRun run(const Layout& l, const Script& script, double quitAt, int patient) {
    tc::test::RunOptions options;
    options.size = std::to_string(l.width) + "x" + std::to_string(l.height);
    options.start = "Teeth_Color";
    options.patient = patient;
    return tc::test::runGame(script.str(quitAt), options);
}

const json* named(const json& dump, const std::string& path) {
    const json* node = &dump;
    size_t start = 0;
    // A part that isn't found makes node null and ends the walk. Each step keeps only the first
    // match: if that one lacks the next part, later nodes of the same name aren't tried.
    while (node && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Nodes without a name count as having an empty one.
        node = tc::test::findNode(*node, [&](const json& n) { return n.value("name", "") == part; });
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

std::vector<const json*> allNamed(const json& dump, const std::string& name) {
    return tc::test::findNodes(dump, [&](const json& n) { return n.value("name", "") == name; });
}

Picture Picture::load(const std::string& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // can't be opened yields no bytes.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image image;
    if (bytes.empty() || !image.decodePng(bytes.data(), bytes.size())) return p;
    p.width = image.width;
    p.height = image.height;
    p.rgba = std::move(image.rgba);
    return p;
}

double meanDifference(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // An empty picture has width 0, so the loops don't run and the result is 0.0.
    x1 = std::min({x1, a.width, b.width});
    y1 = std::min({y1, a.height, b.height});
    double sum = 0;
    long count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count)
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    // One channel off by 30 in a ten-pixel area gives 30 / (3 * 10) = 1.0.
    return count ? sum / (3.0 * static_cast<double>(count)) : 0.0;
}

// The bound is inclusive and alpha is ignored.
bool near(const uint8_t* px, int r, int g, int b, int tolerance) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
           std::abs(px[2] - b) <= tolerance;
}

}  // namespace studio
