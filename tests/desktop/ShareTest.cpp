// The desktop's share on a real session bus: a dbus-daemon of the test's own (nothing on it can
// be started on demand), with small services of the test owning the portal's and the file
// manager's names and recording what they are asked. The windowed host's share offers the new
// picture through the portal (the picture itself passed as an open file), else through the file
// manager (its address, the picture selected), else opens the album folder with xdg-open (a
// recording stand-in on PATH): a refused or absent service passes to the next, and a path full
// of shell's characters reaches each as it is. Skipped where dbus-daemon is not installed.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DesktopShare.h"
#include "GLTestEnv.h"
#include "HostServices.h"
#include "eng/base/FileUtils.h"

namespace fs = std::filesystem;
using desktop::HostConfig;
using desktop::HostServices;

namespace {

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string onPath(const std::string& prog) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t colon = std::min(dirs.find(':', at), dirs.size());
        const std::string p = dirs.substr(at, colon - at) + "/" + prog;
        if (colon > at && ::access(p.c_str(), X_OK) == 0) return p;
        at = colon + 1;
    }
    return {};
}

// A session bus of the test's own: its own configuration, no service folder, anyone may own
// any name. Stopped (SIGTERM) when it goes.
class TestBus {
  public:
    explicit TestBus(const std::string& dir) {
        const std::string daemon = onPath("dbus-daemon");
        if (daemon.empty()) return;
        const std::string config = dir + "/bus.conf";
        std::ofstream(config)
            << "<busconfig><type>session</type><listen>unix:path=" << dir
            << "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        int out[2];
        if (::pipe(out) != 0) return;
        const std::string configArg = "--config-file=" + config;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execl(daemon.c_str(), daemon.c_str(), configArg.c_str(), "--nofork", "--print-address",
                    nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        char buf[512];
        ssize_t got = 0;
        for (ssize_t n; got < static_cast<ssize_t>(sizeof buf) - 1 &&
                        (n = ::read(out[0], buf + got, sizeof buf - 1 - static_cast<size_t>(got))) > 0;) {
            got += n;
            if (buf[got - 1] == '\n') break;
        }
        ::close(out[0]);
        address_.assign(buf, static_cast<size_t>(std::max<ssize_t>(got, 0)));
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }
    ~TestBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;
    const std::string& address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

// A service on the bus owning one name, answering one method of one interface (with an object
// path, or with an error when refuse is set) and recording what it was given: for a file
// descriptor, the bytes read through it; for strings, the strings.
class TestService {
  public:
    TestService(const std::string& address, std::string name, std::string interface, std::string method,
                bool refuse)
        : name_(std::move(name)),
          interface_(std::move(interface)),
          method_(std::move(method)),
          refuse_(refuse) {
        DBusError err;
        dbus_error_init(&err);
        conn_ = dbus_connection_open_private(address.c_str(), &err);
        if (conn_ && dbus_bus_register(conn_, &err) &&
            dbus_bus_request_name(conn_, name_.c_str(), DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) ==
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            owned_ = true;
        dbus_error_free(&err);
        if (owned_) thread_ = std::thread([this] { serve(); });
    }
    ~TestService() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
        }
    }
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    bool owned() const { return owned_; }
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

  private:
    void serve() {
        while (!stop_ && dbus_connection_read_write(conn_, 20)) {
            while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
                if (dbus_message_is_method_call(m, interface_.c_str(), method_.c_str())) answer(m);
                dbus_message_unref(m);
            }
        }
    }
    void answer(DBusMessage* m) {
        std::string got;
        DBusMessageIter it;
        for (bool more = dbus_message_iter_init(m, &it); more; more = dbus_message_iter_next(&it)) {
            const int type = dbus_message_iter_get_arg_type(&it);
            if (type == DBUS_TYPE_UNIX_FD) {
                int fd = -1;
                dbus_message_iter_get_basic(&it, &fd);
                std::string bytes;
                char buf[4096];
                for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
                    bytes.append(buf, static_cast<size_t>(n));
                ::close(fd);
                got += "fd:" + bytes + "|";
            } else if (type == DBUS_TYPE_STRING) {
                const char* s = nullptr;
                dbus_message_iter_get_basic(&it, &s);
                got += std::string("s:") + s + "|";
            } else if (type == DBUS_TYPE_ARRAY &&
                       dbus_message_iter_get_element_type(&it) == DBUS_TYPE_STRING) {
                DBusMessageIter items;
                dbus_message_iter_recurse(&it, &items);
                for (; dbus_message_iter_get_arg_type(&items) == DBUS_TYPE_STRING;
                     dbus_message_iter_next(&items)) {
                    const char* s = nullptr;
                    dbus_message_iter_get_basic(&items, &s);
                    got += std::string("item:") + s + "|";
                }
            } else if (type == DBUS_TYPE_ARRAY) {
                got += "options|";
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(got);
        }
        DBusMessage* reply = nullptr;
        if (refuse_) {
            reply = dbus_message_new_error(m, "org.freedesktop.DBus.Error.AccessDenied", "not today");
        } else {
            reply = dbus_message_new_method_return(m);
            const char* handle = "/org/freedesktop/portal/desktop/request/1_1/t";
            if (method_ == "OpenFile")
                dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
        }
        dbus_connection_send(conn_, reply, nullptr);
        dbus_connection_flush(conn_);
        dbus_message_unref(reply);
    }

    std::string name_, interface_, method_;
    bool refuse_;
    DBusConnection* conn_ = nullptr;
    bool owned_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// An environment variable set for the test's life, then as it was.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) {
            had_ = true;
            old_ = v;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(DesktopShare, TheWindowedShareOffersThePictureThroughTheFirstWayThatAnswers) {
    if (onPath("dbus-daemon").empty())
        GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon): the share over a "
                        "session bus is not tested here";
    const struct {
        const char* what;
        bool portal, portalRefuses, fileManager;
        desktop::ShareWay way;
    } cases[] = {
        {"portal and file manager", true, false, true, desktop::ShareWay::Portal},
        {"the portal alone", true, false, false, desktop::ShareWay::Portal},
        {"a file manager only", false, false, true, desktop::ShareWay::FileManager},
        {"a portal that refuses", true, true, true, desktop::ShareWay::FileManager},
        {"no service at all", false, false, false, desktop::ShareWay::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A data folder and a pictures folder whose names a shell would act on.
        const std::string dir = eng::test::makeTempDir("share");
        const std::string data = dir + "/data/", pictures = dir + "/pics 'é' $(touch pwned) ; &";
        fs::create_directories(data);
        fs::create_directories(pictures);
        const std::string saved = eng::FileUtils::instance().getWritablePath();
        eng::FileUtils::instance().setWritablePath(data);
        const std::string picture = "the picture's bytes\n" + std::string(c.what);
        std::ofstream(data + "Image_Save.png", std::ios::binary) << picture;
        // The folder opener: a stand-in on PATH that writes down its arguments.
        fs::create_directories(dir + "/bin");
        const std::string opened = dir + "/opened.txt";
        std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened
                                             << ".part'\nmv '" << opened << ".part' '" << opened << "'\n";
        fs::permissions(dir + "/bin/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        const ScopedEnv onPathFirst("PATH", dir + "/bin:" + (path ? path : "/usr/bin:/bin"));

        const TestBus bus(dir);
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
        std::unique_ptr<TestService> portal, files;
        if (c.portal) {
            portal =
                std::make_unique<TestService>(bus.address(), "org.freedesktop.portal.Desktop",
                                              "org.freedesktop.portal.OpenURI", "OpenFile", c.portalRefuses);
            ASSERT_TRUE(portal->owned());
        }
        if (c.fileManager) {
            files = std::make_unique<TestService>(bus.address(), "org.freedesktop.FileManager1",
                                                  "org.freedesktop.FileManager1", "ShowItems", false);
            ASSERT_TRUE(files->owned());
        }

        HostServices host(HostConfig{false, false, pictures});
        const std::string album = host.albumDir();
        host.handle("ShowShareDailog");
        std::string copy;
        for (const auto& e : fs::directory_iterator(album)) copy = e.path().string();
        ASSERT_FALSE(copy.empty()) << "the picture was not copied into the album";

        const std::vector<std::string> portalCalls = portal ? portal->calls() : std::vector<std::string>{};
        const std::vector<std::string> fileCalls = files ? files->calls() : std::vector<std::string>{};
        if (c.portal) {
            // The portal is asked first, with the picture itself (read back through the passed
            // descriptor) and the chooser asked for.
            ASSERT_EQ(portalCalls.size(), 1u);
            EXPECT_EQ(portalCalls[0], "s:|fd:" + picture + "|options|");
        }
        const bool fileManagerAsked = c.way == desktop::ShareWay::FileManager;
        if (c.fileManager) {
            ASSERT_EQ(fileCalls.size(), fileManagerAsked ? 1u : 0u)
                << "the file manager asked after the portal";
            if (fileManagerAsked) {
                EXPECT_EQ(fileCalls[0], "item:" + desktop::fileUri(copy) + "|s:|");
            }
        }
        // The folder opener only when nothing on the bus answered, with the album as it is.
        bool folderOpened = false;
        for (int i = 0; i < 250 && c.way == desktop::ShareWay::Folder && !folderOpened; ++i) {
            folderOpened = fs::exists(opened);
            if (!folderOpened) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (c.way != desktop::ShareWay::Folder) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            folderOpened = fs::exists(opened);
        }
        EXPECT_EQ(folderOpened, c.way == desktop::ShareWay::Folder);
        if (folderOpened) {
            EXPECT_EQ(bytesOf(opened), album + "\n");
        }
        EXPECT_FALSE(fs::exists("pwned")) << "a path went through a shell";
        EXPECT_FALSE(fs::exists(data + "pwned"));
        eng::FileUtils::instance().setWritablePath(saved);
    }
}

// The portal is told the game's window, so that its chooser opens over the game.
TEST(DesktopShare, ThePortalIsToldTheGamesWindow) {
    if (onPath("dbus-daemon").empty())
        GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
    const std::string dir = eng::test::makeTempDir("share-parent");
    const std::string picture = dir + "/a picture.png";
    std::ofstream(picture, std::ios::binary) << "pixels";
    const TestBus bus(dir);
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    const ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", bus.address());
    TestService portal(bus.address(), "org.freedesktop.portal.Desktop", "org.freedesktop.portal.OpenURI",
                       "OpenFile", false);
    ASSERT_TRUE(portal.owned());
    const desktop::ShareOutcome out = desktop::sharePicture(picture, dir, "x11:3a00007");
    EXPECT_EQ(out.way, desktop::ShareWay::Portal) << out.why;
    EXPECT_EQ(portal.calls(), (std::vector<std::string>{"s:x11:3a00007|fd:pixels|options|"}));
}

// The picture's address for the file manager: a file:// URI with everything but the unreserved
// characters and "/" escaped (spaces, quotes, a shell's characters, bytes of UTF-8).
TEST(DesktopShare, AFilesAddressEscapesEverythingButThePlainCharacters) {
    EXPECT_EQ(desktop::fileUri("/home/kid/Pictures/Tooth Clinic/Tooth Clinic 2027-01-04 18-41-07.png"),
              "file:///home/kid/Pictures/Tooth%20Clinic/Tooth%20Clinic%202027-01-04%2018-41-07.png");
    EXPECT_EQ(desktop::fileUri("/a/'é' $(x);&#%?.png"),
              "file:///a/%27%C3%A9%27%20%24%28x%29%3B%26%23%25%3F.png");
    EXPECT_EQ(desktop::fileUri("/A-z_0.9~/"), "file:///A-z_0.9~/");
}

}  // namespace
