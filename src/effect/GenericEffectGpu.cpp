// The instance's GPU state, by the names the render path and the tests use:
// each forwards to the part that does the job, on the current back-end.

#include "effect/GenericEffect.h"

// Forwards to the input texture cache on the current device. inputTexture calls it to make a
// texture for a new input, and to remake one whose source pointer or size has changed.
bool GenericEffect::createTexture(const std::string& name, int width, int height,
                                  const float* pixels, int rowBytes) {
    return _inputTextures.create(*_device, name, width, height, pixels, rowBytes);
}

bool GenericEffect::updateTextureData(const std::string& name, const float* pixels, int rowBytes) {
    return _inputTextures.update(*_device, name, pixels, rowBytes);
}

void GenericEffect::cleanupTextures() {
    _inputTextures.cleanup(*_device);
}

bool GenericEffect::createDefaultTextures(int width, int height) {
    return _inputTextures.createDefaults(*_device, width, height);
}

gpu::TextureObject GenericEffect::getDefaultTexture(int mode) {
    return _inputTextures.defaultTexture(mode);
}

std::optional<GenericEffect::TextureCache> GenericEffect::textureCacheEntry(
    const std::string& name) {
    return _inputTextures.entry(name);
}

bool GenericEffect::loadBundledResources(void*, void*) {
    _bundledTextures.load(*_device, _definition.getBundledResources());
    return true;
}

void GenericEffect::freeBundledResources() {
    _bundledTextures.release();
}

void GenericEffect::populateBundledResources(BundledResources& record) const {
    _bundledTextures.populate(record);
}

// The capacity depends on the frame size and on the pipeline count that the feedback store reports
// when this is called.
std::size_t GenericEffect::calculateMaxPoolSize(int width, int height) const {
    return RenderBufferPool::capacity(width, height, _feedback.pipelineCount());
}

// Hands the pool the output buffer pointer, the size and the feedback store's pipeline count.
// prepareCaches keeps the result in _currentBufferMgr for one frame, and setupAndProcess clears it
// when the frame ends or throws.
RenderBufferManager* GenericEffect::getOrCreateBufferMgr(const void* outputBuffer, int width,
                                                         int height) {
    return _bufferPool.acquire(outputBuffer, width, height, _feedback.pipelineCount());
}

std::size_t GenericEffect::bufferPoolSize() {
    return _bufferPool.size();
}
