#pragma once

#include <cstddef>
#include <memory>

namespace ofxhost {

// The CUDA runtime as the host uses it to render like a CUDA host: one
// device, one stream the plug-in queues its work on, and device memory for
// the images. Built on the CUDA runtime when the toolkit was found; without
// it, making a CudaDevice fails with a message saying so. Every failure
// throws HostError naming the CUDA call and its error text.
class CudaDevice {
  public:
    // A block of device memory, freed with the object.
    class Memory {
      public:
        unsigned char* data() const { return static_cast<unsigned char*>(_block.get()); }
        std::size_t size() const { return _size; }

      private:
        friend class CudaDevice;
        using Free = void (*)(void*);
        Memory(void* block, std::size_t size, Free free) : _block(block, free), _size(size) {}

        std::unique_ptr<void, Free> _block;
        std::size_t _size;
    };

    // Throws when there is no usable device.
    CudaDevice();
    // Waits for the stream and destroys it.
    ~CudaDevice();
    CudaDevice(const CudaDevice&) = delete;
    CudaDevice& operator=(const CudaDevice&) = delete;

    // The cudaStream_t handed to the plug-in.
    void* stream() const { return _stream; }

    Memory allocate(std::size_t size);
    // Whole-block copies, queued on the stream after the plug-in's work and
    // waited for.
    void upload(Memory& target, const unsigned char* source);
    void download(unsigned char* target, const Memory& source);
    // Waits for everything queued on the stream.
    void synchronize();

  private:
    void* _stream = nullptr;
};

}  // namespace ofxhost
