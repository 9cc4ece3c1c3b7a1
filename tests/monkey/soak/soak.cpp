// The soak: long random play (the monkey's scripts) in every scene a player can be dropped into,
// in both layouts, with the game of this build (the sanitizer build's for a real soak), a few
// runs side by side. While each run plays, its resident memory is sampled against its game
// time; at its end the monkey's checks, the sanitizers' reports and the exit status are read.
// It prints one line per run and a summary, and writes every memory sample to a CSV file.
// Not a test: docs/reliability.md gives the command. Exit status 0 when no run found a fault.
//
//   monkey_soak [--minutes M] [--rounds R] [--jobs J] [--seed S] [--csv FILE] [--scene NAME] [--draw]
//   [--keep]
//
// M minutes of game time a run (default 30), R runs (seeds S, S+1, ...) of every scene and
// layout (default 1), J runs at once (default 4); --draw draws every frame as a window would
// (far slower); --keep keeps every run's folder (script, event log), not only those with a
// fault. The sanitizers' options default to the CI's (no leak report at exit: the GL
// driver's own allocations would be reported; growth over time is what the samples show).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Monkey.h"

namespace {

using tc::monkey::Layout;
using tc::test::GameProcess;
using tc::test::GameRun;

struct Sample {
    double gameSeconds;
    double wallSeconds;
    long rssKb;
};

struct Run {
    std::string scene;
    Layout layout;
    uint32_t seed = 0;
    std::unique_ptr<GameProcess> process;
    std::chrono::steady_clock::time_point started;
    std::vector<Sample> samples;
    std::vector<std::string> problems;
    double wall = 0;
};

long residentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The time of the last whole event in the log: how far the run has played.
double gameTime(const std::string& log) {
    std::ifstream in(log, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size <= 0) return 0;
    const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const size_t end = tail.rfind('\n');
    if (end == std::string::npos) return 0;
    const size_t start = tail.rfind('\n', end - 1);
    const std::string last = tail.substr(start == std::string::npos ? 0 : start + 1, end);
    const size_t t = last.find("\"t\":");
    return t == std::string::npos ? 0 : std::atof(last.c_str() + t + 4);
}

// Least-squares growth of resident memory, in MB per hour of game time, over the samples after
// the first tenth of the run (start-up and the first visit of each scene's art are not growth).
double growthPerHour(const std::vector<Sample>& s, double length) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& p : s) {
        if (p.gameSeconds < length * 0.1) continue;
        const double x = p.gameSeconds / 3600.0, y = static_cast<double>(p.rssKb) / 1024.0;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return n < 3 || d <= 0 ? 0.0 : (n * sxy - sx * sy) / d;
}

void usage() {
    std::fputs(
        "usage: monkey_soak [--minutes M] [--rounds R] [--jobs J] [--seed S] [--csv FILE] [--scene NAME]\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 30;
    int rounds = 1, jobs = 4;
    uint32_t seed = 1000;
    std::string csv = "soak.csv", only;
    bool draw = false, keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--draw" || a == "--keep") {
            (a == "--draw" ? draw : keep) = true;
            continue;
        }
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) {
            usage();
            return 2;
        }
        if (a == "--minutes")
            minutes = std::atof(v);
        else if (a == "--rounds")
            rounds = std::atoi(v);
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v));
        else if (a == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        else if (a == "--csv")
            csv = v;
        else if (a == "--scene")
            only = v;
        else {
            usage();
            return 2;
        }
        ++i;
    }
    if (minutes <= 0 || rounds <= 0) {
        usage();
        return 2;
    }
    const double length = minutes * 60.0;
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1", 0);
    ::setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);

    std::vector<Run> todo;
    for (int r = 0; r < rounds; ++r)
        for (const std::string& scene : tc::monkey::playedScenes())
            for (const Layout& layout : {tc::monkey::kNormal, tc::monkey::kTall})
                if (only.empty() || only == scene)
                    todo.push_back({scene, layout, seed + static_cast<uint32_t>(r), nullptr, {}, {}, {}, 0});
    std::printf("soak: %zu runs of %.0f game minutes (%.1f game hours), %d at once%s\n", todo.size(), minutes,
                static_cast<double>(todo.size()) * minutes / 60.0, jobs, draw ? ", every frame drawn" : "");
    std::fflush(stdout);

    std::ofstream samples(csv);
    samples << "scene,layout,seed,game_seconds,wall_seconds,rss_kb\n";
    const auto soakStart = std::chrono::steady_clock::now();
    size_t next = 0, running = 0, faults = 0, done = 0;
    std::vector<Run*> live;
    while (done < todo.size()) {
        while (running < static_cast<size_t>(jobs) && next < todo.size()) {
            Run& r = todo[next++];
            tc::test::RunOptions o;
            o.seed = r.seed;
            o.size = std::to_string(r.layout.width) + "x" + std::to_string(r.layout.height);
            o.start = r.scene;
            o.patient = 1 + static_cast<int>(r.seed % 4);
            if (draw) o.extra = {"--draw-every-frame"};
            r.process =
                std::make_unique<GameProcess>(tc::monkey::makeScript(r.seed, length, r.layout, r.scene), o);
            r.started = std::chrono::steady_clock::now();
            live.push_back(&r);
            ++running;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (auto it = live.begin(); it != live.end();) {
            Run& r = **it;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - r.started).count();
            if (r.process->running()) {
                const long rss = residentKb(r.process->pid());
                const double t = gameTime(r.process->dir() + "/events.jsonl");
                if (rss > 0) {
                    r.samples.push_back({t, wall, rss});
                    samples << r.scene << ',' << r.layout.name << ',' << r.seed << ',' << t << ',' << wall
                            << ',' << rss << '\n';
                }
                ++it;
                continue;
            }
            const GameRun run = r.process->wait(0);
            r.wall = wall;
            r.problems = tc::monkey::checkRun(run, r.scene);
            const bool endReached = std::filesystem::exists(run.path("end.json"));
            if (!endReached) r.problems.insert(r.problems.begin(), "the run did not reach its end");
            long first = 0, peak = 0, last = 0;
            for (const Sample& s : r.samples) {
                if (first == 0 && s.gameSeconds >= length * 0.1) first = s.rssKb;
                peak = std::max(peak, s.rssKb);
                last = s.rssKb;
            }
            std::printf(
                "%-12s %-6s seed %-6u %6.0f s game in %6.0f s wall | RSS MB after 10%% %6.1f peak %6.1f end "
                "%6.1f, %+.1f MB per game hour | %s\n",
                r.scene.c_str(), r.layout.name, r.seed, length, wall, static_cast<double>(first) / 1024,
                static_cast<double>(peak) / 1024, static_cast<double>(last) / 1024,
                growthPerHour(r.samples, length), r.problems.empty() ? "clean" : "FAULT");
            for (const std::string& p : r.problems) std::printf("    %s\n", p.c_str());
            if (!r.problems.empty()) ++faults;
            if (r.problems.empty() && !keep) {
                std::error_code ec;
                std::filesystem::remove_all(run.dir, ec);
            } else {
                std::printf("    kept: %s\n", run.dir.c_str());
            }
            std::fflush(stdout);
            r.process.reset();
            it = live.erase(it);
            --running;
            ++done;
        }
    }
    const double hours =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - soakStart).count() / 3600;
    std::printf("soak: %zu runs, %.1f game hours in %.2f wall hours, %zu with a fault; samples in %s\n",
                todo.size(), static_cast<double>(todo.size()) * minutes / 60.0, hours, faults, csv.c_str());
    return faults == 0 ? 0 : 1;
}
