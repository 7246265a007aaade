/*
 * Checks the keys once, at construction, so that evaluation can search and divide without checks
 * of its own.
 */
#include "engine/config/curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Kovo::Engine::Config {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
  for (size_t i = 0; i < _keys.size(); ++i) {
    if (!std::isfinite(_keys[i].time) || !std::isfinite(_keys[i].value))
      throw std::invalid_argument("curve key #" + std::to_string(i) + " is not a finite number");
    // Equal times are refused too: they would make Evaluate divide by zero.
    if (i > 0 && !(_keys[i].time > _keys[i - 1].time))
      throw std::invalid_argument("curve key #" + std::to_string(i) + " does not come after the key before it");
  }
}

float Curve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (!(time > _keys.front().time)) return _keys.front().value;  // also a NaN time
  if (time >= _keys.back().time) return _keys.back().value;
  // The early returns leave `time` strictly between the end keys, so both neighbours exist.
  auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                [](float t, const Key& key) { return t < key.time; });
  const Key& b = *after;
  const Key& a = *(after - 1);
  // With keys (0, 5) and (0.5, 8), time 0.25 gives t = 0.5 and the result 6.5.
  float t = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * t;
}

}  // namespace Kovo::Engine::Config
