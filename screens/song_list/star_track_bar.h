#pragma once
// A row's stars at the difficulty shown: the first n star pictures show, the others hide.
#include <vector>

#include "platform/core/component.h"

namespace Platform {
class GameObject;
}  // namespace Platform

namespace Kovo {

class StarTrackBar : public Platform::Component {
 public:
  std::vector<Platform::GameObject*> starFg;

  // Shows the pictures with index below n (clamped to the pictures there are).
  void SetStars(int n);
  int Shown() const { return _shown; }

 private:
  int _shown = -1;
};

}  // namespace Kovo
