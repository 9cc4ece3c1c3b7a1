// The key-value store: typed values kept in one JSON file in the writable directory, a flat
// object of plain values. The file is loaded on first use through the guarded reader
// (FlatJson.h): a missing file starts an empty store; a file that is not a flat object of at
// most kMaxBytes (torn, garbage, nested, huge) is logged, set aside whole as
// "UserDefault.json.corrupt-N" and the store starts empty; a file that cannot be read (no
// permission, not a regular file) is logged and left exactly as it is, and the store then
// works in memory only: flush() writes nothing over what could not be read; the same without
// a folder to save into (FileUtils::canSave). flush() writes the whole store atomically and
// compactly, never more than kMaxBytes, so a store read at the limit is written back under it.
// Each set is reported to Trace as "kv"; a flush as "kv_flush" once the file is whole on disk,
// else as "kv_flush_failed" with the reason. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class UserDefault {
  public:
    /// Largest store file read or written, in bytes.
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    static UserDefault& instance();

    void setFloatForKey(const std::string& key, float value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    /// Getters return the default when the key is missing or holds another type.
    float getFloatForKey(const std::string& key, float def = 0.0f);
    int getIntegerForKey(const std::string& key, int def = 0);
    bool getBoolForKey(const std::string& key, bool def = false);
    std::string getStringForKey(const std::string& key, const std::string& def = {});
    /// Writes the store to disk; false (logged, and "kv_flush_failed" in the event log) if the
    /// file could not or may not be written.
    bool flush();
    /// Whether the file has been loaded since the start or the last reload().
    bool isLoaded() const { return loaded_; }
    /// Forgets the in-memory state so the next call reloads the file (simulates a restart).
    void reload();
    /// Path of the backing file.
    std::string filePath() const;

  private:
    void ensureLoaded();
    void set(const std::string& key, nlohmann::json value);
    bool loaded_ = false;
    bool writable_ = true;  // false while a file that could not be read must be kept
    nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace eng
