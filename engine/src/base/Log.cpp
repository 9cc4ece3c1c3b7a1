// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/base/Log.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace eng {

namespace {
LogLevel g_min = LogLevel::Info;
LogSink g_sink = nullptr;

// Built on first use, so logOnce() also works while other files' static objects are being
// constructed.
std::unordered_set<std::string>& seenKeys() {
    static std::unordered_set<std::string> seen;
    return seen;
}

const char* tagOf(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

// The level is checked before the sink, so a sink gets no message below the minimum. A set sink
// replaces stderr.
void log(LogLevel level, std::string_view message) {
    if (level < g_min) return;
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    // The view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", tagOf(level), static_cast<int>(message.size()), message.data());
}

void logOnce(std::string_view key, std::string_view message) {
    // The key is used up even if the minimum level then drops the message.
    if (!seenKeys().emplace(key).second) return;
    log(LogLevel::Warning, message);
}

// Only logs: control returns to the caller, which must cope with the failed condition.
void assertFailed(const char* message, const char* file, int line, const char* function) {
    log(LogLevel::Warning, message);
    log(LogLevel::Error,
        std::string("assertion failed at ") + file + ":" + std::to_string(line) + " in " + function);
}

void setMinimumLogLevel(LogLevel level) {
    g_min = level;
}

void setLogSink(LogSink sink) {
    g_sink = sink;
}

void forgetLoggedOnce() {
    seenKeys().clear();
}

}  // namespace eng
