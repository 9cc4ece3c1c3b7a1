// The key-value store: typed values kept in one JSON file in the writable directory.
// The file is loaded on first use; a missing, torn or garbage file starts an empty store.
// flush() writes the whole store atomically. Each set and flush is reported to Trace.
// Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class UserDefault {
  public:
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
    /// Writes the store to disk; false if the file could not be written.
    bool flush();
    /// Forgets the in-memory state so the next call reloads the file (simulates a restart).
    void reload();
    /// Path of the backing file.
    std::string filePath() const;

  private:
    void ensureLoaded();
    void set(const std::string& key, nlohmann::json value);
    bool loaded_ = false;
    nlohmann::json data_ = nlohmann::json::object();
};

}  // namespace eng
