/*
 * Translates SDL events, one at a time, into HostInput records appended to the caller's vector;
 * one event gives none, one or two. holder_ links the calls: a press claims it for the mouse or
 * one finger, later moves and releases count only from that holder, and release or cancellation
 * frees it. Points are scaled with the sizes last given to setGeometry(), so that has to run
 * before the first touch and again when the window or frame changes size.
 */
#include "InputMapper.h"

namespace desktop {

namespace {

// The keys the game hears: Escape, Backspace and the Android back key are its back key; the
// arrows, on the main keys or the keypad, are its arrows (they tilt a device without a sensor).
eng::KeyCode gameKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return eng::KeyCode::Back;
        case SDLK_UP:
        case SDLK_KP_8:
            return eng::KeyCode::Up;
        case SDLK_DOWN:
        case SDLK_KP_2:
            return eng::KeyCode::Down;
        case SDLK_LEFT:
        case SDLK_KP_4:
            return eng::KeyCode::Left;
        case SDLK_RIGHT:
        case SDLK_KP_6:
            return eng::KeyCode::Right;
        default:
            return eng::KeyCode::None;
    }
}

HostInput touch(eng::TouchPhase phase, eng::Vec2 p) {
    HostInput in;
    in.kind = HostInput::Kind::Touch;
    in.phase = phase;
    in.point = p;
    return in;
}

HostInput plain(HostInput::Kind kind) {
    HostInput in;
    in.kind = kind;
    return in;
}

}  // namespace

void InputMapper::setGeometry(int windowWidth, int windowHeight, float frameWidth, float frameHeight) {
    windowW_ = windowWidth;
    windowH_ = windowHeight;
    frameW_ = frameWidth;
    frameH_ = frameHeight;
}

eng::Vec2 InputMapper::fromWindow(int x, int y) const {
    // High-DPI windows report the mouse in points while the frame is in pixels.
    const float sx = windowW_ > 0 && frameW_ > 0 ? frameW_ / static_cast<float>(windowW_) : 1.0f;
    // Each axis has its own ratio: a frame 2048 high in a window 1024 high gives 2, so y 300
    // becomes 600. The size test also prevents a division by zero.
    const float sy = windowH_ > 0 && frameH_ > 0 ? frameH_ / static_cast<float>(windowH_) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void InputMapper::cancelTouch(std::vector<HostInput>& out) {
    // The button or finger may be lifted where the game no longer hears it: the touch ends here,
    // as a cancelled one, where it was last seen.
    if (holder_ == Holder::None) return;
    // With the holder gone, a later motion or release of the same press adds nothing, so the game
    // gets one ending per touch.
    holder_ = Holder::None;
    out.push_back(touch(eng::TouchPhase::Cancelled, last_));
}

void InputMapper::map(const SDL_Event& e, bool minimized, std::vector<HostInput>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(plain(HostInput::Kind::Quit));
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            cancelTouch(out);
            out.push_back(plain(HostInput::Kind::Background));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back(plain(HostInput::Kind::Foreground));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.push_back(plain(HostInput::Kind::Resized));
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Minimising can bring both events, which appends Background twice; the second
                    // finds no touch left to cancel.
                    cancelTouch(out);
                    out.push_back(plain(HostInput::Kind::Background));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!minimized) out.push_back(plain(HostInput::Kind::Foreground));
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // a held key is one press
            const SDL_Keycode k = e.key.keysym.sym;
            const bool down = e.type == SDL_KEYDOWN;
            const bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
            // Tested on press and release alike, so letting go of F11 ends here without effect.
            // Enter without Alt goes on to gameKey(), which has no entry for it.
            if (k == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                if (down) out.push_back(plain(HostInput::Kind::ToggleFullscreen));
            } else if (const eng::KeyCode code = gameKey(k); code != eng::KeyCode::None) {
                HostInput in = plain(HostInput::Kind::Key);
                in.key = code;
                in.pressed = down;
                out.push_back(in);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // A mouse press during a finger's touch does nothing, and its release is ignored too,
            // because holder_ never became Mouse.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                holder_ == Holder::None) {
                holder_ = Holder::Mouse;
                last_ = fromWindow(e.button.x, e.button.y);
                out.push_back(touch(eng::TouchPhase::Began, last_));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without an accepted press is dropped. last_ follows the pointer so that
            // cancelTouch() can report where the touch was.
            if (holder_ == Holder::Mouse && e.motion.which != SDL_TOUCH_MOUSEID) {
                last_ = fromWindow(e.motion.x, e.motion.y);
                out.push_back(touch(eng::TouchPhase::Moved, last_));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                holder_ == Holder::Mouse) {
                // last_ needs no update here: it is read only while a touch is held, and the next
                // press sets it anew.
                holder_ = Holder::None;
                out.push_back(touch(eng::TouchPhase::Ended, fromWindow(e.button.x, e.button.y)));
            }
            break;
        // The window's size plays no part: on a frame 1536 wide, x 0.5 is pixel 768. While the
        // frame size is still 0, finger points collapse to 0, whereas mouse points pass unscaled.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 across the window.
            const eng::Vec2 p{e.tfinger.x * frameW_, e.tfinger.y * frameH_};
            if (e.type == SDL_FINGERDOWN) {
                // A second finger finds the holder taken and is ignored until it is put down
                // again; it does not take over when the first one lifts.
                if (holder_ == Holder::None) {
                    holder_ = Holder::Finger;
                    finger_ = e.tfinger.fingerId;
                    last_ = p;
                    out.push_back(touch(eng::TouchPhase::Began, p));
                }
            } else if (holder_ == Holder::Finger && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    last_ = p;
                    out.push_back(touch(eng::TouchPhase::Moved, p));
                } else {
                    holder_ = Holder::None;
                    out.push_back(touch(eng::TouchPhase::Ended, p));
                }
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace desktop
