#pragma once

#include <string>

#include "definition/XMLEffectDefinition.h"
#include "ofx/api/ofx_draw.h"
#include "ofx/support/ImageEffect.h"
#include "ofx/support/InteractArguments.h"
#include "overlays/OverlayColor.h"
#include "overlays/OverlayFrame.h"

namespace OFX {

enum class OverlayState { Idle, Dragging };

// The common part of the on-screen controls: the frame and coordinate
// mapping, lazy parameter access through the effect instance, visibility,
// the colour of the current state, drawing primitives and hit tests.
//
// Controls fail soft: a missing parameter, a host error or a value that is
// not a number leaves the control drawn from defaults, or the event
// unhandled, and nothing is thrown. Every drag opens one edit block on the
// instance and closes it again however the drag ends.
class OverlayBase {
  public:
    using CoordSystem = XMLEffectDefinition::OverlayCoordSystem;

    // `effect` may be null: the control is then visible, keeps the default
    // frame and has no parameters.
    explicit OverlayBase(ImageEffect* effect);
    virtual ~OverlayBase() = default;
    OverlayBase(const OverlayBase&) = delete;
    OverlayBase& operator=(const OverlayBase&) = delete;

    // Does nothing without a context or a host draw suite.
    virtual void draw(OfxDrawContextHandle context, const DrawArgs& args) = 0;
    // Each returns whether the control consumed the event.
    virtual bool penMotion(const PenArgs& args) = 0;
    virtual bool penDown(const PenArgs& args) = 0;
    virtual bool penUp(const PenArgs& args) = 0;
    // Ends a drag in progress without applying anything more, as when the
    // viewer loses the focus: the control is idle and its edit block closed.
    virtual void cancelDrag();
    virtual bool isDragging() const { return _state == OverlayState::Dragging; }

    void setColor(const OverlayColor& color) { _color = color; }
    void setLabel(const std::string& label) { _label = label; }
    void setVisibleWhen(const std::string& name) { _visibleWhen = name; }
    void setCoordSystem(CoordSystem system) { _coordSystem = system; }

    OverlayState state() const { return _state; }
    double imageWidth() const { return _frame.width(); }
    double imageHeight() const { return _frame.height(); }

    // False only when the boolean parameter named by the visibility name is
    // off at `time`; a parameter that cannot be read counts as on.
    bool isVisible(double time) const;

    OfxPointD normalizedToPixel(double u, double v) const;
    OfxPointD pixelToNormalized(double x, double y) const;
    // Between parameter coordinates (the definition's system) and normalized
    // ones.
    OfxPointD paramToUV(double x, double y) const;
    OfxPointD uvToParam(double u, double v) const;
    // The normalized position held by a 2D position parameter; the frame
    // centre without a parameter or a readable value.
    OfxPointD getParam2D(const Double2DParam* param, double time) const;
    // Writes a normalized position to a 2D position parameter (the host
    // takes no time for it); nothing without a parameter.
    void setParam2D(Double2DParam* param, double time, double u, double v);
    // Refreshes the frame size from the source clip.
    void updateImageDimensions(double time);

    // The base colour, highlighted while dragged.
    void getStateColor(float& r, float& g, float& b) const;
    void setDrawColor(OfxDrawContextHandle context) const;
    // The width and a solid line pattern.
    void setDrawLineWidth(OfxDrawContextHandle context, float width) const;
    void drawLine(OfxDrawContextHandle context, double x1, double y1, double x2, double y2,
                  const OfxPointD& pixelScale) const;
    // A circle of `radius` screen pixels.
    void drawCircle(OfxDrawContextHandle context, double cx, double cy, double radius,
                    const OfxPointD& pixelScale) const;
    // The label, centred below (x, y); nothing when there is no label.
    void drawLabel(OfxDrawContextHandle context, double x, double y,
                   const OfxPointD& pixelScale) const;

    // Within `tolerance` units of each other on both axes.
    static bool isNear(const OfxPointD& a, const OfxPointD& b, double tolerance);

  protected:
    ImageEffect* effect() const { return _effect; }
    // The frame's smaller side, which sizes circles, ellipses and arrows.
    double minSide() const;

    // Fetches the parameter when there is none yet, an effect and a name; a
    // failed fetch leaves the handle null, to be tried again next time.
    void ensureParam(DoubleParam*& handle, const std::string& name) const;
    void ensureParam(Double2DParam*& handle, const std::string& name) const;
    // A value at `time`, or `fallback` without a parameter or when the host
    // fails to give one.
    double readValue(const DoubleParam* param, double time, double fallback) const;
    OfxPointD readValue(const Double2DParam* param, double time, const OfxPointD& fallback) const;
    // Writes through the host; values that are not finite are not written and
    // host errors are logged.
    void writeValue(DoubleParam* param, double value) const;
    void writeValue(Double2DParam* param, double x, double y) const;

    // The state Dragging, and the edit block `label` opened on the instance.
    void beginDrag(const std::string& label);
    // The state Idle, and the edit block of the drag closed if it was opened.
    void endDrag();
    // For a pen motion: whether this control's drag goes on at `time`. One
    // that became invisible is cancelled (cancelDrag); one that goes on has
    // its image dimensions brought up to date.
    bool dragContinues(double time);

  private:
    ImageEffect* _effect;
    OverlayState _state = OverlayState::Idle;
    OverlayFrame _frame;
    OverlayColor _color;
    std::string _label;
    std::string _visibleWhen;
    CoordSystem _coordSystem = CoordSystem::uv;
    bool _editBlockOpen = false;
};

}  // namespace OFX
