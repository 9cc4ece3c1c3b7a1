// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/base/FlatJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

using json = nlohmann::json;

// Takes the object's members as the parser meets them and stops it at the first thing that
// is not a plain member of the one top-level object, before anything nested is built.
class FlatObjectReader final : public nlohmann::json_sax<json> {
  public:
    // out must outlive the reader. It is filled member by member, so after a refusal it holds
    // whatever came before the fault.
    explicit FlatObjectReader(json& out) : out_(out) {}
    const std::string& problem() const { return problem_; }

    bool null() override { return member(nullptr); }
    bool boolean(bool v) override { return member(v); }
    bool number_integer(number_integer_t v) override { return member(v); }
    bool number_unsigned(number_unsigned_t v) override { return member(v); }
    bool number_float(number_float_t v, const string_t&) override { return member(v); }
    bool string(string_t& v) override { return member(std::move(v)); }
    bool binary(binary_t&) override { return refuse("it holds binary data"); }
    // Only the first object gets past this: in {"a":{"b":1}} the inner one arrives in state Inside
    // and stops the parser.
    bool start_object(std::size_t) override {
        if (state_ != State::Before) return refuse("a value is an object");
        state_ = State::Inside;
        return true;
    }
    // Kept until the value arrives in its own callback, where member() pairs the two.
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        state_ = State::After;
        return true;
    }
    // Tells [1], where no object was opened, from {"a":[1]}, where the array is a member's value.
    bool start_array(std::size_t) override {
        return refuse(state_ == State::Before ? "it is not an object" : "a value is an array");
    }
    bool end_array() override { return refuse("it is not an object"); }
    // Returning false ends the parse without the library throwing its exception.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        return refuse("it is not JSON (at byte " + std::to_string(position) + ")");
    }

  private:
    enum class State { Before, Inside, After };
    // A bare top-level value such as 42 comes in state Before and is refused. A key that occurs
    // twice keeps its last value.
    bool member(json v) {
        if (state_ != State::Inside) return refuse("it is not an object");
        out_[key_] = std::move(v);
        return true;
    }
    bool refuse(std::string why) {
        // The first reason is the one reported; a later one does not overwrite it.
        if (problem_.empty()) problem_ = std::move(why);
        return false;
    }
    json& out_;
    State state_ = State::Before;
    std::string key_;
    std::string problem_;
};

bool blank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

}  // namespace

// Blank or empty text counts as an empty object. On failure problem says why and out is left
// untouched, which is why the members are gathered in a local object first.
bool parseFlatJson(std::string_view text, json& out, std::string& problem) {
    if (blank(text)) {
        out = json::object();
        return true;
    }
    json values = json::object();
    FlatObjectReader reader(values);
    if (!json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true)) {
        problem = reader.problem().empty() ? "it is not a JSON object" : reader.problem();
        return false;
    }
    out = std::move(values);
    return true;
}

// Unreadable means the contents could not be got at, Corrupt that they are too large or not flat
// JSON. Callers rely on the difference: UserDefault sets a corrupt file aside but leaves an
// unreadable one in place.
FlatJsonFile readFlatJson(const std::string& path, size_t maxBytes) {
    FlatJsonFile f;
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. The check below then turns both away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) {
            f.state = FlatJsonFile::State::Unreadable;
            f.problem = std::strerror(errno);
        }
        return f;
    }
    struct stat st {};
    std::string text;
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f.state = FlatJsonFile::State::Unreadable;
        f.problem = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        f.state = FlatJsonFile::State::Corrupt;
        f.problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // Its size and one byte more to begin with; a file that grows while it is read is read
        // on, up to one byte over the limit.
        text.resize(static_cast<size_t>(st.st_size) + 1);
        size_t got = 0;
        while (true) {
            // The spare byte lets an unchanged file reach its end without growing the buffer. With
            // a limit of 1000 and a file of 100 that keeps growing, the sizes run 101, 202, 404,
            // 808, 1001, and a full buffer of 1001 proves the file too large.
            if (got == text.size()) {
                if (text.size() > maxBytes) break;
                text.resize(std::min(maxBytes + 1, text.size() * 2));
            }
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                f.state = FlatJsonFile::State::Unreadable;
                f.problem = std::strerror(errno);
                break;
            }
            got += static_cast<size_t>(n);
        }
        text.resize(got);
        // What was read before an error is only part of the file and is not parsed.
        if (f.state != FlatJsonFile::State::Unreadable) {
            if (got > maxBytes) {
                f.state = FlatJsonFile::State::Corrupt;
                f.problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
            } else if (parseFlatJson(text, f.values, f.problem)) {
                f.state = FlatJsonFile::State::Read;
            } else {
                f.state = FlatJsonFile::State::Corrupt;
            }
        }
    }
    ::close(fd);
    return f;
}

// Returns the new name, such as "store.json.corrupt-1", or an empty string if the file could not
// be moved or all 999 names are taken.
std::string setAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        // link() refuses an existing name, so an earlier bad file is never replaced.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: rename, once the name is known to be free.
        struct stat st {};
        // rename() would silently replace an existing file, so a name in use has to be skipped
        // here.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return {};
}

}  // namespace eng
