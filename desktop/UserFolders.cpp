/*
 * Turns the environment and the user database into a home folder and a data folder, and reads
 * small files, all with plain POSIX calls. findHome gathers the candidate homes and chooseHome
 * decides between them; the latter touches no system state itself, because the writable check is
 * handed in as a function. userDataFolder asks for a home only when XDG_DATA_HOME gives no
 * absolute path, then makes the folder and judges it by the same check. Found folders are not
 * kept, so a later call looks at the environment and the disk afresh.
 */
#include "UserFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "eng/base/Log.h"

namespace desktop {

// stat follows links, so a link to a folder passes. Write and search permission are both asked
// for, as making an entry in a folder needs both.
bool isWritableFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(path.c_str(), W_OK | X_OK) == 0;
}

// A HOME that is set but unusable ends in a problem; the user database is not tried after it.
HomeFolder chooseHome(const char* envHome, const char* passwdHome, bool (*writable)(const std::string&)) {
    std::string from, path;
    if (envHome && *envHome) {
        from = "HOME";
        path = envHome;
    } else if (passwdHome && *passwdHome) {
        from = "the user database";
        path = passwdHome;
    } else {
        return {{}, "HOME is not set and the user database has no home folder for this user"};
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.front() != '/')
        return {{}, "the home folder from " + from + " (" + path + ") is not an absolute path"};
    if (!writable(path))
        return {{},
                "the home folder from " + from + " (" + path + ") is not a folder this user can write into"};
    return {path, {}};
}

HomeFolder findHome() {
    const char* env = std::getenv("HOME");
    std::string passwdHome;
    bool haveEntry = false;
    if (!env || !*env) {
        // getpwuid_r with a buffer of the size the system suggests (grown if it is too small).
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // When sysconf gives no size, 16384 bytes are the start; six doublings on ERANGE reach the
        // 1 MiB bound, where growing stops.
        std::vector<char> buf(static_cast<size_t>(size > 0 ? size : 16384));
        passwd entry{};
        passwd* found = nullptr;
        int rc = 0;
        while ((rc = ::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found)) == ERANGE &&
               buf.size() < (size_t{1} << 20))
            buf.resize(buf.size() * 2);
        if (rc == 0 && found && found->pw_dir) {
            // pw_dir points into buf, which ends with this block, so the text is copied out.
            passwdHome = found->pw_dir;
            haveEntry = true;
        }
    }
    return chooseHome(env, haveEntry ? passwdHome.c_str() : nullptr, isWritableFolder);
}

std::string userDataFolder(std::string& problem) {
    problem.clear();
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const HomeFolder home = findHome();
        if (home.path.empty()) {
            problem = home.problem;
            return {};
        }
        base = home.path + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string dir = base + "/toothclinic";
    // Made one level at a time with mode 0700 for what is new: never through a shared folder.
    std::string sofar;
    // Starts at 1 to skip the root slash: "/a/b" makes "/a" at 2, then "/a/b" at the end. A level
    // that exists is passed over; another failure stops the walk, and the check below reports it.
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        sofar = dir.substr(0, at);
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) break;
    }
    if (!isWritableFolder(dir)) {
        problem = "the data folder " + dir + " cannot be made or written into";
        return {};
    }
    return dir + "/";
}

std::string readSmallRegularFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    struct stat st {};
    std::string text;
    // Checked on the open descriptor, not the path, so the file judged is the very one that is
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        eng::logOnce("desktop-not-regular-" + path, path + " is not a regular file; it is not read");
    } else {
        text.resize(maxBytes);
        size_t done = 0;
        // read may return less than asked, so it repeats until the limit, the end of the file (0)
        // or an error; what came before an error is kept.
        while (done < maxBytes) {
            const ssize_t n = ::read(fd, text.data() + done, maxBytes - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        text.resize(done);
    }
    ::close(fd);
    return text;
}

}  // namespace desktop
