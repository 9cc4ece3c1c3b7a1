// Input events and their dispatch. Touches are delivered one by one: a listener's began
// handler claims the touch by returning true; moved, ended and cancelled then reach only the
// claimant. Listeners registered with scene-graph priority belong to a node: the one on the
// node drawn on top is asked first, they are inactive while their node is not running, and they
// are removed with the node. Fixed-priority listeners (engine use) are asked before scene-graph
// ones when their priority is below 0 and after them otherwise. A swallowing listener that
// claims a touch hides it from every listener after it. Key and acceleration events go to every
// active listener. One touch at a time: a second finger is ignored until the first lifts.
// Once a scene change is asked for, the outgoing scene's listeners get no new touch, key or
// tilt for the rest of that frame (a touch they already hold still moves and ends there).
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"

namespace eng {

class Node;

/// Key codes as the host reports them. The arrows have the phone's direction-pad numbers.
enum class KeyCode : int { None = 0, Back = 6, Up = 19, Down = 20, Left = 21, Right = 22 };

class Touch : public Ref {
  public:
    Touch() = default;
    int getId() const { return id_; }
    /// Location in GL coordinates (design units, origin bottom left).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    /// Location in view pixels (origin top left), as the host reported it.
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    /// Sets the view-pixel location; the first call also sets the start.
    void setTouchInfo(int id, Vec2 viewPoint);

  private:
    int id_ = 0;
    bool started_ = false;
    Vec2 point_;
    Vec2 previous_;
    Vec2 start_;
};

class Event {
  public:
    enum class Type { Touch, Keyboard, Acceleration };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    /// Stops delivery to the listeners after the current one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    bool stopped_ = false;
};

struct Acceleration {
    double x = 0, y = 0, z = 0;  // in g
    double timestamp = 0;        // seconds
};

class EventListener : public Ref {
  public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }

  protected:
    explicit EventListener(Type t) : type_(t) {}
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool removed_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;
    bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
  public:
    static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> fn);
    std::function<void(Acceleration*, Event*)> onAcceleration;

  private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers a listener that lives and dies with node and follows its drawing order.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers an engine listener with a fixed priority (not 0).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Removes every listener registered for the node.
    void removeEventListenersForTarget(Node* node);
    /// Number of listeners registered (removed ones excluded).
    size_t listenerCount() const;

    /// Delivers one touch event at a view-pixel location. Touches other than the one in
    /// progress are ignored.
    void dispatchTouch(TouchPhase phase, int id, Vec2 viewPoint);
    /// Delivers a key press or release.
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchAcceleration(const Acceleration& acc);
    /// Forgets the touch in progress (a new scene after a reset starts with no finger down).
    void resetTouch();
    /// True while a touch is down.
    bool touchInProgress() const { return static_cast<bool>(activeTouch_); }

  private:
    std::vector<EventListener*> sortedListeners(EventListener::Type type);
    void purgeRemoved();
    std::vector<EventListener*> listeners_;
    RefPtr<Touch> activeTouch_;
    std::vector<EventListenerTouchOneByOne*> claimants_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
};

}  // namespace eng
