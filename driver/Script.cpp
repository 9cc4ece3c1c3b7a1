// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace driver {

namespace {

using Kind = ScriptInput::Kind;

// frameAt turns seconds into frames with this and moveAt turns frames back into seconds, so both
// must use the same rate.
constexpr double kFps = 60.0;
// Decimal times like 0.05 are not exact in binary; a frame is "at or after" T within this.
constexpr double kTimeTolerance = 1e-6;
// Bounds that keep frame numbers and a drag's moves countable: a typo like "1000000000 quit"
// or a drag of a billion seconds is refused instead of running (or filling memory) for ever.
constexpr double kLatestTime = 1e6;
// At 60 frames a second this allows up to 216000 moves for one drag.
constexpr double kLongestDrag = 3600;

// The words are views into s, not copies: they live only as long as its text, and parseLine relies
// on this to find where a command's name ends in the line.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// from_chars takes no leading plus, so it is removed first. The fixed format leaves the "e3" of
// "1e3" unread, and the p == end test then refuses the word; isfinite turns away "inf" and "nan".
bool parseNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out, std::chars_format::fixed);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// A time: digits with an optional fraction ("2", "1.5", ".25"), no sign, no exponent.
bool parseTime(std::string_view s, double& out) {
    if (s.empty() || s.size() > 32) return false;
    bool digit = false;
    int dots = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.')
            ++dots;
        else
            return false;
    }
    // At least one digit is required, so "." alone fails, as does "1.2.3" with its two dots.
    return digit && dots <= 1 && parseNumber(s, out);
}

bool parseKey(std::string_view s, int& out) {
    // Named keys carry the engine's key codes (eng::KeyCode).
    const std::pair<std::string_view, int> named[] = {
        {"back", 6}, {"up", 19}, {"down", 20}, {"left", 21}, {"right", 22}};
    for (const auto& [name, code] : named)
        if (s == name) {
            out = code;
            return true;
        }
    // Nine digits at most, so the largest number, 999999999, still fits an int. A minus sign
    // parses but fails the test for out >= 0.
    if (s.empty() || s.size() > 9) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

struct Command {
    const char* name;
    int args;  // number of arguments; -1: the rest of the line as one file name
    const char* usage;
};

// Delivery order: frame, then time, then line, then the step within the line.
bool deliveredBefore(const ScriptInput& a, const ScriptInput& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    if (a.time != b.time) return a.time < b.time;
    if (a.line != b.line) return a.line < b.line;
    // Steps are 0 for a down, 1 for a drag's moves and 2 for the up of a tap or drag. A drag of 0
    // seconds has one frame, time and line for all three, and only the step keeps them in the
    // order down, move, up.
    return a.step < b.step;
}

// parseLine checks the argument count against this table and quotes the usage in its messages. A
// new command needs an entry here and its handling there: a branch of its own, or a line in kPlain
// if it has no numbers.
constexpr Command kCommands[] = {
    {"down", 2, "down X Y"},
    {"move", 2, "move X Y"},
    {"up", 2, "up X Y"},
    {"tap", 2, "tap X Y"},
    {"drag", 5, "drag X1 Y1 X2 Y2 D"},
    {"key", 1, "key back | key up | key down | key left | key right | key N"},
    {"tilt", 3, "tilt X Y Z"},
    {"background", 0, "background"},
    {"foreground", 0, "foreground"},
    {"screenshot", -1, "screenshot FILE"},
    {"dump", -1, "dump FILE"},
    {"quit", 0, "quit"},
};

}  // namespace

// The first frame at or after t, never below 0. For 0.05 the product is 3, less 0.00006 of
// tolerance, and ceil gives 3; 0.051 gives about 3.06 and so frame 4. Without the tolerance a
// product a hair above 3 would slip to frame 4.
int64_t frameAt(double t) {
    if (t <= 0) return 0;
    return static_cast<int64_t>(std::ceil(t * kFps - kTimeTolerance * kFps));
}

// The drag's position at frame f, on a straight line at even speed. From x 0 to 100, starting at 1
// s and lasting 0.5 s, the up is on frame 90; frame 75 is 1.25 s, so k is 0.5 and x is 50.
ScriptInput ScriptDrag::moveAt(int64_t f) const {
    ScriptInput e;
    e.kind = Kind::Move;
    e.line = line;
    e.step = 1;
    e.frame = f;
    double x = x2, y = y2;
    if (f >= upFrame) {
        e.time = time + duration;  // the last move lands exactly on the end point
    } else {
        e.time = static_cast<double>(f) / kFps;
        // The duration is above 0 here: a drag of 0 seconds goes up on the frame it goes down, so
        // its single move takes the branch above and nothing is divided by zero.
        const double k = std::clamp((e.time - time) / duration, 0.0, 1.0);
        x = x1 + (x2 - x1) * k;
        y = y1 + (y2 - y1) * k;
    }
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return e;
}

// Appends what is due up to and including frame and has not been handed out yet. The cursors only
// move forward, so frames should be asked for in rising order; when some are skipped, their
// inputs, drag moves included, all come with the next call.
void ScriptPlayer::take(int64_t frame, std::vector<ScriptInput>& out) {
    const size_t first = out.size();
    const std::vector<ScriptInput>& inputs = script_.inputs;
    while (nextInput_ < inputs.size() && inputs[nextInput_].frame <= frame)
        out.push_back(inputs[nextInput_++]);
    const std::vector<ScriptDrag>& drags = script_.drags;
    // One cursor is enough because parseScript keeps drags in line order and refuses a time
    // earlier than the line before, so downFrame never falls along the list.
    while (nextDrag_ < drags.size() && drags[nextDrag_].downFrame <= frame) {
        const ScriptDrag& d = drags[nextDrag_++];
        // Moves begin on the frame after the down, unless down and up share a frame; then one move
        // still goes there to reach the end point. Down on 60 and up on 90 give moves on 61 to 90.
        // The entry points into script_.drags, which must not change while the drag runs.
        active_.push_back({&d, d.upFrame == d.downFrame ? d.downFrame : d.downFrame + 1});
    }
    for (Active& a : active_)
        for (; a.next <= frame && a.next <= a.drag->upFrame; ++a.next) out.push_back(a.drag->moveAt(a.next));
    std::erase_if(active_, [](const Active& a) { return a.next > a.drag->upFrame; });
    // Only the part added by this call is sorted; what the caller already had in out keeps its
    // place.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), deliveredBefore);
}

// The earliest frame that still has something to deliver, or -1 once inputs and drags are used up.
// Finished drags are erased in take(), so an entry in active_ has at least one move left.
int64_t ScriptPlayer::nextFrame() const {
    int64_t best = -1;
    const auto consider = [&](int64_t f) {
        if (best < 0 || f < best) best = f;
    };
    if (nextInput_ < script_.inputs.size()) consider(script_.inputs[nextInput_].frame);
    if (nextDrag_ < script_.drags.size()) consider(script_.drags[nextDrag_].downFrame);
    for (const Active& a : active_) consider(a.next);
    return best;
}

namespace {

// Parses one line (lineNo, 1-based) onto out and drags; the problem, or empty for a good or empty
// line. previous is the time of the line before, updated.
std::string parseLine(std::string_view line, int lineNo, double& previous, std::vector<ScriptInput>& out,
                      std::vector<ScriptDrag>& drags) {
    // The comment is cut before anything else is looked at, so a file name cannot hold a '#'.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = splitWords(line);
    if (words.empty()) return {};

    double t = 0;
    if (!parseTime(words[0], t))
        return std::string("'" + std::string(words[0]) + "' is not a time in seconds (like 1.5)");
    if (t > kLatestTime)
        return std::string("time " + std::string(words[0]) +
                           " is past the latest a script may use (1000000 s)");
    // Equal times are allowed; such lines keep their order through the line number.
    if (t < previous) {
        std::ostringstream m;
        m << "time " << words[0] << " is earlier than the line before (" << previous << ")";
        return std::string(m.str());
    }
    // ScriptStream reads this value as the earliest time an unread line can have, so it must
    // follow each accepted time. Empty and comment lines return before this point and leave it
    // alone.
    previous = t;
    if (words.size() < 2) return std::string("a command must follow the time");
    const std::string_view cmdName = words[1];
    const Command* cmd = nullptr;
    for (const Command& c : kCommands)
        if (cmdName == c.name) cmd = &c;
    if (!cmd) return std::string("unknown command '" + std::string(cmdName) + "'");

    std::string file;
    std::vector<double> num;
    if (cmd->args < 0) {
        // The file name is the rest of the line, so it may hold spaces.
        const auto start = static_cast<size_t>(cmdName.data() + cmdName.size() - line.data());
        // cmdName is a view into line, so the pointer difference is an offset: in "2 dump a
        // b.json" the name starts at 2 and is 4 long, so rest starts at 6 and trims to "a b.json".
        std::string_view rest = line.substr(start);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.remove_suffix(1);
        if (rest.empty()) return std::string(std::string(cmd->name) + " needs a file name: " + cmd->usage);
        file = rest;
    } else {
        // The time and the command's name are the 2 words that are not arguments.
        if (static_cast<int>(words.size()) - 2 != cmd->args)
            return std::string("'" + std::string(cmdName) + "' takes " + std::to_string(cmd->args) +
                               " argument" + (cmd->args == 1 ? "" : "s") + ": " + cmd->usage);
    }

    ScriptInput in;
    in.time = t;
    in.frame = frameAt(t);
    in.line = lineNo;
    // Handled before the number loop below, since the argument may be a name such as "left".
    if (cmdName == "key") {
        if (!parseKey(words[2], in.key))
            return std::string("'" + std::string(words[2]) +
                               "' is not a key: key back | key up|down|left|right | key N (N >= 0)");
        in.kind = Kind::Key;
        out.push_back(in);
        return {};
    }
    // A file command has -1 here, which max turns into no rounds at all.
    for (int a = 0; a < std::max(cmd->args, 0); ++a) {
        double v = 0;
        if (!parseNumber(words[static_cast<size_t>(a) + 2], v))
            return std::string("'" + std::string(words[static_cast<size_t>(a) + 2]) +
                               "' is not a number: " + cmd->usage);
        num.push_back(v);
    }
    auto touch = [&](Kind k, double tt, double x, double y, int step = 0) {
        ScriptInput e = in;
        e.kind = k;
        e.step = step;
        e.time = tt;
        e.frame = frameAt(tt);
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        out.push_back(e);
    };
    if (cmdName == "down") {
        touch(Kind::Down, t, num[0], num[1]);
    } else if (cmdName == "move") {
        touch(Kind::Move, t, num[0], num[1]);
    } else if (cmdName == "up") {
        touch(Kind::Up, t, num[0], num[1]);
    } else if (cmdName == "tap") {
        touch(Kind::Down, t, num[0], num[1]);
        // The up follows the down by 0.05 s, three frames: a tap at 1 goes down on frame 60 and up
        // on 63. A later line at 1.02 falls between them, which is why the inputs are ordered
        // again after parsing.
        touch(Kind::Up, t + 0.05, num[0], num[1], 2);
    } else if (cmdName == "drag") {
        const double d = num[4];
        if (d < 0) return std::string("the duration of a drag cannot be negative");
        if (d > kLongestDrag) return std::string("a drag lasts at most 3600 s (one move per frame)");
        touch(Kind::Down, t, num[0], num[1]);
        // The moves are not made here. This record is enough for moveAt to give each one on its
        // frame, so a long drag costs no more memory than a short one.
        drags.push_back({lineNo, t, d, num[0], num[1], num[2], num[3], frameAt(t), frameAt(t + d)});
        // This has the same time and frame as the drag's last move, so step 2 is what puts the up
        // after it.
        touch(Kind::Up, t + d, num[2], num[3], 2);
    } else if (cmdName == "tilt") {
        in.kind = Kind::Tilt;
        in.ax = num[0];
        in.ay = num[1];
        in.az = num[2];
        out.push_back(in);
    } else {
        static constexpr std::pair<const char*, Kind> kPlain[] = {{"background", Kind::Background},
                                                                  {"foreground", Kind::Foreground},
                                                                  {"screenshot", Kind::Screenshot},
                                                                  {"dump", Kind::Dump},
                                                                  {"quit", Kind::Quit}};
        for (const auto& [n, k] : kPlain)
            if (cmdName == n) in.kind = k;
        in.file = file;
        out.push_back(in);
    }
    return {};
}

}  // namespace

ScriptResult parseScript(std::string_view text, const std::string& name) {
    ScriptResult r;
    r.script.name = name;
    double previous = 0;
    int lineNo = 0;
    size_t pos = 0;
    // The <= and the + 1 let the last line count even without a newline. Text ending in a newline
    // gives one more, empty line, which is harmless.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::string problem = parseLine(line, lineNo, previous, r.script.inputs, r.script.drags);
        if (!problem.empty()) {
            r.error = name + ":" + std::to_string(lineNo) + ": " + problem;
            // A script is taken whole or not at all: on the first problem the inputs of the good
            // lines before it are dropped too.
            r.script.inputs.clear();
            r.script.drags.clear();
            return r;
        }
    }
    // Expansions (the up of a tap or a drag) interleave with later lines by time.
    std::stable_sort(r.script.inputs.begin(), r.script.inputs.end(), deliveredBefore);
    return r;
}

ScriptResult loadScript(const std::string& path) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::error_code ec;
        std::ifstream in(path, std::ios::binary);
        if (!in || std::filesystem::is_directory(path, ec)) {
            ScriptResult r;
            r.error = path + ":0: cannot read the script: " +
                      (in ? std::string("it is a folder") : std::strerror(errno));
            return r;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            ScriptResult r;
            r.error = path + ":0: cannot read the script";
            return r;
        }
    }
    return parseScript(text, path);
}

// Runs the parser of parseScript over the stream and throws away what each line makes, so memory
// stays at one line's worth and the messages are the same. Empty means no problem was found; the
// stream is used up.
std::string checkScript(std::istream& in, const std::string& name) {
    std::string line;
    std::vector<ScriptInput> made;
    std::vector<ScriptDrag> drags;
    double previous = 0;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        made.clear();
        drags.clear();
        if (std::string problem = parseLine(line, lineNo, previous, made, drags); !problem.empty())
            return name + ":" + std::to_string(lineNo) + ": " + problem;
    }
    return in.bad() ? name + ":0: cannot read the script" : std::string();
}

// The stream is borrowed: the caller must keep it alive as long as this object reads from it.
ScriptStream::ScriptStream(std::istream& in, std::string name) : in_(&in), name_(std::move(name)) {}

// in_ is set from own_, so own_ has to be declared before in_ in the class; members are
// initialised in the order of their declaration.
ScriptStream::ScriptStream(std::unique_ptr<std::istream> in, std::string name)
    : own_(std::move(in)), in_(own_.get()), name_(std::move(name)) {}

// Takes one line into pending_ and drags_, or sets ended_ at the end of input or on a problem. An
// error stops further reading only: inputs from the good lines before it stay pending and are
// still delivered by next().
void ScriptStream::readLine() {
    std::string line;
    // A line is read whole, but no longer than a line of a script may sensibly be.
    constexpr size_t kLongestLine = size_t{1} << 16;
    if (!std::getline(*in_, line)) {
        if (in_->bad()) error_ = name_ + ":" + std::to_string(lineNo_ + 1) + ": cannot read the script";
        ended_ = true;
        return;
    }
    ++lineNo_;
    if (line.size() > kLongestLine) {
        error_ = name_ + ":" + std::to_string(lineNo_) + ": the line is longer than 65536 bytes";
        ended_ = true;
        return;
    }
    std::vector<ScriptInput> made;
    std::vector<ScriptDrag> drags;
    const std::string problem = parseLine(line, lineNo_, previous_, made, drags);
    if (!problem.empty()) {
        error_ = name_ + ":" + std::to_string(lineNo_) + ": " + problem;
        ended_ = true;
        return;
    }
    for (ScriptInput& e : made) {
        pending_.push_back(std::move(e));
        // The standard heap keeps its largest element in front; with the reversed order of
        // deliveredAfter that is the input to deliver first.
        std::push_heap(pending_.begin(), pending_.end(), deliveredAfter);
    }
    // The drag is copied, as the local vector ends with this call. Its first move follows the same
    // rule as in ScriptPlayer::take.
    for (const ScriptDrag& d : drags)
        drags_.push_back({d, d.upFrame == d.downFrame ? d.downFrame : d.downFrame + 1});
}

bool ScriptStream::deliveredAfter(const ScriptInput& a, const ScriptInput& b) {
    return deliveredBefore(b, a);
}

// Gives one input per call; the host repeats the call with the same frame until it returns false.
// A new frame number starts the count against kMostInputsAFrame again.
bool ScriptStream::next(int64_t frame, ScriptInput& out) {
    if (frame != frame_) {
        frame_ = frame;
        takenThisFrame_ = 0;
    }
    if (takenThisFrame_ >= kMostInputsAFrame) return false;  // the rest waits for the next frame
    while (true) {
        // The moves of drags under way, up to this frame, join what is pending.
        for (Drag& d : drags_)
            for (; d.next <= frame && d.next <= d.drag.upFrame; ++d.next) {
                pending_.push_back(d.drag.moveAt(d.next));
                std::push_heap(pending_.begin(), pending_.end(), deliveredAfter);
            }
        std::erase_if(drags_, [](const Drag& d) { return d.next > d.drag.upFrame; });
        // The first pending input goes once no line still unread can come before it: unread
        // lines have later times (or the same and later line numbers). When too much waits, it
        // goes without waiting for them.
        const bool full = pending_.size() + drags_.size() >= kMostWaiting;
        // Take a tap at 1 followed by a line "1.02 move 5 5". On frame 63 the up, at 1.05, is due,
        // but previous_ is still 1, so the next line is read first. The move then sorts ahead of
        // the up and goes out before it.
        if (!pending_.empty() && pending_.front().frame <= frame &&
            (ended_ || full || pending_.front().time <= previous_)) {
            std::pop_heap(pending_.begin(), pending_.end(), deliveredAfter);
            out = std::move(pending_.back());
            pending_.pop_back();
            ++takenThisFrame_;
            return true;
        }
        // Read on only while a line due by this frame may still come, and there is room.
        if (ended_ || full || frameAt(previous_) > frame) return false;
        readLine();
    }
}

// Also true after an error, once what was pending is out, so it does not mean that the script was
// good.
bool ScriptStream::finished() const {
    return ended_ && pending_.empty() && drags_.empty();
}

}  // namespace driver
