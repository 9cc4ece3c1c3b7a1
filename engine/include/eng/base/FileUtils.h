// Finding and reading files: the asset search path (folders searched in order), then the asset
// source (AssetSource.h: the default asset root folder on the desktop, the APK on the phone),
// and the app's writable directory. Everything the game reads goes through getContents(), so it
// never knows where a file came from. Writes are atomic: data goes to a temporary file
// "TARGET.tmpPID" in the same folder which is then renamed over the target, so a reader never
// sees a torn file. A write replaces a regular file or makes a new one and nothing else: a
// device, a FIFO, a folder or a symbolic link at the target is left as it is, and the temporary
// file is made new (never opened through a link). A write killed halfway leaves its temporary
// file; the host removes those of processes that are gone when it starts (removeStaleFiles).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/base/AssetSource.h"

namespace eng {

class FileUtils {
  public:
    static FileUtils& instance();

    /// Replaces the search path list; entries are folders, tried in order before the asset root.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// The folder of the shipped assets, tried after the search paths (a folder asset source).
    void setDefaultRoot(std::string root);
    /// The folder of setDefaultRoot(); empty when the assets come from another source.
    const std::string& getDefaultRoot() const { return defaultRoot_; }
    /// Where the shipped assets come from, tried after the search paths; null: no assets.
    void setAssetSource(std::unique_ptr<AssetSource> source);
    const AssetSource* getAssetSource() const { return source_.get(); }
    /// Grows whenever the search paths or the asset source change: readers that keep what they
    /// read from the asset folder (the picture index) read it again when it moved.
    uint64_t getSearchGeneration() const { return searchGeneration_; }
    /// The app's writable directory, with a trailing slash; created on demand. Setting one
    /// turns saving on again after setNoWritablePath().
    void setWritablePath(std::string path);
    /// The writable directory; empty while there is none (setNoWritablePath).
    std::string getWritablePath() const;
    /// There is no folder the game may save into (no usable home): the game plays on, saving
    /// nothing; `reason` says why, for the messages of what is then not saved.
    void setNoWritablePath(std::string reason);
    /// False after setNoWritablePath(): callers that write into the writable directory (the
    /// store, photos) then skip the write and report it as failed with noSaveReason().
    bool canSave() const { return noSaveReason_.empty(); }
    const std::string& noSaveReason() const { return noSaveReason_; }

    /// Full path of a file found through the search paths or in a folder asset source; an
    /// absolute path is returned as it is if it exists; empty when nothing is found or the file
    /// has no path (an asset inside the APK).
    std::string fullPathForFilename(const std::string& name) const;
    /// Whether a file of this name can be found (search paths, then the asset source).
    bool isFileExist(const std::string& name) const;
    /// Whole file contents, or nullopt if it cannot be found or read.
    std::optional<std::string> getContents(const std::string& name) const;
    /// A descriptor on a file's bytes for streaming readers (fd < 0 when not available).
    AssetRange openRange(const std::string& name) const;
    /// Writes data to path through a temporary file and a rename; false (logged) on any
    /// failure, in which case what is at path is left as it was. Refuses a path where
    /// something other than a regular file is (including a symbolic link). Safe on any
    /// thread (photos are written by the background worker), one writer per path at a time.
    /// `why`, when given, receives the reason of a failure (as logged, without the path).
    static bool writeAtomic(const std::string& path, const void* data, size_t size,
                            std::string* why = nullptr);
    /// The process id in the name of an atomic write's temporary file ("NAME.tmpPID", NAME not
    /// empty); 0 for any other name.
    static long temporaryFilePid(std::string_view fileName);
    /// Removes, from dir only (not its subfolders), the regular files of this user for which
    /// pidOf gives the id of a process that is gone (or of this process, which has written
    /// nothing yet when the host calls this at its start). Nothing else is touched. Returns
    /// how many files were removed.
    static size_t removeStaleFiles(const std::string& dir,
                                   long (*pidOf)(std::string_view fileName) = temporaryFilePid);
    /// Number of successful getContents() reads of this name so far (tests count parses).
    size_t readCount(const std::string& name) const;

  private:
    std::string searchPathFile(const std::string& name) const;
    std::vector<std::string> searchPaths_;
    std::string defaultRoot_;
    std::unique_ptr<AssetSource> source_;
    std::string writablePath_;
    std::string noSaveReason_;  // empty while saving is possible
    uint64_t searchGeneration_ = 0;
    mutable std::vector<std::pair<std::string, size_t>> reads_;
};

}  // namespace eng
