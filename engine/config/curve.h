#pragma once
// A tuning curve: a few (time, value) keys joined by straight lines and held flat beyond the first and
// last key. The speed curve maps the speed slider's value to the scroll speed with it.
#include <vector>

namespace Kovo::Engine::Config {

class Curve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    bool operator==(const Key&) const = default;
  };

  // A curve without keys evaluates to 0.
  Curve() = default;
  // Throws std::invalid_argument unless the times are finite and strictly increasing and the values finite.
  explicit Curve(std::vector<Key> keys);

  // The value at `time`: linear between the neighbouring keys, the first or last key's value outside them.
  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return _keys; }
  // The range of times the keys span (the speed slider's range); 0 for a curve without keys.
  float StartTime() const { return _keys.empty() ? 0 : _keys.front().time; }
  float EndTime() const { return _keys.empty() ? 0 : _keys.back().time; }

  bool operator==(const Curve&) const = default;

 private:
  std::vector<Key> _keys;
};

}  // namespace Kovo::Engine::Config
