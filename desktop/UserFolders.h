// Where the desktop game keeps what it saves: the user's home, data and configuration folders,
// found from the environment and the user database and never from a folder other users share.
// Rules: a home is an absolute path to a folder this user may write into, from HOME or, when
// HOME is unset or empty, from the user database (getpwuid); there is no other fallback. With
// no usable home and no XDG_DATA_HOME the game plays without saving (the host says so once).
// Small text files of the desktop (user-dirs.dirs) are read bounded and only when regular, so
// a FIFO or a device planted there can never hold the start. Main thread only.
#pragma once

#include <string>

namespace desktop {

struct HomeFolder {
    std::string path;     // absolute, no trailing slash; empty when there is no usable home
    std::string problem;  // why there is none (for the one message), empty when there is one
};

/// The home folder from HOME (when set and not empty) or else the user database's entry for
/// this user; checked to be an absolute, writable folder.
HomeFolder findHome();
/// The same choice made from given values (null: unset), for tests: envHome first, then
/// passwdHome (null: the user database has no entry); `writable` says whether a path is usable.
HomeFolder chooseHome(const char* envHome, const char* passwdHome, bool (*writable)(const std::string&));
/// True for an existing folder this process may write into and enter.
bool isWritableFolder(const std::string& path);

/// The game's data folder, with a trailing slash: XDG_DATA_HOME/toothclinic when
/// XDG_DATA_HOME is absolute, else HOME/.local/share/toothclinic; empty when neither exists
/// (problem then says why).
std::string userDataFolder(std::string& problem);

/// At most maxBytes of the regular file at path (a link to one is followed); empty (and
/// logged once) for a FIFO, device, socket or folder, which are never opened for a blocking
/// read; empty for a missing or unreadable file.
std::string readSmallRegularFile(const std::string& path, size_t maxBytes);

}  // namespace desktop
