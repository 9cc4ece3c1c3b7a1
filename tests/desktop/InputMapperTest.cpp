// The window's events as the game sees them, fed as made-up SDL events: one touch at a time
// from the mouse or a finger (never both, never a finger twice through SDL's mouse events made
// from touches), the back key from three keys, full screen from F11 and Alt+Enter, and the
// background and foreground hooks from the window's state.
#include <gtest/gtest.h>

#include <vector>

#include "InputMapper.h"

namespace {

using desktop::HostInput;
using desktop::InputMapper;
using Kind = HostInput::Kind;

SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(bool down, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

std::vector<HostInput> mapAll(InputMapper& m, const std::vector<SDL_Event>& events, bool minimized = false) {
    std::vector<HostInput> out;
    for (const SDL_Event& e : events) m.map(e, minimized, out);
    return out;
}

TEST(InputMapper, MouseAndFingersMakeOneTouchAtATime) {
    InputMapper m;
    // A window of 384 x 512 points showing a 768 x 1024 pixel frame (high DPI).
    m.setGeometry(384, 512, 768, 1024);
    const std::vector<HostInput> out = mapAll(
        m,
        {
            mouseButton(true, 10, 20), mouseMove(11, 21),
            finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),  // while the mouse holds the touch: ignored
            mouseButton(true, 12, 22, SDL_BUTTON_RIGHT), mouseButton(false, 12, 22),
            mouseMove(50, 50),  // no button held: nothing
            finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f),
            mouseButton(true, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),  // made from the finger
            mouseMove(101, 101, SDL_TOUCH_MOUSEID), finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f),  // a second finger
            finger(SDL_FINGERMOTION, 4, 0.2f, 0.2f),                             // moves of the second finger
            finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), mouseButton(true, 30, 30),  // the finger holds the touch
            finger(SDL_FINGERUP, 4, 0.2f, 0.2f), finger(SDL_FINGERUP, 3, 1.0f, 1.0f),
            mouseButton(false, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
            mouseButton(false, 30, 30),  // its down was ignored, so is its up
        });
    const struct {
        eng::TouchPhase phase;
        float x, y;
    } want[] = {
        {eng::TouchPhase::Began, 20, 40},   {eng::TouchPhase::Moved, 22, 42},
        {eng::TouchPhase::Ended, 24, 44},   {eng::TouchPhase::Began, 192, 768},
        {eng::TouchPhase::Moved, 384, 512}, {eng::TouchPhase::Ended, 768, 1024},
    };
    ASSERT_EQ(out.size(), std::size(want));
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out[i].kind, Kind::Touch);
        EXPECT_EQ(out[i].phase, want[i].phase);
        EXPECT_FLOAT_EQ(out[i].point.x, want[i].x);
        EXPECT_FLOAT_EQ(out[i].point.y, want[i].y);
    }
    EXPECT_FALSE(m.touching());
}

TEST(InputMapper, BackKeysArrowsFullScreenAndOtherKeys) {
    using eng::KeyCode;
    const struct {
        SDL_Event event;
        std::vector<Kind> kinds;
        bool pressed;
        KeyCode code;
    } cases[] = {
        {key(true, SDLK_ESCAPE), {Kind::Key}, true, KeyCode::Back},
        {key(false, SDLK_ESCAPE), {Kind::Key}, false, KeyCode::Back},
        {key(true, SDLK_BACKSPACE), {Kind::Key}, true, KeyCode::Back},
        {key(false, SDLK_BACKSPACE), {Kind::Key}, false, KeyCode::Back},
        {key(true, SDLK_AC_BACK), {Kind::Key}, true, KeyCode::Back},
        {key(false, SDLK_AC_BACK), {Kind::Key}, false, KeyCode::Back},
        {key(true, SDLK_ESCAPE, KMOD_NONE, 1), {}, false, KeyCode::None},  // auto-repeat of a held key
        {key(true, SDLK_F11), {Kind::ToggleFullscreen}, false, KeyCode::None},
        {key(false, SDLK_F11), {}, false, KeyCode::None},
        {key(true, SDLK_RETURN, KMOD_LALT), {Kind::ToggleFullscreen}, false, KeyCode::None},
        {key(true, SDLK_KP_ENTER, KMOD_RALT), {Kind::ToggleFullscreen}, false, KeyCode::None},
        {key(true, SDLK_F11, KMOD_NONE, 1), {}, false, KeyCode::None},
        {key(true, SDLK_RETURN), {}, false, KeyCode::None},  // Enter alone
        {key(true, SDLK_a), {}, false, KeyCode::None},
        // The arrows, on the main keys and on the keypad (they tilt a device without a sensor).
        {key(true, SDLK_UP), {Kind::Key}, true, KeyCode::Up},
        {key(false, SDLK_UP), {Kind::Key}, false, KeyCode::Up},
        {key(true, SDLK_KP_8), {Kind::Key}, true, KeyCode::Up},
        {key(true, SDLK_DOWN), {Kind::Key}, true, KeyCode::Down},
        {key(true, SDLK_KP_2), {Kind::Key}, true, KeyCode::Down},
        {key(true, SDLK_LEFT), {Kind::Key}, true, KeyCode::Left},
        {key(true, SDLK_KP_4), {Kind::Key}, true, KeyCode::Left},
        {key(true, SDLK_RIGHT), {Kind::Key}, true, KeyCode::Right},
        {key(false, SDLK_KP_6), {Kind::Key}, false, KeyCode::Right},
        {key(true, SDLK_UP, KMOD_NONE, 1), {}, false, KeyCode::None},  // a held arrow is one press
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.event.key.keysym.sym) << " type " << c.event.type
                                        << " mod " << c.event.key.keysym.mod);
        InputMapper m;
        const std::vector<HostInput> out = mapAll(m, {c.event});
        ASSERT_EQ(out.size(), c.kinds.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].kind, c.kinds[i]);
        if (!out.empty() && out[0].kind == Kind::Key) {
            EXPECT_EQ(out[0].key, c.code);
            EXPECT_EQ(out[0].pressed, c.pressed);
        }
    }
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

TEST(InputMapper, TheWindowsStateSendsTheGameAwayAndBringsItBack) {
    InputMapper m;
    const struct {
        SDL_Event event;
        bool minimized;
        std::vector<Kind> kinds;
    } cases[] = {
        {window(SDL_WINDOWEVENT_MINIMIZED), true, {Kind::Background}},
        {window(SDL_WINDOWEVENT_FOCUS_LOST), false, {Kind::Background}},
        {window(SDL_WINDOWEVENT_RESTORED), false, {Kind::Foreground}},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), false, {Kind::Foreground}},
        {window(SDL_WINDOWEVENT_FOCUS_GAINED), true, {}},  // still minimised
        {window(SDL_WINDOWEVENT_SIZE_CHANGED), false, {Kind::Resized}},
        {window(SDL_WINDOWEVENT_MOVED), false, {}},
        {[] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }(),
         false,
         {Kind::Quit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "window event " << static_cast<int>(c.event.window.event));
        const std::vector<HostInput> out = mapAll(m, {c.event}, c.minimized);
        ASSERT_EQ(out.size(), c.kinds.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].kind, c.kinds[i]);
    }
}

// A touch held while the window goes away (focus lost, minimised, the app sent to the
// background) would never hear its end: it is cancelled where it was last seen, before the game
// goes to the background, and the lifted button or finger after it is not the game's.
TEST(InputMapper, ATouchHeldWhileTheWindowGoesAwayIsCancelled) {
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    const struct {
        const char* what;
        SDL_Event down, move, away, up;
    } cases[] = {
        {"mouse, focus lost", mouseButton(true, 10, 20), mouseMove(30, 40),
         window(SDL_WINDOWEVENT_FOCUS_LOST), mouseButton(false, 50, 60)},
        {"mouse, minimised", mouseButton(true, 10, 20), mouseMove(30, 40), window(SDL_WINDOWEVENT_MINIMIZED),
         mouseButton(false, 50, 60)},
        {"finger, background", finger(SDL_FINGERDOWN, 2, 0.25f, 0.25f),
         finger(SDL_FINGERMOTION, 2, 0.03125f, 0.0625f), background, finger(SDL_FINGERUP, 2, 0.5f, 0.5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputMapper m;
        m.setGeometry(640, 960, 640, 960);
        const std::vector<HostInput> out = mapAll(m, {c.down, c.move, c.away, c.up});
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out[1].phase, eng::TouchPhase::Moved);
        EXPECT_EQ(out[2].kind, Kind::Touch);
        EXPECT_EQ(out[2].phase, eng::TouchPhase::Cancelled);
        EXPECT_FLOAT_EQ(out[2].point.x, out[1].point.x);
        EXPECT_FLOAT_EQ(out[2].point.y, out[1].point.y);
        EXPECT_EQ(out[3].kind, Kind::Background);
        EXPECT_FALSE(m.touching());
        // Going away again with nothing held cancels nothing.
        EXPECT_EQ(mapAll(m, {c.away}).size(), 1u);
    }
}

}  // namespace
