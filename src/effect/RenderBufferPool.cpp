// The render buffer pool: one RenderBufferManager per output buffer address
// of the host, so a buffer seen again finds its GPU storage ready, bounded by
// a memory budget with least-recently-used eviction.

#include "effect/RenderBufferPool.h"

#include <algorithm>

#include "util/Logger.h"

namespace {

constexpr std::uint64_t kBudgetMB = 2000;
// These bound the entry count whatever the budget gives: at least 4 managers even for very large
// frames, and at most 16 for small ones.
constexpr std::size_t kMinEntries = 4;
constexpr std::size_t kMaxEntries = 16;

}  // namespace

// Sizes one entry as a ping-pong pair plus pipelineBuffers more images of the same size. For 1920
// x 1080 with 2 pipeline buffers: 2,073,600 x 16 >> 20 = 31 MB, so the entry is 31 + 62 = 93 MB,
// and 2000 / 93 = 21, clamped to 16. At 3840 x 2160 the entry is 126 + 252 = 378 MB, which gives
// 5.
std::size_t RenderBufferPool::capacity(int width, int height, std::size_t pipelineBuffers) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(static_cast<std::int64_t>(width) *
                                                            static_cast<std::int64_t>(height));
    // The shift truncates to whole megabytes, so frames under 65,536 pixels count as 0 MB and take
    // kMaxEntries.
    const std::uint64_t pingPongMB = (pixels * 16) >> 20;
    const std::uint64_t pipelines = pipelineBuffers;
    const std::uint64_t pipelineMB = pipelines * pingPongMB;
    const std::uint64_t entryMB = pingPongMB + pipelineMB;
    std::uint64_t capacity = entryMB != 0 ? kBudgetMB / entryMB : kMaxEntries;
    capacity = std::clamp<std::uint64_t>(capacity, kMinEntries, kMaxEntries);

    // The flag is static, so only the first call in the process logs, whatever frame size later
    // calls use.
    static std::once_flag capLogFlag;
    std::call_once(capLogFlag, [&] {
        Logger::getInstance()->logMessage(
            LogLevel::Info,
            "💾 Pool capacity: %zu entries (entry=%zuMB: ping-pong=%zuMB + %zu×pipeline=%zuMB, "
            "budget=%zuMB, resolution=%dx%d)",
            static_cast<std::size_t>(capacity), static_cast<std::size_t>(entryMB),
            static_cast<std::size_t>(pingPongMB), static_cast<std::size_t>(pipelines),
            static_cast<std::size_t>(pipelineMB), static_cast<std::size_t>(kBudgetMB), width,
            height);
    });
    return static_cast<std::size_t>(capacity);
}

// Every call advances the frame counter, hits included, so lastUsedFrame orders entries by their
// last acquisition. The pool keeps ownership of the returned manager, which is destroyed when its
// entry is evicted or cleared.
RenderBufferManager* RenderBufferPool::acquire(const void* outputBuffer, int width, int height,
                                               std::size_t pipelineBuffers) {
    Logger& log = *Logger::getInstance();
    std::lock_guard<std::mutex> lock(_poolMutex);
    ++_frameCounter;
    const auto hit = _bufferPool.find(outputBuffer);
    if (hit != _bufferPool.end()) {
        hit->second.lastUsedFrame = _frameCounter;
        log.logMessage(LogLevel::Debug, "Buffer pool HIT for dstImgBuffer=%p (pool size=%zu)",
                       outputBuffer, _bufferPool.size());
        return hit->second.manager.get();
    }

    // Capacity comes from this call's frame size, and a miss evicts at most one entry. After a
    // change that lowers the cap, the pool therefore shrinks by only one entry per miss.
    const std::size_t cap = capacity(width, height, pipelineBuffers);
    if (_bufferPool.size() >= cap) {
        // The first minimum in address order: ties go to the lowest address.
        auto oldest = _bufferPool.begin();
        for (auto entry = _bufferPool.begin(); entry != _bufferPool.end(); ++entry) {
            if (entry->second.lastUsedFrame < oldest->second.lastUsedFrame) {
                oldest = entry;
            }
        }
        log.logMessage(LogLevel::Info,
                       "Pool at cap (%zu) - LRU evicting entry last used frame %d (age=%d frames)",
                       cap, oldest->second.lastUsedFrame,
                       _frameCounter - oldest->second.lastUsedFrame);
        // cleanup() runs before erase lets the unique_ptr destroy the manager.
        oldest->second.manager->cleanup();
        _bufferPool.erase(oldest);
    }

    PoolEntry entry;
    entry.manager = std::make_unique<RenderBufferManager>();
    entry.lastUsedFrame = _frameCounter;
    // The pointer is taken before the move. Moving the unique_ptr keeps the manager's address, so
    // the pointer stays valid inside the map.
    RenderBufferManager* manager = entry.manager.get();
    _bufferPool.emplace(outputBuffer, std::move(entry));
    log.logMessage(LogLevel::Info,
                   "Buffer pool MISS - created RenderBufferManager for dstImgBuffer=%p (pool size "
                   "now=%zu, cap=%zu)",
                   outputBuffer, _bufferPool.size(), cap);
    return manager;
}

std::size_t RenderBufferPool::size() {
    std::lock_guard<std::mutex> lock(_poolMutex);
    return _bufferPool.size();
}

void RenderBufferPool::clear() {
    std::lock_guard<std::mutex> lock(_poolMutex);
    // Destroys every manager without calling cleanup() first, unlike eviction.
    _bufferPool.clear();
}
