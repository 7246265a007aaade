#pragma once
// Stacks the active children of its object from the top down, with padding and spacing, and (unless
// told not to) sizes its own height to fit them: the content of a scrolling list. It lays out again when
// a child appears, goes, or changes height.
#include <cstdint>

#include "platform/core/component.h"

namespace Platform {

class VerticalLayout : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  Padding GetPadding() const { return _padding; }
  void SetPadding(Padding padding) { _padding = padding; _signature = 0; }
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { _spacing = spacing; _signature = 0; }
  // Stretch children across the width (inside the padding); otherwise they keep their widths, centred.
  bool ControlChildWidth() const { return _controlWidth; }
  void SetControlChildWidth(bool control) { _controlWidth = control; _signature = 0; }
  // Make the own height the children's total.
  bool FitHeight() const { return _fitHeight; }
  void SetFitHeight(bool fit) { _fitHeight = fit; _signature = 0; }

  // Lays the children out now (queries of the content's size right after adding rows call this).
  void LayoutNow();
  // Lays out only when a child appeared, went or changed height since the last layout.
  void LayoutIfChanged();

 protected:
  // Also on being shown: what is shown after the frame's updates (by a routine, a callback) is drawn before
  // the next LateUpdate, and must not be drawn with its children where the layout has not put them yet.
  void OnEnable() override { LayoutIfChanged(); }
  void LateUpdate() override { LayoutIfChanged(); }

 private:
  std::uint64_t Signature() const;
  Padding _padding;
  float _spacing = 0;
  bool _controlWidth = true;
  bool _fitHeight = true;
  std::uint64_t _signature = 0;
};

}  // namespace Platform
