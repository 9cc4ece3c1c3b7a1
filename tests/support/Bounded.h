// Runs a piece of a test in a child process with a ceiling on its memory, so a test can show
// that a parser or decoder stays small on a hostile input without risking the machine: an
// allocation over the ceiling fails in the child (std::bad_alloc ends it) and the test sees a
// failed run instead of a process of many gigabytes. Under the address sanitizer the ceiling is
// not set (its shadow memory needs the address space); the child still runs the code.
// Main thread only; the child must not touch GL.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace tc::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

/// Runs fn in a child limited to `bytes` of address space; "" when fn returned true, else how
/// the child ended ("returned false", "killed by signal 6" ...).
inline std::string runBounded(size_t bytes, const std::function<bool()>& fn) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return "could not fork";
    if (pid == 0) {
        if (!kAddressSanitized) {
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        bool ok = false;
        try {
            ok = fn();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return "lost the child";
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) == 3) return "threw (out of memory?)";
    if (WEXITSTATUS(status) != 0) return "returned false";
    return {};
}

}  // namespace tc::test
