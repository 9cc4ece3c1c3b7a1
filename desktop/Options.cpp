// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Options.h"

#include <charconv>

#include "eng/base/Decimal.h"

namespace desktop {

namespace {

// Reads a plain decimal number from 0 to max. from_chars stops at the first character that is no
// digit, so comparing p with end is what refuses "12a"; signs and leading spaces are refused as
// well. On false, out may already hold a number that was too large, so callers use it only after
// true.
bool parseUint(const std::string& s, uint64_t max, uint64_t& out) {
    // Twenty digits hold the largest uint64_t, 18446744073709551615; leading zeros count towards
    // the limit.
    if (s.empty() || s.size() > 20) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out <= max;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool parseSize(const std::string& s, int& w, int& h) {
    // The first x splits the text: "768x1024" gives "768" and "1024", while "1x2x3" leaves "2x3",
    // which parseUint() refuses. A missing side becomes an empty string and is refused there too.
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!parseUint(s.substr(0, x), 16384, a) || !parseUint(s.substr(x + 1), 16384, b) || a == 0 || b == 0)
        return false;
    // Written only once both sides are good, so a refused size leaves the caller's width and
    // height as they were.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The text is kept by hand: an option or default changed in parseOptions() or Options has to be
// changed here as well.
std::string usage() {
    return "usage: toothclinic [options]\n"
           "\n"
           "  --size WxH          frame size in pixels of the window or offscreen surface (768x1024)\n"
           "  --headless          no window: offscreen rendering on a virtual clock of 60 frames a\n"
           "                      second, run back to back; ends when the script ends\n"
           "  --seed N            seed of the game's random generator (default: from the clock)\n"
           "  --script FILE       input script, one 'T COMMAND ARGS' per line; '-' reads stdin\n"
           "  --events FILE       write observable events as JSON Lines\n"
           "  --data-dir DIR      the game's writable directory (key-value store, Image_Save.png)\n"
           "  --assets DIR        asset root (default: the built or installed assets)\n"
           "  --draw-every-frame  headless: draw every frame, not only those with a screenshot\n"
           "  --plain-render      draw every picture as queued, nothing skipped, cached or\n"
           "                      unblended, at the window's own size (the same picture, for\n"
           "                      comparing)\n"
           "  --scene-scale S     pixels per design unit the scene is drawn at where the window\n"
           "                      has 1.75 times those pixels or more, shown magnified to fill\n"
           "                      it (default 1; 0: at the window's own size, as --plain-render)\n"
           "  --whole-frames      headless: draw each frame whole, not only what changed since the\n"
           "                      (the same picture, for comparing)\n"
           "  --show-redraws      draw only what changed, in a window too, and outline the\n"
           "                      rectangles each frame redraws\n"
           "  --pictures-dir DIR  where saved pictures go, in a folder 'Tooth Clinic' (default: the\n"
           "                      user's pictures folder; headless: DATA-DIR/Pictures)\n"
           "  --audio-out FILE    write the game's sound into FILE (WAV, 16-bit stereo, 44.1 kHz)\n"
           "                      instead of the sound card: the phone's mixer on the run's clock\n"
           "                      (headless: the virtual clock), so a run can be heard and measured\n"
           "  --exit-answer A     headless: answer 'yes' or 'no' (default) to the exit dialog\n"
           "  --start SCENE       start in this scene instead of the splash (MainScreen,\n"
           "                      LevelScreen, PlayArea, Find_View, Teeth_Color ...)\n"
           "  --patient N         the chosen patient, 1 to 4 (default 1)\n"
           "  --accelerometer A   'yes' or 'no': whether the device has a tilt sensor (default: the\n"
           "                      sensors SDL finds; headless: no)\n"
           "  --help              this text\n"
           "  --version           the game's version\n"
           "\n"
           "Script commands: down X Y | move X Y | up X Y | tap X Y | drag X1 Y1 X2 Y2 D |\n"
           "key back | key up|down|left|right | key N | tilt X Y Z | background | foreground |\n"
           "screenshot FILE |\n"
           "dump FILE | quit. Coordinates are frame pixels from the top left; '#' starts a comment.\n"
           "\n"
           "Window keys: F11 or Alt+Enter full screen; Escape or Backspace is the back key; the\n"
           "arrow keys tilt the device while the game uses the accelerometer, where it has none.\n";
}

// Walks the arguments once, left to right, and returns at the first problem. Options read before
// it stay set in the result, so the caller has to look at error first. A repeated option is not
// refused: the later value wins. Combinations are not checked either, so --exit-answer passes
// without --headless.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names with two dashes are split, at the first '=', so "--script=a=b" gives the
        // value "a=b". "-h=1" stays whole and ends as an unknown option.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // Sets a switch. "--headless=no" is refused rather than read as true; in "--headless no"
        // the second word is taken as an option of its own and refused as unknown.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                r.error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Fetches a value from behind '=' or from the next argument. On false, r.error is set and
        // the caller must return r at once.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Moving i on keeps the loop from reading the value as an option. The next
                // argument is taken whatever it looks like: "--script --headless" names a script
                // "--headless".
                out = args[++i];
            } else {
                r.error = name + " needs a value";
                return false;
            }
            // Catches "--events=" and an empty argument alike; the text options use empty for "not
            // given", so an empty value would otherwise vanish in silence.
            if (out.empty()) {
                r.error = name + " needs a non-empty value";
                return false;
            }
            return true;
        };
        std::string v;
        if (name == "--headless") {
            if (!flag(o.headless)) return r;
        } else if (name == "--draw-every-frame") {
            if (!flag(o.drawEveryFrame)) return r;
        } else if (name == "--plain-render") {
            if (!flag(o.plainRender)) return r;
        } else if (name == "--whole-frames") {
            if (!flag(o.wholeFrames)) return r;
        } else if (name == "--show-redraws") {
            if (!flag(o.showRedraws)) return r;
        } else if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return r;
        } else if (name == "--version") {
            if (!flag(o.version)) return r;
        } else if (name == "--size") {
            if (!value(v)) return r;
            if (!parseSize(v, o.width, o.height)) {
                r.error = "--size: expected WxH with sides from 1 to 16384, got '" + v + "'";
                return r;
            }
            // Kept apart because 768x1024 given by hand looks the same as the default.
            o.sizeGiven = true;
        } else if (name == "--scene-scale") {
            if (!value(v)) return r;
            double s = 0;
            // The accepted range is written out and then negated, so a NaN, which fails each
            // comparison, is refused too.
            if (!eng::parseDecimal(v, s) || !(s == 0 || (s >= 0.25 && s <= 16))) {
                r.error = "--scene-scale: expected 0 or a number from 0.25 to 16, got '" + v + "'";
                return r;
            }
            o.sceneScale = static_cast<float>(s);
        } else if (name == "--seed") {
            if (!value(v)) return r;
            uint64_t s = 0;
            // The bound keeps the cast below lossless: 4294967295 passes, 4294967296 does not.
            if (!parseUint(v, UINT32_MAX, s)) {
                r.error = "--seed: expected a whole number from 0 to 4294967295, got '" + v + "'";
                return r;
            }
            o.seed = static_cast<uint32_t>(s);
        } else if (name == "--script") {
            if (!value(o.script)) return r;
        } else if (name == "--events") {
            if (!value(o.events)) return r;
        } else if (name == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (name == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (name == "--pictures-dir") {
            if (!value(o.picturesDir)) return r;
        } else if (name == "--audio-out") {
            if (!value(o.audioOut)) return r;
        } else if (name == "--exit-answer") {
            if (!value(v)) return r;
            if (v != "yes" && v != "no") {
                r.error = "--exit-answer: expected 'yes' or 'no', got '" + v + "'";
                return r;
            }
            o.exitAnswerYes = v == "yes";
        } else if (name == "--accelerometer") {
            if (!value(v)) return r;
            if (v != "yes" && v != "no") {
                r.error = "--accelerometer: expected 'yes' or 'no', got '" + v + "'";
                return r;
            }
            // Assigning fills the optional, so "no" is an answer of its own and differs from
            // leaving the option out.
            o.accelerometer = v == "yes";
        } else if (name == "--start") {
            if (!value(o.start)) return r;
        } else if (name == "--patient") {
            if (!value(v)) return r;
            // Comparing a single character refuses "04" and "+1" without parsing a number; below,
            // '3' - '0' gives 3.
            if (v.size() != 1 || v[0] < '1' || v[0] > '4') {
                r.error = "--patient: expected 1, 2, 3 or 4, got '" + v + "'";
                return r;
            }
            o.patient = v[0] - '0';
        } else {
            // args[i] rather than name, so the message shows the argument as typed, with its
            // "=value". Stray words without dashes end here too.
            r.error = "unknown option '" + args[i] + "' (try --help)";
            return r;
        }
    }
    return r;
}

}  // namespace desktop
