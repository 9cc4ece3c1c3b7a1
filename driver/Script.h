// Input scripts of the driver: one "T COMMAND ARGS..." per line, T in seconds from the start,
// never smaller than the line before, '#' to the end of a line is a comment. A script is
// checked whole before the run starts and turned into a list of timed inputs, each bound to a
// frame of the 60 Hz clock: an input with time T goes to the first frame at or after T (frame k
// is at k / 60 s), before that frame's update. tap and drag expand into downs, moves and ups.
// Inputs of one frame come in order of time, then of the line that made them.
// A drag's moves (one a frame, up to an hour of them) are not stored: ScriptPlayer makes each
// when its frame comes, so a script costs memory in proportion to its lines, not to its drags'
// lengths. Portable C++ only: every host that plays scripts links it (driver/).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

struct ScriptInput {
    enum class Kind { Down, Move, Up, Key, Tilt, Background, Foreground, Screenshot, Dump, Quit };
    Kind kind = Kind::Quit;
    int64_t frame = 0;              // the frame it is delivered at
    double time = 0;                // its own time in seconds (a move's is its frame's time)
    int line = 0;                   // the script line it comes from
    int step = 0;                   // within its line: 0 first, 1 a drag's move, 2 the last (up)
    float x = 0, y = 0;             // touches: frame pixels from the top left
    int key = 0;                    // key code (the back key is 6)
    double ax = 0, ay = 0, az = 0;  // tilt, in g
    std::string file;               // screenshot and dump
};

/// A drag's moves, made as they come due: one on each frame after the down's up to the up's,
/// along the straight line, the last exactly on the end point (a drag within one frame: one
/// move to the end point on that frame).
struct ScriptDrag {
    int line = 0;
    double time = 0, duration = 0;  // seconds
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int64_t downFrame = 0, upFrame = 0;
    /// The move delivered on frame f (downFrame < f <= upFrame, or f == upFrame == downFrame).
    ScriptInput moveAt(int64_t f) const;
};

struct Script {
    std::string name;                 // as given on the command line ("-" for standard input)
    std::vector<ScriptInput> inputs;  // in delivery order, without the moves of drags
    std::vector<ScriptDrag> drags;    // in order of their down
};

/// Plays a script: hands out the inputs due by a frame, the moves of drags included, in
/// delivery order. Keeps a reference to the script, which must outlive it.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(const Script& script) : script_(script) {}
    /// Appends to out every input due at or before frame not handed out yet, in order.
    void take(int64_t frame, std::vector<ScriptInput>& out);
    /// The first frame at which something is still to come; -1 when the script is done.
    int64_t nextFrame() const;
    bool finished() const { return nextFrame() < 0; }

  private:
    struct Active {
        const ScriptDrag* drag;
        int64_t next;  // the frame of its next move
    };
    const Script& script_;
    size_t nextInput_ = 0;
    size_t nextDrag_ = 0;
    std::vector<Active> active_;
};

struct ScriptResult {
    Script script;
    std::string error;  // "NAME:LINE: problem", empty when the script is good
};

/// The first frame of the 60 Hz clock whose time is at or after t seconds.
int64_t frameAt(double t);
/// Parses a whole script; name is used in error messages.
ScriptResult parseScript(std::string_view text, const std::string& name);
/// Reads and parses a file ("-" reads standard input); an unreadable file is an error too.
ScriptResult loadScript(const std::string& path);

/// The first bad line of a whole script read line by line (in constant memory), as
/// "NAME:LINE: problem"; empty for a good script.
std::string checkScript(std::istream& in, const std::string& name);

/// A script read as it plays, a few lines ahead of the frame: an endless or huge script (from
/// standard input, a FIFO, a file) costs memory by what is pending (inputs read and not yet
/// due, drags under way), never by its length. Delivers the same inputs in the same order as
/// parseScript and ScriptPlayer, within two bounds no ordinary script comes near: a frame takes
/// at most kMostInputsAFrame inputs (the rest follow on the next frames, in order), and at most
/// kMostWaiting inputs and drags wait at once (when so many do, no line is read until the
/// earliest has gone, which goes once its frame has come, before same-time lines still unread).
/// So an endless run of lines of one time plays on with bounded memory instead of holding its
/// frame for ever. A bad line ends the stream where it is met: error() names the file and line,
/// and nothing after it is delivered. Portable C++ only.
class ScriptStream {
  public:
    /// Most inputs one frame takes.
    static constexpr size_t kMostInputsAFrame = 4096;
    /// Most inputs read and not yet delivered, and drags under way, at once.
    static constexpr size_t kMostWaiting = 4096;

    /// Reads from in, which must outlive the stream; name is for messages.
    ScriptStream(std::istream& in, std::string name);
    /// Reads from a stream of its own.
    ScriptStream(std::unique_ptr<std::istream> in, std::string name);
    /// The next input due at or before frame, in delivery order, reading lines as needed;
    /// false when nothing more is due by then (or the stream ended).
    bool next(int64_t frame, ScriptInput& out);
    /// True once the script has ended (or met a bad line) and everything in it was delivered.
    bool finished() const;
    /// "NAME:LINE: problem" of a bad line or a read error; empty while there is none.
    const std::string& error() const { return error_; }

  private:
    struct Drag {
        ScriptDrag drag;
        int64_t next;  // the frame of its next move
    };
    static bool deliveredAfter(const ScriptInput& a, const ScriptInput& b);
    void readLine();
    std::unique_ptr<std::istream> own_;
    std::istream* in_;
    std::string name_;
    std::string error_;
    int lineNo_ = 0;
    double previous_ = 0;  // the time of the last line read: no line still unread is earlier
    bool ended_ = false;
    int64_t frame_ = -1;                // the frame last asked for
    size_t takenThisFrame_ = 0;         // inputs handed out at frame_
    std::vector<ScriptInput> pending_;  // a heap, the first to deliver on top
    std::vector<Drag> drags_;
};

}  // namespace driver
