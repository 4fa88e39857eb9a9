#include "ofx/support/Interact.h"

#include "ofx/support/Suites.h"

namespace OFX {

Interact::Interact(OfxInteractHandle handle) : _handle(handle) {}

void Interact::requestRedraw() const {
    const OfxInteractSuiteV1* suite = Private::gInteractSuite;
    if (suite != nullptr && suite->interactRedraw != nullptr) {
        // A refused request only means the host redraws when it sees fit.
        suite->interactRedraw(_handle);
    }
}

}  // namespace OFX
