#pragma once

#include "ofx/api/ofx_interact.h"

namespace OFX {

// An interact instance the host made: its handle, and what every interact
// may ask of the host.
class Interact {
  public:
    explicit Interact(OfxInteractHandle handle);
    virtual ~Interact() = default;
    Interact(const Interact&) = delete;
    Interact& operator=(const Interact&) = delete;

    OfxInteractHandle getHandle() const { return _handle; }

    // Asks the host to draw the interact again soon. Does nothing on a host
    // without the interact suite, and never throws.
    void requestRedraw() const;

  private:
    OfxInteractHandle _handle;
};

}  // namespace OFX
