#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "gpu/RenderBufferManager.h"

// The render buffer pool of an instance: one RenderBufferManager per output
// buffer address of the host, so a buffer seen again finds its GPU storage
// ready, bounded by a memory budget with the least recently used evicted
// first. Every call takes the pool's mutex itself.
class RenderBufferPool {
  public:
    // How many managers fit the budget at this frame size, each also
    // accounting for `pipelineBuffers` feedback buffers; 4 to 16.
    static std::size_t capacity(int width, int height, std::size_t pipelineBuffers);
    // The manager of `outputBuffer`, made (evicting if full) when there is none.
    RenderBufferManager* acquire(const void* outputBuffer, int width, int height,
                                 std::size_t pipelineBuffers);
    std::size_t size();
    void clear();

  private:
    // A manager and when it was last handed out.
    struct PoolEntry {
        std::unique_ptr<RenderBufferManager> manager;
        std::int32_t lastUsedFrame = 0;
    };

    std::map<const void*, PoolEntry> _bufferPool;
    std::mutex _poolMutex;
    std::int32_t _frameCounter = 0;
};
