// The driver's script language as a unit: which frame each input lands on, how tap and drag
// expand, the order inside a frame, and the messages for bad scripts (file, line, problem).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Bounded.h"
#include "Script.h"
#include "ScriptInputs.h"

namespace {

using driver::ScriptInput;
using Kind = ScriptInput::Kind;

driver::Script parse(const std::string& text) {
    driver::ScriptResult r = driver::parseScript(text, "s.txt");
    EXPECT_EQ(r.error, "") << text;
    return r.script;
}

// Every input of a script as the host gets them, frame by frame, the moves of drags included.
std::vector<ScriptInput> playAll(const driver::Script& s) {
    driver::ScriptPlayer player(s);
    std::vector<ScriptInput> out;
    for (int64_t f = player.nextFrame(); f >= 0; f = player.nextFrame()) {
        const size_t before = out.size();
        player.take(f, out);
        for (size_t i = before; i < out.size(); ++i) EXPECT_EQ(out[i].frame, f) << "delivered late";
    }
    return out;
}

TEST(DriverScript, TimesGoToTheFirstFrameAtOrAfterThem) {
    // Frame k is at k / 60 s; decimal times that are not exact in binary still land on the
    // frame whose time they name.
    const struct {
        double t;
        int64_t frame;
    } cases[] = {{0, 0},   {0.001, 1}, {1.0 / 60, 1}, {0.0166, 1}, {0.0167, 2}, {0.05, 3},
                 {0.1, 6}, {1.5, 90},  {1.51, 91},    {2, 120},    {60, 3600},  {0.3, 18}};
    for (const auto& c : cases) EXPECT_EQ(driver::frameAt(c.t), c.frame) << c.t;
}

TEST(DriverScript, EachCommandBecomesItsInputs) {
    const driver::Script s = parse(
        "# a comment line\n"
        "0 down 10 20\n"
        "0.1 move 11.5 21   # trailing comment\n"
        "0.2 up 12 22\n"
        "\n"
        "0.5 key back\n"
        "0.6 key 4\n"
        "0.7 tilt 0.1 -0.8 -0.6\n"
        "0.8 background\n"
        "0.9 foreground\n"
        "1 screenshot shots/with space.png\n"
        "1 dump d.json\n"
        "1.2 quit\n");
    // The arrows by name carry the engine's arrow codes (the phone's direction pad).
    const driver::Script arrows = parse("0 key up\n0 key down\n0 key left\n0 key right\n");
    ASSERT_EQ(arrows.inputs.size(), 4u);
    EXPECT_EQ(arrows.inputs[0].key, 19);
    EXPECT_EQ(arrows.inputs[1].key, 20);
    EXPECT_EQ(arrows.inputs[2].key, 21);
    EXPECT_EQ(arrows.inputs[3].key, 22);
    const struct {
        Kind kind;
        int64_t frame;
        int line;
    } want[] = {{Kind::Down, 0, 2},        {Kind::Move, 6, 3},         {Kind::Up, 12, 4},
                {Kind::Key, 30, 6},        {Kind::Key, 36, 7},         {Kind::Tilt, 42, 8},
                {Kind::Background, 48, 9}, {Kind::Foreground, 54, 10}, {Kind::Screenshot, 60, 11},
                {Kind::Dump, 60, 12},      {Kind::Quit, 72, 13}};
    ASSERT_EQ(s.inputs.size(), std::size(want));
    for (size_t i = 0; i < s.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.inputs[i].kind, want[i].kind);
        EXPECT_EQ(s.inputs[i].frame, want[i].frame);
        EXPECT_EQ(s.inputs[i].line, want[i].line);
    }
    EXPECT_FLOAT_EQ(s.inputs[1].x, 11.5f);
    EXPECT_FLOAT_EQ(s.inputs[1].y, 21.0f);
    EXPECT_EQ(s.inputs[3].key, 6) << "the back key is key code 6";
    EXPECT_EQ(s.inputs[4].key, 4);
    EXPECT_DOUBLE_EQ(s.inputs[5].ay, -0.8);
    EXPECT_DOUBLE_EQ(s.inputs[5].az, -0.6);
    EXPECT_EQ(s.inputs[8].file, "shots/with space.png");
    EXPECT_EQ(s.inputs[9].file, "d.json");
}

TEST(DriverScript, TapIsADownThenAnUpFiftyMillisecondsLater) {
    const driver::Script s = parse("1 tap 100 200\n");
    ASSERT_EQ(s.inputs.size(), 2u);
    EXPECT_EQ(s.inputs[0].kind, Kind::Down);
    EXPECT_EQ(s.inputs[0].frame, 60);
    EXPECT_EQ(s.inputs[1].kind, Kind::Up);
    EXPECT_EQ(s.inputs[1].frame, 63);
    EXPECT_EQ(s.inputs[1].x, 100.0f);
    EXPECT_EQ(s.inputs[1].y, 200.0f);
}

TEST(DriverScript, DragMovesOncePerFrameAlongTheLineAndEndsExactly) {
    // 0.1 s from frame 60 to frame 66: a move on each of frames 61..66, the last one exactly
    // on the end point, then the up on the same frame.
    const std::vector<ScriptInput> s = playAll(parse("1 drag 100 200 160 80 0.1\n"));
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s.front().kind, Kind::Down);
    EXPECT_EQ(s.front().frame, 60);
    EXPECT_EQ(s.front().x, 100.0f);
    for (int i = 1; i <= 6; ++i) {
        const ScriptInput& m = s[static_cast<size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(m.kind, Kind::Move);
        EXPECT_EQ(m.frame, 60 + i);
        const double k = i / 6.0;
        EXPECT_NEAR(m.x, 100 + 60 * k, 1e-3);
        EXPECT_NEAR(m.y, 200 - 120 * k, 1e-3);
    }
    EXPECT_EQ(s[6].x, 160.0f);
    EXPECT_EQ(s[6].y, 80.0f);
    EXPECT_EQ(s.back().kind, Kind::Up);
    EXPECT_EQ(s.back().frame, 66);
    EXPECT_EQ(s.back().x, 160.0f);

    // A drag shorter than a frame still moves to its end before the up; a zero one too.
    for (const char* text : {"0.5 drag 0 0 10 10 0.001\n", "0.5 drag 0 0 10 10 0\n"}) {
        const std::vector<ScriptInput> q = playAll(parse(text));
        ASSERT_EQ(q.size(), 3u) << text;
        EXPECT_EQ(q[1].kind, Kind::Move);
        EXPECT_EQ(q[1].x, 10.0f);
        EXPECT_EQ(q[2].kind, Kind::Up);
    }
}

// Drags that overlap each other and later lines are played as they come: each frame gets one
// move of every drag in progress, in line order, before the lines that come after it by time.
TEST(DriverScript, OverlappingDragsInterleaveFrameByFrame) {
    const std::vector<ScriptInput> s =
        playAll(parse("1 drag 0 0 60 0 0.05\n1 drag 100 0 160 0 0.05\n1.02 key 4\n1.05 tap 5 5\n"));
    std::vector<std::string> got;
    for (const ScriptInput& in : s)
        got.push_back(std::to_string(in.frame) + ":" + std::to_string(in.line) + ":" +
                      std::to_string(static_cast<int>(in.kind)));
    // Kinds: 0 down, 1 move, 2 up, 3 key.
    const std::vector<std::string> want = {"60:1:0", "60:2:0", "61:1:1", "61:2:1", "62:3:3",
                                           "62:1:1", "62:2:1", "63:1:1", "63:1:2", "63:2:1",
                                           "63:2:2", "63:4:0", "66:4:2"};
    EXPECT_EQ(got, want);
    // A player asked for a later frame hands over everything due by then, in the same order.
    const driver::Script script = parse("1 drag 0 0 60 0 0.05\n1 drag 100 0 160 0 0.05\n");
    driver::ScriptPlayer late(script);
    std::vector<ScriptInput> all;
    late.take(1000, all);
    EXPECT_EQ(all.size(), 10u);
    EXPECT_TRUE(late.finished());
    EXPECT_EQ(all[2].kind, Kind::Move);
    EXPECT_EQ(all[2].line, 1);
    EXPECT_EQ(all[3].line, 2);
}

TEST(DriverScript, ExpansionsInterleaveWithLaterLinesByTime) {
    // The tap's up (at 1.05) comes after the key at 1.02 and before the screenshot at 1.1.
    const driver::Script s = parse("1 tap 5 5\n1.02 key back\n1.1 screenshot a.png\n");
    ASSERT_EQ(s.inputs.size(), 4u);
    EXPECT_EQ(s.inputs[0].kind, Kind::Down);
    EXPECT_EQ(s.inputs[1].kind, Kind::Key);
    EXPECT_EQ(s.inputs[2].kind, Kind::Up);
    EXPECT_EQ(s.inputs[3].kind, Kind::Screenshot);
    // Inputs of one frame keep file order.
    const driver::Script same = parse("2 key 1\n2 key 2\n2 key 3\n");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(same.inputs[static_cast<size_t>(i)].key, i + 1);
}

TEST(DriverScript, BadScriptsNameTheFileTheLineAndTheProblem) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 tap 1 2\nx tap 1 2\n", "s.txt:2: 'x' is not a time"},
        {"-1 tap 1 2\n", "s.txt:1: '-1' is not a time"},
        {"1e3 tap 1 2\n", "s.txt:1: '1e3' is not a time"},
        {"2 tap 1 2\n# fine\n1 tap 1 2\n", "s.txt:3: time 1 is earlier than the line before"},
        {"1\n", "s.txt:1: a command must follow the time"},
        {"1 jump 1 2\n", "s.txt:1: unknown command 'jump'"},
        {"1 tap 1\n", "s.txt:1: 'tap' takes 2 arguments"},
        {"1 tap 1 2 3\n", "s.txt:1: 'tap' takes 2 arguments"},
        {"1 tap one 2\n", "s.txt:1: 'one' is not a number"},
        {"1 move nan 2\n", "s.txt:1: 'nan' is not a number"},
        {"1 drag 0 0 1 1 -1\n", "s.txt:1: the duration of a drag cannot be negative"},
        {"1 key\n", "s.txt:1: 'key' takes 1 argument"},
        {"1 key menu\n", "s.txt:1: 'menu' is not a key"},
        {"1 key -3\n", "s.txt:1: '-3' is not a key"},
        {"1 tilt 0 0\n", "s.txt:1: 'tilt' takes 3 arguments"},
        {"1 screenshot\n", "s.txt:1: screenshot needs a file name"},
        {"1 dump   # no name\n", "s.txt:1: dump needs a file name"},
        {"1 quit now\n", "s.txt:1: 'quit' takes 0 arguments"},
        {"99999999999999999999999999 quit\n", "s.txt:1: time 99999999999999999999999999 is past the latest"},
        {"1000000.5 quit\n", "s.txt:1: time 1000000.5 is past the latest"},
        {"1 drag 0 0 1 1 1000000000\n", "s.txt:1: a drag lasts at most 3600 s"},
    };
    for (const auto& c : cases) {
        const driver::ScriptResult r = driver::parseScript(c.text, "s.txt");
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "script:\n" << c.text << "error: " << r.error;
        EXPECT_TRUE(r.script.inputs.empty()) << c.text;
    }
    const driver::ScriptResult missing = driver::loadScript("/nonexistent/dir/s.txt");
    EXPECT_EQ(missing.error.rfind("/nonexistent/dir/s.txt:0: cannot read the script", 0), 0u)
        << missing.error;
    const driver::ScriptResult folder = driver::loadScript("/tmp");
    EXPECT_NE(folder.error.find("/tmp:0: cannot read the script"), std::string::npos) << folder.error;
}

TEST(DriverScript, GarbageIsRefusedOrReadButNeverCrashes) {
    // Pseudo-random lines of printable and control bytes, numbers of every size, long lines.
    uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const char* words[] = {"tap",  "drag", "down",       "move", "up",    "key",
                           "tilt", "back", "screenshot", "dump", "quit",  "1e308",
                           "-0",   "nan",  "inf",        "0x10", "1.5.5", "99999999999999999999",
                           "#",    "\t",   ".",          "0.",   "3600",  "1000000"};
    for (int run = 0; run < 300; ++run) {
        std::string text;
        const int lines = static_cast<int>(next() % 6) + 1;
        for (int l = 0; l < lines; ++l) {
            const int n = static_cast<int>(next() % 8);
            for (int w = 0; w < n; ++w) {
                if (next() % 5 == 0) {
                    for (int c = static_cast<int>(next() % 12); c > 0; --c)
                        text += static_cast<char>(next() % 256);
                } else {
                    text += words[next() % std::size(words)];
                }
                text += ' ';
            }
            text += '\n';
        }
        if (run % 50 == 0) text += std::string(100000, '7') + " tap 1 2\n";
        const driver::ScriptResult r = driver::parseScript(text, "g.txt");
        if (!r.error.empty()) {
            EXPECT_EQ(r.error.rfind("g.txt:", 0), 0u) << r.error;
            EXPECT_TRUE(r.script.inputs.empty());
        }
        for (const ScriptInput& in : r.script.inputs) EXPECT_LE(in.frame, 60 * 1000000 + 1);
    }
}

TEST(DriverScript, MinusReadsTheScriptFromStandardInput) {
    std::istringstream in("0.5 tap 1 2\n1 quit\n");
    std::streambuf* saved = std::cin.rdbuf(in.rdbuf());
    const driver::ScriptResult r = driver::loadScript("-");
    std::cin.rdbuf(saved);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.script.inputs.size(), 3u);
    std::istringstream bad("0.5 tap 1 2\noops\n");
    saved = std::cin.rdbuf(bad.rdbuf());
    const driver::ScriptResult b = driver::loadScript("-");
    std::cin.rdbuf(saved);
    EXPECT_EQ(b.error.rfind("-:2: 'oops' is not a time", 0), 0u) << b.error;
}

// Hour-long drags are played as they go, not written out up front: 400 of them in a 10 KB
// script once needed tens of gigabytes of moves and ended the driver in std::bad_alloc.
TEST(DriverScript, HourLongDragsCostNothingUntilTheyPlay) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "0 drag 10 10 700 900 3600\n";
    text += "1 quit\n";
    ASSERT_LT(text.size(), 11000u);
    EXPECT_EQ(tc::test::runBounded(size_t{256} << 20,
                                   [&] {
                                       const driver::ScriptResult r = driver::parseScript(text, "drags.txt");
                                       if (!r.error.empty()) return false;
                                       // A minute of play: 400 moves a frame, nothing kept.
                                       driver::ScriptPlayer player(r.script);
                                       std::vector<ScriptInput> due;
                                       for (int64_t f = 0; f < 3600; ++f) {
                                           due.clear();
                                           player.take(f, due);
                                           if (f > 0 && due.size() < 400u) return false;
                                       }
                                       return true;
                                   }),
              "");
}

// What a script read as it plays delivers: the same inputs on the same frames in the same order
// as the script parsed whole, whatever the lines' expansions (ups of taps and drags landing among
// later lines, moves of drags under way, several inputs in one frame).
TEST(DriverScript, AScriptReadAsItPlaysDeliversWhatTheWholeScriptDoes) {
    const std::string scripts[] = {
        "0.5 tap 1 2\n0.52 down 3 4\n0.53 up 3 4\n0.6 quit\n",
        "0 drag 10 10 100 100 0.5\n0.1 tap 5 5\n0.1 key back\n0.25 drag 1 1 2 2 0\n0.4 move 7 7\n1 quit\n",
        "# comment\n\n1 screenshot a b.png\n1 dump d.json\n1 tilt 0 0 1\n1.0166 background\n2 foreground\n",
        "0 drag 0 0 600 0 3\n0 drag 0 10 600 10 1\n0.99 tap 3 3\n3 quit\n",
    };
    for (const std::string& text : scripts) {
        SCOPED_TRACE(text);
        const std::vector<ScriptInput> whole = playAll(parse(text));
        std::istringstream in(text);
        driver::ScriptStream stream(in, "s.txt");
        std::vector<ScriptInput> streamed;
        for (int64_t f = 0; !stream.finished() && f < 100000; ++f) {
            ScriptInput e;
            while (stream.next(f, e)) {
                EXPECT_EQ(e.frame, f) << "delivered late";
                streamed.push_back(e);
            }
        }
        EXPECT_EQ(stream.error(), "");
        ASSERT_EQ(streamed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(streamed[i].kind, whole[i].kind);
            EXPECT_EQ(streamed[i].frame, whole[i].frame);
            EXPECT_EQ(streamed[i].line, whole[i].line);
            EXPECT_EQ(streamed[i].x, whole[i].x);
            EXPECT_EQ(streamed[i].file, whole[i].file);
        }
    }
}

// A bad line met while playing ends the stream there: what came before it was delivered, nothing
// after, and the message names file and line as a whole script's check does.
TEST(DriverScript, ABadLineEndsAStreamWhereItIsMet) {
    std::istringstream in("0.5 tap 1 2\n1 tap 3 4\n1.5 jump\n2 tap 5 6\n");
    driver::ScriptStream stream(in, "-");
    std::vector<Kind> got;
    for (int64_t f = 0; !stream.finished() && f < 1000; ++f) {
        ScriptInput e;
        while (stream.next(f, e)) got.push_back(e.kind);
    }
    EXPECT_TRUE(stream.finished());
    EXPECT_EQ(got, (std::vector<Kind>{Kind::Down, Kind::Up, Kind::Down, Kind::Up}));
    EXPECT_EQ(stream.error(), "-:3: unknown command 'jump'");
    std::istringstream again("0.5 tap 1 2\n1 tap 3 4\n1.5 jump\n2 tap 5 6\n");
    EXPECT_EQ(driver::checkScript(again, "-"), "-:3: unknown command 'jump'");
}

// Read as it plays, a script of any length costs memory by what is pending: 100,000 lines are
// played with the heap never more than 4 MiB above where it started (the whole script parsed
// holds about 24 MB).
TEST(DriverScript, AHundredThousandLinesPlayInBoundedMemory) {
    // The lines are made as the stream asks for them, as a pipe would hand them over.
    struct Lines : std::streambuf {
        int next = 0;
        std::string line;
        int_type underflow() override {
            if (next >= 100000) return traits_type::eof();
            line = std::to_string(next / 1000.0) + " tap " + std::to_string(next % 700) + " 100\n";
            ++next;
            setg(line.data(), line.data(), line.data() + line.size());
            return traits_type::to_int_type(line[0]);
        }
    };
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    Lines lines;
    std::istream in(&lines);
    const size_t start = heap();
    size_t peak = start, delivered = 0;
    {
        driver::ScriptStream stream(in, "-");
        ScriptInput e;
        for (int64_t f = 0; !stream.finished() && f < 10000; ++f) {
            while (stream.next(f, e)) ++delivered;
            peak = std::max(peak, heap());
        }
        EXPECT_TRUE(stream.finished());
    }
    EXPECT_EQ(delivered, 200000u);
    EXPECT_LT(peak - start, size_t{4} << 20) << "the stream held " << (peak - start) << " bytes";
}

// Lines of one time made for as long as the stream asks, as `yes "0.5 tap 100 100"` would pipe
// them: ends only when limit lines were made (0: never).
struct SameTime : std::streambuf {
    explicit SameTime(std::string l, long n = 0) : text(std::move(l)), limit(n) {}
    std::string text;
    long limit;
    long made = 0;
    int_type underflow() override {
        if (limit > 0 && made >= limit) return traits_type::eof();
        ++made;
        setg(text.data(), text.data(), text.data() + text.size());
        return traits_type::to_int_type(text[0]);
    }
};

// An endless run of same-time taps: every frame takes at most its share and hands the rest on,
// the ups follow once their frame has come, and the heap stays within 4 MiB of where it started (before,
// the taps' frame never ended and their ups piled up without end).
TEST(DriverScript, AnEndlessRunOfSameTimeTapsPlaysOnInBoundedMemory) {
    const std::string outcome = tc::test::runBounded(size_t{1} << 30, [] {
        const auto heap = [] {
            const struct mallinfo2 m = mallinfo2();
            return m.uordblks + m.hblkhd;
        };
        SameTime lines("0.5 tap 100 100\n");
        std::istream in(&lines);
        const size_t start = heap();
        size_t peak = start;
        size_t downs = 0, ups = 0;
        bool ok = true;
        driver::ScriptStream stream(in, "-");
        for (int64_t f = 0; f < 120; ++f) {
            size_t taken = 0;
            ScriptInput e;
            while (stream.next(f, e)) {
                ++taken;
                (e.kind == Kind::Down ? downs : ups) += 1;
            }
            if (taken > driver::ScriptStream::kMostInputsAFrame) ok = false;
            if (f >= 33 && taken == 0) ok = false;  // every frame from the first ups' on plays some
            peak = std::max(peak, heap());
        }
        std::printf("downs %zu ups %zu, the heap grew by %zu bytes\n", downs, ups, peak - start);
        std::fflush(stdout);
        return ok && ups > 0 && downs > 0 && peak - start < (size_t{4} << 20);
    });
    EXPECT_EQ(outcome, "");
}

// Up to a frame's share a run of same-time inputs plays exactly as the whole script does; over
// it, each frame takes at most its share and the rest go to the next frames in order: the downs
// in line order, the ups too, every down before its own up, none early, none lost.
TEST(DriverScript, InputsOverAFramesShareGoToTheNextFramesInOrder) {
    for (const size_t taps : {size_t{2000}, size_t{3 * driver::ScriptStream::kMostInputsAFrame}}) {
        SCOPED_TRACE(taps);
        std::string text;
        for (size_t i = 0; i < taps; ++i) text += "0.5 tap " + std::to_string(i % 700) + " 100\n";
        const std::vector<ScriptInput> whole = playAll(parse(text));
        std::istringstream in(text);
        driver::ScriptStream stream(in, "s.txt");
        std::vector<ScriptInput> streamed;
        size_t most = 0;
        for (int64_t f = 0; !stream.finished() && f < 1000; ++f) {
            size_t n = 0;
            ScriptInput e;
            while (stream.next(f, e)) {
                EXPECT_GE(f, e.frame) << "delivered early";
                streamed.push_back(e);
                ++n;
            }
            most = std::max(most, n);
        }
        ASSERT_EQ(streamed.size(), whole.size());
        const bool overTheShare = whole.size() > driver::ScriptStream::kMostInputsAFrame;
        EXPECT_EQ(most, overTheShare ? driver::ScriptStream::kMostInputsAFrame : taps);
        if (!overTheShare) {
            for (size_t i = 0; i < whole.size(); ++i) {
                ASSERT_EQ(streamed[i].line, whole[i].line) << i;
                ASSERT_EQ(streamed[i].kind, whole[i].kind) << i;
                ASSERT_EQ(streamed[i].frame, whole[i].frame) << i;
            }
            continue;
        }
        std::vector<int> downLines, upLines;
        for (const ScriptInput& e : streamed) (e.kind == Kind::Down ? downLines : upLines).push_back(e.line);
        EXPECT_TRUE(std::is_sorted(downLines.begin(), downLines.end()));
        EXPECT_TRUE(std::is_sorted(upLines.begin(), upLines.end()));
        std::vector<size_t> downAt(taps + 1), upAt(taps + 1);
        for (size_t i = 0; i < streamed.size(); ++i)
            (streamed[i].kind == Kind::Down ? downAt : upAt)[static_cast<size_t>(streamed[i].line)] = i;
        for (size_t l = 1; l <= taps; ++l) ASSERT_LT(downAt[l], upAt[l]) << l;
    }
}

// A frame's share of a script, as every host takes it: the game's inputs in order, the
// screenshots and dumps apart for after the update, and a quit that ends the taking (what comes
// after it in the same frame is never taken).
TEST(DriverScript, AFramesInputsAreSplitIntoTheGamesAndTheOutputsUpToAQuit) {
    std::istringstream in(
        "1 tap 5 5\n1 screenshot a.png\n1 key back\n1 dump d.json\n1 quit\n1 tap 9 9\n1 screenshot "
        "late.png\n");
    driver::ScriptStream stream(in, "s.txt");
    driver::FrameInputs frame;
    struct Case {
        int64_t frame;
        std::vector<Kind> inputs, outputs;
        bool quit;
    };
    const Case cases[] = {
        {0, {}, {}, false},
        {59, {}, {}, false},
        {60, {Kind::Down, Kind::Key}, {Kind::Screenshot, Kind::Dump}, true},
    };
    for (const Case& c : cases) {
        driver::takeFrameInputs(stream, c.frame, frame);
        std::vector<Kind> inputs, outputs;
        for (const ScriptInput& e : frame.inputs) inputs.push_back(e.kind);
        for (const ScriptInput& e : frame.outputs) outputs.push_back(e.kind);
        EXPECT_EQ(inputs, c.inputs) << c.frame;
        EXPECT_EQ(outputs, c.outputs) << c.frame;
        EXPECT_EQ(frame.quit, c.quit) << c.frame;
        EXPECT_EQ(frame.screenshot(), !c.outputs.empty()) << c.frame;
    }
    EXPECT_EQ(frame.outputs.front().file, "a.png");
}

}  // namespace
