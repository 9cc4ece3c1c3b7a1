// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "HostServices.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DesktopShare.h"
#include "Signals.h"
#include "UserFolders.h"
#include "eng/base/FileUtils.h"
#include "eng/base/FlatJson.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {

constexpr const char* kAlbumFolder = "Tooth Clinic";
constexpr const char* kImageFile = "Image_Save.png";
// The leading dot hides the file. copyToAlbum() builds names from this prefix and savingFilePid()
// takes them apart, so the two must change together.
constexpr const char* kSavingPrefix = ".saving-";
constexpr size_t kMaxSettingsBytes = size_t{64} << 10;

// The process id in the name of a copy being saved (".saving-PID.png"); 0 for other names.
long savingFilePid(std::string_view name) {
    const std::string_view prefix = kSavingPrefix, suffix = ".png";
    // Prefix and suffix take 8 + 4 characters, so a name needs at least 13; that leaves one digit
    // or more and makes front() below valid.
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most keep the number within a 32-bit long. A leading zero is refused because
    // std::to_string() never writes one for a process id.
    if (digits.size() > 9 || digits.front() == '0') return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // For "42": 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

void info(const std::string& m) {
    eng::log(eng::LogLevel::Info, m);
}
void warn(const std::string& m) {
    eng::log(eng::LogLevel::Warning, m);
}

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// The user's home folder; empty when there is no usable one (then nothing is saved).
std::string homeDir() {
    return findHome().path;
}

// The configuration folder: XDG_CONFIG_HOME when absolute, else HOME/.config; empty if neither.
std::string configDir() {
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && v[0] == '/') return v;
    const std::string home = homeDir();
    return home.empty() ? std::string() : home + "/.config";
}

std::string trimmed(std::string s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

int systemRenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

std::string errorText(int error) {
    return std::strerror(error);
}

// Only a leading $HOME or ${HOME} is replaced: with home "/home/u", "$HOME/Pictures" becomes
// "/home/u/Pictures". Other variables stay as written.
std::string expandHome(std::string s, const std::string& home) {
    if (s.rfind("$HOME", 0) == 0)
        s = home + s.substr(5);
    else if (s.rfind("${HOME}", 0) == 0)
        s = home + s.substr(7);
    return s;
}

// The program's full path from PATH, looked up before forking (the child only execs).
std::string findOnPath(const std::string& prog) {
    // A name with a slash is a path already: it is checked as it stands and PATH is not searched.
    if (prog.find('/') != std::string::npos) return ::access(prog.c_str(), X_OK) == 0 ? prog : std::string();
    std::stringstream path(envOr("PATH", "/usr/local/bin:/usr/bin:/bin"));
    std::string dir;
    while (std::getline(path, dir, ':')) {
        if (dir.empty()) continue;
        const std::string p = dir + "/" + prog;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

// "Tooth Clinic 2026-12-22 20-51-07" in local time.
std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H-%M-%S", &tm);
    return std::string(kAlbumFolder) + " " + buf;
}

// The game's window as the desktop's portal names a parent ("x11:XID"); empty on other window
// systems (a Wayland parent needs a handle exported by the compositor) or without a window.
std::string portalParentWindow() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
    char handle[32];
    std::snprintf(handle, sizeof handle, "x11:%lx", static_cast<unsigned long>(wm.info.x11.window));
    return handle;
#else
    return {};
#endif
}

}  // namespace

AlbumCalls AlbumCalls::system() {
    return {::link, systemRenameNoReplace};
}

void HostServices::handle(const char* method) {
    const std::string m = method ? method : "";
    if (m == "showExitDialog") {
        if (config_.headless) {
            info(std::string("exit dialog answered '") + (config_.exitAnswerYes ? "yes" : "no") +
                 "' (headless)");
            if (config_.exitAnswerYes) exitConfirmed_ = true;
        } else {
            dialogPending_ = true;  // shown by the loop, so the request returns at once
        }
    } else if (m == "showFullAd") {
        info("full-screen ad requested (no ads on the desktop)");
    } else if (m == "moreApps") {
        const std::string url = moreAppsUrl();
        if (url.empty()) {
            info(
                "more apps requested, but no address is set (TOOTHCLINIC_MORE_APPS_URL or "
                "moreAppsUrl in the settings file)");
        } else if (!isWebUrl(url)) {
            warn("more apps: '" + url + "' is not an http(s) address; not opened");
        } else if (config_.headless) {
            info("more apps: would open " + url + " (headless)");
        } else if (!spawnDetached({"xdg-open", url})) {
            warn("more apps: xdg-open could not be started for " + url);
        }
    } else if (m == "SaveImageToAlbum") {
        copyToAlbum();
    } else if (m == "ShowShareDailog") {
        const std::string saved = copyToAlbum();
        if (saved.empty()) return;
        if (config_.headless) {
            info("share: would offer " + saved + " (headless)");
            return;
        }
        const ShareOutcome shared = sharePicture(saved, albumDir(), portalParentWindow());
        switch (shared.way) {
            case ShareWay::Portal:
                info("share: the desktop's portal offers " + saved);
                break;
            case ShareWay::FileManager:
                info("share: the file manager shows " + saved + " (" + shared.why + ")");
                break;
            case ShareWay::Folder:
                info("share: the album folder " + albumDir() + " is opened (" + shared.why + ")");
                break;
            case ShareWay::Nothing:
                warn("share: nothing could show " + saved + " (" + shared.why +
                     "; xdg-open could not be started)");
                break;
        }
    } else {
        eng::logOnce("desktop-host-unknown-" + m, "the desktop host has no service '" + m + "'");
    }
}

bool HostServices::runPendingDialog() {
    if (!dialogPending_) return false;
    dialogPending_ = false;
    if (endSignal()) return false;  // the run is ending anyway
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                                    SDL_GL_GetCurrentWindow(),
                                    "Tooth Clinic",
                                    "Do you want to leave the game?",
                                    2,
                                    buttons,
                                    nullptr};
    int pressed = 0;
    int shown = 0;
    {
        // The message box waits for a process of its own: it must not outlive the game nor
        // keep a signal from ending it.
        const DialogChildGuard guard;
        shown = SDL_ShowMessageBox(&box, &pressed);
    }
    if (shown != 0) {
        if (!endSignal()) warn(std::string("the exit dialog could not be shown: ") + SDL_GetError());
        return false;
    }
    if (pressed == 1) exitConfirmed_ = true;
    return exitConfirmed_;
}

std::string HostServices::albumDir() const {
    std::string pictures = config_.picturesDir;
    if (pictures.empty()) {
        if (config_.headless) {
            if (!eng::FileUtils::instance().canSave()) return {};
            pictures = eng::FileUtils::instance().getWritablePath() + "Pictures";
        } else {
            const std::string home = homeDir();
            const std::string config = configDir();
            const char* env = std::getenv("XDG_PICTURES_DIR");
            if (home.empty() && !(env && env[0] == '/')) return {};
            pictures = userPicturesDir(
                env, home,
                config.empty() ? std::string()
                               : readSmallRegularFile(config + "/user-dirs.dirs", kMaxSettingsBytes));
            if (pictures.empty() || pictures.front() != '/') return {};
        }
    }
    if (!pictures.empty() && pictures.back() == '/') pictures.pop_back();
    return pictures + "/" + kAlbumFolder;
}

AlbumSave HostServices::saveIntoFolder(const std::string& dir, const std::string& stem,
                                       const std::string& bytes, const AlbumCalls& calls) {
    const auto failed = [&dir](const std::string& what, int error) {
        return AlbumSave{{}, what + " " + dir + ": " + errorText(error)};
    };
    // The copy is written whole to a hidden file made new (never through a link) and synced,
    // then put under a name nothing has yet: a viewer never sees half a picture and no picture
    // is ever replaced.
    const std::string tmp = dir + "/" + kSavingPrefix + std::to_string(::getpid()) + ".png";
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Our own name, left by a killed process that had this id or planted (a link): the
        // entry itself goes, never what a link points to.
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), flags, 0644);
    }
    if (fd < 0) return failed("cannot write into", errno);
    size_t done = 0;
    int error = 0;
    while (!error && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0)
            done += static_cast<size_t>(n);
        else
            error = n < 0 ? errno : ENOSPC;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        ::unlink(tmp.c_str());
        return failed("cannot write the picture into", error);
    }
    // Three ways to a new name, each tried when the file system refuses the one before: a hard
    // link (then the hidden file goes), a rename that refuses to replace, and, where neither
    // exists (many FUSE file systems), the name taken first by an exclusive create and then
    // renamed over: the one file there is the empty one this save made itself.
    enum class Way { Link, RenameNoReplace, Reserve } way = Way::Link;
    for (int n = 1; n < 1000; ++n) {
        const std::string target =
            dir + "/" + stem + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".png";
        int rc = -1;
        error = 0;
        while (true) {
            if (way == Way::Link) {
                rc = calls.link(tmp.c_str(), target.c_str());
                error = rc == 0 ? 0 : errno;
                if (rc == 0) ::unlink(tmp.c_str());
                if (rc == 0 || error == EEXIST) break;
                way = Way::RenameNoReplace;  // no hard links here (exFAT, FAT, many network disks)
            } else if (way == Way::RenameNoReplace) {
                rc = calls.renameNoReplace(tmp.c_str(), target.c_str());
                error = rc == 0 ? 0 : errno;
                if (rc == 0 || error == EEXIST) break;
                if (error != EINVAL && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP) break;
                way = Way::Reserve;  // the file system has no such rename
            } else {
                const int reserved = ::open(target.c_str(), flags, 0644);
                if (reserved < 0) {
                    error = errno;
                    break;
                }
                ::close(reserved);
                rc = ::rename(tmp.c_str(), target.c_str());
                error = rc == 0 ? 0 : errno;
                if (rc != 0) ::unlink(target.c_str());
                break;
            }
        }
        if (rc == 0) return {target, {}};
        if (error != EEXIST) {
            ::unlink(tmp.c_str());
            return failed("cannot save the picture in", error);
        }
    }
    ::unlink(tmp.c_str());
    return {{}, "cannot save the picture in " + dir + ": every name is taken"};
}

bool HostServices::sameAsLastSaved(const std::string& bytes) const {
    if (lastSaved_.empty()) return false;
    std::ifstream in(lastSaved_, std::ios::binary);
    if (!in) return false;  // moved or deleted since: save it again
    std::ostringstream data;
    data << in.rdbuf();
    return data.str() == bytes;
}

std::string HostServices::copyToAlbum() {
    AlbumSave result;
    bool kept = false;
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::string dir = albumDir();
    if (!files.canSave()) {
        result.problem = "nothing is saved: " + files.noSaveReason();
    } else if (dir.empty()) {
        result.problem = "there is no pictures folder (no usable home folder)";
    } else {
        const std::string source = files.getWritablePath() + kImageFile;
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            result.problem = "no picture to save: " + source + " is missing";
        } else {
            std::ostringstream data;
            data << in.rdbuf();
            const std::string bytes = data.str();
            std::error_code ec;
            if (sameAsLastSaved(bytes)) {
                // A picture identical to the last one saved (the save tapped again): the album
                // keeps the one copy it has.
                result.path = lastSaved_;
                kept = true;
            } else if (fs::create_directories(dir, ec); ec) {
                result.problem = "cannot make the picture folder " + dir + ": " + ec.message();
            } else {
                result = saveIntoFolder(dir, timeStamp(), bytes);
                if (!result.path.empty()) lastSaved_ = result.path;
            }
        }
    }
    // The outcome reaches the event log, so a save that did not happen is never taken for one.
    if (result.path.empty()) {
        if (files.canSave()) warn(result.problem + "; the picture stays in " + files.getWritablePath());
        if (eng::Trace::enabled()) eng::Trace::emit("album_failed", {{"reason", result.problem}});
    } else {
        info((kept ? "picture already in the album as " : "picture saved to ") + result.path);
        if (eng::Trace::enabled()) eng::Trace::emit("album_saved", {{"file", result.path}});
    }
    return result.path;
}

// savingFilePid() returns 0 for finished pictures, which sets them apart from copies still being
// saved. The host calls this at start, before the game can save anything.
size_t HostServices::removeStaleSaves() const {
    return eng::FileUtils::removeStaleFiles(albumDir(), savingFilePid);
}

std::string HostServices::moreAppsUrl() {
    if (const char* v = std::getenv("TOOTHCLINIC_MORE_APPS_URL"); v && *v) return v;
    const std::string config = configDir();
    if (config.empty()) return {};
    const std::string path = config + "/toothclinic/settings.json";
    const eng::FlatJsonFile settings = eng::readFlatJson(path, kMaxSettingsBytes);
    if (settings.state == eng::FlatJsonFile::State::Missing) return {};
    if (settings.state != eng::FlatJsonFile::State::Read) {
        eng::logOnce("desktop-settings-bad",
                     "the settings file " + path + " is not used: " + settings.problem +
                         " (it must be one JSON object of plain values, at most 64 KiB)");
        return {};
    }
    const auto it = settings.values.find("moreAppsUrl");
    return it != settings.values.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool HostServices::isWebUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/' || url.size() > 4096) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

std::string HostServices::userPicturesDir(const char* envPictures, const std::string& home,
                                          const std::string& userDirsContent) {
    // The environment's value is used without the absolute-path test that lines of the file must
    // pass below.
    if (envPictures && *envPictures) return expandHome(envPictures, home);
    std::istringstream lines(userDirsContent);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        const auto k = line.find(key);
        // The key must be the first thing on the line after blanks. In "#XDG_PICTURES_DIR=..." it
        // is found at 1 while the first non-blank is at 0, so the commented line is skipped.
        if (k == std::string::npos || line.find_first_not_of(" \t") != k) continue;
        std::string v = line.substr(k + key.size());
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
        // With home "/home/u", the value "$HOME/Bilder" in quotes loses them here and becomes
        // "/home/u/Bilder" in the next step.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        v = expandHome(v, home);
        // An empty or relative value is passed over and the search goes on; the fallback below
        // serves when no line fits.
        if (!v.empty() && v.front() == '/') return v;
    }
    return home + "/Pictures";
}

bool HostServices::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    const std::string prog = findOnPath(argv[0]);
    if (prog.empty()) {
        warn(argv[0] + " is not installed (not found on PATH)");
        return false;
    }
    // Everything the child needs is built before the fork: after it only exec and _exit run.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        warn(std::string("cannot start ") + argv[0] + ": " + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        // The middle process exits at once, so the program is adopted by init and never
        // becomes a zombie of the game.
        if (::fork() == 0) {
            const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            if (devnull >= 0) {
                ::dup2(devnull, STDIN_FILENO);
                ::dup2(devnull, STDOUT_FILENO);
            }
            ::setsid();
            ::signal(SIGPIPE, SIG_DFL);  // ignored by the game; an ignored signal survives exec
            ::execv(prog.c_str(), args.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace desktop

namespace desktop {

bool HostServices::animationsOff(const std::string& settingsIni) {
    std::istringstream in(settingsIni);
    bool off = false;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || trimmed(line.substr(0, eq)) != "gtk-enable-animations") continue;
        std::string value = trimmed(line.substr(eq + 1));
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        off = value == "false" || value == "0" || value == "no";  // the last line wins, as in GTK
    }
    return off;
}

bool HostServices::desktopReducesMotion() {
    const std::string dir = configDir();
    if (dir.empty()) return false;
    for (const char* file : {"/gtk-3.0/settings.ini", "/gtk-4.0/settings.ini"}) {
        std::ifstream in(dir + file);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        if (animationsOff(text.str().substr(0, 64 * 1024))) return true;
    }
    return false;
}

}  // namespace desktop
