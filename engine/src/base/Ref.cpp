// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/base/Ref.h"

#include "eng/base/Log.h"

namespace eng {

void Ref::release() {
    ENG_ASSERT(refCount_ > 0, "release() of an object with no references");
    if (refCount_ == 0) return;
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease new objects (destructors rarely do); those wait for the next drain.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* obj : draining_) obj->release();
        draining_.clear();
    }
}

}  // namespace eng
