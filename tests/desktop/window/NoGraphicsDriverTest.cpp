// The game on a machine without a working OpenGL ES 2 driver (a package installed without its
// Recommends): Mesa is pointed at a folder with no drivers, so EGL cannot start. The game must
// say so in one line on stderr, show a message box when it has a display (a parent who clicked
// the menu entry sees why nothing opens), and end with status 1.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "WindowRun.h"

// Last: Xlib defines macros (None, Bool ...) that clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

// Mesa finds no driver here: neither the GPU's nor the software one.
const std::vector<std::string> kNoDriver = {"LIBGL_DRIVERS_PATH=/nonexistent/tc-no-gl-drivers",
                                            "GBM_BACKENDS_PATH=/nonexistent/tc-no-gl-drivers"};

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines the game itself wrote (Mesa's loader adds its own warnings, which are not ours).
std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("toothclinic:", 0) == 0 || line.rfind("[", 0) == 0) out.push_back(line);
    return out;
}

// The window titled `name`, below w. SDL's message box sets its title in any text encoding
// (XFetchName reads only Latin-1 ones), so the name is read as a text property.
Window findNamed(Display* d, Window w, const char* name) {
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

void pressReturn(Display* d, Window w) {
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = d;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(d);
        e.xkey.keycode = XKeysymToKeycode(d, XK_Return);
        e.xkey.same_screen = True;
        XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        XFlush(d);
    }
}

std::string freshDir(const char* name) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/script.txt") << "5 quit\n";
    return dir;
}

void expectOneLine(const std::string& dir) {
    const std::vector<std::string> lines = gameLines(bytesOf(dir + "/stderr.txt"));
    ASSERT_EQ(lines.size(), 1u) << bytesOf(dir + "/stderr.txt");
    EXPECT_NE(lines[0].find("no OpenGL ES 2 driver"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("libgl1-mesa-dri"), std::string::npos) << lines[0];
}

TEST(NoGraphicsDriver, AWindowedRunSaysSoInOneLineAndAMessageBoxAndEndsWithStatus1) {
    tc::test::XServer x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    const std::string dir = freshDir("tc-no-gl-window-");
    const pid_t game = tc::test::startWindowed(x.display(), dir, {}, kNoDriver);
    ASSERT_GT(game, 0);
    const tc::test::GameGuard guard(game);
    // The box is the game's only window: the game's own could not be made.
    Window box = 0;
    tc::test::waitUntil([&] { return (box = findNamed(d, DefaultRootWindow(d), "Tooth Clinic")) != 0; }, 60);
    ASSERT_NE(box, 0u) << "no message box: " << bytesOf(dir + "/stderr.txt");
    EXPECT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "the game ended before the box was closed";
    pressReturn(d, box);
    EXPECT_EQ(tc::test::waitForGame(game), 1);
    expectOneLine(dir);
    XCloseDisplay(d);
    std::filesystem::remove_all(dir);
}

TEST(NoGraphicsDriver, AHeadlessRunSaysSoInOneLineAndEndsWithStatus1) {
    // No display is asked for: no box to wait on.
    const std::string dir = freshDir("tc-no-gl-headless-");
    EXPECT_EQ(tc::test::waitForGame(tc::test::startWindowed("", dir, {"--headless"}, kNoDriver)), 1);
    expectOneLine(dir);
    std::filesystem::remove_all(dir);
}

}  // namespace
