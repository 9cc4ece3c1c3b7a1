// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "EventLog.h"

#include <cerrno>
#include <cstring>

#include "eng/base/Log.h"
#include "eng/base/Trace.h"

namespace driver {

EventLog::~EventLog() {
    close();
}

bool EventLog::open(const std::string& path, std::string& error) {
    close();
    failure_.clear();
    lost_ = 0;
    // "w" empties an existing file, and "e" sets close-on-exec, so a program started by this
    // process does not inherit the log.
    file_ = std::fopen(path.c_str(), "we");
    if (!file_) {
        error = "cannot write the event log " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void EventLog::install(std::function<double()> clock) {
    clock_ = std::move(clock);
    // The sink holds this object's address, so close() has to remove it before the object goes.
    // Call install() after open(), which closes a log still open and drops its sink.
    eng::Trace::setSink([this](const char* ev, const nlohmann::json& fields) { write(ev, fields); });
}

void EventLog::write(const char* ev, const nlohmann::json& fields) {
    if (!file_) return;
    // "t" and "ev" lead, then the fields in their own (sorted) order.
    nlohmann::ordered_json line;
    line["t"] = clock_ ? clock_() : 0.0;
    line["ev"] = ev;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw in the middle
    // of an event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        if (failure_.empty()) failure_ = std::strerror(errno);
        ++lost_;
        std::clearerr(file_);
        eng::logOnce("event-log-write", "the event log could not be written; later events may be lost");
    }
}

void EventLog::close() {
    if (!file_) return;
    eng::Trace::setSink({});
    if (std::fclose(file_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    file_ = nullptr;
}

std::string EventLog::problem() const {
    // A reason with no lost event comes from fclose alone, so it is returned without a count. One
    // lost line adds "(1 event not written)", three add "(3 events not written)".
    if (failure_.empty() || lost_ == 0) return failure_;
    return failure_ + " (" + std::to_string(lost_) + " event" + (lost_ == 1 ? "" : "s") + " not written)";
}

}  // namespace driver
