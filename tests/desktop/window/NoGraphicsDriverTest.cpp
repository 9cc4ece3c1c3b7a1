// The game on a machine without a working OpenGL ES 2 driver (a package installed without its
// Recommends): Mesa is pointed at a folder with no drivers, so EGL cannot start. The game must
// say so in one line on stderr, show a message box when it has a display (a parent who clicked
// the menu entry sees why nothing opens), and end with status 1.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// Last: it brings Xlib, whose macros (None, Bool ...) clash with names in the headers above.
#include "WindowSession.h"

#include <X11/keysym.h>

namespace {

using NoGraphicsDriver = tc::test::WindowTest;
using tc::test::bytesOf;

// Mesa finds no driver here: neither the GPU's nor the software one.
const std::vector<std::string> kNoDriver = {"LIBGL_DRIVERS_PATH=/nonexistent/tc-no-gl-drivers",
                                            "GBM_BACKENDS_PATH=/nonexistent/tc-no-gl-drivers"};

// The lines the game itself wrote (Mesa's loader adds its own warnings, which are not ours).
std::vector<std::string> gameLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("toothclinic:", 0) == 0 || line.rfind("[", 0) == 0) out.push_back(line);
    return out;
}

void expectOneLine(const std::string& dir) {
    const std::vector<std::string> lines = gameLines(bytesOf(dir + "/stderr.txt"));
    ASSERT_EQ(lines.size(), 1u) << bytesOf(dir + "/stderr.txt");
    EXPECT_NE(lines[0].find("no OpenGL ES 2 driver"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("libgl1-mesa-dri"), std::string::npos) << lines[0];
}

TEST_F(NoGraphicsDriver, AWindowedRunSaysSoInOneLineAndAMessageBoxAndEndsWithStatus1) {
    Display* d = display();
    if (!d) GTEST_SKIP() << "no Xvfb here";
    const std::string dir = runDir("tc-no-gl-window-", "5 quit\n");
    const pid_t game = launch(dir, {}, kNoDriver);
    ASSERT_GT(game, 0);
    // The box is the game's only window: the game's own could not be made.
    const Window box = waitForWindow();
    ASSERT_NE(box, 0u) << "no message box: " << bytesOf(dir + "/stderr.txt");
    EXPECT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "the game ended before the box was closed";
    tc::test::pressKey(d, box, XK_Return);
    EXPECT_EQ(tc::test::waitForGame(game), 1);
    expectOneLine(dir);
}

TEST_F(NoGraphicsDriver, AHeadlessRunSaysSoInOneLineAndEndsWithStatus1) {
    // No display is asked for: no box to wait on.
    const std::string dir = runDir("tc-no-gl-headless-", "5 quit\n");
    EXPECT_EQ(tc::test::waitForGame(launch(dir, {"--headless"}, kNoDriver)), 1);
    expectOneLine(dir);
}

}  // namespace
