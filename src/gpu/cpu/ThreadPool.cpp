/*
 * Shares each job's task indexes among worker threads and the caller. run publishes the task
 * pointer, count and a new generation under _mutex and wakes the workers. Each worker that sees a
 * generation it has not handled joins the caller in drain, which takes the next index under the
 * lock and runs the task unlocked.
 */
#include "gpu/cpu/ThreadPool.h"

namespace gpu::cpu {

ThreadPool::ThreadPool(unsigned threads) {
    for (unsigned i = 1; i < threads; ++i) {
        _workers.emplace_back([this] { work(); });
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) {
        worker.join();
    }
}

void ThreadPool::run(int count, const std::function<void(int)>& task) {
    if (count <= 0) {
        return;
    }
    std::lock_guard<std::mutex> job(_jobMutex);
    std::unique_lock<std::mutex> lock(_mutex);
    _task = &task;
    _count = count;
    _next = 0;
    ++_generation;
    _wake.notify_all();
    drain(lock);
    // This also waits for tasks still running on workers, so the task reference outlives every
    // call before run clears it.
    _done.wait(lock, [this] { return _busy == 0 && _next >= _count; });
    _task = nullptr;
}

void ThreadPool::drain(std::unique_lock<std::mutex>& lock) {
    while (_next < _count) {
        const int index = _next++;
        ++_busy;
        const std::function<void(int)>& task = *_task;
        lock.unlock();
        task(index);
        lock.lock();
        --_busy;
    }
    if (_busy == 0) {
        _done.notify_all();
    }
}

void ThreadPool::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    unsigned long seen = 0;
    while (true) {
        _wake.wait(lock, [&] { return _stopping || (_generation != seen && _task != nullptr); });
        if (_stopping) {
            return;
        }
        seen = _generation;
        drain(lock);
    }
}

}  // namespace gpu::cpu
