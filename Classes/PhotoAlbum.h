// The child's own photo album: every photo saved to the device's album is also kept here, in
// the writable folder's "album/" (in the browser: the same storage as the rest), as the picture
// itself ("photo-NNNNNN.png", the bytes of "Image_Save.png" as they were handed to the host) and
// a small thumbnail ("thumb-NNNNNN.png", kThumbWidth wide) for the album's strip. Numbers only
// grow, so a name is never reused while the game runs; the newest photo has the highest.
//
// Bounded: at most kMaxPhotos photos (about 3.6 MB each at the largest, a 768 x 1191 capture, so
// at most about 190 MB, typically a fifth of that). When it is full, saving to the device still
// works, the album keeps the photos it has (the oldest are never dropped) and shows its full
// sign until a grown-up removes some behind the parent gate.
//
// Writing is the background worker's (both files atomically through FileUtils, never through a
// link); the completion reports each file as a "file" event. A photo whose file is damaged is
// logged once and left out of the album. An "album" event reports what was kept or removed.
// Main thread only (the worker touches only its own copies of the bytes).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace PhotoAlbum {

/// The most photos the album keeps.
constexpr size_t kMaxPhotos = 50;
/// Width of a thumbnail in pixels (its height follows the photo's shape).
constexpr int kThumbWidth = 144;
/// The album's folder inside the writable directory.
constexpr const char* kFolder = "album";

struct Photo {
    int number = 0;
    std::string picture;  ///< file name for the search path: "album/photo-NNNNNN.png"
    std::string thumb;    ///< "album/thumb-NNNNNN.png"
};

/// The photos kept, newest first: every number with both its picture and its thumbnail.
std::vector<Photo> photos();
/// Whether the album holds kMaxPhotos (saved and being saved).
bool isFull();

/// Keeps the "Image_Save.png" just written (complete on disk) as the newest photo, unless the
/// album is full; done(kept) follows on the main thread once both files are whole (false when
/// full, or when the picture could not be read or written).
void keepSavedImage(std::function<void(bool kept)> done = {});

/// Writes the photo's picture as "Image_Save.png" and then calls askHost (mHelper's save or
/// share request), as the studio does after taking a photo; a failure is logged and asks nothing.
void handToHost(const Photo& photo, std::function<void()> askHost);

/// Removes one photo (both files); false when it was not there.
bool remove(int number);
/// Removes every photo; how many were removed.
size_t removeAll();

/// Makes a thumbnail of width kThumbWidth from straight RGBA pixels by averaging the pixels
/// each one covers (any thread). Height is width's share of the source's, at least 1.
void shrink(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>& out, int& outWidth,
            int& outHeight);

}  // namespace PhotoAlbum
