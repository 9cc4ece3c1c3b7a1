// Losing the GL context and getting a new one while the game goes on: the phone hands the game a
// new context after a pause, the browser fires webglcontextlost and webglcontextrestored. The
// game's state (scenes, nodes, actions) is untouched; what lived in the old context comes back
// in the new one:
//   - textures from files are read and decoded again; textures made from pixels keep a copy of
//     them and upload it again;
//   - the renderer makes its shaders and buffers again on its next render;
//   - render targets get a new framebuffer on their (restored) texture. A target's pixels are
//     the one thing no file holds. A target whose content policy is Keep (the default: the
//     studio's canvas, a photo) has a copy in memory taken at save points and gets it back (as
//     it was at the last copy); one that is Redraw (an owner that can draw it again: a cached
//     layer) comes back transparent. A target whose pixels did not come back as they were
//     (Redraw, or Keep and drawn into after its last copy) calls its content-lost callback
//     (RenderTexture::setContentLostCallback), where its owner redraws it or marks it to be
//     redrawn.
// Save points: saveTargetContents(), which a host calls between frames while the context is
// still there and about to go (the phone's pause, on the GL thread), and, once a host has said that its
// context can be lost without warning (setLossPossible), the end of every frame on which a Keep target was
// drawn and no finger is down (so a finished stroke or a new photo is kept).
//
// GLResource is the base of every engine object that owns GL names; it registers itself for the
// two calls. Main thread (the host's GL thread) only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace eng {

class GLResource {
  public:
    /// The order in which resources come back: the renderer, textures, then render targets
    /// (whose framebuffers attach the textures).
    enum class Rank : uint8_t { Renderer = 0, Texture = 1, Target = 2 };
    GLResource(const GLResource&) = delete;
    GLResource& operator=(const GLResource&) = delete;

    /// The old context is gone: forget every GL name without deleting it (it may already
    /// belong to another object of the new context).
    virtual void glContextLost() = 0;
    /// A new context is current: make the GL objects again.
    virtual void glContextRestored() = 0;
    /// After every resource is back: render targets tell their owners what was lost.
    virtual void glAfterRestore() {}
    /// At a save point: copy what only the context holds; true if something was copied.
    virtual bool glSaveContent() { return false; }

  protected:
    explicit GLResource(Rank rank);
    virtual ~GLResource();

  private:
    friend class GLContext;
    Rank rank_;
    GLResource* prev_ = nullptr;
    GLResource* next_ = nullptr;
};

class GLContext {
  public:
    /// The context is gone (or going): every GL name is forgotten. No frame may be drawn until
    /// restored(). A second call does nothing.
    static void lost();
    /// A new context is current: everything comes back, in rank order. Implies lost() first
    /// when the host did not report the loss.
    static void restored();
    /// Between lost() and restored().
    static bool isLost();
    /// How many times a context was restored (owners that cache GL state compare it).
    static uint32_t generation();

    /// Copies the pixels of every Keep render target that changed since its last copy; needs
    /// the context current. Returns how many were copied.
    static int saveTargetContents();
    /// Whether a Keep target changed since its last copy.
    static bool hasUnsavedTargets();
    /// Hosts whose context can go without warning (phone, browser) switch this on: the director
    /// then saves changed Keep targets at the end of frames with no finger down. Off on the
    /// desktop, whose context lives as long as its window.
    static void setLossPossible(bool possible);
    static bool isLossPossible();

    /// Render targets report drawing into a Keep texture and its copying (Texture2D).
    static void noteUnsaved(int delta);
};

}  // namespace eng
