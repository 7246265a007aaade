/*
 * Builds key-framed clips and samples their tracks. The builder collects keys and events in any
 * order on a private clip, with On choosing the path for the keys that follow; Build copies that
 * clip, sorts the copy and settles its length. Sample relies on that sorting.
 */
#include "platform/render/animation_clip.h"

#include <algorithm>

namespace Platform {

// Times outside the keys hold the first or last value; a track without keys gives a default
// Vector3.
Vector3 AnimationClip::Track::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly after the time, so of several inner keys at the same time the
  // last one wins, which makes a step. Between keys at 1 and 3, time 1.5 blends by 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float t = span > 0 ? (time - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * t;
}

AnimationClip::Builder::Builder(std::string name, float length) : _clip(new AnimationClip()) {
  _clip->_name = std::move(name);
  _clip->_length = length > 0 ? length : 0;
}

AnimationClip::Builder& AnimationClip::Builder::On(std::string path) {
  _path = std::move(path);
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::AddKey(Property property, float time, Vector3 value) {
  auto& tracks = _clip->_tracks;
  // Keys for the same path and property share one track, even when calls for other objects come
  // between them.
  auto it = std::find_if(tracks.begin(), tracks.end(),
                         [&](const Track& t) { return t.property == property && t.path == _path; });
  if (it == tracks.end()) {
    tracks.push_back(Track{_path, property, {}});
    it = tracks.end() - 1;
  }
  it->keys.push_back(Key{std::max(time, 0.0f), value});
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Scale(float time, Vector3 scale) {
  return AddKey(Property::Scale, time, scale);
}
AnimationClip::Builder& AnimationClip::Builder::Position(float time, Vector3 localPosition) {
  return AddKey(Property::Position, time, localPosition);
}
AnimationClip::Builder& AnimationClip::Builder::Alpha(float time, float alpha) {
  return AddKey(Property::Alpha, time, {alpha, 0, 0});
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string name) {
  _clip->_events.push_back(EventMark{std::max(time, 0.0f), std::move(name)});
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Loop(bool loop) {
  _clip->_loop = loop;
  return *this;
}

std::shared_ptr<const AnimationClip> AnimationClip::Builder::Build() {
  // The result is a copy, so the builder can go on to make variants.
  std::shared_ptr<AnimationClip> clip(new AnimationClip(*_clip));
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  float last = 0;
  for (auto& track : clip->_tracks) {
    // A stable sort keeps keys of equal time in the order they were added, which Sample's choice
    // between them depends on. A track is only created together with a key, so back() exists.
    std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
    last = std::max(last, track.keys.back().time);
  }
  std::stable_sort(clip->_events.begin(), clip->_events.end(), byTime);
  if (!clip->_events.empty()) last = std::max(last, clip->_events.back().time);
  if (clip->_length <= 0) clip->_length = last;
  // An event past the end could never fire; it moves to the end.
  for (auto& e : clip->_events) e.time = std::min(e.time, clip->_length);
  return clip;
}

}  // namespace Platform
