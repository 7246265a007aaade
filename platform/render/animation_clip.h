#pragma once
// A named animation of a known length: key frames for the scale, position or alpha of its object (or of
// a child found by path), linearly interpolated, and named events at set times. Clips are shared,
// immutable once built; make them with AnimationClip::Builder.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace Platform {

class AnimationClip {
 public:
  enum class Property { Scale, Position, Alpha };
  struct Key {
    float time;
    Vector3 value;  // alpha uses x
  };
  // One animated property of one object, the clip's own (empty path) or a descendant by path.
  struct Track {
    std::string path;
    Property property;
    std::vector<Key> keys;  // ascending time
    Vector3 Sample(float time) const;
  };
  struct EventMark {
    float time;
    std::string name;
  };

  class Builder;

  const std::string& Name() const { return _name; }
  // Seconds of one play.
  float Length() const { return _length; }
  bool IsLooping() const { return _loop; }
  const std::vector<Track>& Tracks() const { return _tracks; }
  // Events in ascending time.
  const std::vector<EventMark>& Events() const { return _events; }

 private:
  AnimationClip() = default;
  std::string _name;
  float _length = 0;
  bool _loop = false;
  std::vector<Track> _tracks;
  std::vector<EventMark> _events;
};

// Fluent construction: AnimationClip::Builder("Flash", 0.5f).Alpha(0, 0).Alpha(0.1f, 1).Alpha(0.5f, 0)
//     .Event(0.1f, "Peak").Build();
class AnimationClip::Builder {
 public:
  // A clip of this name; a length of 0 means "up to the last key or event".
  explicit Builder(std::string name, float length = 0);
  // Keys after this call animate the descendant at this path ("" for the animator's own object).
  Builder& On(std::string path);
  Builder& Scale(float time, Vector3 scale);
  Builder& Position(float time, Vector3 localPosition);
  Builder& Alpha(float time, float alpha);
  // Calls the animator's handler of this name when playback passes the time.
  Builder& Event(float time, std::string name);
  Builder& Loop(bool loop = true);
  // The finished clip; keys and events are sorted by time and kept inside the length.
  std::shared_ptr<const AnimationClip> Build();

 private:
  Builder& AddKey(AnimationClip::Property property, float time, Vector3 value);
  std::shared_ptr<AnimationClip> _clip;
  std::string _path;
};

}  // namespace Platform
