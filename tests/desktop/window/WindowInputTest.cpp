// Real window-system input reaching the game in a window: the X server delivers a mouse click
// and key presses to the game's window, which must turn them into a touch, the back key and a
// full-screen switch. The pointer of a fresh X server rests at the screen's centre, which is the
// centre of the game's centred window, so the click lands there.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameRun.h"

// Last: it brings Xlib, whose macros (None, Bool ...) clash with names in the headers above.
#include "WindowSession.h"

#include <X11/keysym.h>

namespace {

using WindowInput = tc::test::WindowTest;
using tc::test::bytesOf;
using tc::test::json;
using tc::test::pressKey;

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    const std::string b = bytesOf(path);
    if (b.size() < 24) return {0, 0};
    const auto be32 = [&](size_t i) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(b[i])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(b[i + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(b[i + 2])) << 8) | static_cast<uint8_t>(b[i + 3]);
    };
    return {be32(16), be32(20)};
}

std::vector<json> readEvents(const std::string& path) {
    std::vector<json> out;
    std::istringstream lines(bytesOf(path));
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line, nullptr, false);
        if (!e.is_discarded()) out.push_back(std::move(e));
    }
    return out;
}

int countScene(const std::vector<json>& events, const std::string& name) {
    int n = 0;
    for (const json& e : events) n += e.value("ev", "") == "scene" && e.value("name", "") == name;
    return n;
}

// Scenes entered that are treatment rooms (the patient's tap draws one of several).
int countRooms(const std::vector<json>& events) {
    int n = 0;
    for (const json& e : events)
        n += e.value("ev", "") == "scene" && e.value("name", "").rfind("PlayArea", 0) == 0;
    return n;
}

// The game runs on the wall clock here, and a loaded machine slows it down unevenly (frames
// come late, game time falls behind): no step may bet on how far the game has got after a
// while. Each waits instead for the state it needs, with a deadline that only a broken game
// misses.
constexpr double kPatience = 60;

// Waits up to `seconds` for the event log to satisfy `done`.
template <class Pred>
bool waitForLog(const std::string& path, Pred done, double seconds = kPatience) {
    return tc::test::waitUntil([&] { return done(readEvents(path)); }, seconds);
}

// A script that has the game report what it shows four times a second until `seconds`, then
// end: the running scene's tree in state.json and every other time the frame in shot.png
// (each overwritten), which is what the test waits on.
std::string reportingScript(int seconds) {
    std::ostringstream s;
    for (int q = 1; q < seconds * 4; ++q) {
        s << q / 4.0 << " dump state.json\n";
        if (q % 2 == 0) s << q / 4.0 << " screenshot shot.png\n";
    }
    s << seconds << " quit\n";
    return s.str();
}

// Waits up to `seconds` for the latest scene dump in `dir` to satisfy `done` (a dump caught
// half-written does not parse and is read again).
template <class Pred>
bool waitForDump(const std::string& dir, Pred done, double seconds = kPatience) {
    return tc::test::waitUntil(
        [&] {
            const json dump = json::parse(bytesOf(dir + "/state.json"), nullptr, false);
            return !dump.is_discarded() && done(dump);
        },
        seconds);
}

// The running scene's layer, of this class.
bool showing(const json& dump, const std::string& layer) {
    return tc::test::findType(dump, layer) != nullptr;
}

// The running scene's layer is of this class and nothing in it moves any more.
bool settled(const json& dump, const std::string& layer) {
    const json* l = tc::test::findType(dump, layer);
    return l && !tc::test::findNode(*l, [](const json& n) { return n.value("actions", 0) > 0; });
}

// The top-level windows (children of the root).
std::vector<Window> topLevel(Display* d) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &count)) return out;
    out.assign(kids, kids + count);
    if (kids) XFree(kids);
    return out;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sends a press and a release to the window through the X server.
void click(Display* d, Window w) {
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent e{};
        e.xbutton.type = type;
        e.xbutton.display = d;
        e.xbutton.window = w;
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.button = Button1;
        e.xbutton.same_screen = True;
        e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(d, w, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        XFlush(d);
        pause(80);
    }
}

// Tells the window it lost or got the keyboard focus, as a window manager's focus change does.
void focus(Display* d, Window w, bool in) {
    XEvent e{};
    e.xfocus.type = in ? FocusIn : FocusOut;
    e.xfocus.display = d;
    e.xfocus.window = w;
    e.xfocus.mode = NotifyNormal;
    e.xfocus.detail = NotifyNonlinear;
    XSendEvent(d, w, True, FocusChangeMask, &e);
    XFlush(d);
}

// Asks the window to close, as a window manager's close button does.
void closeWindow(Display* d, Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

// The names of the lifecycle events (the frame loop, pausing and resuming sound) after the
// first `skip` events; the scene's own sounds are left out.
std::vector<std::string> lifecycleAfter(const std::vector<json>& events, size_t skip) {
    std::vector<std::string> out;
    for (size_t i = skip; i < events.size(); ++i) {
        const std::string ev = events[i].value("ev", "");
        if (ev == "loop" || ev.find("pause") != std::string::npos || ev.find("resume") != std::string::npos)
            out.push_back(ev);
    }
    return out;
}

TEST_F(WindowInput, AClickIsATouchEscapeIsTheBackKeyAndF11GoesFullScreen) {
    Display* d = display();
    if (!d) GTEST_SKIP() << "no Xvfb here";
    // Patient selection from the start; every input comes from the X server.
    const std::string dir = runDir("tc-window-input-", reportingScript(240));
    const std::string log = dir + "/events.jsonl";
    const pid_t game = launch(dir, {"--size", "600x800", "--start", "LevelScreen"});
    ASSERT_GT(game, 0);

    const Window w = waitForWindow();
    ASSERT_NE(w, 0u) << "no window titled with the game's name";

    // The click at the window's centre picks the first patient, once the patients have slid
    // into their places.
    ASSERT_TRUE(waitForDump(dir, [](const json& s) { return settled(s, "LevelScreen"); }))
        << bytesOf(dir + "/stderr.txt");
    click(d, w);
    ASSERT_TRUE(waitForLog(log, [](const std::vector<json>& ev) { return countRooms(ev) == 1; }))
        << "the click did not reach the game as a touch";

    // Escape in the room is the back key: an ad, then patient selection again.
    ASSERT_TRUE(waitForDump(dir, [](const json& s) {
        return tc::test::findNode(
            s, [](const json& n) { return n.value("type", "").rfind("PlayArea", 0) == 0; });
    })) << "the room never ran";
    pressKey(d, w, XK_Escape);
    EXPECT_TRUE(waitForLog(log, [](const std::vector<json>& ev) {
        return countScene(ev, "LevelScreen") == 2;
    })) << "Escape did not reach the game as the back key";
    bool inRoom = false, ad = false;
    for (const json& e : readEvents(log)) {
        inRoom = inRoom || (e.value("ev", "") == "scene" && e.value("name", "").rfind("PlayArea", 0) == 0);
        ad = ad || (inRoom && e.value("method", "") == "showFullAd");
    }
    EXPECT_TRUE(ad) << "no ad on the way out of the room";

    // Losing the focus sends the game to the background, getting it back brings it back, in
    // the order of the application's hooks.
    ASSERT_TRUE(waitForDump(dir, [](const json& s) { return showing(s, "LevelScreen"); }));
    const size_t before = readEvents(log).size();
    focus(d, w, false);
    EXPECT_TRUE(
        waitForLog(log, [&](const std::vector<json>& ev) { return lifecycleAfter(ev, before).size() >= 3; }));
    focus(d, w, true);
    EXPECT_TRUE(
        waitForLog(log, [&](const std::vector<json>& ev) { return lifecycleAfter(ev, before).size() >= 6; }));
    pause(300);  // time for a stray event to show
    EXPECT_EQ(lifecycleAfter(readEvents(log), before),
              (std::vector<std::string>{"loop", "music_pause", "effects_pause_all", "loop", "music_resume",
                                        "effects_resume_all"}));

    // The window is resizable and the game keeps filling it: shrunk to 300 x 400 and placed
    // so that the resting pointer enters it over the home button in the top-left corner
    // (design (60, 970), so frame (23, 21)), a click goes home to the title screen. Had the
    // frame or the pointer not followed, the click would pick the first patient instead. The
    // X server hands the game the moves, the pointer's crossings and the click in the order
    // they happen, so the click meets the new geometry however late the game reads them.
    XMoveWindow(d, w, 0, 600);
    XMoveResizeWindow(d, w, 640 - 23, 512 - 21, 300, 400);
    XFlush(d);
    click(d, w);
    EXPECT_TRUE(waitForLog(log, [](const std::vector<json>& ev) {
        return countScene(ev, "MainScreen") == 1;
    })) << "after the resize the click did not land on the home button";
    EXPECT_EQ(countRooms(readEvents(log)), 1);

    // F11 last (without a window manager, leaving full screen again is not possible here):
    // the frame becomes the 1280 x 1024 screen, as the game's own screenshots come to show.
    pressKey(d, w, XK_F11);
    std::pair<uint32_t, uint32_t> shot;
    tc::test::waitUntil(
        [&] { return (shot = pngSize(dir + "/shot.png")) == std::pair<uint32_t, uint32_t>(1280, 1024); },
        kPatience);
    EXPECT_EQ(shot, (std::pair<uint32_t, uint32_t>(1280, 1024))) << "F11 did not go full screen";

    // Closing the window ends the game cleanly.
    closeWindow(d, w);
    EXPECT_EQ(tc::test::waitForGame(game, static_cast<int>(kPatience)), 0) << "the run ended cleanly";
}

// The exit dialog a back key on the title screen asks for, shown by the desktop host as a real
// dialog window: Escape in it answers no and the game plays on, Return answers yes and the game
// ends cleanly, long before its script would end it.
TEST_F(WindowInput, ExitDialogNoPlaysOnAndYesEndsTheGame) {
    Display* d = display();
    if (!d) GTEST_SKIP() << "no Xvfb here";
    constexpr int kScriptEnd = 240;
    const std::string dir = runDir("tc-exit-dialog-", reportingScript(kScriptEnd));
    const std::string log = dir + "/events.jsonl";
    const auto launched = std::chrono::steady_clock::now();
    const pid_t game = launch(dir, {"--size", "600x800", "--start", "MainScreen"});
    ASSERT_GT(game, 0);
    const Window w = waitForWindow();
    ASSERT_NE(w, 0u) << "no window titled with the game's name";
    ASSERT_TRUE(waitForDump(dir, [](const json& s) { return showing(s, "MainScreen"); }))
        << bytesOf(dir + "/stderr.txt");

    // The dialog: a new top-level window, once the back key has asked the host.
    const auto openDialog = [&](int asked) -> Window {
        const std::vector<Window> before = topLevel(d);
        pressKey(d, w, XK_Escape);
        const bool hostAsked = waitForLog(log, [&](const std::vector<json>& ev) {
            int n = 0;
            for (const json& e : ev) n += e.value("method", "") == "showExitDialog";
            return n == asked;
        });
        EXPECT_TRUE(hostAsked) << "the back key did not ask for the exit dialog";
        Window fresh = 0;
        tc::test::waitUntil(
            [&] {
                for (const Window c : topLevel(d))
                    if (!fresh && std::find(before.begin(), before.end(), c) == before.end()) fresh = c;
                return fresh != 0;
            },
            kPatience);
        return fresh;
    };
    // Gone from the screen: the game has its loop back.
    const auto waitClosed = [&](Window dialog) {
        return tc::test::waitUntil(
            [&] {
                const std::vector<Window> now = topLevel(d);
                return std::find(now.begin(), now.end(), dialog) == now.end();
            },
            kPatience);
    };
    const Window first = openDialog(1);
    ASSERT_NE(first, 0u) << "no dialog window: " << bytesOf(dir + "/stderr.txt");
    pressKey(d, first, XK_Escape);
    ASSERT_TRUE(waitClosed(first)) << "Escape did not close the dialog";
    EXPECT_EQ(::waitpid(game, nullptr, WNOHANG), 0) << "'no' ended the game";

    // A second back key asks again (the game played on), and 'yes' ends it.
    const Window second = openDialog(2);
    ASSERT_NE(second, 0u) << "no dialog window the second time";
    pressKey(d, second, XK_Return);
    EXPECT_EQ(tc::test::waitForGame(game, static_cast<int>(kPatience)), 0)
        << "'yes' did not end the game cleanly";
    EXPECT_LT(std::chrono::steady_clock::now() - launched, std::chrono::seconds(kScriptEnd))
        << "the game ran on to its script's end";
}

// The processes whose parent is `parent` (from /proc), alive or not yet reaped.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = bytesOf(e.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) out.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return out;
}

// Gone: no such process, or only a zombie waiting for whoever adopted it.
bool processGone(pid_t pid) {
    const std::string stat = bytesOf("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

// With the exit dialog open, SIGTERM and SIGINT still end the game cleanly (store flushed, log
// whole, the signal's status), and the dialog's own process and window go with it; after a
// SIGKILL of the game too. Once both signals were ignored while the dialog was open, and a
// killed game left the dialog on screen in a process of its own.
TEST_F(WindowInput, SignalsEndTheGameWithTheExitDialogOpenAndTheDialogGoesToo) {
    Display* d = display();
    if (!d) GTEST_SKIP() << "no Xvfb here";
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string dir = runDir("tc-dialog-signal-" + std::to_string(sig) + "-", reportingScript(240));
        const std::string log = dir + "/events.jsonl";
        const pid_t game = launch(dir, {"--size", "600x800", "--start", "MainScreen"});
        ASSERT_GT(game, 0);
        const Window w = waitForWindow();
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(waitForDump(dir, [](const json& s) { return showing(s, "MainScreen"); }));
        const std::vector<Window> before = topLevel(d);
        pressKey(d, w, XK_Escape);
        Window dialog = 0;
        tc::test::waitUntil(
            [&] {
                for (const Window c : topLevel(d))
                    if (!dialog && std::find(before.begin(), before.end(), c) == before.end()) dialog = c;
                return dialog != 0;
            },
            kPatience);
        ASSERT_NE(dialog, 0u) << "no dialog window: " << bytesOf(dir + "/stderr.txt");
        const std::vector<pid_t> helpers = childrenOf(game);
        ASSERT_FALSE(helpers.empty()) << "the dialog runs in no process of its own";

        ASSERT_EQ(::kill(game, sig), 0);
        int status = 0;
        const bool ended =
            tc::test::waitUntil([&] { return ::waitpid(game, &status, WNOHANG) == game; }, kPatience);
        ASSERT_TRUE(ended) << "the game did not end with its dialog open";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status << "\n"
                                                                    << bytesOf(dir + "/stderr.txt");
        if (sig != SIGKILL) {
            const std::string text = bytesOf(log);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n') << "the log ends mid-line";
            const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
            EXPECT_NE(last.find("\"kv_flush\""), std::string::npos) << "not flushed: " << last;
        }
        for (const pid_t helper : helpers)
            EXPECT_TRUE(tc::test::waitUntil([&] { return processGone(helper); }, kPatience))
                << "the dialog's process " << helper << " outlived the game";
        EXPECT_TRUE(tc::test::waitUntil(
            [&] {
                const std::vector<Window> now = topLevel(d);
                return std::find(now.begin(), now.end(), dialog) == now.end();
            },
            kPatience))
            << "the dialog stayed on the screen";
    }
}

}  // namespace
