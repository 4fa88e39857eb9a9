/*
 * Checks the host's multi-thread suite. `multiThread` runs a callback once for each index on
 * spawned threads, and each call asks the suite about its own thread from inside. `Calls` gathers
 * what those concurrent calls report: counters are atomic and the sets sit behind its mutex.
 * Further tests check the CPU count and that mutex handles lock recursively and are refused once
 * destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "library/MultiThreadSuite.h"

namespace {

// Dereferences the suite pointer; every test calls through this same function table.
const OfxMultiThreadSuiteV1& threads() {
    return *ofxhost::multiThreadSuite();
}

// One instance is shared by all spawned calls of one `multiThread` run, passed as its `argument`.
struct Calls {
    std::mutex lock;
    std::multiset<unsigned int> indices;
    std::set<unsigned int> maxima;
    std::atomic<int> spawned{0};
    std::atomic<int> indexMatches{0};
    std::atomic<int> nestedRefusals{0};
};

// Runs on each spawned thread. `reported` starts at 99, outside the 0..4 range used, so an index
// the suite fails to write never counts as a match. The nested `multiThread` call must return
// kOfxStatErrExists without running `record` again.
void record(unsigned int index, unsigned int threadMax, void* argument) {
    auto& calls = *static_cast<Calls*>(argument);
    unsigned int reported = 99;
    threads().multiThreadIndex(&reported);
    calls.indexMatches += reported == index ? 1 : 0;
    calls.spawned += threads().multiThreadIsSpawnedThread();
    calls.nestedRefusals += threads().multiThread(record, 2, argument) == kOfxStatErrExists ? 1 : 0;
    // `std::set` and `std::multiset` are not safe to insert into from several threads, so the sets
    // are filled under the lock.
    std::lock_guard<std::mutex> guard(calls.lock);
    calls.indices.insert(index);
    calls.maxima.insert(threadMax);
}

TEST(MultiThreadSuiteTest, RunsEveryIndexOnceOnItsOwnThread) {
    Calls calls;
    ASSERT_EQ(threads().multiThread(record, 5, &calls), kOfxStatOK);
    // A multiset keeps duplicates, so an index run twice would show up here.
    EXPECT_EQ(calls.indices, (std::multiset<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(calls.maxima, (std::set<unsigned int>{5}));
    EXPECT_EQ(calls.spawned, 5);
    EXPECT_EQ(calls.indexMatches, 5);
    EXPECT_EQ(calls.nestedRefusals, 5) << "multiThread cannot be nested";
    // Back on the calling thread after the run, the suite must report a thread it did not spawn,
    // with index 0.
    EXPECT_EQ(threads().multiThreadIsSpawnedThread(), 0);
    unsigned int index = 7;
    threads().multiThreadIndex(&index);
    EXPECT_EQ(index, 0u);
}

TEST(MultiThreadSuiteTest, ReportsAtLeastOneCpu) {
    unsigned int cpus = 0;
    ASSERT_EQ(threads().multiThreadNumCPUs(&cpus), kOfxStatOK);
    EXPECT_GE(cpus, 1u);
}

TEST(MultiThreadSuiteTest, MutexesLockRecursivelyAndRefuseStaleHandles) {
    OfxMutexHandle mutex = nullptr;
    ASSERT_EQ(threads().mutexCreate(&mutex, 0), kOfxStatOK);
    ASSERT_EQ(threads().mutexLock(mutex), kOfxStatOK);
    // A recursive mutex lets its holder take it again, so the lock is now held twice.
    EXPECT_EQ(threads().mutexTryLock(mutex), kOfxStatOK) << "the holder may lock again";
    std::atomic<OfxStatus> fromOtherThread{kOfxStatOK};
    // A different thread must fail `mutexTryLock` while the mutex is held.
    std::thread other([&] { fromOtherThread = threads().mutexTryLock(mutex); });
    other.join();
    EXPECT_EQ(fromOtherThread, kOfxStatFailed);
    // Two unlocks are needed because the mutex was locked twice.
    EXPECT_EQ(threads().mutexUnLock(mutex), kOfxStatOK);
    EXPECT_EQ(threads().mutexUnLock(mutex), kOfxStatOK);
    ASSERT_EQ(threads().mutexDestroy(mutex), kOfxStatOK);
    // After destroy the handle is stale: both lock and a second destroy return
    // kOfxStatErrBadHandle.
    EXPECT_EQ(threads().mutexLock(mutex), kOfxStatErrBadHandle);
    EXPECT_EQ(threads().mutexDestroy(mutex), kOfxStatErrBadHandle);
}

}  // namespace
