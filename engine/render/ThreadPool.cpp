/*
 * Hands out the indices of one job under a single mutex: the caller and the workers each take the
 * next index, unlock to run it, then lock again to count it finished. The caller returns once the
 * count reaches n.
 */
#include "engine/render/ThreadPool.h"

namespace engine {

ThreadPool::ThreadPool(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_)
        t.join();
}

void ThreadPool::run(int n, const std::function<void(int)>& fn) {
    if (n <= 0)
        return;
    if (workers_.empty() || n == 1) {
        for (int i = 0; i < n; ++i)
            fn(i);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = &fn;
    count_ = n;
    next_ = 0;
    finished_ = 0;
    ++generation_;
    wake_.notify_all();
    // The caller takes its share too.
    while (next_ < count_) {
        const int i = next_++;
        lock.unlock();
        fn(i);
        lock.lock();
        ++finished_;
    }
    done_.wait(lock, [this] { return finished_ == count_; });
    // The function belongs to the caller of run, so a worker waking late must find null here, not
    // a stale pointer.
    job_ = nullptr;
}

void ThreadPool::workerLoop() {
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Comparing generations lets a worker sleep after a job's indices run out, even while job_
        // is still set for others finishing theirs.
        wake_.wait(lock, [&] { return stop_ || (job_ && generation_ != seen); });
        if (stop_)
            return;
        seen = generation_;
        while (job_ && next_ < count_) {
            const int i = next_++;
            const auto* fn = job_;
            lock.unlock();
            (*fn)(i);
            lock.lock();
            if (++finished_ == count_)
                done_.notify_all();
        }
    }
}

}  // namespace engine
