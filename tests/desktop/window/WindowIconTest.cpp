// The game's window carries the game's icon (_NET_WM_ICON), so desktops that do not match the
// window to its menu entry (StartupWMClass) still show the tooth, not a generic picture.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WindowRun.h"

// Last: Xlib defines macros (None, Bool ...) that clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Window findNamed(Display* d, Window w, const char* name) {
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        const bool match = std::strcmp(n, name) == 0;
        XFree(n);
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

// The window's _NET_WM_ICON: width, height, then one ARGB pixel per item (Xlib hands 32-bit
// items over as longs).
std::vector<unsigned long> iconOf(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &left, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        out.assign(items, items + count);
    }
    if (data) XFree(data);
    return out;
}

TEST(WindowIcon, TheWindowShowsTheGamesIcon) {
    tc::test::XServer x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb here";
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tc-window-icon-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/script.txt") << "60 quit\n";
    const pid_t game = tc::test::startWindowed(x.display(), dir, {"--size", "300x400"});
    ASSERT_GT(game, 0);
    const tc::test::GameGuard guard(game);
    Window w = 0;
    std::vector<unsigned long> icon;
    tc::test::waitUntil(
        [&] {
            if (!w) w = findNamed(d, DefaultRootWindow(d), "Tooth Clinic");
            if (w) icon = iconOf(d, w);
            return !icon.empty();
        },
        60);
    ASSERT_NE(w, 0u) << "no window titled with the game's name";
    ASSERT_GE(icon.size(), 2u) << "the window has no icon";
    const unsigned long size = icon[0];
    ASSERT_EQ(icon[1], size) << "the icon is not square";
    ASSERT_GE(size, 32u);
    ASSERT_EQ(icon.size(), 2 + size * size);
    const auto argb = [&](unsigned long px, unsigned long py) {
        return icon[2 + py * size + px] & 0xffffffffu;
    };
    // As the installed icons are checked: transparent corners round the tile, the tooth's white
    // crown in the middle, the tile's sky blue at the left.
    EXPECT_EQ(argb(0, 0) >> 24, 0u);
    const unsigned long tooth = argb(size * 45 / 100, size * 36 / 100);
    EXPECT_EQ(tooth >> 24, 255u);
    EXPECT_GE(std::min({(tooth >> 16) & 255, (tooth >> 8) & 255, tooth & 255}), 240u) << std::hex << tooth;
    const unsigned long tile = argb(size / 10, size * 7 / 10);
    EXPECT_GT(tile & 255, ((tile >> 16) & 255) + 100) << std::hex << tile;
    XCloseDisplay(d);
    std::filesystem::remove_all(dir);
}

}  // namespace
