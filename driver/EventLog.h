// The event log: every eng::Trace event as one JSON object per line, {"t": seconds, "ev": name,
// ...fields}, in the order they happen. The clock is the host's: virtual frame time when
// headless, seconds since start in a window. Each line is flushed as it is written, so a log
// is complete up to the last event even if the process dies. A line that cannot be written
// (a full disk) is remembered: problem() says why, and the host ends the run with a failure.
// Portable C++ and stdio only: every host that plays scripts links it (driver/).
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace driver {

class EventLog {
  public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Creates (truncates) the file; false with a reason in error when it cannot be written.
    bool open(const std::string& path, std::string& error);
    /// Becomes the Trace sink, stamping each event with clock() seconds.
    void install(std::function<double()> clock);
    /// Writes one event line.
    void write(const char* ev, const nlohmann::json& fields);
    /// Removes the sink and closes the file.
    void close();
    /// Empty while every event so far is in the file; else why one is missing (the first
    /// failure and the number of events lost).
    std::string problem() const;

  private:
    std::FILE* file_ = nullptr;
    std::function<double()> clock_;
    std::string failure_;  // the first failure
    size_t lost_ = 0;      // events not written whole
};

}  // namespace driver
