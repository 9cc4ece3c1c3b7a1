// Logging for the engine and the game. Messages go to standard error with a level tag.
// logOnce() remembers its key so that a missing asset asked for every frame is reported a
// single time. ENG_ASSERT logs the message and the source location at error level and goes on:
// the game never aborts on a failed check. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one line at the given level.
void log(LogLevel level, std::string_view message);
/// Writes the line only the first time this key is seen in the process.
void logOnce(std::string_view key, std::string_view message);
/// Logs a failed check: the message, then the file and line at error level.
void assertFailed(const char* message, const char* file, int line, const char* function);
/// Silences Debug and Info output (tests and headless runs keep warnings and errors).
void setMinimumLogLevel(LogLevel level);
/// Forgets the keys logOnce() has seen, so a process that reads many files one after another
/// (the fuzz targets) neither grows without end nor stays silent on a new file of the same name.
void forgetLoggedOnce();
/// Where lines go instead of standard error (the phone's system log); null: standard error.
using LogSink = void (*)(LogLevel level, std::string_view message);
void setLogSink(LogSink sink);

}  // namespace eng

#define ENG_ASSERT(cond, msg)                                                  \
    do {                                                                       \
        if (!(cond)) ::eng::assertFailed((msg), __FILE__, __LINE__, __func__); \
    } while (0)
