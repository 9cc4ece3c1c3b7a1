// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "RoomTool.h"
#include "SceneDirectory.h"

namespace tc::monkey {

using test::GameRun;
using test::json;

namespace {

// splitmix64: tiny, and the same numbers everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    /// Uniform in [0, n); n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return unit() < p; }

  private:
    uint64_t state_;
};

struct Line {
    int64_t ms;  // time in whole milliseconds, so the written times sort as they are written
    std::string text;
};

enum Gesture {
    Tap,
    Burst,
    Drag,
    Stroke,
    BackMidStroke,
    AwayMidStroke,
    Tilts,
    Back,
    Oddity,
    Rest,
    Hurry,
    kGestures
};

// One child's temper for a whole script: how often each kind of gesture comes.
struct Temper {
    double weights[kGestures];
};

class Writer {
  public:
    Writer(uint32_t seed, const Layout& layout, const std::string& scene) : rng_(seed), layout_(layout) {
        spots_ = spotsOf(scene);
        for (const std::string& other : playedScenes())
            if (other != scene)
                elsewhere_.insert(elsewhere_.end(), spotsOf(other).begin(), spotsOf(other).end());
    }

    Rng& rng() { return rng_; }

    void add(double t, const std::string& text) {
        lines_.push_back({static_cast<int64_t>(std::llround(t * 1000.0)), text});
        last_ = std::max(last_, t);
    }
    void touch(double t, const char* kind, double x, double y) {
        // Appended in order: `kind + (" " + ...)` inserts at the front, which GCC 12 at -O3 takes
        // for an overlapping copy (a false -Wrestrict).
        std::string line(kind);
        line += ' ';
        line += xy(x, y);
        add(t, line);
    }

    /// A point in view pixels: a spot of the scene played (with the finger's wobble), one of
    /// another scene (the child gets there too), or anywhere, now and then a little outside the
    /// frame, as a finger sliding off the glass reports.
    void point(double& x, double& y) {
        const double w = layout_.width, h = layout_.height;
        const double r = rng_.unit();
        const std::vector<Spot>* from = r < 0.45 ? &spots_ : r < 0.6 ? &elsewhere_ : nullptr;
        if (from && !from->empty()) {
            at((*from)[static_cast<size_t>(rng_.below(static_cast<int>(from->size())))], x, y);
            x += rng_.uniform(-30, 30);
            y += rng_.uniform(-30, 30);
        } else if (rng_.chance(0.05)) {
            x = rng_.uniform(-40, w + 40);
            y = rng_.uniform(-40, h + 40);
        } else {
            x = rng_.uniform(0, w);
            y = rng_.uniform(0, h);
        }
    }

    /// A spot in view pixels, exactly.
    void at(const Spot& s, double& x, double& y) const {
        const double y0 = s.y + (layout_.tall && s.top ? 167.0 : 0.0);
        const double gy = layout_.tall ? 512.0 + (y0 - 512.0) * 0.75 : y0;
        x = s.x * layout_.width / 768.0;
        y = (1024.0 - gy) * layout_.height / 1024.0;
    }

    /// A finger sliding from where it is to (x2, y2) over `seconds`, one move a frame.
    double slide(double t, double seconds, double& x, double& y, double x2, double y2) {
        const int frames = std::max(1, static_cast<int>(seconds * 60.0));
        const double x1 = x, y1 = y;
        for (int f = 1; f <= frames; ++f) {
            t += 1.0 / 60.0;
            x = x1 + (x2 - x1) * f / frames;
            y = y1 + (y2 - y1) * f / frames;
            touch(t, "move", x, y);
        }
        return t;
    }

    /// A wandering finger from (x, y): moves every one to three frames for `seconds`.
    /// A scrubbing finger reports several moves within one frame.
    double wander(double t, double seconds, double& x, double& y) {
        const double end = t + seconds;
        const int perFrame = rng_.chance(0.2) ? 2 + rng_.below(20) : 1;
        double tx = 0, ty = 0;
        point(tx, ty);
        while (t < end) {
            t += (1 + rng_.below(3)) / 60.0;
            if (rng_.chance(0.03)) point(tx, ty);  // a new aim
            for (int i = 0; i < perFrame; ++i) {
                x += (tx - x) * 0.08 + rng_.uniform(-6, 6);
                y += (ty - y) * 0.08 + rng_.uniform(-6, 6);
                touch(t, "move", x, y);
            }
        }
        return t;
    }

    double last() const { return last_; }

    std::string text(double end) {
        std::stable_sort(lines_.begin(), lines_.end(),
                         [](const Line& a, const Line& b) { return a.ms < b.ms; });
        std::ostringstream out;
        out << "# monkey script\n";
        char t[32];
        for (const Line& l : lines_) {
            std::snprintf(t, sizeof t, "%lld.%03lld ", static_cast<long long>(l.ms / 1000),
                          static_cast<long long>(l.ms % 1000));
            out << t << l.text << "\n";
        }
        const auto endMs = static_cast<long long>(std::llround(end * 1000.0));
        std::snprintf(t, sizeof t, "%lld.%03lld ", endMs / 1000, endMs % 1000);
        out << t << "dump end.json\n";
        std::snprintf(t, sizeof t, "%lld.%03lld ", (endMs + 100) / 1000, (endMs + 100) % 1000);
        out << t << "quit\n";
        return out.str();
    }

  private:
    static std::string xy(double x, double y) {
        char b[64];
        std::snprintf(b, sizeof b, "%.1f %.1f", x, y);
        return b;
    }

    Rng rng_;
    Layout layout_;
    std::vector<Spot> spots_;
    std::vector<Spot> elsewhere_;
    std::vector<Line> lines_;
    double last_ = 0;
};

Temper temperOf(Rng& rng) {
    // Tap, Burst, Drag, Stroke, BackMidStroke, AwayMidStroke, Tilts, Back, Oddity, Rest
    static const Temper kTempers[] = {
        {{30, 10, 20, 15, 1, 3, 5, 1, 3, 12, 5}},   // stays in the scene, mostly
        {{25, 15, 15, 15, 4, 6, 5, 3, 5, 7, 8}},    // restless
        {{15, 25, 10, 10, 2, 8, 10, 2, 10, 8, 5}},  // all fingers
    };
    return kTempers[rng.below(3)];
}

// The quickest way on out of each scene, taken in a hurry: the finger that finishes it does not
// stop there but goes on moving (through the fade into the next scene), pressing back or
// leaving the app on the way now and then.
const char* const kRoute[5] = {"MainScreen", "LevelScreen", "PlayArea", "Find_View", "Teeth_Color"};

double hurry(Writer& w, double t, const std::string& scene) {
    Rng& rng = w.rng();
    double x = 0, y = 0;
    auto tapAt = [&](const Spot& s) {
        w.at(s, x, y);
        w.touch(t, "tap", x, y);
        t += rng.uniform(0.1, 0.8);
    };
    if (scene == "MainScreen") {
        tapAt({155, 248 - 120.0f * static_cast<float>(rng.below(2))});
    } else if (scene == "LevelScreen") {
        tapAt({384, 612});
    } else if (scene == "PlayArea") {
        // The first touch lights the lamp; next skips to the toothbrush, which comes in within
        // half a second; the brush carried to the mouth fades into the germ hunt.
        tapAt({384, 100});
        tapAt({720, 970, true});
        t += rng.uniform(0.2, 0.6);
        double mx = 0, my = 0;
        w.at({397, 630}, mx, my);
        w.at({60, 250}, x, y);
        w.touch(t, "down", x, y);
        t = w.slide(t, rng.uniform(0.2, 0.8), x, y, mx, my);
    } else if (scene == "Teeth_Color") {
        // The studio's next brings the camera; a photo, then its save and close buttons (taps
        // around where they are), or the drawing mode: a drawing button, a thumb of its picker,
        // strokes on the canvas, and back.
        tapAt({720, 970, true});
        if (rng.chance(0.5)) {
            tapAt({384, 240});
            t += rng.uniform(0.3, 1.0);
            for (int i = 0; i < 4; ++i)
                tapAt({static_cast<float>(rng.uniform(300, 700)), static_cast<float>(rng.uniform(100, 950))});
        } else {
            tapAt({690, 970, true});
            const float buttons[3] = {210, 390, 570};
            const float columns[3] = {206, 391, 574};
            const float rows[3] = {652, 522, 387};
            tapAt({buttons[rng.below(3)], 225});
            t += rng.uniform(0.3, 0.8);
            tapAt({columns[rng.below(3)], rows[rng.below(3)]});
            t += rng.uniform(0.3, 0.8);
            for (int i = 0; i < 3; ++i) {
                w.point(x, y);
                w.touch(t, "down", x, y);
                t = w.wander(t, rng.uniform(0.1, 1.5), x, y);
                w.touch(t, "up", x, y);
                t += rng.uniform(0, 0.3);
            }
            if (rng.chance(0.7)) tapAt({52, 877});  // the drawing mode's back
        }
        w.touch(t, "down", x, y);
    } else {
        tapAt({720, 970, true});  // the germ hunt's next
        w.touch(t, "down", x, y);
    }
    // On past the end of the route, the finger still down (a tap's up already came: then these
    // moves and this up belong to no touch, which is odd input too).
    t = w.wander(t, rng.uniform(0, 1.5), x, y);
    if (rng.chance(0.2)) w.add(t, "key back");
    if (rng.chance(0.1)) {
        w.add(t, "background");
        t += rng.uniform(0.05, 0.5);
        w.add(t, "foreground");
    }
    t = w.wander(t, rng.uniform(0, 1.0), x, y);
    w.touch(t, "up", x, y);
    return t;
}

}  // namespace

std::vector<std::string> playedScenes() {
    std::vector<std::string> out = SceneDirectory::names();
    std::erase(out, "SplashScreen");
    return out;
}

const std::vector<Spot>& spotsOf(const std::string& scene) {
    // The settings gear and its unfolded row, top left of every play scene.
    static const std::vector<Spot> kPanel = {{49, 972},  {150, 972}, {250, 972},
                                             {350, 972}, {450, 972}, {550, 972}};
    static const std::map<std::string, std::vector<Spot>> kSpots = {
        {"MainScreen",
         {{155, 248},
          {155, 128},
          {710, 970},
          {385, 165},
          {385, 45},
          {600, 165},
          {600, 45},
          {350, 995},
          {560, 300}}},
        {"LevelScreen", {{674, 150}, {84, 150}, {60, 970, true}, {384, 612}, {384, 500}}},
        {"PlayArea",
         {{30, 235},
          {152, 262},
          {266, 277},
          {422, 277},
          {582, 250},
          {761, 131},
          {720, 970},
          {380, 530},
          {467, 461},
          {481, 614},
          {422, 619},
          {516, 468},
          {231, 603},
          {321, 623},
          {340, 478},
          {274, 612}}},
        {"Find_View",
         {{127, 171},
          {315, 216},
          {485, 216},
          {684, 124},
          {720, 970},
          {90, 900},
          {384, 512},
          {384, 646},
          {635, 569},
          {448, 770},
          {364, 416},
          {273, 692},
          {453, 572},
          {594, 701}}},
        {"Teeth_Color",
         {{160, 145},
          {600, 145},
          {720, 970},
          {690, 970},
          {226, 492},
          {305, 459},
          {413, 452},
          {516, 476},
          {235, 598},
          {320, 619},
          {425, 619},
          {526, 597},
          {130, 450},
          {630, 450},
          {384, 240},
          {537, 895}}},
        // The album: back, its buttons, the photo and the thumbnails on the table.
        {"AlbumScreen",
         {{80, 955, true},
          {678, 700},
          {678, 575},
          {678, 450},
          {90, 575},
          {384, 575},
          {384, 150},
          {504, 150}}},
    };
    static std::map<std::string, std::vector<Spot>> withPanel;
    auto done = withPanel.find(scene);
    if (done != withPanel.end()) return done->second;
    std::vector<Spot> spots;
    if (auto it = kSpots.find(scene); it != kSpots.end()) spots = it->second;
    // A room without spots of its own: its tray's thumbs, its dirt, the next button and the
    // mouth, from the room's own table.
    const auto rooms = SceneDirectory::rooms();
    const auto room =
        std::find_if(rooms.begin(), rooms.end(), [&](const auto& r) { return scene == r.name; });
    if (spots.empty() && room != rooms.end()) {
        const RoomTable& table = room->table();
        for (int n = 0; n < table.tools(); ++n)
            spots.push_back({table.tool[n].thumbPos.x, table.tool[n].thumbPos.y});
        for (int n = 0; n < table.dirtCount(); ++n) spots.push_back({table.dirtPos[n].x, table.dirtPos[n].y});
        spots.push_back({table.nextButtonPos.x, table.nextButtonPos.y, table.nextButtonRaisedByIphonePos});
        spots.push_back({380, 530});
    }
    if (scene != "MainScreen" && scene != "LevelScreen")
        spots.insert(spots.end(), kPanel.begin(), kPanel.end());
    return withPanel.emplace(scene, std::move(spots)).first->second;
}

std::string makeScript(uint32_t seed, double seconds, const Layout& layout, const std::string& scene,
                       ScriptShape* shape) {
    Writer w(seed, layout, scene);
    Rng& rng = w.rng();
    const Temper temper = temperOf(rng);
    double total = 0;
    for (double v : temper.weights) total += v;
    auto pick = [&] {
        double r = rng.uniform(0, total);
        for (int g = 0; g < kGestures; ++g) {
            if (r < temper.weights[g]) return static_cast<Gesture>(g);
            r -= temper.weights[g];
        }
        return Rest;
    };

    bool away = false;  // the app is in the background
    int gestures = 0;
    double t = rng.uniform(0.1, 1.0);
    while (t < seconds) {
        ++gestures;
        double x = 0, y = 0;
        w.point(x, y);
        switch (pick()) {
            case Tap:
                w.touch(t, "tap", x, y);
                t += 0.05;
                break;
            case Burst: {
                // Several fingers at once-ish: downs and ups of different places in a jumble.
                const int n = 3 + rng.below(6);
                for (int i = 0; i < n; ++i) {
                    w.point(x, y);
                    const char* kinds[] = {"down", "down", "up", "move", "tap"};
                    w.touch(t, kinds[rng.below(5)], x, y);
                    t += rng.uniform(0, 0.04);
                }
                w.touch(t, "up", x, y);
                break;
            }
            case Drag: {
                double x2 = 0, y2 = 0;
                w.point(x2, y2);
                const double d = rng.chance(0.2) ? rng.uniform(0, 0.1) : rng.uniform(0.2, 4.0);
                char b[96];
                std::snprintf(b, sizeof b, "drag %.1f %.1f %.1f %.1f %.3f", x, y, x2, y2, d);
                w.add(t, b);
                t += d;
                break;
            }
            case Stroke:
                w.touch(t, "down", x, y);
                t = w.wander(t, rng.uniform(0.3, 8.0), x, y);
                w.touch(t, "up", x, y);
                break;
            case BackMidStroke:
                w.touch(t, "down", x, y);
                t = w.wander(t, rng.uniform(0.1, 2.0), x, y);
                w.add(t, "key back");
                if (rng.chance(0.3)) w.add(t + rng.uniform(0, 0.3), "key back");
                t = w.wander(t, rng.uniform(0, 1.5), x, y);
                if (rng.chance(0.8)) w.touch(t, "up", x, y);
                break;
            case AwayMidStroke: {
                w.touch(t, "down", x, y);
                t = w.wander(t, rng.uniform(0.1, 2.0), x, y);
                w.add(t, "background");
                away = true;
                const int how = rng.below(3);
                if (how == 0) t = w.wander(t, rng.uniform(0, 1.0), x, y);  // the finger still moving
                if (how == 1) w.touch(t + 0.02, "up", x, y);               // lifted while away
                t += rng.uniform(0.05, 3.0);
                if (rng.chance(0.2)) w.add(t, "background");
                w.add(t, "foreground");
                away = false;
                if (rng.chance(0.2)) w.add(t, "foreground");
                if (how != 1) {
                    t = w.wander(t, rng.uniform(0, 1.0), x, y);
                    if (rng.chance(0.7)) w.touch(t, "up", x, y);
                }
                break;
            }
            case Tilts: {
                const int n = 3 + rng.below(30);
                const double g = rng.chance(0.1) ? 20.0 : 2.0;
                for (int i = 0; i < n; ++i) {
                    char b[96];
                    std::snprintf(b, sizeof b, "tilt %.3f %.3f %.3f", rng.uniform(-g, g), rng.uniform(-g, g),
                                  rng.uniform(-g, g));
                    w.add(t, b);
                    t += 1.0 / 60.0 * (1 + rng.below(4));
                }
                break;
            }
            case Back:
                // The plain back key waits a while, or most runs would leave their scene at once.
                if (t < 0.4 * seconds) break;
                w.add(t, "key back");
                if (rng.chance(0.4)) {  // a finger lands in the same frame
                    w.touch(t, "down", x, y);
                    t = w.wander(t, rng.uniform(0, 1.0), x, y);
                    w.touch(t, "up", x, y);
                }
                if (rng.chance(0.3)) w.add(t + rng.uniform(0, 0.2), "key back");
                break;
            case Oddity: {
                // What a well-behaved touch screen would not send, sent anyway.
                switch (rng.below(6)) {
                    case 0:
                        w.touch(t, "up", x, y);
                        break;
                    case 1:
                        w.touch(t, "move", x, y);
                        break;
                    case 2:
                        w.add(t, "foreground");
                        break;
                    case 3:
                        w.add(t, "key " + std::to_string(rng.below(200)));
                        break;
                    case 4:
                        w.touch(t, "down", x, y);
                        w.touch(t, "down", x + 50, y + 50);
                        w.touch(t, "up", x, y);
                        break;
                    default: {
                        char b[96];
                        std::snprintf(b, sizeof b, "drag %.1f %.1f %.1f %.1f 0", x, y, x, y);
                        w.add(t, b);
                        break;
                    }
                }
                break;
            }
            case Hurry:
                if (t < 0.3 * seconds) break;  // the scene played is played a while first
                t = hurry(w, t, rng.chance(0.6) ? scene : kRoute[rng.below(5)]);
                break;
            case Rest:
            case kGestures:
                t += rng.uniform(0.5, 3.0);
                break;
        }
        t += rng.chance(0.3) ? rng.uniform(0, 0.05) : rng.uniform(0.05, 1.2);
    }
    if (away) w.add(t, "foreground");
    const double end = std::max(seconds, w.last()) + 0.5;
    if (shape) {
        shape->gestures = gestures;
        shape->seconds = end;
    }
    return w.text(end);
}

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool isString(const json& e, const char* key) {
    return e.contains(key) && e[key].is_string();
}
bool isBool(const json& e, const char* key) {
    return e.contains(key) && e[key].is_boolean();
}
bool isNumber(const json& e, const char* key) {
    return e.contains(key) && e[key].is_number() && std::isfinite(e[key].get<double>());
}
bool isId(const json& e) {
    return e.contains("id") && e["id"].is_number_integer();
}

// What is wrong with one event's fields (empty: nothing).
std::string badFields(const json& e) {
    const std::string ev = e.value("ev", "");
    if (ev == "scene") {
        if (!isString(e, "name")) return "a scene without a name";
        const std::string tr = isString(e, "transition") ? e["transition"].get<std::string>() : "";
        if (tr != "none" && tr != "fade") return "a scene with transition '" + tr + "'";
        if (tr == "fade" && !isNumber(e, "duration")) return "a fade without a duration";
    } else if (ev == "effect") {
        if (!isString(e, "file") || e["file"].get<std::string>().empty()) return "an effect without a file";
        if (!isId(e) || e["id"].get<int64_t>() <= 0) return "an effect without a positive id";
        if (!isBool(e, "loop")) return "an effect without loop";
    } else if (ev == "effect_stop") {
        if (!isId(e)) return "an effect_stop without an id";
    } else if (ev == "music") {
        if (!isString(e, "file") || !isBool(e, "loop")) return "music without file or loop";
    } else if (ev == "volume") {
        const std::string ch = isString(e, "channel") ? e["channel"].get<std::string>() : "";
        if (ch != "music" && ch != "effects") return "a volume of channel '" + ch + "'";
        if (!isNumber(e, "value") || e["value"].get<double>() < 0 || e["value"].get<double>() > 1)
            return "a volume outside 0 to 1";
    } else if (ev == "host") {
        static const std::set<std::string> kMethods = {"showFullAd", "showExitDialog", "moreApps",
                                                       "SaveImageToAlbum", "ShowShareDailog"};
        if (!isString(e, "method") || !kMethods.count(e["method"].get<std::string>()))
            return "an unknown host request";
    } else if (ev == "file") {
        if (!isString(e, "name") || !e.contains("bytes") || !e["bytes"].is_number_integer() ||
            e["bytes"].get<int64_t>() < 0)
            return "a file without name or size";
    } else if (ev == "kv") {
        if (!isString(e, "key") || !e.contains("value")) return "a kv entry without key or value";
    } else if (ev == "album_saved") {
        if (!isString(e, "file")) return "a saved photo without its file";
    } else if (ev == "album_failed" || ev == "kv_flush_failed") {
        // Nothing in a monkey's run may keep a photo or the store from the disk.
        return ev + ": " +
               (isString(e, "reason") ? e["reason"].get<std::string>() : std::string("(no reason)"));
    } else if (ev == "accelerometer") {
        if (!isBool(e, "enabled")) return "accelerometer without enabled";
    } else if (ev == "loop") {
        if (!isBool(e, "running")) return "loop without running";
    } else if (ev == "album") {
        if (!isBool(e, "full") || (!isBool(e, "kept") && !e.contains("removed")))
            return "an album event without its outcome";
    } else if (ev == "calm") {
        if (!isBool(e, "platform") || !isBool(e, "calm")) return "a calm event without its settings";
    } else if (ev == "corner") {
        if (!isBool(e, "open")) return "a corner event without open";
    } else if (ev == "gate") {
        static const std::set<std::string> kStates = {"open", "wrong", "locked", "passed", "closed"};
        if (!isString(e, "state") || !kStates.count(e["state"].get<std::string>()))
            return "a gate in no known state";
    } else if (ev == "rest") {
        static const std::set<std::string> kStates = {"due", "resting", "woken"};
        if (!isString(e, "state") || !kStates.count(e["state"].get<std::string>()))
            return "a rest in no known state";
        if (e["state"] == "due" && !isNumber(e, "played")) return "a rest due without the play counted";
    } else if (ev != "kv_flush" && ev != "effects_stop_all" && ev != "effects_pause_all" &&
               ev != "effects_resume_all" && ev != "music_pause" && ev != "music_resume") {
        return "an unknown event '" + ev + "'";
    }
    return {};
}

std::string at(const json& e) {
    std::ostringstream s;
    s << "t=" << (e.contains("t") && e["t"].is_number() ? e["t"].get<double>() : -1.0);
    return s.str();
}

}  // namespace

std::vector<std::string> checkRun(const GameRun& run, const std::string& start) {
    std::vector<std::string> out;
    if (run.status != 0) out.push_back("exit status " + std::to_string(run.status));
    // Errors the game logs, sanitizer reports, uncaught exceptions: each such line once.
    std::istringstream err(run.errors);
    int reported = 0;
    for (std::string line; std::getline(err, line) && reported < 5;) {
        for (const char* bad : {"[error]", "ERROR", "runtime error", "Sanitizer", "terminate called"})
            if (line.find(bad) != std::string::npos) {
                out.push_back("standard error: " + line);
                ++reported;
                break;
            }
    }

    // Every line of the log is one JSON object (the harness drops the ones that are not).
    size_t lines = 0;
    std::istringstream log(readAll(run.path("events.jsonl")));
    for (std::string l; std::getline(log, l);) lines += l.empty() ? 0 : 1;
    if (lines != run.events.size())
        out.push_back(std::to_string(lines - run.events.size()) + " lines of the event log are not JSON");

    const std::vector<std::string> names = SceneDirectory::names();
    const std::set<std::string> known(names.begin(), names.end());
    double lastT = 0;
    std::set<int64_t> ids;
    for (const json& e : run.events) {
        if (!e.is_object() || !isNumber(e, "t") || !isString(e, "ev")) {
            out.push_back("an event without t or ev: " + e.dump());
            continue;
        }
        const double t = e["t"].get<double>();
        if (t < lastT) out.push_back("time goes back at " + e.dump());
        lastT = std::max(lastT, t);
        if (std::string bad = badFields(e); !bad.empty()) out.push_back(at(e) + ": " + bad + ": " + e.dump());
        if (e["ev"] == "scene" && isString(e, "name") && !known.count(e["name"].get<std::string>()))
            out.push_back(at(e) + ": a scene the game does not have: " + e["name"].get<std::string>());
        if (e["ev"] == "effect" && isId(e) && !ids.insert(e["id"].get<int64_t>()).second)
            out.push_back(at(e) + ": effect id used twice: " + e.dump());
    }

    const std::vector<std::string> scenes = run.scenes();
    const auto first =
        std::find_if(scenes.begin(), scenes.end(), [](const std::string& s) { return s != "SplashScreen"; });
    if (first == scenes.end() || *first != start) out.push_back("the run did not start in " + start);

    // A looping effect belongs to the scene running when it started (no scene starts one in
    // its setup, which is reported before the scene itself) and must be stopped by the time
    // that scene is left.
    struct Live {
        std::string file;
        double t;
        size_t owner;  // index of the owning scene's event, or npos before any scene
    };
    std::map<int64_t, Live> live;
    size_t current = std::string::npos;
    const std::vector<json>& ev = run.events;
    for (size_t i = 0; i < ev.size(); ++i) {
        const json& e = ev[i];
        const std::string kind = e.value("ev", "");
        if (kind == "effect" && e.value("loop", false) && isId(e)) {
            const size_t owner = current;
            const double t = e.value("t", 0.0);
            live[e["id"].get<int64_t>()] = {e.value("file", ""), t, owner};
        } else if (kind == "effect_stop" && isId(e)) {
            live.erase(e["id"].get<int64_t>());
        } else if (kind == "effects_stop_all") {
            live.clear();
        } else if (kind == "scene") {
            for (auto it = live.begin(); it != live.end();) {
                const std::string from = it->second.owner == std::string::npos
                                             ? "(start)"
                                             : ev[it->second.owner].value("name", "?");
                std::ostringstream m;
                m << at(e) << ": looping " << it->second.file << " (started at t=" << it->second.t << " in "
                  << from << ") still plays when " << from << " is left for " << e.value("name", "?");
                out.push_back(m.str());
                it = live.erase(it);
            }
            current = i;
        }
    }

    // A file the game reports complete is on disk whole: the last report of each name gives
    // its size.
    std::map<std::string, int64_t> files;
    for (const json& e : run.eventsOf("file"))
        if (isString(e, "name") && e.contains("bytes") && e["bytes"].is_number_integer())
            files[e["name"].get<std::string>()] = e["bytes"].get<int64_t>();
    for (const auto& [name, bytes] : files) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(run.path("data/" + name), ec);
        if (ec || static_cast<int64_t>(size) != bytes)
            out.push_back("file " + name + " reported with " + std::to_string(bytes) + " bytes, on disk " +
                          (ec ? std::string("missing") : std::to_string(size)));
    }

    // The frame loop runs again after the last return to the foreground.
    const std::vector<json> loops = run.eventsOf("loop");
    if (!loops.empty() && !loops.back().value("running", false))
        out.push_back("the frame loop is stopped at the end of the run (" + at(loops.back()) + ")");

    // The script's last dump is written only when the run gets that far.
    const json end = run.dump("end.json");
    if (!end.is_object() || end.value("type", "") != "Scene")
        out.push_back("the run ended before its script did (no end.json)");
    return out;
}

}  // namespace tc::monkey
