// The guarded reader of small settings files: one JSON object of plain values (strings,
// numbers, booleans, null) and nothing else, read with a size limit and parsed without ever
// building a nested value, so a hostile file (a value nested 100,000 deep, 100 MB of '[')
// costs no more than its first bytes. Used by the key-value store and the desktop's settings
// file. Also the "set aside" of a file that is not such an object: it is renamed, never
// copied and never deleted, so nothing in it is lost. Any thread.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

/// What reading a flat JSON file found.
struct FlatJsonFile {
    enum class State {
        Missing,     ///< no file: start empty
        Read,        ///< values holds the file's object
        Corrupt,     ///< there is a file, but not a flat object within the limit (problem says why)
        Unreadable,  ///< the file cannot be read (no permission, not a regular file): keep it as it is
    };
    State state = State::Missing;
    nlohmann::json values = nlohmann::json::object();
    std::string problem;
};

/// Parses text as one object of plain values; false (problem set, out unchanged) for anything
/// else. An empty or all-blank text is an empty object.
bool parseFlatJson(std::string_view text, nlohmann::json& out, std::string& problem);
/// Reads the file at path (following a symbolic link, never blocking on a FIFO); a file larger
/// than maxBytes is Corrupt without being read.
FlatJsonFile readFlatJson(const std::string& path, size_t maxBytes);
/// Renames path to the first free "PATH.corrupt-N" (N = 1, 2, ...), never replacing a file;
/// the new path, or empty when it cannot be renamed.
std::string setAside(const std::string& path);

}  // namespace eng
