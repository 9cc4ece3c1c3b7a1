#include "eng/base/BackgroundWork.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ENG_BACKGROUND_THREAD 0  // the browser build: one thread, the work runs at once
#else
#define ENG_BACKGROUND_THREAD 1
#endif

BackgroundWork& BackgroundWork::instance() {
    static BackgroundWork w;
    return w;
}

BackgroundWork::~BackgroundWork() {
#if ENG_BACKGROUND_THREAD
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
#endif
}

void BackgroundWork::post(std::function<void()> work, std::function<void()> done) {
#if !ENG_BACKGROUND_THREAD
    if (work) work();
    jobs_.push_back(Job{{}, std::move(done), true});
    ++next_;
#else
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{std::move(work), std::move(done), false});
        if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
#endif
}

void BackgroundWork::workerLoop() {
#if defined(__linux__)
    // The lowest priority: the work yields the cores to the frame (the main thread and a
    // software renderer's threads) and runs in what a frame leaves, so a photo being encoded
    // does not slow the frames around it. On the phone too (Linux threads, the same call). Where
    // it is refused the work runs at the process's priority, which costs smoothness only.
    static_cast<void>(setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19));
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_ < jobs_.size(); });
        if (next_ >= jobs_.size()) return;  // stopping with nothing left to do
        // Jobs are only added at the back and taken from the front by deliver() once finished,
        // so the one at next_ stays where it is while it runs.
        std::function<void()> work = std::move(jobs_[next_].work);
        lock.unlock();
        if (work) work();
        lock.lock();
        jobs_[next_].finished = true;
        ++next_;
        finished_.notify_all();
    }
}

void BackgroundWork::deliver(bool wait) {
    std::vector<std::function<void()>> ready;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait) finished_.wait(lock, [this] { return next_ >= jobs_.size(); });
        while (!jobs_.empty() && jobs_.front().finished) {
            ready.push_back(std::move(jobs_.front().done));
            jobs_.pop_front();
            --next_;
        }
    }
    for (auto& done : ready)
        if (done) done();
}

size_t BackgroundWork::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

}  // namespace eng
