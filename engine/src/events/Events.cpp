// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/events/Events.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "eng/base/Log.h"
#include "eng/nodes/Layer.h"
#include "eng/platform/Director.h"

namespace eng {

// --- touch -------------------------------------------------------------------------------------

Vec2 Touch::getLocation() const {
    // Touches store view points and convert on each call, so the result follows the Director's
    // conversion at that moment.
    return Director::getInstance()->convertToGL(point_);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::getInstance()->convertToGL(previous_);
}
Vec2 Touch::getStartLocation() const {
    return Director::getInstance()->convertToGL(start_);
}

void Touch::setTouchInfo(int id, Vec2 viewPoint) {
    id_ = id;
    // The first point fills all three positions, so a new touch starts with no movement. After x
    // values 10, 14 and 20 the start is 10, the previous 14 and the current 20.
    if (!started_) {
        started_ = true;
        start_ = previous_ = point_ = viewPoint;
        return;
    }
    previous_ = point_;
    point_ = viewPoint;
}

// --- listeners ---------------------------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    // The pool drops the creator's reference at its next drain, so a listener has to be added or
    // retained before then.
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerAcceleration* EventListenerAcceleration::create(std::function<void(Acceleration*, Event*)> fn) {
    auto* l = new EventListenerAcceleration();
    l->onAcceleration = std::move(fn);
    l->autorelease();
    return l;
}

// --- dispatcher --------------------------------------------------------------------------------

EventDispatcher::~EventDispatcher() {
    // Gives back the one reference taken when each listener was added.
    for (EventListener* l : listeners_) l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because the sign decides the place: negative runs before the scene
    // graph listeners, positive after them.
    if (!listener || listener->registered_ || priority == 0) return;
    listener->retain();
    listener->registered_ = true;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

// Only marks the listener at first, as a dispatch may be walking over it. registered_ stays set,
// so adding the same listener again is ignored. The purge may delete it, so it must not be used
// after that.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || listener->removed_ || !listener->registered_) return;
    listener->removed_ = true;
    listener->node_ = nullptr;
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    bool any = false;
    for (EventListener* l : listeners_) {
        if (!l->removed_ && l->node_ == node) {
            l->removed_ = true;
            l->node_ = nullptr;
            any = true;
        }
    }
    // Purging waits until the loop is done because it erases from the list being walked.
    if (any) purgeRemoved();
}

// Leaves out listeners that are marked but still wait in the list for a dispatch to end.
size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                             [](const EventListener* l) { return !l->removed_; }));
}

void EventDispatcher::purgeRemoved() {
    // The counter covers dispatches started from inside a handler, so only the outermost one
    // cleans up.
    if (dispatching_ > 0) return;  // done when the dispatch in progress ends
    auto it = std::stable_partition(listeners_.begin(), listeners_.end(),
                                    [](EventListener* l) { return !l->removed_; });
    std::vector<EventListener*> dead(it, listeners_.end());
    listeners_.erase(it, listeners_.end());
    // Must come before the releases, as it reads removed_ from listeners that they may delete.
    claimants_.erase(std::remove_if(claimants_.begin(), claimants_.end(),
                                    [](EventListenerTouchOneByOne* l) { return l->removed_; }),
                     claimants_.end());
    // Released last and from a separate list: a destructor may call back into the dispatcher,
    // which by then has its lists in order.
    for (EventListener* l : dead) l->release();
}

namespace {
// Drawing order of every node of the running scene: later means drawn on top.
void numberNodes(Node* node, uint64_t& counter, std::unordered_map<const Node*, uint64_t>& out) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z order, as it stops at the first that is not
    // negative. With children at -1, 0 and 2, all without children of their own, the first gets
    // number 0, the node 1 and the others 2 and 3.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberNodes(kids[i], counter, out);
    out[node] = counter++;
    for (; i < kids.size(); ++i) numberNodes(kids[i], counter, out);
}
}  // namespace

// Returns the enabled listeners of one type in calling order: negative priorities, scene graph,
// positive priorities. Each comes with an extra reference that the caller must release.
std::vector<EventListener*> EventDispatcher::sortedListeners(EventListener::Type type) {
    std::unordered_map<const Node*, uint64_t> drawOrder;
    uint64_t counter = 0;
    Director* director = Director::getInstance();
    if (Scene* s = director->getRunningScene()) numberNodes(s, counter, drawOrder);
    // A scene on its way out (another replaces it at the end of this frame) takes no new touch,
    // key or tilt: whatever it started now, a tool's looping sound, would outlive it.
    const bool leaving = director->isSceneChangePending();
    std::vector<EventListener*> neg, graph, pos;
    for (EventListener* l : listeners_) {
        if (l->removed_ || !l->enabled_ || l->type_ != type) continue;
        if (l->node_) {
            // A node outside the running scene's tree has no number. Skipping it here also means
            // the sort below finds an entry for each node it looks up.
            if (leaving || !l->node_->isRunning() || !drawOrder.count(l->node_)) continue;
            graph.push_back(l);
        } else {
            (l->fixedPriority_ < 0 ? neg : pos).push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        // Lower numbers run first, so -5 comes before -1; equal priorities run in the order they
        // were added.
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->order_ < b->order_;
    };
    std::stable_sort(neg.begin(), neg.end(), byPriority);
    std::stable_sort(pos.begin(), pos.end(), byPriority);
    // Topmost node first; several listeners on one node: the one added last first.
    std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
        const uint64_t da = drawOrder[a->node_], db = drawOrder[b->node_];
        return da != db ? da > db : a->order_ > b->order_;
    });
    neg.insert(neg.end(), graph.begin(), graph.end());
    neg.insert(neg.end(), pos.begin(), pos.end());
    // A handler may remove any listener, even itself; the extra reference keeps these pointers
    // valid until the caller has finished.
    for (EventListener* l : neg) l->retain();
    return neg;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 viewPoint) {
    // A point that is not a number or infinitely far (a broken touch screen, a script's number
    // past the largest float) has no place to draw to or hit: a press or move there is left out,
    // a release there ends the touch where it last was. Said once per run.
    if (!std::isfinite(viewPoint.x) || !std::isfinite(viewPoint.y)) {
        logOnce("touch-not-finite", "a touch at a point that is not a finite number (" +
                                        std::to_string(viewPoint.x) + ", " + std::to_string(viewPoint.y) +
                                        ") is left out");
        // With no touch in progress there is no last position, so a release is left out too.
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || !activeTouch_) return;
        viewPoint = activeTouch_->getLocationInView();
    }
    if (phase == TouchPhase::Began) {
        // A second finger is ignored until the first is done, and its later moves and release fail
        // the id check further down.
        if (activeTouch_) return;  // one touch at a time
        auto* t = new Touch();
        activeTouch_ = t;
        t->release();  // RefPtr holds it
        activeTouch_->setTouchInfo(id, viewPoint);
        claimants_.clear();
        ++dispatching_;
        const auto order = sortedListeners(EventListener::Type::TouchOneByOne);
        Event ev(Event::Type::Touch);
        for (EventListener* base : order) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            // An earlier handler in this same round may have removed this listener.
            if (l->removed_ || !l->onTouchBegan) continue;
            // Returning true claims the touch: only claimants get its moves and its end. A
            // swallowing claimant also ends the search, so listeners after it do not learn of the
            // touch.
            if (l->onTouchBegan(activeTouch_.get(), &ev)) {
                claimants_.push_back(l);
                if (l->swallow_) break;
            }
            if (ev.isStopped()) break;
        }
        for (EventListener* l : order) l->release();
        // Must go down before the purge, which does nothing while the counter is above zero.
        --dispatching_;
        purgeRemoved();
        return;
    }
    if (!activeTouch_ || activeTouch_->getId() != id) return;
    activeTouch_->setTouchInfo(id, viewPoint);
    // Keeps the touch alive through the handlers even after activeTouch_ is reset below or by a
    // handler.
    RefPtr<Touch> touch = activeTouch_;
    // A copy, as handlers can change claimants_ through a removal or a new touch while this list
    // is walked.
    std::vector<EventListenerTouchOneByOne*> targets = claimants_;
    for (auto* l : targets) l->retain();
    // An ending touch is cleared before its handlers run, so a handler that sends a new press is
    // not turned away by the touch that is just ending.
    if (phase != TouchPhase::Moved) {
        claimants_.clear();
        activeTouch_.reset();
    }
    ++dispatching_;
    Event ev(Event::Type::Touch);
    for (auto* l : targets) {
        if (l->removed_) continue;
        const auto& fn = phase == TouchPhase::Moved   ? l->onTouchMoved
                         : phase == TouchPhase::Ended ? l->onTouchEnded
                                                      : l->onTouchCancelled;
        if (fn) fn(touch.get(), &ev);
        if (ev.isStopped()) break;
    }
    for (auto* l : targets) l->release();
    --dispatching_;
    purgeRemoved();
}

// Forgets the touch without calling onTouchCancelled. Later moves or releases with its id are
// ignored until a new press begins.
void EventDispatcher::resetTouch() {
    activeTouch_.reset();
    claimants_.clear();
}

// Keys have no claimants: press and release each go through the whole order afresh until a handler
// stops the event, so a release can reach a listener that did not get the press.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    ++dispatching_;
    const auto order = sortedListeners(EventListener::Type::Keyboard);
    Event ev(Event::Type::Keyboard);
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (l->removed_) continue;
        const auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) fn(code, &ev);
        if (ev.isStopped()) break;
    }
    for (EventListener* l : order) l->release();
    --dispatching_;
    purgeRemoved();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    ++dispatching_;
    const auto order = sortedListeners(EventListener::Type::Acceleration);
    Event ev(Event::Type::Acceleration);
    // Handlers get a pointer they can write through. A change is seen by the handlers after it but
    // does not reach the caller's value.
    Acceleration copy = acc;
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerAcceleration*>(base);
        if (!l->removed_ && l->onAcceleration) l->onAcceleration(&copy, &ev);
        if (ev.isStopped()) break;
    }
    for (EventListener* l : order) l->release();
    --dispatching_;
    purgeRemoved();
}

}  // namespace eng
