// Reading a treatment room out of a driver dump, for the room tests: the room layer's direct
// children by picture or particle file, the tray's thumbs with their check marks, the held
// tools (by any of their frames), and small readers that survive a missing node (a missing node
// reads as an impossible value, so the test fails on the value instead of crashing); and the
// event log read the same way (effects in a time window, loops, voices, what a leave does);
// and the checks of a whole play that every room makes alike (one tool left, the room complete,
// the scene it ends in). Header only; main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "RoomScript.h"
#include "RoomTool.h"

namespace tc::test {

struct RoomDump {
    json dump;
    const json* layer = nullptr;
    const RoomTable* table = nullptr;

    RoomDump(json d, const std::string& type, const RoomTable& t)
        : dump(std::move(d)), layer(roomLayer(dump, type)), table(&t) {}
    RoomDump(const RoomDump&) = delete;
    bool ok() const { return layer != nullptr; }

    /// The nth direct child of the room layer showing one of these pictures.
    const json* child(std::initializer_list<std::string> images, int nth = 0) const {
        if (!layer) return nullptr;
        for (const json& c : (*layer)["children"])
            if (std::find(images.begin(), images.end(), c.value("image", "")) != images.end() && nth-- == 0)
                return &c;
        return nullptr;
    }
    /// The nth direct child of the room layer showing this picture.
    const json* child(const std::string& image, int nth = 0) const { return child({image}, nth); }
    /// Index among the room layer's children of the first child matching image or plist.
    int indexOf(const std::string& imageOrPlist, int nth = 0) const {
        if (!layer) return -1;
        int i = 0;
        for (const json& c : (*layer)["children"]) {
            if ((c.value("image", "") == imageOrPlist || c.value("plist", "") == imageOrPlist) && nth-- == 0)
                return i;
            ++i;
        }
        return -1;
    }
    /// The direct child layer holding this picture (the tray holds the table, a picker its popup).
    const json* layerHolding(const std::string& image) const {
        if (!layer) return nullptr;
        for (const json& c : (*layer)["children"])
            if (c.value("type", "") == "Layer" && findImage(c, image)) return &c;
        return nullptr;
    }
    const json* tray() const { return layerHolding("Play_Table.png"); }
    /// Thumb n, found by its place on the tray (its picture may change while it is in use).
    const json* thumb(int n) const {
        const json* t = tray();
        if (!t) return nullptr;
        const RoomTool& row = table->tool[n - 1];
        for (const json& c : (*t)["children"])
            if (c.value("image", "") != "Play_Table.png" && c["x"].get<float>() == row.thumbPos.x) return &c;
        return nullptr;
    }
    /// Thumb n only while it shows this picture (its own thumb picture by default).
    const json* thumbShowing(int n, const std::string& image = {}) const {
        const json* t = tray();
        if (!t) return nullptr;
        const std::string want = image.empty() ? std::string(table->tool[n - 1].thumbImage) : image;
        for (const json& c : (*t)["children"])
            if (c.value("image", "") == want) return &c;
        return nullptr;
    }
    /// The check mark on thumb n, whichever picture the thumb shows.
    const json* mark(int n) const {
        const json* t = thumb(n);
        return t && !(*t)["children"].empty() ? &(*t)["children"][0] : nullptr;
    }
    /// The held tool n, showing any of the given pictures (its held picture by default).
    const json* held(int n, std::initializer_list<std::string> frames = {}) const {
        const RoomTool& t = table->tool[n - 1];
        const std::string second = t.pickFrames[1] ? t.pickFrames[1] : t.heldImage;
        if (frames.size() == 0) return child({t.heldImage, second});
        return child(frames);
    }
    const json* dirt(int i) const {
        char name[64];
        std::snprintf(name, sizeof name, table->dirtPattern, i);
        return child({name});
    }
    const json* water() const { return child({"Char_Water.png"}); }
    const json* next() const { return child({"View_Next.png"}); }
    const json* tip() const { return child({"brush.png"}); }
    /// Direct children of the room layer running this particle file.
    int particles(const std::string& plist) const {
        int count = 0;
        if (!layer) return 0;
        for (const json& c : (*layer)["children"]) count += c.value("plist", "") == plist ? 1 : 0;
        return count;
    }
    /// Direct children of the room layer running this particle file, in drawing order.
    std::vector<const json*> particleNodes(const std::string& plist) const {
        std::vector<const json*> out;
        if (!layer) return out;
        for (const json& c : (*layer)["children"])
            if (c.value("plist", "") == plist) out.push_back(&c);
        return out;
    }
    /// How many hint rings show.
    int visibleRings() const {
        int count = 0;
        for (const json* r : particleNodes("Ring_Hint.plist")) count += (*r)["visible"].get<bool>() ? 1 : 0;
        return count;
    }
    /// Visible hint rings on dirt pieces (not the mouth ring, not the toothbrush's ring).
    std::vector<eng::Vec2> visibleDirtRings() const {
        std::vector<eng::Vec2> out;
        if (!layer) return out;
        for (const json& c : (*layer)["children"])
            if (c.value("plist", "") == "Ring_Hint.plist" && c["visible"].get<bool>())
                out.emplace_back(c["x"].get<float>(), c["y"].get<float>());
        return out;
    }
};

inline float num(const json* n, const char* field) {
    return n ? (*n)[field].get<float>() : -99999.0f;
}
inline bool visible(const json* n) {
    return n && (*n)["visible"].get<bool>();
}
inline int tag(const json* n) {
    return n ? (*n)["tag"].get<int>() : -99999;
}
inline int actions(const json* n) {
    return n ? (*n)["actions"].get<int>() : -1;
}
inline std::string image(const json* n) {
    return n ? n->value("image", "") : std::string("(none)");
}

/// Effects started at or after time t0, by file.
inline std::vector<std::string> effectsFrom(const GameRun& run, double t0, double t1 = 1e9) {
    std::vector<std::string> out;
    for (const json& e : run.eventsOf("effect")) {
        const double t = e["t"].get<double>();
        if (t >= t0 - 1e-9 && t < t1 - 1e-9) out.push_back(e["file"].get<std::string>());
    }
    return out;
}

/// Start and stop times of a looping sound, in order: ("start", t) and ("stop", t).
inline std::vector<std::pair<std::string, double>> loopTimeline(const GameRun& run, const std::string& file) {
    std::vector<std::pair<std::string, double>> out;
    std::vector<unsigned> ids;
    for (const json& e : run.events) {
        const std::string ev = e.value("ev", "");
        if (ev == "effect" && e.value("file", "") == file) {
            ids.push_back(e["id"].get<unsigned>());
            out.emplace_back("start", e["t"].get<double>());
        } else if (ev == "effect_stop" &&
                   std::find(ids.begin(), ids.end(), e["id"].get<unsigned>()) != ids.end()) {
            out.emplace_back("stop", e["t"].get<double>());
        }
    }
    return out;
}

/// The patients' voices started at or after time t0, in order.
inline std::vector<std::string> voices(const GameRun& run, double t0 = 0.0) {
    std::vector<std::string> out;
    for (const std::string& f : effectsFrom(run, t0))
        if (f.rfind("char_expr", 0) == 0) out.push_back(f);
    return out;
}

/// What happened from time t on, as the back key's tests read it: effects started ("effect
/// tap.mp3"), sounds stopped ("effects_stop_all", "effect_stop"), host calls ("host showFullAd")
/// and scene changes ("scene LevelScreen"), in order.
inline std::vector<std::string> leaveSequence(const GameRun& run, double t) {
    std::vector<std::string> after;
    for (const json& e : run.events) {
        if (e["t"].get<double>() < t - 1e-9) continue;
        const std::string ev = e.value("ev", "");
        if (ev == "effect") after.push_back("effect " + e.value("file", ""));
        if (ev == "effects_stop_all" || ev == "effect_stop") after.push_back(ev);
        if (ev == "host") after.push_back("host " + e.value("method", ""));
        if (ev == "scene") after.push_back("scene " + e.value("name", ""));
    }
    return after;
}

/// Checks that every dirt piece i lies exactly at pieces[i - 1] (the room's design, held by the
/// test), as the room is built.
inline void expectDirtWhereDesigned(const RoomDump& r, const std::vector<eng::Vec2>& pieces) {
    for (size_t i = 1; i <= pieces.size(); ++i) {
        const json* piece = r.dirt(static_cast<int>(i));
        EXPECT_FLOAT_EQ(num(piece, "x"), pieces[i - 1].x) << "piece " << i;
        EXPECT_FLOAT_EQ(num(piece, "y"), pieces[i - 1].y) << "piece " << i;
    }
}

/// Checks a room with one tool's work left: the done tools' marks are set (tag 1), the last
/// tool's not, and the next button does not pulse yet.
inline void expectOneToolLeft(const RoomDump& before, std::initializer_list<int> done, int left) {
    for (int n : done) EXPECT_EQ(tag(before.mark(n)), 1) << n;
    EXPECT_NE(tag(before.mark(left)), 1);
    EXPECT_EQ(actions(before.next()), 0);
}

/// Checks a complete room: the marks of thumbs first to last show and are set, and the next
/// button pulses between 0.6 and 0.8.
inline void expectMarksSetAndNextPulsing(const RoomDump& complete, int first, int last) {
    for (int n = first; n <= last; ++n) {
        EXPECT_TRUE(visible(complete.mark(n))) << n;
        EXPECT_EQ(tag(complete.mark(n)), 1) << n;
    }
    EXPECT_EQ(actions(complete.next()), 1);  // pulsing
    EXPECT_GE(num(complete.next(), "scaleX"), 0.6f - 1e-4f);
    EXPECT_LE(num(complete.next(), "scaleX"), 0.8f + 1e-4f);
}

/// Checks that the run ended in the scene named scene.
inline void expectEndsIn(const GameRun& run, const std::string& scene) {
    const std::vector<std::string> scenes = run.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), scene);
}

/// How many times needle occurs in text (a missing picture's name in the log, say).
inline size_t occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

/// The checks of a play on an empty asset folder (RoomScript::runWithoutAssets), whose touches
/// can reach no tool (nothing is painted): the run survives them and ends cleanly back in
/// patient selection by the back key, its "room.json" dump shows the room, the pictures in
/// `missing` are among those reported, and every missing picture is reported exactly once,
/// however often the room asks for it.
inline void expectLeftWithoutAssets(const GameRun& run, const std::string& room, const RoomTable& table,
                                    std::initializer_list<std::string> missing) {
    ASSERT_RAN(run);
    ASSERT_TRUE(RoomDump(run.dump("room.json"), room, table).ok());
    EXPECT_EQ(run.scenes().back(), "LevelScreen");
    const std::string report = "picture not found: ";
    std::vector<std::string> reported;
    for (size_t at = run.errors.find(report); at != std::string::npos; at = run.errors.find(report, at + 1)) {
        const size_t from = at + report.size();
        reported.push_back(run.errors.substr(from, run.errors.find_first_of(" \n", from) - from));
    }
    EXPECT_GT(reported.size(), 20u) << run.errors;
    for (const std::string& name : reported)
        EXPECT_EQ(std::count(reported.begin(), reported.end(), name), 1)
            << name << " reported more than once";
    for (const std::string& name : missing)
        EXPECT_EQ(std::count(reported.begin(), reported.end(), name), 1) << name << " not reported";
}

}  // namespace tc::test
