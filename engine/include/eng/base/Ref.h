// Intrusive reference counting for every engine object that lives in the scene graph.
// A new object starts with one reference; autorelease() hands that reference to the
// per-frame pool, which drops it when the director drains the pool at the start of the
// next frame. A parent retains its children; all other raw pointers are non-owning.
// Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference.
    void retain() { ++refCount_; }
    /// Drops one reference; the object is deleted when none are left.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    /// Number of references held now.
    uint32_t getReferenceCount() const { return refCount_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    uint32_t refCount_ = 1;
};

/// Creates T with the given arguments, runs its init() if it has one that returns bool, and
/// autoreleases it. Returns nullptr when init() fails. The object is never thrown at.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);  // owned by the Ref count from here on
    obj->autorelease();
    return obj;
}

/// The pool of pending releases, drained once per frame by the director.
class AutoreleasePool {
  public:
    /// The one pool of the main thread.
    static AutoreleasePool& instance();
    void add(Ref* obj) { objects_.push_back(obj); }
    /// Releases every object added since the last drain (objects added meanwhile too).
    void drain();
    /// Number of objects waiting.
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

/// Owning smart pointer over a Ref: retains on copy, releases on destruction.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit by design
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { *this = RefPtr(); }

  private:
    T* p_ = nullptr;
};

}  // namespace eng
