// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "ScriptInputs.h"

#include <GLES2/gl2.h>

#include "eng/events/Events.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Application.h"
#include "eng/platform/Director.h"
#include "eng/platform/GLView.h"
#include "eng/renderer/Renderer.h"

namespace driver {

// A dump alone gives false, so a frame whose outputs are all dumps does not count as needing a
// picture.
bool FrameInputs::screenshot() const {
    for (const ScriptInput& o : outputs)
        if (o.kind == ScriptInput::Kind::Screenshot) return true;
    return false;
}

void takeFrameInputs(ScriptStream& script, int64_t frame, FrameInputs& out) {
    out.inputs.clear();
    out.outputs.clear();
    out.quit = false;
    ScriptInput e;
    // The loop moves from e, so it relies on next() filling in the whole input again on each true
    // return.
    while (script.next(frame, e)) {
        switch (e.kind) {
            case ScriptInput::Kind::Quit:
                out.quit = true;  // this frame still runs; nothing after it does
                // Inputs and outputs gathered before the quit stay in out; whatever follows it,
                // even at the same time, is left in the stream.
                return;
            case ScriptInput::Kind::Screenshot:
            case ScriptInput::Kind::Dump:
                out.outputs.push_back(std::move(e));
                break;
            // Background and foreground come here too, which keeps their order among touches and
            // keys. A new kind that is written after the frame needs its own case above.
            default:
                out.inputs.push_back(std::move(e));
                break;
        }
    }
}

void deliverScriptInput(const ScriptInput& in, double now, const std::function<void(bool)>& toBackground,
                        const std::function<void(eng::KeyCode, bool)>& keyHook) {
    eng::EventDispatcher* d = eng::Director::getInstance()->getEventDispatcher();
    using K = ScriptInput::Kind;
    switch (in.kind) {
        // All three phases pass the same 0, so a script plays a single finger, and a tap during a
        // drag is not told apart from it.
        case K::Down:
            d->dispatchTouch(eng::TouchPhase::Began, 0, {in.x, in.y});
            break;
        case K::Move:
            d->dispatchTouch(eng::TouchPhase::Moved, 0, {in.x, in.y});
            break;
        case K::Up:
            d->dispatchTouch(eng::TouchPhase::Ended, 0, {in.x, in.y});
            break;
        case K::Key:
            // Press and release go out in one call, so a key is never held over a frame. With a
            // hook the order is game press, hook press, game release, hook release.
            for (const bool pressed : {true, false}) {
                d->dispatchKey(static_cast<eng::KeyCode>(in.key), pressed);
                if (keyHook) keyHook(static_cast<eng::KeyCode>(in.key), pressed);
            }
            break;
        case K::Tilt:
            // A sample comes from the sensor, which only reports while the game has it on.
            if (eng::Device::isAccelerometerEnabled()) {
                eng::Acceleration a;
                a.x = in.ax;
                a.y = in.ay;
                a.z = in.az;
                a.timestamp = now;
                d->dispatchAcceleration(a);
            }
            break;
        // toBackground is called untested, unlike keyHook: an empty function would throw here.
        case K::Background:
            toBackground(true);
            break;
        case K::Foreground:
            toBackground(false);
            break;
        case K::Screenshot:
        case K::Dump:
        case K::Quit:
            break;
    }
}

void drawWithoutAdvancing(const eng::GLView& view) {
    eng::Director* d = eng::Director::getInstance();
    view.applyViewport();
    glClearColor(0, 0, 0, 1);
    // glClear ignores the viewport, so borders outside it turn black too.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    eng::Renderer& r = *d->getRenderer();
    // Without a running scene the window just stays cleared.
    if (eng::Scene* s = d->getRunningScene()) {
        r.setProjection(d->windowProjection());
        s->visit(r);
    }
    r.render();
}

}  // namespace driver
