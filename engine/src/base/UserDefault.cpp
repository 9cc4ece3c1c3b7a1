#include "eng/base/UserDefault.h"

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"

#include <fstream>
#include <sstream>

namespace eng {

UserDefault& UserDefault::instance() {
    static UserDefault u;
    return u;
}

std::string UserDefault::filePath() const {
    return FileUtils::instance().getWritablePath() + "UserDefault.json";
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    data_ = nlohmann::json::object();
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
        data_ = std::move(parsed);
    } else {
        logOnce("userdefault-corrupt", "key-value store file is unreadable; starting empty");
    }
}

void UserDefault::set(const std::string& key, nlohmann::json value) {
    ensureLoaded();
    if (Trace::enabled()) Trace::emit("kv", {{"key", key}, {"value", value}});
    data_[key] = std::move(value);
}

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

float UserDefault::getFloatForKey(const std::string& key, float def) {
    ensureLoaded();
    auto it = data_.find(key);
    return (it != data_.end() && it->is_number()) ? it->get<float>() : def;
}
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

bool UserDefault::flush() {
    ensureLoaded();
    const std::string text = data_.dump(2);
    const bool ok = FileUtils::writeAtomic(filePath(), text.data(), text.size());
    if (Trace::enabled()) Trace::emit("kv_flush");
    return ok;
}

void UserDefault::reload() {
    loaded_ = false;
    data_ = nlohmann::json::object();
}

}  // namespace eng
