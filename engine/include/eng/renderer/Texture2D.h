// Textures: a GL texture with its pixel size, premultiplied alpha. TextureCache loads PNG
// files found through FileUtils once per file name; a file the picture index lists as a
// premultiplied page (atlas pages made by the asset pipeline) is uploaded as it is, any other
// PNG is straight alpha and premultiplied on upload. An atlas page (its size known from its
// atlas) is decoded only when first drawn. A missing or corrupt file, or one larger than the
// renderer's largest texture or the decoder's byte budget, is logged once and gives nullptr
// (sprites then have size 0 and draw nothing). A texture outlives its GL context
// (GLContext.h): one from a file reads the file again (its alpha kind kept), one made from
// pixels keeps a copy of them, one drawn into by a render target keeps a copy of its pixels
// taken at save points when its content policy is Keep. Main thread only; creating a texture
// needs a current GL context (a deferred one only when it is first drawn).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Geometry.h"
#include "eng/renderer/AtlasText.h"
#include "eng/renderer/GLContext.h"

namespace eng {

/// The largest picture Image::decodePng takes: its header is checked before anything of the
/// picture's size is allocated.
struct ImageLimits {
    uint32_t maxSide = 16384;            ///< pixels, either side (the texture size limit)
    size_t maxBytes = size_t{64} << 20;  ///< decoded RGBA bytes (4096 x 4096)
};

/// How a PNG is compressed: zlib level 0 (stored) to 9 (smallest, slowest), and which row
/// filters the encoder may choose from (all of them per row, adaptively, or one, or none).
struct PngEncoding {
    enum class Filters : uint8_t { Adaptive, None, Sub, Up, Paeth };
    int level = 6;
    Filters filters = Filters::Adaptive;
    /// What a photo is saved with: several times faster than the default for a slightly larger
    /// file (docs/performance.md has the figures).
    static PngEncoding fast() { return {1, Filters::None}; }
};

/// Decoded picture, 8-bit RGBA rows from the top.
struct Image {
    using Limits = ImageLimits;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// Decodes PNG bytes; false (and an empty image) if they are not a valid PNG or are over
    /// limits, with the reason in *problem when given ("too large (W x H, ...)").
    bool decodePng(const void* data, size_t size, const Limits& limits = {}, std::string* problem = nullptr);
    /// Encodes as an RGBA PNG; empty on failure. Safe on any thread.
    std::vector<uint8_t> encodePng(const PngEncoding& how = {}) const;
};

/// How a picture's colours relate to its alpha.
enum class Alpha {
    Straight,       ///< colours as painted; multiplied by alpha on upload
    Premultiplied,  ///< colours already multiplied by alpha (the asset pipeline's pages)
};

/// What the live textures hold (render targets included), for benchmarks and tests.
struct TextureStats {
    size_t count = 0;      ///< live textures, decoded or not
    size_t bytes = 0;      ///< pixels in GL now, at 4 bytes each
    size_t heldBytes = 0;  ///< the same with the deferred pages not decoded yet counted in
    int largestSide = 0;   ///< the longest side of any live texture, in pixels
};

class Texture2D : public Ref, public GLResource {
  public:
    /// A texture from RGBA pixels; straight ones are premultiplied on upload. nullptr without GL.
    /// name: the asset file the pixels were decoded from, read again after a lost context; a
    /// texture without one keeps a copy of its pixels for that.
    static Texture2D* createWithImage(const Image& image, const std::string& name = {},
                                      Alpha alpha = Alpha::Straight);
    /// A texture of a picture file whose size is known beforehand (an atlas page): the file is
    /// read and decoded the first time the texture is bound (getName), so building a screen
    /// decodes nothing and what is never drawn is never decoded. A file that turns out
    /// unreadable or of another size is logged once and becomes one clear pixel.
    static Texture2D* createDeferred(const std::string& file, int width, int height, Alpha alpha,
                                     std::vector<TexelRect> opaqueRects = {});
    /// An empty texture of the given size for render targets: nothing filled or uploaded from
    /// memory, its pixels undefined until the owner clears it through a framebuffer (counted as
    /// transparent). nullptr without GL, and (logged once) when a side is over largestSide().
    static Texture2D* createEmpty(int width, int height);
    /// The largest side a texture may have, in pixels: the GL's own, or the cap of
    /// limitLargestSide when that is smaller; 0 before any GL context was current.
    static int largestSide();
    /// Caps the largest side below the GL's (0 lifts the cap): a device with a smaller limit, for
    /// tests and measurements. Pictures and render targets over it are refused as on such a device.
    static void limitLargestSide(int side);
    /// Decodes a PNG asset found through FileUtils; false (logged once) if missing or corrupt.
    static bool loadImageFile(const std::string& file, Image& image);

    /// The GL texture; a deferred texture is decoded and uploaded now (needs GL).
    uint32_t getName() const;
    /// Whether the pixels are in GL (false for a deferred texture not drawn yet).
    bool isLoaded() const { return !deferred_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::string& getPath() const { return path_; }
    /// How the file's colours were stored (the texture itself is always premultiplied).
    Alpha getFileAlpha() const { return fileAlpha_; }
    /// Linear filtering on (default) or nearest.
    void setLinearFilter(bool linear);

    /// Every pixel fully opaque (a loaded picture with no alpha below 255): drawn at full
    /// opacity in normal blending it covers what is under it, so the renderer draws it unblended.
    bool isOpaque() const { return opaque_; }
    /// Whether everything drawn from texture coordinates within [u0, u1] x [v0, v1] (v0 the top
    /// row) is fully opaque, linear filtering included: the whole texture is, or the box lies
    /// within one of the page's opaque rectangles (their ring of one texel is opaque too, so up to
    /// a quarter of a texel beyond one still samples only opaque texels). Known once decoded.
    bool isOpaqueWithin(float u0, float v0, float u1, float v1) const;
    /// Known to be fully transparent (a render target cleared to nothing and not drawn into
    /// since): the renderer skips drawing it.
    bool isContentEmpty() const { return contentEmpty_; }
    /// Render-target textures: the pixels were drawn into or cleared (the renderer, as it runs);
    /// empty: they are transparent now.
    void markDrawn(bool empty) {
        ++version_;
        contentEmpty_ = empty;
    }
    /// A render target's texture (drawn into by the GL), not a picture's.
    bool isRenderTarget() const { return origin_ == Origin::Target; }
    /// Unique for the process and never reused, unlike the object's address.
    uint64_t getSerial() const { return serial_; }
    /// Changes with every markDrawn(): with the serial it names what the texture shows.
    uint32_t getContentVersion() const { return version_; }
    /// Counts over every live texture.
    static TextureStats stats();

    /// Render-target textures: whether a copy of the pixels is kept through a lost context
    /// (true by default) or the owner draws them again (false: they come back transparent).
    void setKeepsContent(bool keep);
    bool keepsContent() const { return keepContent_; }
    /// Render-target textures: the pixels are about to change (drawing was queued into them);
    /// the next save point copies them.
    void markContentChanged();
    /// Whether the last restore brought the pixels back (always true before any loss).
    bool contentSurvived() const { return contentSurvived_; }

    void glContextLost() override;
    void glContextRestored() override;
    bool glSaveContent() override;

  protected:
    Texture2D();
    ~Texture2D() override;

  private:
    enum class Origin : uint8_t { File, Pixels, Target };
    void setUnsaved(bool unsaved);
    /// Keeps the opaque rectangles the decoded pixels bear out, dropping those marked wrong
    /// (logged once when one is).
    void keepOpaqueRects(const std::vector<uint8_t>& wrong) const;
    /// Makes the GL texture from premultiplied pixels; false without GL.
    bool upload(const uint8_t* premultipliedPixels) const;

    // Filled on first use for a deferred texture, hence mutable.
    mutable uint32_t glName_ = 0;
    mutable bool deferred_ = false;
    Alpha fileAlpha_ = Alpha::Straight;
    int width_ = 0;
    int height_ = 0;
    std::string path_;
    Origin origin_ = Origin::Target;
    bool linear_ = true;
    bool keepContent_ = true;
    bool unsaved_ = false;
    bool contentSurvived_ = true;
    // Pixels: the premultiplied upload; Target: the last copy, GL rows from the bottom.
    std::vector<uint8_t> kept_;
    mutable bool opaque_ = false;  // known once decoded (a deferred page: when first drawn)
    // A page's opaque rectangles as its atlas claims them; those the decoded pixels do not bear
    // out are dropped on decode.
    mutable std::vector<TexelRect> opaqueRects_;
    bool contentEmpty_ = false;
    uint32_t version_ = 0;
    uint64_t serial_ = 0;
};

class TextureCache {
  public:
    static TextureCache& instance();
    /// The texture of a PNG file by name (found through the search paths); nullptr if missing.
    /// A page of the picture index is deferred with the index's size and alpha kind; any other
    /// file is decoded now, straight alpha.
    Texture2D* addImage(const std::string& file);
    /// The same with the alpha kind given by the caller, decoded now.
    Texture2D* addImage(const std::string& file, Alpha alpha);
    /// An atlas page of a known size (a skeleton atlas's page line): deferred, decoded when
    /// first drawn. nullptr (logged once) when the file is not there.
    /// opaqueRects: the page's rectangles its atlas marks opaque (checked when it is decoded).
    Texture2D* addPage(const std::string& file, int width, int height, Alpha alpha,
                       std::vector<TexelRect> opaqueRects = {});
    /// A cached texture or nullptr, without loading.
    Texture2D* getTextureForKey(const std::string& file) const;
    /// Drops every texture (their GL objects go with the last reference).
    void removeAll();
    /// Drops the textures that nothing but the cache holds any more; returns how many. The
    /// director calls it after a scene change, so a screen's pictures do not outlive it.
    size_t removeUnusedTextures();
    /// Number of picture files decoded so far, deferred pages included (tests count reloads).
    size_t loadCount() const;
    /// Decodes picture files ahead of their first use, on a worker thread, so that the first
    /// screen's pictures are decoded while the host is still making its GL context. The files
    /// are read now (a missing one is skipped, and reported when it is used); the first texture
    /// made of one (an atlas page when first drawn, or addImage) takes its decoded pixels instead
    /// of decoding it, waiting for the worker if it is not done yet. A file that did not decode,
    /// or is of another size than its page, is decoded the usual way (which reports it). Where
    /// the build has no threads (the browser) it does nothing.
    void prefetch(const std::vector<std::string>& files);
    /// Lets go of what was prefetched and not used (after the first frame: nothing else will
    /// take it), waiting for the worker; returns how many files that was.
    size_t dropPrefetched();

  private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace eng
