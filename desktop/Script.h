// Input scripts of the driver: one "T COMMAND ARGS..." per line, T in seconds from the start,
// never smaller than the line before, '#' to the end of a line is a comment. A script is
// checked whole before the run starts and turned into a list of timed inputs, each bound to a
// frame of the 60 Hz clock: an input with time T goes to the first frame at or after T (frame k
// is at k / 60 s), before that frame's update. tap and drag expand into downs, moves and ups.
// Inputs of one frame come in order of time, then of the line that made them.
// Owned by the platform engineer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct ScriptInput {
    enum class Kind { Down, Move, Up, Key, Tilt, Background, Foreground, Screenshot, Dump, Quit };
    Kind kind = Kind::Quit;
    int64_t frame = 0;              // the frame it is delivered at
    double time = 0;                // its own time in seconds (a move's is its frame's time)
    int line = 0;                   // the script line it comes from
    float x = 0, y = 0;             // touches: frame pixels from the top left
    int key = 0;                    // key code (the back key is 6)
    double ax = 0, ay = 0, az = 0;  // tilt, in g
    std::string file;               // screenshot and dump
};

struct Script {
    std::string name;                 // as given on the command line ("-" for standard input)
    std::vector<ScriptInput> inputs;  // in delivery order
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

}  // namespace desktop
