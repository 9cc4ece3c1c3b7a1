// The desktop executable: parses the command line and hands over to the desktop host.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "Options.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifndef TC_VERSION
#error "TC_VERSION comes from the project's version in CMakeLists.txt"
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures come and go with their screens in blocks of megabytes (decoded pages, the GL
    // driver's copies of them). With a fixed threshold every such block is mapped on its own and
    // given back when freed; glibc's adaptive one would raise itself past them after the first
    // free and keep the next screens' blocks in a heap that only grows.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParsedOptions parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "toothclinic: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::puts("toothclinic " TC_VERSION);
        return 0;
    }
    int status = 0;
    {
        desktop::DesktopHost host(parsed.options);
        status = host.run();
    }
    // Ended by SIGTERM or SIGINT: everything is closed; end as that signal would have.
    if (const int sig = desktop::DesktopHost::endingSignal()) {
        std::fprintf(stderr, "toothclinic: ended by signal %d\n", sig);
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return 128 + sig;
    }
    return status;
}
