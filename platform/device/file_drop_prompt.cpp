/*
 * Shows a modal panel and waits for a file dropped on the window. Open keeps at most one prompt
 * current, closing an earlier one first, and Awake builds the panel and subscribes to SDL's
 * events. A drop, the Cancel button, the back key, Close and the object's destruction all end in
 * Answer, which calls the callback once.
 */
#include "platform/device/file_drop_prompt.h"

#include <SDL.h>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input_source.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Platform {
namespace {

FileDropPrompt* instance = nullptr;

// Both anchors are the same point, so the rectangle keeps its given size instead of stretching
// with its parent.
RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  auto& rt = object.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(pivot);
  rt.SetAnchoredPosition(position);
  rt.SetSizeDelta(size);
  return rt;
}

}  // namespace

FileDropPrompt* FileDropPrompt::Instance() { return instance; }

void FileDropPrompt::Open(std::string message, std::string cancelText, std::function<void(const std::string&)> answer) {
  Close();
  GameObject& object = GameObject::Create(kObjectName);
  // Keeps the prompt alive when the active scene is replaced.
  GameObject::DontDestroyOnLoad(&object);
  // Must come before the prompt component, whose Awake uses the RectTransform without a null
  // check.
  object.AddComponent<RectTransform>();
  auto& prompt = object.AddComponent<FileDropPrompt>();
  prompt._message = std::move(message);
  prompt._cancelText = std::move(cancelText);
  prompt._answer = std::move(answer);
  instance = &prompt;
}

void FileDropPrompt::Close() {
  if (instance) instance->Cancel();
}

void FileDropPrompt::Awake() {
  auto* root = GetComponent<RectTransform>();
  root->Stretch();
  gameObject().AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
  // The dimmed screen takes every tap while the prompt waits.
  auto& dim = gameObject().AddComponent<Image>();
  dim.SetColor(Color(0, 0, 0, 0.65f));

  GameObject& panel = GameObject::Create("Panel", &transform());
  Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 620});
  panel.AddComponent<Image>().SetColor(Color(0.13f, 0.14f, 0.16f, 0.97f));

  GameObject& text = GameObject::Create("Message", &panel.transform());
  Place(text, {0.5f, 1}, {0.5f, 1}, {0, -50}, {820, 330});
  auto& label = text.AddComponent<Label>();
  label.SetFont(Font::Default());
  label.SetFontSize(50);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetWrap(true);
  label.SetRaycastTarget(false);
  label.SetText(_message);

  GameObject& cancel = GameObject::Create("Cancel", &panel.transform());
  // The button covers 50 to 180 above the panel's bottom and the message 240 to 570, so they don't
  // overlap.
  Place(cancel, {0.5f, 0}, {0.5f, 0}, {0, 50}, {480, 130});
  auto& cancelImage = cancel.AddComponent<Image>();
  cancelImage.SetColor(Color(0.35f, 0.36f, 0.40f, 1));
  auto& button = cancel.AddComponent<Button>();
  button.SetTargetGraphic(&cancelImage);
  button.AddListener([this] { Cancel(); });
  GameObject& cancelText = GameObject::Create("Text", &cancel.transform());
  auto& cancelRect = cancelText.AddComponent<RectTransform>();
  cancelRect.Stretch();
  auto& cancelLabel = cancelText.AddComponent<Label>();
  cancelLabel.SetFont(Font::DefaultBold());
  cancelLabel.SetFontSize(50);
  cancelLabel.SetAlignment(TextAnchor::MiddleCenter);
  // The text lets taps through to the button's image behind it.
  cancelLabel.SetRaycastTarget(false);
  cancelLabel.SetText(_cancelText);

  // Without an SDL input source the prompt hears no drops, but can still be cancelled.
  if (auto* input = InputSystem::Current(); input && input->Sdl()) {
    _drops = input->Sdl()->RawEvent.Subscribe([this](const SDL_Event& e) {
      if (e.type == SDL_DROPFILE && e.drop.file) Drop(e.drop.file);
    });
  }
}

void FileDropPrompt::Update() {
  // The first Update ignores the back key, so a press from the frame that opened the prompt can't
  // cancel it at once.
  if (!_justOpened && Input::BackKeyDown()) Cancel();
  _justOpened = false;
}

void FileDropPrompt::OnDestroy() {
  // Destruction is deferred, so a newer prompt may already be current; its pointer must stay.
  if (instance == this) instance = nullptr;
  // A prompt that goes with its world still answers, so its caller is never left waiting.
  Answer("", false);
}

void FileDropPrompt::Drop(const std::string& path) { Answer(path, true); }

void FileDropPrompt::Cancel() { Answer("", true); }

void FileDropPrompt::Answer(const std::string& path, bool destroy) {
  // Cancel destroys the object, which brings OnDestroy back here; the empty callback makes that
  // second call do nothing.
  if (!_answer) return;
  auto answer = std::move(_answer);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  _answer = nullptr;
  _drops.Reset();
  if (instance == this) instance = nullptr;
  if (destroy) GameObject::Destroy(&gameObject());
  // Comes last, when this prompt is no longer current, so the callback may open another.
  answer(path);
}

}  // namespace Platform
