// Command lines of the art tools (skelpack, picpack): "TOOL COMMAND [--key value | --flag]... FILE...".
// A failure goes through the tool's own fail function, which prints a message and exits. Owned
// by the asset pipeline. Header only; single-threaded command-line code.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <charconv>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace atlaspack {

struct ToolArgs {
    using Fail = void (*)(const std::string&);  // prints and exits
    std::map<std::string, std::string> opts;
    std::set<std::string> flags;
    std::vector<std::string> rest;
    Fail fail = nullptr;

    std::string get(const std::string& k, const std::string& def = {}) const {
        const auto it = opts.find(k);
        return it == opts.end() ? def : it->second;
    }
    std::string need(const std::string& k) const {
        const auto it = opts.find(k);
        if (it == opts.end()) stop("missing --" + k);
        return it->second;
    }
    /// A whole number from min to max (of `unit`, "pixels" or empty); anything else fails.
    int number(const std::string& k, int def, int min, int max, const std::string& unit = {}) const {
        const std::string v = get(k, std::to_string(def));
        int n = 0;
        const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec != std::errc() || p != v.data() + v.size() || n < min || n > max)
            stop("--" + k + " takes a whole number " + (unit.empty() ? "" : "of " + unit + " ") + "from " +
                 std::to_string(min) + " to " + std::to_string(max) + ", not '" + v + "'");
        return n;
    }
    [[noreturn]] void stop(const std::string& msg) const {
        fail(msg);
        std::exit(1);
    }
};

/// Reads argv[2...]: options in `flags` stand alone, every other option takes the next word.
inline ToolArgs parseToolArgs(int argc, char** argv, const std::set<std::string>& flags,
                              ToolArgs::Fail fail) {
    ToolArgs a;
    a.fail = fail;
    for (int i = 2; i < argc; ++i) {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0) {
            s = s.substr(2);
            if (flags.count(s)) {
                a.flags.insert(s);
            } else {
                if (i + 1 >= argc) a.stop("--" + s + " needs a value");
                a.opts[s] = argv[++i];
            }
        } else {
            a.rest.push_back(s);
        }
    }
    return a;
}

}  // namespace atlaspack
