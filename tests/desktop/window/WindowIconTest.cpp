// The game's window carries the game's icon (_NET_WM_ICON), so desktops that do not match the
// window to its menu entry (StartupWMClass) still show the tooth, not a generic picture.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Last: it brings Xlib, whose macros (None, Bool ...) clash with names in the headers above.
#include "WindowSession.h"

#include <X11/Xatom.h>

namespace {

using WindowIcon = tc::test::WindowTest;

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

TEST_F(WindowIcon, TheWindowShowsTheGamesIcon) {
    Display* d = display();
    if (!d) GTEST_SKIP() << "no Xvfb here";
    const std::string dir = runDir("tc-window-icon-", "60 quit\n");
    ASSERT_GT(launch(dir, {"--size", "300x400"}), 0);
    const Window w = waitForWindow();
    std::vector<unsigned long> icon;
    if (w) tc::test::waitUntil([&] { return !(icon = iconOf(d, w)).empty(); }, 60);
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
}

}  // namespace
