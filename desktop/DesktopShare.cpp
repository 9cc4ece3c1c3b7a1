// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "DesktopShare.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "HostServices.h"

namespace desktop {

namespace {

// Tries to hand a saved picture to the desktop over a private D-Bus connection, moving to a weaker
// way each time one fails. sharePicture drives it: sessionBus finds and registers a connection,
// throughPortal and then throughFileManager each build one message for callAndWait, and a detached
// xdg-open is the last resort. Failures travel as text in a shared why string, which sharePicture
// gathers into the outcome. The owning pointers release connection and messages on every early
// return; the connection is closed before being released, as libdbus requires of a private one.
struct CloseConnection {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct UnrefMessage {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// A DBusError freed when it goes.
struct BusError {
    // Must be initialised before libdbus sees it; one instance may serve several calls in turn as
    // long as none of them has set it.
    DBusError e;
    BusError() { dbus_error_init(&e); }
    ~BusError() { dbus_error_free(&e); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    // Gives "name: message", such as "org.freedesktop.DBus.Error.NoReply: ..."; otherwise stands
    // in when the call failed without setting an error.
    std::string text(const char* otherwise) const {
        if (!dbus_error_is_set(&e)) return otherwise;
        return std::string(e.name ? e.name : "") + (e.message ? std::string(": ") + e.message : "");
    }
};

// A connection of our own to the session bus (closed with the share), or null with why. The
// address is read at each share (libdbus would keep the first it saw for the process's life):
// DBUS_SESSION_BUS_ADDRESS, else the user's bus socket XDG_RUNTIME_DIR/bus. Nothing is started
// to make a bus where there is none.
Connection sessionBus(std::string& why) {
    std::string address;
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) {
        address = a;
    } else if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
        // Only an existing socket counts, so a missing bus is reported as such and not as a failed
        // connection.
        const std::string socket = std::string(run) + "/bus";
        struct stat st {};
        if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            // An address gives some characters a meaning of their own, so a space in the path
            // becomes %20. The result is null when memory runs out; the address then stays empty
            // and the check below reports no bus.
            char* escaped = dbus_address_escape_value(socket.c_str());
            if (escaped) address = std::string("unix:path=") + escaped;
            dbus_free(escaped);
        }
    }
    if (address.empty()) {
        why = "none is set (DBUS_SESSION_BUS_ADDRESS) or running (XDG_RUNTIME_DIR/bus)";
        return nullptr;
    }
    BusError err;
    // Private, because libdbus forbids closing a shared connection, and CloseConnection does close
    // it.
    Connection c(dbus_connection_open_private(address.c_str(), &err.e));
    if (!c) {
        why = err.text("it cannot be reached");
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(c.get(), FALSE);  // the bus going away never ends the game
    // A connection opened by address has not yet greeted the bus, which refuses other messages
    // until it has.
    if (!dbus_bus_register(c.get(), &err.e)) {
        why = err.text("it does not answer");
        return nullptr;
    }
    return c;
}

// Sends call and waits for its reply; false with the error's name and message in why.
bool callAndWait(DBusConnection* c, DBusMessage* call, std::string& why) {
    BusError err;
    // An error reply also comes back as null with err filled, so any reply here is a success. Its
    // content is not read: for the portal it means the request was accepted, not that the user
    // chose something.
    const Message reply(dbus_connection_send_with_reply_and_block(c, call, kCallTimeoutMs, &err.e));
    if (reply) return true;
    why = err.text("no reply");
    return false;
}

// OpenURI.OpenFile(parent_window, fd, {"ask": true}) on the desktop's portal.
bool throughPortal(DBusConnection* c, const std::string& file, const std::string& parentWindow,
                   std::string& why) {
    if (!dbus_connection_can_send_type(c, DBUS_TYPE_UNIX_FD)) {
        why = "the bus cannot pass an open file";
        return false;
    }
    // O_NOFOLLOW makes a link in the file's place fail with ELOOP; O_CLOEXEC keeps the descriptor
    // out of programs started later.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = std::string("the picture cannot be opened: ") + std::strerror(errno);
        return false;
    }
    const Message call(dbus_message_new_method_call("org.freedesktop.portal.Desktop",
                                                    "/org/freedesktop/portal/desktop",
                                                    "org.freedesktop.portal.OpenURI", "OpenFile"));
    // libdbus takes the address of each value, so these need to be variables; dbus_bool_t is 32
    // bits wide, unlike a C++ bool.
    const char* parent = parentWindow.c_str();
    const char* key = "ask";
    const dbus_bool_t ask = TRUE;
    DBusMessageIter args, options, entry, value;
    // The chain stops at the first failed append. A half-built message is never sent, just
    // released with call.
    bool built = call != nullptr;
    if (built) {
        dbus_message_iter_init_append(call.get(), &args);
        // The message keeps a duplicate of the descriptor.
        built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent) &&
                dbus_message_iter_append_basic(&args, DBUS_TYPE_UNIX_FD, &fd) &&
                dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options) &&
                dbus_message_iter_open_container(&options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
                dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
                dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "b", &value) &&
                dbus_message_iter_append_basic(&value, DBUS_TYPE_BOOLEAN, &ask) &&
                dbus_message_iter_close_container(&entry, &value) &&
                dbus_message_iter_close_container(&options, &entry) &&
                dbus_message_iter_close_container(&args, &options);
    }
    ::close(fd);
    if (!built) {
        why = "out of memory";
        return false;
    }
    return callAndWait(c, call.get(), why);
}

// FileManager1.ShowItems([uri], startup_id "").
bool throughFileManager(DBusConnection* c, const std::string& file, std::string& why) {
    const Message call(dbus_message_new_method_call("org.freedesktop.FileManager1",
                                                    "/org/freedesktop/FileManager1",
                                                    "org.freedesktop.FileManager1", "ShowItems"));
    // Must outlive the appends below, since item points into it.
    const std::string uri = fileUri(file);
    const char* item = uri.c_str();
    const char* startup = "";
    DBusMessageIter args, items;
    bool built = call != nullptr;
    if (built) {
        dbus_message_iter_init_append(call.get(), &args);
        built = dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &items) &&
                dbus_message_iter_append_basic(&items, DBUS_TYPE_STRING, &item) &&
                dbus_message_iter_close_container(&args, &items) &&
                dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &startup);
    }
    if (!built) {
        why = "out of memory";
        return false;
    }
    return callAndWait(c, call.get(), why);
}

}  // namespace

std::string fileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : path) {
        // Where char is signed, a byte such as 0xC3 would be negative and index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("-._~/", c) != nullptr;
        // strchr also matches the terminating zero, so a zero byte counts as plain above and is
        // ruled out here.
        if (plain && c != 0) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // High half first: a space, 0x20, gives 2 and 0, so "Tooth Clinic" becomes
            // "Tooth%20Clinic".
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

ShareOutcome sharePicture(const std::string& file, const std::string& folder,
                          const std::string& parentWindow) {
    ShareOutcome out;
    std::string why;
    // The connection lives to the end of the if and else, so it is closed before xdg-open starts.
    if (Connection bus = sessionBus(why)) {
        if (throughPortal(bus.get(), file, parentWindow, why)) {
            out.way = ShareWay::Portal;
            return out;
        }
        // Kept now, because the next attempt overwrites why.
        out.why = "the desktop's portal: " + why;
        if (throughFileManager(bus.get(), file, why)) {
            out.way = ShareWay::FileManager;
            return out;
        }
        out.why += "; the file manager: " + why;
    } else {
        out.why = "no session bus: " + why;
    }
    // True means the program was found and a process forked, not that the folder opened. On
    // failure way stays Nothing, and why still holds only the bus reasons.
    if (HostServices::spawnDetached({"xdg-open", folder})) out.way = ShareWay::Folder;
    return out;
}

}  // namespace desktop
