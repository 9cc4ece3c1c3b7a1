#include "eng/renderer/Texture2D.h"

#include <GLES2/gl2.h>
#include <spng.h>

#include <algorithm>
#include <memory>

#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/renderer/PictureIndex.h"

namespace eng {

// --- PNG -------------------------------------------------------------------------------------

bool Image::decodePng(const void* data, size_t size) {
    width = height = 0;
    rgba.clear();
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx || !data || size == 0) return false;
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    spng_set_image_limits(ctx.get(), 16384, 16384);
    if (spng_set_png_buffer(ctx.get(), data, size) != 0) return false;
    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0) return false;
    size_t outSize = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize) != 0) return false;
    std::vector<uint8_t> out(outSize);
    if (spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
        return false;
    width = static_cast<int>(ihdr.width);
    height = static_cast<int>(ihdr.height);
    rgba = std::move(out);
    return true;
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> result;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return result;
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return result;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return result;
    size_t len = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf || err) return result;
    result.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    free(buf);  // allocated by the PNG library with malloc
    return result;
}

// --- textures ----------------------------------------------------------------------------------

namespace {

// Every live texture, for stats(); a few dozen at a time. Never destroyed: textures held by
// other process-wide objects may go after it at exit.
std::vector<const Texture2D*>& liveTextures() {
    static auto* live = new std::vector<const Texture2D*>();
    return *live;
}

// Pictures decoded from files so far.
size_t g_loads = 0;

GLuint makeTexture(int w, int h, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Reads and decodes a PNG found through FileUtils; false (logged once) when it is missing or
// unreadable.
bool readPicture(const std::string& file, Image& img) {
    auto bytes = FileUtils::instance().getContents(file);
    if (!bytes) {
        logOnce("tex-missing:" + file, "picture not found: " + file);
        return false;
    }
    if (!img.decodePng(bytes->data(), bytes->size())) {
        logOnce("tex-corrupt:" + file, "picture is not a readable PNG: " + file);
        return false;
    }
    ++g_loads;
    return true;
}

}  // namespace

Texture2D::Texture2D() {
    liveTextures().push_back(this);
}

Texture2D::~Texture2D() {
    if (glName_) {
        GLuint n = glName_;
        glDeleteTextures(1, &n);
    }
    auto& live = liveTextures();
    live.erase(std::find(live.begin(), live.end(), this));
}

TextureStats Texture2D::stats() {
    TextureStats s;
    for (const Texture2D* t : liveTextures()) {
        ++s.count;
        const size_t bytes = static_cast<size_t>(t->width_) * static_cast<size_t>(t->height_) * 4;
        s.heldBytes += bytes;
        if (t->glName_) s.bytes += bytes;
        s.largestSide = std::max({s.largestSide, t->width_, t->height_});
    }
    return s;
}

bool Texture2D::upload(const Image& image, Alpha alpha) const {
    if (alpha == Alpha::Premultiplied) {
        glName_ = makeTexture(image.width, image.height, image.rgba.data());
    } else {
        std::vector<uint8_t> pm(image.rgba);
        for (size_t i = 0; i + 3 < pm.size(); i += 4) {
            const unsigned a = pm[i + 3];
            for (size_t k = 0; k < 3; ++k) pm[i + k] = static_cast<uint8_t>((pm[i + k] * a + 127) / 255);
        }
        glName_ = makeTexture(image.width, image.height, pm.data());
    }
    return glName_ != 0;
}

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& name, Alpha alpha) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    RefPtr<Texture2D> t(makeAutoreleased<Texture2D>());
    t->width_ = image.width;
    t->height_ = image.height;
    t->path_ = name;
    t->fileAlpha_ = alpha;
    return t->upload(image, alpha) ? t.get() : nullptr;
}

Texture2D* Texture2D::createDeferred(const std::string& file, int width, int height, Alpha alpha) {
    if (file.empty() || width <= 0 || height <= 0) return nullptr;
    Texture2D* t = makeAutoreleased<Texture2D>();
    t->width_ = width;
    t->height_ = height;
    t->path_ = file;
    t->fileAlpha_ = alpha;
    t->deferred_ = true;
    return t;
}

uint32_t Texture2D::getName() const {
    if (deferred_) {
        deferred_ = false;
        Image img;
        if (readPicture(path_, img) && (img.width != width_ || img.height != height_)) {
            logOnce("tex-size:" + path_, "picture " + path_ + " is " + std::to_string(img.width) + " x " +
                                             std::to_string(img.height) + ", not the " +
                                             std::to_string(width_) + " x " + std::to_string(height_) +
                                             " its atlas says; left out");
            img = {};
        }
        if (img.width <= 0) {
            // One clear pixel: what was meant to be drawn from it is not drawn.
            img.width = img.height = 1;
            img.rgba.assign(4, 0);
        }
        upload(img, fileAlpha_);
    }
    return glName_;
}

Texture2D* Texture2D::createEmpty(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    Image zero;
    zero.width = width;
    zero.height = height;
    zero.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    RefPtr<Texture2D> t(makeAutoreleased<Texture2D>());
    t->width_ = width;
    t->height_ = height;
    t->fileAlpha_ = Alpha::Premultiplied;
    return t->upload(zero, Alpha::Premultiplied) ? t.get() : nullptr;
}

void Texture2D::setLinearFilter(bool linear) {
    glBindTexture(GL_TEXTURE_2D, getName());
    const GLint f = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

TextureCache& TextureCache::instance() {
    static TextureCache c;
    return c;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    PictureIndex& index = PictureIndex::instance();
    if (const AtlasPageText* page = index.findPage(file))
        return addPage(file, page->width, page->height,
                       page->premultiplied ? Alpha::Premultiplied : Alpha::Straight);
    return addImage(file, Alpha::Straight);
}

Texture2D* TextureCache::addImage(const std::string& file, Alpha alpha) {
    if (file.empty()) return nullptr;
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();
    Image img;
    if (!readPicture(file, img)) return nullptr;
    Texture2D* t = Texture2D::createWithImage(img, file, alpha);
    if (!t) {
        logOnce("tex-gl:" + file, "no GL context to load " + file);
        return nullptr;
    }
    textures_[file] = t;
    return t;
}

Texture2D* TextureCache::addPage(const std::string& file, int width, int height, Alpha alpha) {
    if (file.empty()) return nullptr;
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();
    if (FileUtils::instance().fullPathForFilename(file).empty()) {
        logOnce("tex-missing:" + file, "picture not found: " + file);
        return nullptr;
    }
    Texture2D* t = Texture2D::createDeferred(file, width, height, alpha);
    if (t) textures_[file] = t;
    return t;
}

size_t TextureCache::loadCount() const {
    return g_loads;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAll() {
    textures_.clear();
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second && it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace eng
