// Runs the whole game the way a player meets it: the built `toothclinic` executable, headless,
// with a script, a fixed seed and a fresh folder of its own, and hands back what it reported —
// exit status, the event log, scene dumps and screenshots (files named in the script land in the
// run's folder). Tests of whole flows use this; nothing in the game is mocked. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tc::test {

using json = nlohmann::json;

struct RunOptions {
    uint32_t seed = 1;
    std::string size = "768x1024";   // frame size WxH (640x1136 gives the tall layout)
    std::string start;               // scene class to start in; empty: the splash
    int patient = 0;                 // 1-4: the chosen patient; 0: the game's default
    std::vector<std::string> extra;  // more command-line arguments
    bool dataDir = true;             // false: no --data-dir (the game finds its own folder)
    /// Environment changes for the game: "NAME=VALUE" sets, "NAME" alone unsets.
    std::vector<std::string> env;
    int uid =
        -1;  // >= 0: the game runs as this user id (and group), needs root; the run's folder is opened to it
    /// Called with the run's folder before the game starts (to lay out data/ and the like).
    std::function<void(const std::string& dir)> prepare;
};

struct RunFolder;  // a run's folder on disk, kept while the run is (GameRun.cpp)

struct GameRun {
    int status = -1;           // exit status of the executable (-1: it could not be run)
    std::string dir;           // the run's folder: script.txt, events.jsonl, data/, outputs
    std::string errors;        // what the executable wrote to standard error
    std::vector<json> events;  // the event log, one object per line, in order
    /// Shared by every copy of the run: the last one removes the folder, unless the test has
    /// failed or TC_KEEP_RUNS is set, so that a failure can be looked at.
    std::shared_ptr<const RunFolder> folder;

    /// Full path of a file the script named (screenshot, dump) or the game wrote.
    std::string path(const std::string& file) const { return dir + "/" + file; }
    /// A dump the script asked for, parsed; a null json when it is missing or malformed.
    json dump(const std::string& file) const;
    /// Every event of one kind ("scene", "effect", "host" ...), in order.
    std::vector<json> eventsOf(const std::string& ev) const;
    /// The names of the scenes run, in order.
    std::vector<std::string> scenes() const;
    /// Files whose name starts with `effect` sounds played, in order ("tap.mp3" ...).
    std::vector<std::string> effects() const;
};

/// Runs the game headless on `script` (driver script text) and waits for it to end.
GameRun runGame(const std::string& script, const RunOptions& options = {});

/// A headless run started and not yet waited for, for tests that act on the running process
/// (signals, memory samples). The destructor kills a run that is still going (SIGKILL).
class GameProcess {
  public:
    GameProcess(const std::string& script, const RunOptions& options = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// The game's process id; -1 when it could not be started.
    int pid() const { return pid_; }
    /// The run's folder (see GameRun::dir).
    const std::string& dir() const { return run_.dir; }
    /// True while the process has not ended (reaps it when it has).
    bool running();
    /// Waits up to `seconds` (0: for ever) for the end, then SIGKILLs it; the finished run.
    /// status is the exit status, 128 + N for an end by signal N, -1 when it could not be run.
    GameRun wait(double seconds);

  private:
    GameRun run_;
    int pid_ = -1;
    int rawStatus_ = 0;
    bool ended_ = false;
};

/// Depth-first search of a dump: the first node `match` accepts, or null.
const json* findNode(const json& root, const std::function<bool(const json&)>& match);
/// Every node of a dump `match` accepts, in drawing order.
std::vector<const json*> findNodes(const json& root, const std::function<bool(const json&)>& match);
/// The first node showing this picture ("image" field), or null.
const json* findImage(const json& root, const std::string& image);
/// The first node of this type ("Sprite", "Particles", "PlayArea" ...), or null.
const json* findType(const json& root, const std::string& type);

}  // namespace tc::test
