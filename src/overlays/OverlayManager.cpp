/*
 * Builds the concrete controls from the overlay definitions and dispatches host draw and pen
 * events to them. The constructor creates and configures one control for each definition it can
 * build, and after that the list does not change, which keeps the raw _captured pointer into it
 * valid. A pen-down picks and records the capturing control, and motion and release go only to it.
 * Release or focus loss clears the capture; focus loss also cancels any drag so the control's edit
 * block closes.
 */
#include "overlays/OverlayManager.h"

#include "ofx/support/Suites.h"
#include "overlays/EllipseOverlay.h"
#include "overlays/PointOverlay.h"
#include "overlays/RadiusOverlay.h"
#include "overlays/Scale2DOverlay.h"
#include "overlays/VSliderOverlay.h"
#include "overlays/VectorOverlay.h"
#include "util/Logger.h"

namespace OFX {

using OverlayDef = XMLEffectDefinition::OverlayDef;
using OverlayType = XMLEffectDefinition::OverlayType;

OverlayManager::OverlayManager(ImageEffect* effect, const std::vector<OverlayDef>& overlays,
                               XMLEffectDefinition::OverlayCoordSystem coordSystem)
    : _effect(effect), _coordSystem(coordSystem) {
    for (const OverlayDef& def : overlays) {
        // A definition with no control to build yields null and is skipped, so size() can be
        // smaller than the number of definitions.
        if (std::unique_ptr<OverlayBase> overlay = createOverlay(def)) {
            configure(*overlay, def);
            _overlays.push_back(std::move(overlay));
        }
    }
    Logger::getInstance()->logMessage(LogLevel::Info, "OverlayManager created with %zu overlays",
                                      _overlays.size());
}

// Only values the definition sets are applied; an unset colour, an empty label or an empty
// visibility name leaves the control's own defaults. The coordinate system is always copied from
// the manager.
void OverlayManager::configure(OverlayBase& overlay, const OverlayDef& def) const {
    overlay.setCoordSystem(_coordSystem);
    if (def.color.isSet) {
        overlay.setColor(OverlayColor(def.color.r, def.color.g, def.color.b));
    }
    if (!def.label.empty()) {
        overlay.setLabel(def.label);
    }
    if (!def.visibleWhen.empty()) {
        overlay.setVisibleWhen(def.visibleWhen);
    }
}

std::unique_ptr<OverlayBase> OverlayManager::createOverlay(const OverlayDef& def) const {
    Logger* log = Logger::getInstance();
    switch (def.type) {
        case OverlayType::point:
            // Points are built separately because they may carry an arrow child.
            return createPoint(def);
        case OverlayType::radius:
            log->logMessage(LogLevel::Info, "Created RadiusOverlay for param '%s' with center '%s'",
                            def.param.c_str(), def.center.c_str());
            return std::make_unique<RadiusOverlay>(_effect, def.param, def.center);
        case OverlayType::scale2d:
            log->logMessage(LogLevel::Info,
                            "Created Scale2DOverlay for param '%s' with center '%s'",
                            def.param.c_str(), def.center.c_str());
            return std::make_unique<Scale2DOverlay>(_effect, def.param, def.center);
        case OverlayType::vslider:
            log->logMessage(LogLevel::Info, "Created VSliderOverlay for param '%s' at x=%.2f",
                            def.param.c_str(), static_cast<double>(def.fixedX));
            return std::make_unique<VSliderOverlay>(_effect, def.param, def.fixedX);
        case OverlayType::vector:
            log->logMessage(LogLevel::Info,
                            "Created VectorOverlay for direction '%s' from center '%s'",
                            def.direction.c_str(), def.center.c_str());
            return std::make_unique<VectorOverlay>(_effect, def.direction, def.center,
                                                   def.magnitude, def.fixedMagnitude);
        case OverlayType::ellipse:
            log->logMessage(LogLevel::Info,
                            "Created EllipseOverlay for param '%s' with center '%s'",
                            def.param.c_str(), def.center.c_str());
            return std::make_unique<EllipseOverlay>(_effect, def.param, def.center);
        case OverlayType::qualifier:
            log->logMessage(LogLevel::Info, "QualifierOverlay not yet implemented for param '%s'",
                            def.param.c_str());
            return nullptr;
    }
    return nullptr;
}

std::unique_ptr<OverlayBase> OverlayManager::createPoint(const OverlayDef& def) const {
    Logger* log = Logger::getInstance();
    auto point =
        std::make_unique<PointOverlay>(_effect, def.param, PointOverlay::parseStyle(def.style));
    log->logMessage(LogLevel::Info, "Created PointOverlay for param '%s' with style '%s'",
                    def.param.c_str(), def.style.c_str());
    for (const OverlayDef& child : def.children) {
        if (child.type != OverlayType::vector) {
            continue;
        }
        // The first arrow only; it starts at the point unless it names its own centre.
        auto arrow = std::make_unique<VectorOverlay>(
            _effect, child.direction, child.center.empty() ? def.param : child.center,
            child.magnitude, child.fixedMagnitude);
        // The arrow takes its colour, label and visibility from the child definition, not from the
        // point's.
        configure(*arrow, child);
        point->setVectorChild(std::move(arrow));
        log->logMessage(LogLevel::Info,
                        "Added VectorOverlay child to PointOverlay for direction '%s'",
                        child.direction.c_str());
        break;
    }
    return point;
}

bool OverlayManager::draw(const DrawArgs& args) {
    // Without the host's draw suite nothing can be drawn, so the controls are not asked and false
    // is returned.
    if (Private::gDrawSuite == nullptr) {
        return false;
    }
    for (const auto& overlay : _overlays) {
        overlay->draw(args.context, args);
    }
    // True whenever there is at least one control, whether or not any of them drew something.
    return !_overlays.empty();
}

bool OverlayManager::penDown(const PenArgs& args) {
    // A pen-down while a drag still runs means its release was lost: that
    // drag ends first, so that its edit block closes.
    if (_captured != nullptr && _captured->isDragging()) {
        _captured->cancelDrag();
    }
    // Walks from the end because later controls are drawn on top; the first control to accept the
    // pen wins, so among overlapping controls the top one gets it.
    for (auto it = _overlays.rbegin(); it != _overlays.rend(); ++it) {
        if ((*it)->penDown(args)) {
            _captured = it->get();
            return true;
        }
    }
    return false;
}

bool OverlayManager::penMotion(const PenArgs& args) {
    if (_captured != nullptr && _captured->isDragging()) {
        return _captured->penMotion(args);
    }
    // A control that stopped dragging on its own loses the capture here, so later motion is not
    // forwarded to it.
    _captured = nullptr;
    return false;
}

bool OverlayManager::penUp(const PenArgs& args) {
    if (_captured == nullptr) {
        return false;
    }
    const bool handled = _captured->penUp(args);
    // The capture is dropped whatever the control answered, so the next pen-down searches afresh.
    _captured = nullptr;
    return handled;
}

bool OverlayManager::loseFocus() {
    if (_captured == nullptr) {
        return false;
    }
    // Read before cancelDrag resets the state, since the return value reports whether a drag was
    // in progress.
    const bool dragging = _captured->isDragging();
    _captured->cancelDrag();
    _captured = nullptr;
    return dragging;
}

}  // namespace OFX
