#pragma once
// Animation clips: keyframed values on named child objects of the animated object, plus events.
//
//   auto open = ClipBuilder("Open", 0.25f)
//                   .Tween("Box", Property::Scale, Vec3(0.6f), Vec3(1.0f))   // "" = the object itself
//                   .Tween("", Property::Alpha, 0.0f, 1.0f)
//                   .Event(0.25f, "PlayAudioShow")
//                   .Build();
//
// A curve's path is an object path below the animated object ("Hips/Spine/Head"). Transform
// properties (Position, Rotation as Euler degrees, Scale) write local values; the UI properties
// write the rect transform (AnchoredPosition, SizeDelta), the canvas group's alpha (or the
// graphic's colour alpha when there is no group), the graphic's Color, an image's FillAmount, or
// the object's visibility (Active, on above 0.5). Keys blend linearly, smoothly (ease in and out)
// or not at all (Step). Events call a method by name (Component::RegisterMessage) on the animated
// object when the clip's time passes them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm::anim {

enum class WrapMode {
  Once,  // plays to the end, stops there and keeps the last frame
  Loop,
  PingPong,
};

enum class Property { Position, Rotation, Scale, AnchoredPosition, SizeDelta, Alpha, Color, FillAmount, Active };

enum class Interpolation { Linear, Smooth, Step };

struct Keyframe {
  float time = 0;
  Vec4 value{0};
};

struct Curve {
  std::string path;
  Property property = Property::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe> keys;  // by time
  Vec4 Evaluate(float time) const;
};

struct ClipEvent {
  float time = 0;
  std::string method;
  MessageArg arg;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<Curve> curves;
  std::vector<ClipEvent> events;  // by time

  // Time inside the clip for a running time under the given wrap mode.
  float WrapTime(float time, WrapMode mode) const;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

class ClipBuilder {
 public:
  ClipBuilder(std::string name, float length);
  ClipBuilder& Wrap(WrapMode mode);
  ClipBuilder& Loop() { return Wrap(WrapMode::Loop); }
  ClipBuilder& Key(std::string_view path, Property property, float time, Vec4 value,
                   Interpolation interpolation = Interpolation::Linear);
  ClipBuilder& Key(std::string_view path, Property property, float time, Vec3 value,
                   Interpolation interpolation = Interpolation::Linear) {
    return Key(path, property, time, Vec4(value, 0.0f), interpolation);
  }
  ClipBuilder& Key(std::string_view path, Property property, float time, Vec2 value,
                   Interpolation interpolation = Interpolation::Linear) {
    return Key(path, property, time, Vec4(value, 0.0f, 0.0f), interpolation);
  }
  ClipBuilder& Key(std::string_view path, Property property, float time, float value,
                   Interpolation interpolation = Interpolation::Linear) {
    return Key(path, property, time, Vec4(value, 0.0f, 0.0f, 0.0f), interpolation);
  }
  // Two keys from `from` at `start` to `to` at `end` (end < 0: the clip's length), eased.
  template <class V>
  ClipBuilder& Tween(std::string_view path, Property property, V from, V to, float start = 0.0f, float end = -1.0f,
                     Interpolation interpolation = Interpolation::Smooth) {
    Key(path, property, start, from, interpolation);
    return Key(path, property, end < 0 ? length_ : end, to, interpolation);
  }
  ClipBuilder& Event(float time, std::string method, MessageArg arg = {});
  ClipPtr Build();

 private:
  std::shared_ptr<AnimationClip> clip_;
  float length_;
};

}  // namespace qm::anim
