#pragma once
// A small fixed pool of worker threads for the compositor: run(n, fn) calls fn(0) ...
// fn(n - 1) spread over the workers and the calling thread, and returns when all are done.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
public:
    // threads: total threads including the caller's (1 = everything on the caller).
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    [[nodiscard]] int threadCount() const { return static_cast<int>(workers_.size()) + 1; }
    void run(int n, const std::function<void(int)>& fn);

private:
    void workerLoop();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int finished_ = 0;
    unsigned long long generation_ = 0;
    bool stop_ = false;
};

}  // namespace engine
