// Times a program's first presented frame from outside it, the same way for the game and for the
// minimal program it is measured against: preloaded (LD_PRELOAD) into either, it stands in front
// of SDL_GL_SwapWindow and, at the first swap, writes the wall clock (CLOCK_REALTIME, in
// nanoseconds) to the file named by TC_FIRST_FRAME_FILE, after the swap and a glFinish so that
// the frame has been drawn. bench/whole_runs.sh reads the clock before it starts the program and
// subtracts. It changes nothing else the program does.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <GLES2/gl2.h>
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static bool first = true;
    if (real) real(window);
    if (!first) return;
    first = false;
    glFinish();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* file = std::getenv("TC_FIRST_FRAME_FILE");
    if (!file || !*file) return;
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(out);
    }
}
