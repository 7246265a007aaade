/*
 * Keeps one shared array of enabled renderers, where each entry remembers its own slot: enabling
 * appends, and removal moves the last entry into the gap.
 */
#include "platform/render/renderer.h"

#include "platform/core/transform.h"

namespace Platform {
namespace {

std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list = [] {
    std::vector<Renderer*> v;
    v.reserve(1024);
    return v;
  }();
  return list;
}
std::uint64_t g_sequence = 0;

}  // namespace

Renderer::~Renderer() { Unlist(); }

const std::vector<Renderer*>& Renderer::Registered() { return List(); }

Vector3 Renderer::SortingPosition() const { return transform().Position(); }

void Renderer::OnEnable() {
  // SIZE_MAX means unlisted, so a repeated enable adds no duplicate.
  if (_index != SIZE_MAX) return;
  auto& list = List();
  _index = list.size();
  _sequence = ++g_sequence;
  list.push_back(this);
}

void Renderer::OnDisable() { Unlist(); }
void Renderer::OnDestroy() { Unlist(); }

void Renderer::Unlist() {
  if (_index == SIZE_MAX) return;
  auto& list = List();
  Renderer* last = list.back();
  // Removing slot 1 of 4 moves slot 3's renderer there. When this renderer is itself last, both
  // writes change nothing, and _index is reset only afterwards so it stays SIZE_MAX.
  list[_index] = last;
  last->_index = _index;
  list.pop_back();
  _index = SIZE_MAX;
}

}  // namespace Platform
