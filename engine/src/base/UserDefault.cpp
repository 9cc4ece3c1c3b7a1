/*
 * Keeps a key-value store in memory as one flat JSON object and writes it to disk on request. The
 * file is read on the first access after start or reload(); setters change memory alone, and
 * flush() replaces the whole file. If the file found cannot be read or moved aside, writing is
 * switched off so that an emptier store does not replace it. Getters check the stored type and
 * fall back to the caller's default.
 */
#include "eng/base/UserDefault.h"

#include "eng/base/FileUtils.h"
#include "eng/base/FlatJson.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"

namespace eng {

UserDefault& UserDefault::instance() {
    static UserDefault u;
    return u;
}

// Meaningful only while canSave() holds, otherwise it is a bare name in the current folder. Both
// users of it test that first.
std::string UserDefault::filePath() const {
    return FileUtils::instance().getWritablePath() + "UserDefault.json";
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before the attempt, so a failed load is not tried and logged again on each access.
    loaded_ = true;
    writable_ = true;
    data_ = nlohmann::json::object();
    if (!FileUtils::instance().canSave()) {
        // No folder of the game's: nothing to read, and the store lives in memory.
        writable_ = false;
        return;
    }
    const std::string path = filePath();
    FlatJsonFile file = readFlatJson(path, kMaxBytes);
    switch (file.state) {
        // writable_ stays true here, so the first flush creates the file.
        case FlatJsonFile::State::Missing:
            break;
        case FlatJsonFile::State::Read:
            data_ = std::move(file.values);
            break;
        case FlatJsonFile::State::Corrupt: {
            // Moving the file away frees its name for the next flush. If that fails, only
            // switching writing off preserves the old contents.
            const std::string aside = setAside(path);
            if (!aside.empty()) {
                log(LogLevel::Warning, "the key-value store " + path + " is unusable (" + file.problem +
                                           "); it is kept as " + aside + " and the store starts empty");
            } else {
                writable_ = false;
                log(LogLevel::Warning, "the key-value store " + path + " is unusable (" + file.problem +
                                           ") and cannot be set aside; it is kept and not written");
            }
            break;
        }
        case FlatJsonFile::State::Unreadable:
            // The contents may be intact. writeAtomic could still replace a file that cannot be
            // read, as rename needs rights on the folder, not on the file.
            writable_ = false;
            log(LogLevel::Warning, "the key-value store " + path + " cannot be read (" + file.problem +
                                       "); it is kept as it is and the store is not written");
            break;
    }
}

// The value must be plain: the reader refuses arrays and objects, so storing one would make the
// next load treat the whole file as corrupt.
void UserDefault::set(const std::string& key, nlohmann::json value) {
    ensureLoaded();
    // Has to come before the move below, which empties value.
    if (Trace::enabled()) Trace::emit("kv", {{"key", key}, {"value", value}});
    data_[key] = std::move(value);
}

// A NaN or infinity is written to the file as null, so after a reload the getter returns its
// default.
void UserDefault::setFloatForKey(const std::string& key, float v) {
    set(key, static_cast<double>(v));
}
void UserDefault::setIntegerForKey(const std::string& key, int v) {
    set(key, v);
}
void UserDefault::setBoolForKey(const std::string& key, bool v) {
    set(key, v);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    set(key, v);
}

// Takes any number, so a stored 3 reads as 3.0.
float UserDefault::getFloatForKey(const std::string& key, float def) {
    ensureLoaded();
    auto it = data_.find(key);
    return (it != data_.end() && it->is_number()) ? it->get<float>() : def;
}
// Stricter than the float getter: a value stored as 3.0 is not an integer and gives def.
int UserDefault::getIntegerForKey(const std::string& key, int def) {
    ensureLoaded();
    auto it = data_.find(key);
    return (it != data_.end() && it->is_number_integer()) ? it->get<int>() : def;
}
bool UserDefault::getBoolForKey(const std::string& key, bool def) {
    ensureLoaded();
    auto it = data_.find(key);
    return (it != data_.end() && it->is_boolean()) ? it->get<bool>() : def;
}
std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
    ensureLoaded();
    auto it = data_.find(key);
    return (it != data_.end() && it->is_string()) ? it->get<std::string>() : def;
}

// True only if the file was replaced. After a failure the values remain in memory and a later
// flush can try again.
bool UserDefault::flush() {
    ensureLoaded();
    std::string problem;
    if (!FileUtils::instance().canSave()) {
        problem = "nothing is saved: " + FileUtils::instance().noSaveReason();
    } else if (!writable_) {
        problem = "the store is kept as it was found and not written";
        logOnce("userdefault-kept", "the key-value store is kept as it was found: not written");
    } else {
        // Compact, as the reader's limit counts bytes: a store read at the limit is written
        // back within it. A string that is not UTF-8 is written with replacement characters.
        const std::string text = data_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The same limit applies to reading, so a larger file would be refused as corrupt at the
        // next start.
        if (text.size() > kMaxBytes) {
            problem = "the store has grown past " + std::to_string(kMaxBytes) + " bytes";
            log(LogLevel::Warning, "the key-value store has grown past " + std::to_string(kMaxBytes) +
                                       " bytes and is not written");
        } else if (!FileUtils::writeAtomic(filePath(), text.data(), text.size(), &problem)) {
            // writeAtomic has put its own reason into problem, which is wrapped here with the
            // path.
            problem = "writing " + filePath() + " failed: " + problem;
        }
    }
    // The event says what happened: kv_flush only once the whole store is on disk.
    if (Trace::enabled()) {
        if (problem.empty())
            Trace::emit("kv_flush");
        else
            Trace::emit("kv_flush_failed", {{"reason", problem}});
    }
    return problem.empty();
}

// Drops changes that were not flushed. The file itself is read at the next access, not here.
void UserDefault::reload() {
    loaded_ = false;
    writable_ = true;
    data_ = nlohmann::json::object();
}

}  // namespace eng
