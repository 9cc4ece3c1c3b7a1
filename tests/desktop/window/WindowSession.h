// The window tests' common set-up, as a test fixture: the test's own X server and a connection
// to it (started when first asked for), fresh run folders (removed when the test passes, kept
// to look at when it fails), games started in windows on that server (ended with the test if
// still running) and the wait for a window of a given title. Include it last: it brings Xlib,
// whose macros (None, Bool ...) clash with names in other headers. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WindowRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tc::test {

/// The window titled `name` at or below w, or 0. The title is read as a text property, which
/// holds it in whatever encoding the window set it (SDL's message box does not use Latin-1).
inline Window findNamed(Display* d, Window w, const char* name) {
    XTextProperty title{};
    if (XGetWMName(d, w, &title) && title.value) {
        const bool match = std::strcmp(reinterpret_cast<const char*>(title.value), name) == 0;
        XFree(title.value);
        if (match) return w;
    }
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findNamed(d, kids[i], name);
    if (kids) XFree(kids);
    return found;
}

/// Sends a key's press and its release to the window through the X server, 80 ms apart (and
/// 80 ms after the release), as a hand types it.
inline void pressKey(Display* d, Window w, KeySym key) {
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = d;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(d);
        e.xkey.keycode = XKeysymToKeycode(d, key);
        e.xkey.same_screen = True;
        XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        XFlush(d);
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
}

/// The fixture: `using Suite = tc::test::WindowTest;` then TEST_F(Suite, ...). A test that
/// needs a window starts with `Display* d = display(); if (!d) GTEST_SKIP() << "no Xvfb here";`.
class WindowTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const pid_t game : games_) {
            const GameGuard end(game);  // a game the test left running ends here
        }
        games_.clear();
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        server_.reset();
        if (!HasFailure())
            for (const std::string& dir : dirs_) std::filesystem::remove_all(dir);
    }

    /// The test's X display, its server started on the first call; nullptr where Xvfb is not
    /// installed or does not start (a server that starts but takes no connection is a failure).
    Display* display() {
        if (!server_) {
            server_ = std::make_unique<XServer>();
            if (!server_->display().empty()) {
                display_ = XOpenDisplay(server_->display().c_str());
                if (!display_) ADD_FAILURE() << "no connection to the test's X server " << server_->display();
            }
        }
        return display_;
    }

    /// A fresh folder in the temporary folder for one run, named `name` and this process's id,
    /// holding `script` as script.txt.
    std::string runDir(const std::string& name, const std::string& script) {
        const std::string dir =
            (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/script.txt") << script;
        dirs_.push_back(dir);
        return dir;
    }

    /// Starts the game in dir (see startWindowed) in a window on the test's display, or with
    /// no display at all when the test never asked for one; its process id, or -1.
    pid_t launch(const std::string& dir, const std::vector<std::string>& extra,
                 const std::vector<std::string>& env = {}) {
        const pid_t game = startWindowed(server_ ? server_->display() : "", dir, extra, env);
        if (game > 0) games_.push_back(game);
        return game;
    }

    /// Waits up to `seconds` for a window titled `name` on the test's display: it, or 0.
    Window waitForWindow(const char* name = "Tooth Clinic", double seconds = 60) {
        Display* d = display();
        Window w = 0;
        if (d) waitUntil([&] { return (w = findNamed(d, DefaultRootWindow(d), name)) != 0; }, seconds);
        return w;
    }

  private:
    std::unique_ptr<XServer> server_;
    Display* display_ = nullptr;
    std::vector<std::string> dirs_;
    std::vector<pid_t> games_;
};

}  // namespace tc::test
