// The event log: every eng::Trace event as one JSON object per line, {"t": seconds, "ev": name,
// ...fields}, in the order they happen. The clock is the host's: virtual frame time when
// headless, seconds since start in a window. Each line is flushed as it is written, so a log
// is complete up to the last event even if the process dies. Owned by the platform engineer.
// Main thread only.
#pragma once

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace desktop {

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

  private:
    std::FILE* file_ = nullptr;
    std::function<double()> clock_;
};

}  // namespace desktop
