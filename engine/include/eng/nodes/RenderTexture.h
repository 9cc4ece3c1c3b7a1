// Offscreen render targets: a framebuffer with an RGBA texture of a pixel size. begin() (or
// beginWithClear()) redirects the commands queued until end() into the target; any node tree
// visited in between is drawn into it when the renderer runs. The target's own projection maps
// one design unit to one pixel; with keep-matrix on it keeps the projection in force instead,
// and a virtual viewport lets a small target stand for a corner of the window (the pixel hit
// test). Its sprite shows the texture the right way up (flipped in y); a sprite made directly
// from getTexture() shows it upside down. saveToFile() writes a PNG with alpha into the
// writable directory, complete on disk (temporary file, then rename) before its callback runs.
// Through a lost GL context (GLContext.h) a target keeps its pixels (policy Keep, the default) or
// its owner draws them again (Redraw); either way the content-lost callback tells the owner when
// the pixels did not come back as they were. Main thread only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "eng/nodes/Node.h"
#include "eng/renderer/Renderer.h"

namespace eng {

class Sprite;
class Texture2D;

class RenderTexture : public Node, public GLResource {
  public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;
    /// What becomes of the pixels when the GL context is lost: Keep copies them to memory at
    /// save points and puts them back; Redraw lets them go (the owner draws them again).
    enum class ContentPolicy : uint8_t { Keep, Redraw };
    /// A target of w by h pixels (at least 1 each); nullptr without GL.
    static RenderTexture* create(int w, int h);
    const char* typeName() const override { return "RenderTexture"; }

    /// Starts drawing into the target, keeping its pixels.
    void begin();
    /// Starts drawing into the target after clearing it to the colour (0..1 channels).
    void beginWithClear(float r, float g, float b, float a);
    /// Ends drawing into the target.
    void end();
    /// Clears the target at once (queued as begin/clear/end).
    void clear(float r, float g, float b, float a);

    /// Keep the projection in force instead of the target's own.
    void setKeepMatrix(bool keep) { keepMatrix_ = keep; }
    /// Treat the target as the part at rtBegin of a full rectangle fullRect (design units)
    /// drawn over fullViewport (pixels).
    void setVirtualViewport(Vec2 rtBegin, Rect fullRect, Rect fullViewport);
    /// Whether visiting the node draws its children into the target each frame (default off).
    /// An auto-drawn target is redrawn anyway: switching it on sets the policy to Redraw.
    void setAutoDraw(bool on);
    bool isAutoDraw() const { return autoDraw_; }

    void setContentPolicy(ContentPolicy policy);
    ContentPolicy getContentPolicy() const;
    /// Called after a new GL context when the pixels did not come back as they were (Redraw,
    /// or Keep and drawn into after the last copy): the target now holds what it could get
    /// back (transparent, or the last copy). The owner redraws it or marks it to be redrawn.
    void setContentLostCallback(std::function<void(RenderTexture*)> fn) { contentLost_ = std::move(fn); }

    void glContextLost() override;
    void glContextRestored() override;
    void glAfterRestore() override;

    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    /// Saves the target's pixels as a PNG (straight alpha, fast compression) named file in the
    /// writable directory: read back once the queued drawing has run, then converted, encoded
    /// and written on the background worker (BackgroundWork.h); the callback follows on the
    /// main thread once the file is complete on disk. A failed write is logged and the callback
    /// is not called; an older file stays whole.
    void saveToFile(const std::string& file, SaveCallback cb = {});
    /// Reads the target's pixels now (flushes the renderer first): straight-alpha RGBA rows
    /// from the top.
    bool readPixels(std::vector<uint8_t>& rgba);

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

  protected:
    RenderTexture();
    ~RenderTexture() override;
    bool init(int w, int h);
    bool makeFramebuffer();
    void onBegin();
    void onEnd();
    void onClear();
    void onSave();

    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;
    uint32_t fbo_ = 0;
    uint32_t depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool keepMatrix_ = false;
    bool autoDraw_ = false;
    bool virtualViewport_ = false;
    Vec2 rtBegin_;
    Rect fullRect_;
    Rect fullViewport_;
    Color4F clearColor_;
    CustomCommand beginCmd_, endCmd_, clearCmd_, saveCmd_;
    // State saved by onBegin and restored by onEnd.
    int savedFbo_ = 0;
    RenderViewport savedViewport_;
    uint32_t quadsAtBegin_ = 0;
    AffineTransform savedProjection_;
    std::string saveFile_;
    SaveCallback saveCallback_;
    std::function<void(RenderTexture*)> contentLost_;
    bool contentLostPending_ = false;
};

}  // namespace eng
