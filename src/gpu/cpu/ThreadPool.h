#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gpu::cpu {

// Worker threads that share out the tasks of one job at a time: `run` hands
// task indexes 0 .. count - 1 to the workers and the calling thread, which
// takes part, and returns when all are done. Jobs from several threads run
// one after the other. The workers start with the pool and are joined when
// it is destroyed.
class ThreadPool {
  public:
    // `threads` counts the caller too; 1 runs every task on the caller.
    explicit ThreadPool(unsigned threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    unsigned threadCount() const { return static_cast<unsigned>(_workers.size()) + 1; }
    void run(int count, const std::function<void(int task)>& task);

  private:
    void work();
    // Takes tasks of the current job until none is left.
    void drain(std::unique_lock<std::mutex>& lock);

    std::mutex _jobMutex;  // one job at a time
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    const std::function<void(int)>* _task = nullptr;
    int _count = 0;
    int _next = 0;
    int _busy = 0;
    unsigned long _generation = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace gpu::cpu
