// Times every frame of a program from outside it, the same way for the game and for the
// minimal program it is measured against: preloaded (LD_PRELOAD) into either, it stands in
// front of SDL_GL_SwapWindow and, after each swap returns, notes the monotonic clock and the
// calling thread's CPU time (both in nanoseconds); it also notes the clock each time
// SDL_PollEvent finds no more events (once per turn of a game loop that drains its events,
// so a frame that is not presented is still seen). At exit it writes one line per note,
// "kind clock cpu" (kind 1 a swap, 0 a loop's turn), to the file named by TC_FRAME_TIMES_FILE.
// The swap is left to pace the program as it does (no glFinish here). bench/window_run.sh reads
// the file. It changes nothing else the program does.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

struct Stamp {
    int kind;
    long long clock;
    long long cpu;
};

long long ns(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Log {
    std::vector<Stamp> stamps;
    Log() { stamps.reserve(size_t{1} << 19); }  // an hour at 60 Hz without growing
    ~Log() {
        const char* file = std::getenv("TC_FRAME_TIMES_FILE");
        if (!file || !*file) return;
        if (std::FILE* out = std::fopen(file, "w")) {
            for (const Stamp& s : stamps) std::fprintf(out, "%d %lld %lld\n", s.kind, s.clock, s.cpu);
            std::fclose(out);
        }
    }
};

Log& log() {
    static Log l;
    return l;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(window);
    log().stamps.push_back(Stamp{1, ns(CLOCK_MONOTONIC), ns(CLOCK_THREAD_CPUTIME_ID)});
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static const Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    const int got = real ? real(event) : 0;
    if (!got) log().stamps.push_back(Stamp{0, ns(CLOCK_MONOTONIC), ns(CLOCK_THREAD_CPUTIME_ID)});
    return got;
}
