// Work that must not hold up a frame (encoding and writing a photo): run on one worker thread
// at the lowest priority (nice 19 on Linux: it takes what the frames leave of the cores), one
// job after another in the order posted, each followed by its completion on the main thread
// at the end of a main loop (Director::mainLoop calls deliver()). By default a completion comes
// at the end of the first main loop after its work has finished; with waiting on (headless runs
// and tests, where frames follow a virtual clock), deliver() first waits for all work posted so
// far, so the completion lands on the frame it was posted in, the same on every run. Where the
// build has no threads (the browser), the work runs at once inside post(); the completion still
// waits for the end of the main loop.
// Main thread only (post, deliver); the work itself runs on the worker and must not touch the
// scene, GL or the engine's caches.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class BackgroundWork {
  public:
    static BackgroundWork& instance();
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    /// Queues work for the worker and done for the main thread after it.
    void post(std::function<void()> work, std::function<void()> done);
    /// Runs the completions of finished work, in the order posted; with wait, waits for all
    /// work posted so far first.
    void deliver(bool wait);
    /// Work posted whose completion has not run yet.
    size_t pending() const;
    /// Whether deliver() from the director waits (see the header comment); off by default.
    void setWaitForWork(bool wait) { waitForWork_ = wait; }
    bool waitsForWork() const { return waitForWork_; }

  private:
    BackgroundWork() = default;
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        bool finished = false;
    };
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the worker: a job or the end
    std::condition_variable finished_;  // the main thread: a job finished
    std::deque<Job> jobs_;              // in the order posted; done ones wait for deliver()
    size_t next_ = 0;                   // the first job the worker has not started
    bool stopping_ = false;
    bool waitForWork_ = false;
    std::thread worker_;
};

}  // namespace eng
