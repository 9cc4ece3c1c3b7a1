// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/renderer/GLContext.h"

#include <vector>

namespace eng {

namespace {

// Constant-initialised, so resources made during static initialisation (the director's
// renderer) find the list ready.
GLResource* g_head = nullptr;
bool g_lost = false;
bool g_lossPossible = false;
uint32_t g_generation = 0;
int g_unsaved = 0;

}  // namespace

GLResource::GLResource(Rank rank) : rank_(rank), next_(g_head) {
    if (g_head) g_head->prev_ = this;
    g_head = this;
}

GLResource::~GLResource() {
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
    if (g_head == this) g_head = next_;
}

void GLContext::lost() {
    if (g_lost) return;
    g_lost = true;
    for (GLResource* r = g_head; r; r = r->next_) r->glContextLost();
}

void GLContext::restored() {
    lost();
    g_lost = false;
    ++g_generation;
    std::vector<GLResource*> all;
    for (GLResource* r = g_head; r; r = r->next_) all.push_back(r);
    // Nothing runs game code before the last pass, so the snapshot stays valid until then.
    for (auto rank : {GLResource::Rank::Renderer, GLResource::Rank::Texture, GLResource::Rank::Target})
        for (GLResource* r : all)
            if (r->rank_ == rank) r->glContextRestored();
    // Owners may redraw (making or dropping resources): walk a list of those still alive.
    std::vector<GLResource*> live;
    for (GLResource* r = g_head; r; r = r->next_) live.push_back(r);
    for (GLResource* r : live) {
        bool alive = false;
        for (GLResource* q = g_head; q && !alive; q = q->next_) alive = q == r;
        if (alive) r->glAfterRestore();
    }
}

bool GLContext::isLost() {
    return g_lost;
}

uint32_t GLContext::generation() {
    return g_generation;
}

int GLContext::saveTargetContents() {
    if (g_lost || g_unsaved <= 0) return 0;
    int saved = 0;
    for (GLResource* r = g_head; r; r = r->next_)
        if (r->rank_ == GLResource::Rank::Texture && r->glSaveContent()) ++saved;
    return saved;
}

bool GLContext::hasUnsavedTargets() {
    return g_unsaved > 0;
}

void GLContext::setLossPossible(bool possible) {
    g_lossPossible = possible;
}

bool GLContext::isLossPossible() {
    return g_lossPossible;
}

void GLContext::noteUnsaved(int delta) {
    g_unsaved += delta;
}

}  // namespace eng
