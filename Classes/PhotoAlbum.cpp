/*
 * Keeps photos as numbered pairs of PNG files, a picture and its thumbnail, in one folder under
 * the writable path. There is no index: listing, numbering and clearing scan the folder afresh,
 * and a photo is listed only when both files are there. Saving and handing a picture to the host
 * run as background jobs, whose completion callbacks report the result and call the caller's
 * function. The host's image file is the meeting point: keepSavedImage reads it and handToHost
 * overwrites it.
 */
#include "PhotoAlbum.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "HostBridge.h"
#include "eng/base/BackgroundWork.h"
#include "eng/base/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/base/Trace.h"
#include "eng/base/UserDefault.h"
#include "eng/renderer/Texture2D.h"

namespace fs = std::filesystem;

namespace PhotoAlbum {

namespace {

// The last number given to a photo, kept in the store so that a number is not given twice even
// after every photo was removed (a picture cached under an old name would show instead).
constexpr const char* kLastNumberKey = "albumLastPhoto";
// Raised before a job is posted and lowered in its completion, whether it worked or not, so isFull
// also counts photos that are not on disk yet.
int pending = 0;  // photos being written by the worker

std::string folderPath() {
    return eng::FileUtils::instance().getWritablePath() + kFolder + "/";
}

// Kind "photo" and number 7 give "photo-000007.png". The padding must match the six digits that
// numberOf expects.
std::string name(const char* kind, int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s-%06d.png", kind, number);
    return buf;
}

// The number in "KIND-NNNNNN.png", or 0.
int numberOf(const std::string& file, const std::string& kind) {
    // The 10 further characters are six digits and ".png". A result of 0 can stand for no match
    // because nextNumber starts at 1.
    const std::string prefix = kind + "-";
    if (file.size() != prefix.size() + 10 || file.rfind(prefix, 0) != 0 ||
        file.substr(file.size() - 4) != ".png")
        return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < prefix.size() + 6; ++i) {
        if (file[i] < '0' || file[i] > '9') return 0;
        n = n * 10 + (file[i] - '0');
    }
    return n;
}

// number -> (has picture, has thumbnail)
std::map<int, std::pair<bool, bool>> scan() {
    // The map is ordered by number: nextNumber takes its last key as the highest, and photos
    // reverses it to put the newest first. A folder that does not exist yet sets ec and gives an
    // empty map, not an exception.
    std::map<int, std::pair<bool, bool>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folderPath(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->symlink_status(ec).type() != fs::file_type::regular) continue;  // never a link
        const std::string file = it->path().filename().string();
        if (const int n = numberOf(file, "photo")) found[n].first = true;
        if (const int n = numberOf(file, "thumb")) found[n].second = true;
    }
    return found;
}

// Takes one more than the highest of the stored number, the numbers on disk and those given in
// this run: 4 stored, 7 on disk and 5 given make 8. Halves of a pair count too, so their names are
// not reused. The number is spent even if the photo is not kept.
int nextNumber() {
    int last = eng::UserDefault::instance().getIntegerForKey(kLastNumberKey, 0);
    const auto found = scan();
    if (!found.empty()) last = std::max(last, found.rbegin()->first);
    static int givenThisRun = 0;  // photos still being written are not on disk yet
    last = std::max(last, givenThisRun) + 1;
    givenThisRun = last;
    eng::UserDefault::instance().setIntegerForKey(kLastNumberKey, last);
    eng::UserDefault::instance().flush();
    return last;
}

// An empty file counts as read, with out empty, so a caller that needs content must check for it,
// as handToHost does.
bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

void reportFile(const std::string& file, size_t bytes) {
    if (eng::Trace::enabled()) eng::Trace::emit("file", {{"name", file}, {"bytes", bytes}});
}

}  // namespace

std::vector<Photo> photos() {
    std::vector<Photo> out;
    for (const auto& [n, has] : scan()) {
        if (!has.first || !has.second) {
            eng::logOnce(
                "album-half-" + std::to_string(n),
                "album: photo " + std::to_string(n) + " lacks its picture or its thumbnail; left out");
            continue;
        }
        out.push_back({n, std::string(kFolder) + "/" + name("photo", n),
                       std::string(kFolder) + "/" + name("thumb", n)});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Scans the folder on each call, so it follows the files as they are now. Half photos take no
// place.
bool isFull() {
    return photos().size() + static_cast<size_t>(pending) >= kMaxPhotos;
}

// Averages the block of source pixels behind each thumbnail pixel. The width is never enlarged and
// the height keeps the ratio: 800 by 600 brought to a width of 200 becomes 150 high. rgba must
// hold width * height * 4 bytes.
void shrink(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>& out, int& outWidth,
            int& outHeight) {
    outWidth = std::min(kThumbWidth, std::max(1, width));
    outHeight = std::max(1, static_cast<int>(static_cast<long long>(height) * outWidth / std::max(1, width)));
    out.assign(static_cast<size_t>(outWidth) * outHeight * 4, 0);
    for (int y = 0; y < outHeight; ++y) {
        // Rows y0 up to but not including y1 feed this output row. Ten rows shrunk to four are
        // split 0-1, 2-4, 5-6 and 7-9, with no gap or overlap; the max keeps at least one row, so
        // count is not zero.
        const int y0 = y * height / outHeight, y1 = std::max(y0 + 1, (y + 1) * height / outHeight);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = x * width / outWidth, x1 = std::max(x0 + 1, (x + 1) * width / outWidth);
            // Colours weighted by alpha, so see-through pixels do not darken the edges.
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = rgba.data() + (static_cast<size_t>(sy) * width + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    for (int k = 0; k < 3; ++k) sum[k] += static_cast<uint64_t>(p[k]) * p[3];
                    sum[3] += p[3];
                }
            }
            const uint64_t count = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
            uint8_t* o = out.data() + (static_cast<size_t>(y) * outWidth + x) * 4;
            // An opaque pixel with red 200 beside a fully transparent one keeps red 200, and its
            // alpha becomes 128. Adding half the divisor rounds to the nearest value, and a block
            // with no alpha at all gives 0 without dividing.
            for (int k = 0; k < 3; ++k)
                o[k] = sum[3] ? static_cast<uint8_t>((sum[k] + sum[3] / 2) / sum[3]) : 0;
            o[3] = static_cast<uint8_t>((sum[3] + count / 2) / count);
        }
    }
}

// When the album is full, done runs before this returns; otherwise it runs from the job's
// completion. The number and the pending count are taken before posting, so two calls in quick
// succession get different names and both count towards the limit.
void keepSavedImage(std::function<void(bool kept)> done) {
    if (isFull()) {
        if (eng::Trace::enabled()) eng::Trace::emit("album", {{"kept", false}, {"full", true}});
        if (done) done(false);
        return;
    }
    const int number = nextNumber();
    ++pending;
    struct Job {
        std::string source, folder, picture, thumb;
        size_t pictureBytes = 0, thumbBytes = 0;
        std::string problem;
    };
    // Shared by both callbacks: the work fills it in and the completion reads it afterwards. The
    // paths are worked out here, before posting, and an empty problem means success.
    auto job = std::make_shared<Job>();
    job->source = eng::FileUtils::instance().getWritablePath() + HostBridge::kImageFile;
    job->folder = folderPath();
    job->picture = name("photo", number);
    job->thumb = name("thumb", number);
    eng::BackgroundWork::instance().post(
        [job] {
            std::string bytes;
            if (!readWhole(job->source, bytes)) {
                job->problem = "could not read " + job->source;
                return;
            }
            eng::Image image;
            std::string why;
            if (!image.decodePng(bytes.data(), bytes.size(), {}, &why)) {
                job->problem = "the saved picture is not a PNG we can read (" + why + ")";
                return;
            }
            eng::Image small;
            shrink(image.rgba, image.width, image.height, small.rgba, small.width, small.height);
            const std::vector<uint8_t> thumb = small.encodePng();
            // The result of creating the folder is not checked here, because a folder that is
            // missing makes the writes below fail and sets problem.
            std::error_code ec;
            fs::create_directories(job->folder, ec);
            // The thumbnail first: a photo counts once its picture is there, with its thumbnail.
            if (thumb.empty() ||
                !eng::FileUtils::writeAtomic(job->folder + job->thumb, thumb.data(), thumb.size()) ||
                !eng::FileUtils::writeAtomic(job->folder + job->picture, bytes.data(), bytes.size())) {
                job->problem = "could not write the album's files in " + job->folder;
                // If the picture fails after the thumbnail was written, this takes the thumbnail
                // away again, so no half photo stays behind.
                std::filesystem::remove(job->folder + job->thumb, ec);
                return;
            }
            job->pictureBytes = bytes.size();
            job->thumbBytes = thumb.size();
        },
        [job, done = std::move(done)] {
            // Must come before isFull below: the new files are on disk by now, and the photo would
            // be counted twice.
            --pending;
            const bool kept = job->problem.empty();
            if (kept) {
                reportFile(std::string(kFolder) + "/" + job->thumb, job->thumbBytes);
                reportFile(std::string(kFolder) + "/" + job->picture, job->pictureBytes);
            } else {
                eng::logOnce("album-keep", "album: the photo is not kept: " + job->problem);
            }
            if (eng::Trace::enabled()) eng::Trace::emit("album", {{"kept", kept}, {"full", isFull()}});
            if (done) done(kept);
        });
}

// Copies the photo's bytes unchanged over the host's image file, and runs askHost only once that
// file is complete. On failure askHost is not called and the log alone tells of it. The paths are
// copied first, so photo need not outlive the call.
void handToHost(const Photo& photo, std::function<void()> askHost) {
    struct Job {
        std::string source, target;
        size_t bytes = 0;
        bool ok = false;
    };
    auto job = std::make_shared<Job>();
    const std::string dir = eng::FileUtils::instance().getWritablePath();
    job->source = dir + photo.picture;
    job->target = dir + HostBridge::kImageFile;
    eng::BackgroundWork::instance().post(
        [job] {
            std::string bytes;
            if (!readWhole(job->source, bytes) || bytes.empty()) return;
            job->ok = eng::FileUtils::writeAtomic(job->target, bytes.data(), bytes.size());
            job->bytes = bytes.size();
        },
        [job, ask = std::move(askHost)] {
            if (!job->ok) {
                eng::logOnce("album-hand", "album: could not hand " + job->source + " to the host");
                return;
            }
            reportFile(HostBridge::kImageFile, job->bytes);
            if (ask) ask();
        });
}

// Tries both files whatever happens to the first, so half a photo can be removed too. A file that
// is already gone gives false, not an exception, and the event is sent only if something was
// removed.
bool remove(int number) {
    std::error_code ec1, ec2;
    const bool a = fs::remove(folderPath() + name("photo", number), ec1);
    const bool b = fs::remove(folderPath() + name("thumb", number), ec2);
    if (a || b) {
        if (eng::Trace::enabled()) eng::Trace::emit("album", {{"removed", 1}, {"full", isFull()}});
    }
    return a || b;
}

// Works from scan rather than photos, so halves go as well, but n counts pictures only. The last
// number stays in the store, so later photos do not take up old names.
size_t removeAll() {
    size_t n = 0;
    for (const auto& [number, has] : scan()) {
        std::error_code ec;
        if (fs::remove(folderPath() + name("photo", number), ec)) ++n;
        fs::remove(folderPath() + name("thumb", number), ec);
    }
    if (eng::Trace::enabled()) eng::Trace::emit("album", {{"removed", n}, {"full", isFull()}});
    return n;
}

}  // namespace PhotoAlbum
