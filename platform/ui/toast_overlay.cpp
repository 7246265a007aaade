#include "platform/ui/toast_overlay.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Platform {
namespace {

ToastOverlay* instance = nullptr;

constexpr float kPaddingX = 48;
constexpr float kPaddingY = 30;
// Distance of the box's bottom edge from the canvas's bottom edge: above the pressdown buttons' row.
constexpr float kBottomMargin = 300;

}  // namespace

ToastOverlay* ToastOverlay::Instance() { return instance; }

void ToastOverlay::Show(std::string text, double seconds) {
  if (!instance) {
    GameObject& object = GameObject::Create(kObjectName);
    GameObject::DontDestroyOnLoad(&object);
    object.AddComponent<RectTransform>();
    // Published at once: inside a scene's construction the overlay wakes later, and toasts asked for
    // until then wait in its queue.
    instance = &object.AddComponent<ToastOverlay>();
  }
  instance->Enqueue(std::move(text), seconds);
}

void ToastOverlay::Awake() {
  if (instance && instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  auto* root = GetComponent<RectTransform>();
  if (!root) root = &gameObject().AddComponent<RectTransform>();
  root->Stretch();
  gameObject().AddComponent<Canvas>().SetSortingOrder(kSortingOrder);

  GameObject& box = GameObject::Create("Toast", &transform());
  _box = &box.AddComponent<RectTransform>();
  _box->SetAnchors({0.5f, 0}, {0.5f, 0});
  _box->SetPivot({0.5f, 0});
  _box->SetAnchoredPosition({0, kBottomMargin});
  _group = &box.AddComponent<CanvasGroup>();
  // A toast never takes a tap meant for the screen below it.
  _group->SetBlocksRaycasts(false);
  auto& background = box.AddComponent<Image>();
  background.SetColor(Color(0.12f, 0.12f, 0.14f, 0.92f));
  background.SetRaycastTarget(false);

  GameObject& text = GameObject::Create("Text", &box.transform());
  auto& textRect = text.AddComponent<RectTransform>();
  textRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  _label = &text.AddComponent<Label>();
  _label->SetFont(Font::Default());
  _label->SetFontSize(kFontSize);
  _label->SetAlignment(TextAnchor::MiddleCenter);
  _label->SetWrap(true);
  _label->SetRaycastTarget(false);
  box.SetActive(false);
}

void ToastOverlay::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ToastOverlay::Enqueue(std::string text, double seconds) {
  _queue.push_back({std::move(text), std::max(seconds, 2 * kFadeSeconds)});
}

void ToastOverlay::Begin(Pending toast) {
  _current = std::move(toast.text);
  _duration = toast.seconds;
  _elapsed = 0;
  _showing = true;
  // The box wraps the text: as wide as the text up to the widest box, as tall as its wrapped lines.
  _label->SetText(_current);
  const Vector2 preferred = _label->PreferredSize();
  const float width = std::min(preferred.x, kMaximumTextWidth);
  auto* textRect = _label->rectTransform();
  textRect->SetSizeDelta({width, preferred.y});
  _label->RasteriseFor(1);
  const Vector2 text = _label->RenderedSize();
  const float height = std::max(text.y, preferred.y);
  textRect->SetSizeDelta({width, height});
  _box->SetSizeDelta({width + 2 * kPaddingX, height + 2 * kPaddingY});
  _group->SetAlpha(0);
  _box->gameObject().SetActive(true);
}

void ToastOverlay::Hide() {
  _showing = false;
  _current.clear();
  _box->gameObject().SetActive(false);
}

void ToastOverlay::Update() {
  if (!_showing) {
    if (_queue.empty()) return;
    Pending next = std::move(_queue.front());
    _queue.pop_front();
    Begin(std::move(next));
  }
  // Real time: a toast goes away on time while the game is paused or slowed.
  _elapsed += Time::UnscaledDeltaTime();
  if (_elapsed >= _duration) {
    // The next toast, if any, begins in the next frame, so two never share a frame.
    Hide();
    return;
  }
  const double fadeIn = _elapsed / kFadeSeconds, fadeOut = (_duration - _elapsed) / kFadeSeconds;
  _group->SetAlpha(static_cast<float>(std::clamp(std::min(fadeIn, fadeOut), 0.0, 1.0)));
}

}  // namespace Platform
